/*
 * Builds the controls of two settings dialogs and keeps them in step with their forms, which hold
 * the state. In the night mode window a radio click goes to the form first, and the buttons are
 * then checked again from what the form kept. In the coverage window the check boxes and the
 * number pass through validators, while Manual and Automatic call the form directly. BeforeRun
 * looks the controls up by id, so CreateControls has to come first.
 */
#include "kvo/view/dialogs/display/dlg_display.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "kvo/view/dialogs/dlg_validators.h"

namespace {

// OK and Cancel in a row at the right.
wxSizer* OkCancel(wxWindow* parent) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    ok->SetDefault();
    return buttons;
}

// A radio group whose checked button follows an int the form keeps (-1:
// none checked).
void CheckRadio(wxWindow* in, int first, int count, int checked) {
    // A checked value of -1 matches no index, so every button is cleared. The cast result is used
    // unchecked, so each id from first to first + count - 1 must belong to a radio button in the
    // window.
    for (int i = 0; i < count; ++i)
        dynamic_cast<wxRadioButton*>(in->FindWindow(first + i))->SetValue(i == checked);
}

}  // namespace

CDlgNightMode::CDlgNightMode(wxWindow* parent, CDlgNightModeForm& night)
    : CDlgBase(parent, m_Answerable, NightModeDialogForm::kName),
      m_Night(night),
      m_Answerable(night) {}

void CDlgNightMode::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* levels = new wxStaticBoxSizer(wxHORIZONTAL, this, "Chart Brightness");
    const std::vector<const char*>& level_labels = CDlgNightModeForm::LevelLabels();
    // Ids and labels both follow the step: step 5 has id 2806 and reaches the form as 5.
    // wxRB_GROUP on the first button starts a group, and the schemes below start their own, so a
    // choice in one row leaves the other alone.
    for (int i = 0; i < CDlgNightModeForm::kLevelCount; ++i) {
        auto* r = new wxRadioButton(this, kFirstLevel + i, level_labels[size_t(i)],
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        r->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_Night.OnLevel(i);
            // SetValue sends no event in wxWidgets, so checking the buttons inside their own
            // handler does not call it again.
            CheckRadio(this, kFirstLevel, CDlgNightModeForm::kLevelCount, m_Night.m_LevelRadio);
        });
        levels->Add(r, 0, wxALL, 3);
    }
    column->Add(levels, 0, wxALL | wxEXPAND, 6);
    auto* schemes = new wxStaticBoxSizer(wxHORIZONTAL, this, "Windows Elements");
    const std::vector<const char*>& scheme_labels = CDlgNightModeForm::SchemeLabels();
    for (int i = 0; i < static_cast<int>(scheme_labels.size()); ++i) {
        auto* r = new wxRadioButton(this, kFirstScheme + i, scheme_labels[size_t(i)],
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        r->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
            m_Night.OnScheme(i);
            CheckRadio(this, kFirstScheme, 4, m_Night.m_SchemeRadio);
        });
        schemes->Add(r, 0, wxALL, 3);
    }
    auto* custom = new wxButton(this, kCustom, "Custom ...");
    custom->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Night.OnCustom(); });
    schemes->Add(custom, 0, wxALL, 3);
    column->Add(schemes, 0, wxALL | wxEXPAND, 6);
    column->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
}

void CDlgNightMode::BeforeRun() {
    // This fills both radio fields from the view, so it comes before the checks that read them.
    m_Night.OnInitDialog();
    CheckRadio(this, kFirstLevel, CDlgNightModeForm::kLevelCount, m_Night.m_LevelRadio);
    CheckRadio(this, kFirstScheme, 4, m_Night.m_SchemeRadio);
}

CDlgCoverageBorders::CDlgCoverageBorders(wxWindow* parent, CDlgCoverageBordersForm& borders)
    : CDlgBase(parent, m_Answerable, CoverageBordersDialogForm::kName),
      m_Borders(borders),
      m_Answerable(borders) {}

void CDlgCoverageBorders::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, CDlgCoverageBordersForm::kNote), 0, wxALL, 6);
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    auto* manual =
        new wxRadioButton(this, kManual, "Manual", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* automatic = new wxRadioButton(this, kAutomatic, "Automatic");
    // These two buttons have no validator: a click reaches the form through these handlers, and
    // BeforeRun checks the button shown at first.
    manual->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_Borders.OnManual(); });
    automatic->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { m_Borders.OnAutomatic(); });
    modes->Add(manual, 0, wxALL, 3);
    modes->Add(automatic, 0, wxALL, 3);
    column->Add(modes);

    auto* levels = new wxBoxSizer(wxHORIZONTAL);
    const std::vector<const char*>& labels = CDlgCoverageBordersForm::LevelLabels();
    for (int i = 0; i < 7; ++i) {
        auto* box = new wxCheckBox(this, kFirstLevel + i, labels[size_t(i)]);
        // The validator holds the address of the form's field, so the form must outlive the
        // dialog.
        box->SetValidator(CheckValidator(&m_Borders.m_Level[i]));
        box->Show(i != 0);  // "Level A" is kept but not shown
        levels->Add(box, 0, wxALL, 3);
    }
    column->Add(levels);

    auto* below = new wxBoxSizer(wxHORIZONTAL);
    // The label has an id of its own, 2911 + 100 = 3011, so that EnableByHideAll can find it and
    // grey it together with the number.
    below->Add(new wxStaticText(this, kLevelsBelow + 100, "Show number\nof Levels\nbelow current:"),
               0, wxALL, 3);
    auto* count = new wxTextCtrl(this, kLevelsBelow, "", wxDefaultPosition, wxSize(50, -1));
    count->SetValidator(wxIntegerValidator<int>(&m_Borders.m_LevelsBelow));
    below->Add(count, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column->Add(below);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* hide = new wxCheckBox(this, kHideAll, "Hide All");
    hide->SetValidator(CheckValidator(&m_Borders.m_HideAll));
    hide->Bind(wxEVT_CHECKBOX, [this, hide](wxCommandEvent&) {
        // EnableByHideAll asks the form and not the check box, so the new state is copied there
        // first. Without this it would act on the state before the click.
        hide->GetValidator()->TransferFromWindow();
        EnableByHideAll();
    });
    auto* on = new wxButton(this, kAllOn, "All On");
    auto* off = new wxButton(this, kAllOff, "All Off");
    on->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Borders.OnAllOn();
        // The button changed the form's fields and not the controls, so the fields are copied back
        // for the check boxes to show them.
        TransferDataToWindow();
    });
    off->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Borders.OnAllOff();
        TransferDataToWindow();
    });
    for (wxWindow* w : std::initializer_list<wxWindow*>{hide, on, off}) row->Add(w, 0, wxALL, 3);
    column->Add(row);
    column->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
}

void CDlgCoverageBorders::BeforeRun() {
    m_Borders.BeforeRun();
    // Setting the chosen button is enough, since checking one of a group clears the other.
    dynamic_cast<wxRadioButton*>(FindWindow(m_Borders.m_Manual ? kManual : kAutomatic))
        ->SetValue(true);
    EnableByHideAll();
}

void CDlgCoverageBorders::EnableByHideAll() {
    const bool on = m_Borders.ControlsEnabled();
    // "Hide All" itself is left out, so the user can clear it again. The casts give the list a
    // single type, as kLevelsBelow + 100 is already an int.
    for (int id : {int(kManual), int(kAutomatic), int(kLevelsBelow), kLevelsBelow + 100,
                   int(kAllOn), int(kAllOff)})
        FindWindow(id)->Enable(on);
    for (int i = 0; i < 7; ++i) FindWindow(kFirstLevel + i)->Enable(on);
}
