/*
 * Builds the window's controls from the form's table of quantities and keeps the two in step. The
 * form holds all state; the controls only show it, tied to it by their ids through validators. A
 * click or spin goes through Act, which reads the edits into the form, runs the form's handler and
 * lets ShowForm write texts, colours, radios and enabled states back. The timer reaches the form
 * directly, and showing the window refills it from the filters. ShowForm does nothing until the
 * controls exist, so the form can already be running while the window is hidden.
 */
#include "kvo/view/dialogs/alarms/dlg_dampen.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_colour_label.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

namespace {

// Takes red from bits 16 to 23, green from 8 to 15 and blue from the lowest eight: 0x102030 gives
// red 0x10, green 0x20, blue 0x30.
wxColour FromRgb(uint32_t rgb) {
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The hidden check boxes that take the focus after a radio click.
size_t Index(const DampenForm::Quantity& q) {
    // The position comes from the address, so q must be a reference into Quantities() itself. Loop
    // over it by reference; a copy would give a meaningless index.
    return static_cast<size_t>(&q - DampenForm::Quantities().data());
}

constexpr int kHiddenChecks[] = {1159, 1160, 1161, 1162, 1163, 1164, 1165};

}  // namespace

CDlgDampen::CDlgDampen(wxWindow* parent, DampenFilters& filters, DampenForm::Clock clock)
    : CDlgBase(parent, m_Dampen, "Dampening and Calibrating"), m_Dampen(filters, clock) {
    // Its controls are made when it is first shown (CDlgBase::Show).
    m_Dampen.OnCreate();
    m_Dampen.OnInitDialog();
    // The tick skips Act on purpose of effect: it neither reads a half-typed edit into the form
    // nor rewrites the controls under the user.
    m_Timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_Dampen.OnTimer(); });
    m_Timer.Start(DampenForm::kTimerMs);
    // Shown again: what the filters hold now.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // Hiding sends this event too, and only a showing should refill the form. FillControls has
        // to come before ShowForm, which copies the form's values to the screen.
        if (event.IsShown()) {
            m_Dampen.FillControls();
            ShowForm();
        }
        event.Skip();
    });
}

CDlgDampen::~CDlgDampen() {
    // The timer stops before the form is closed down, so no tick can reach the form after
    // OnDestroy.
    m_Timer.Stop();
    m_Dampen.OnDestroy();
}

void CDlgDampen::CreateControls() {
    DampenForm& f = m_Dampen;
    // Sized before the loop below, which stores each hidden radio at its quantity's Index.
    m_NoMode.assign(DampenForm::Quantities().size(), nullptr);
    auto text = [this, &f](int id, wxSizer* sizer, int width = 60) {
        auto* edit = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1));
        // The lambdas outlive this function. That works because f refers to the member m_Dampen,
        // not to a local object; the id is captured by value for the same reason.
        edit->SetValidator(FormTextValidator([&f, id] { return f.Text(id); },
                                             [&f, id](const std::string& t) { f.SetText(id, t); }));
        sizer->Add(edit, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    };
    auto spin = [this](int id, wxSizer* sizer) {
        auto* button = new wxSpinButton(this, id, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        // A new button stands at 0, so the range has to reach below 0 for a first press downwards
        // to have room to step.
        button->SetRange(-1000, 1000);  // the form keeps the value; the buttons only step
        button->Bind(wxEVT_SPIN_UP, [this, id](wxSpinEvent&) { Spin(id, true); });
        button->Bind(wxEVT_SPIN_DOWN, [this, id](wxSpinEvent&) { Spin(id, false); });
        sizer->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    };
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
    for (const DampenForm::Quantity& q : DampenForm::Quantities()) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(q.group));
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        for (int id : {q.calibrate_label, q.dampen_label}) {
            auto* label = new ColourLabel(this, id, 80);
            label->SetValidator(FormTextValidator([&f, id] { return f.Text(id); }));
            label->Bind(wxEVT_LEFT_DOWN, [this, id](wxMouseEvent&) { ClickLabel(id); });
            top->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
        }
        // An id of 0 in the table means that the quantity has no such control, here and for the
        // settings button and the hint.
        if (q.cal1_edit) text(q.cal1_edit, top, 90);
        if (q.cal2_edit) text(q.cal2_edit, top, 90);
        if (q.settings_button)
            top->Add(new wxButton(this, q.settings_button, "Settings ..."), 0, wxALL, 2);
        group->Add(top, 0, wxEXPAND);
        for (auto [radio_id, edit_id, spin_id] :
             {std::tuple{q.by_count, q.count_edit, q.count_spin},
              std::tuple{q.by_seconds, q.seconds_edit, q.seconds_spin}}) {
            auto* row = new wxBoxSizer(wxHORIZONTAL);
            // wxRB_GROUP on the count radio starts a new group. The seconds radio and the hidden
            // one made after it join that group, so the creation order keeps each quantity's
            // choice separate from the next one's.
            auto* radio = new wxRadioButton(this, radio_id, wxEmptyString, wxDefaultPosition,
                                            wxDefaultSize, radio_id == q.by_count ? wxRB_GROUP : 0);
            // This validator only brings the radio's text out of the form. Which radio is checked
            // is set in ShowForm.
            radio->SetValidator(FormTextValidator([&f, radio_id] { return f.Text(radio_id); }));
            radio->Bind(wxEVT_RADIOBUTTON,
                        [this, radio_id](wxCommandEvent&) { ClickRadio(radio_id); });
            row->Add(radio, 1, wxALL | wxALIGN_CENTER_VERTICAL, 2);
            text(edit_id, row);
            spin(spin_id, row);
            group->Add(row, 0, wxEXPAND);
        }
        // A radio group always has one button checked: with the dampening
        // off, the group's hidden third one is.
        m_NoMode[Index(q)] = new wxRadioButton(this, wxID_ANY, wxEmptyString);
        m_NoMode[Index(q)]->Hide();
        if (q.hint_id) {
            auto* hint = new wxStaticText(this, q.hint_id, wxEmptyString);
            hint->SetValidator(FormTextValidator([&f, id = q.hint_id] { return f.Text(id); }));
            group->Add(hint, 0, wxALL, 2);
        }
        grid->Add(group, 0, wxEXPAND);
    }
    for (int id : kHiddenChecks) (new wxCheckBox(this, id, wxEmptyString))->Hide();
    (new wxButton(this, DampenForm::kCompassSettings, "Settings ..."))->Hide();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, DampenForm::kResetAll, "Reset All"), 0, wxALL, 4);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxALL | wxEXPAND, 8);
    column->Add(buttons, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    SetSizerAndFit(column);

    // Button events travel up to the parent window, so the handlers are bound on the dialog and
    // picked out by id.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Act([this] { m_Dampen.OnResetAll(); }); },
        DampenForm::kResetAll);
    for (const DampenForm::Quantity& q : DampenForm::Quantities())
        if (q.settings_button)
            Bind(
                wxEVT_BUTTON,
                [this, id = q.settings_button](wxCommandEvent&) {
                    Act([this, id] { m_Dampen.OnSettingsButton(id); });
                },
                q.settings_button);
}

template <class Event>
void CDlgDampen::Act(Event event) {
    // Typed text must reach the form before the event runs, or ShowForm would overwrite it with
    // the old value. With 77 typed in a count edit, a spin therefore steps from 77.
    TransferDataFromWindow();
    event();
    ShowForm();
}

void CDlgDampen::ClickLabel(int id) {
    Act([this, id] { m_Dampen.OnLabelClicked(id); });
}

void CDlgDampen::ClickRadio(int id) {
    Act([this, id] { m_Dampen.OnRadioClicked(id); });
    if (wxWindow* hidden = FindWindow(DampenForm::kFocusAfterRadio)) hidden->SetFocus();
}

void CDlgDampen::Spin(int spin_id, bool up) {
    Act([this, spin_id, up] { m_Dampen.OnSpin(spin_id, up); });
}

void CDlgDampen::ShowForm() {
    // The show event can call this before CreateControls has run. The label lookups below are
    // unchecked because both labels exist for every quantity once the controls are made.
    if (!ControlsMade()) return;
    const DampenForm& f = m_Dampen;
    TransferDataToWindow();
    for (const DampenForm::Quantity& q : DampenForm::Quantities()) {
        for (int id : {q.calibrate_label, q.dampen_label}) {
            const DampenForm::Colours colours = f.LabelColours(id);
            wxWindow* label = FindWindow(id);
            label->SetBackgroundColour(FromRgb(colours.background));
            label->SetForegroundColour(FromRgb(colours.text));
            label->Refresh();
        }
        bool any = false;
        for (int id : {q.by_count, q.by_seconds}) {
            if (!f.IsChecked(id)) continue;
            // Checking one radio clears the others in its group, and SetValue sends no radio
            // event, so this does not lead back into ClickRadio.
            static_cast<wxRadioButton*>(FindWindow(id))->SetValue(true);
            any = true;
        }
        if (!any) m_NoMode[Index(q)]->SetValue(true);
        for (int id : {q.count_edit, q.count_spin, q.seconds_edit, q.seconds_spin, q.cal1_edit,
                       q.cal2_edit, q.settings_button})
            if (id)
                if (wxWindow* control = FindWindow(id)) control->Enable(f.IsEnabled(id));
    }
}

void CDlgDampen::EndModeless(int result) {
    // Only an OK result is passed to the form. Whatever the result, the window is hidden and not
    // destroyed, so its timer keeps ticking until the destructor.
    if (result == kvo::view::kResultOk) m_Dampen.OnClose();
    Hide();
}
