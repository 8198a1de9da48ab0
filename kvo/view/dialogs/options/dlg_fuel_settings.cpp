/*
 * Builds the fuel settings dialog and the calibration dialog it opens, and keeps both in step with
 * their form objects. Validators tie the settings controls either to the form or directly to the
 * global fuel engine. Any edit pulls all controls into those members, lets the form recalculate,
 * and then refreshes the computed labels. Labels and list are found again by window id, so the
 * controls must be created before anything is shown.
 */
#include "kvo/view/dialogs/options/dlg_fuel_settings.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/options/dlg_page_validators.h"
#include "kvo/view/dialogs/options/fuel_page.h"

namespace {

using kvo::options_ui::ChoiceValidator;
using kvo::options_ui::NumberValidator;

// The caller must place the returned sizer in its own layout. OK is made the default button, so
// Enter presses it.
wxSizer* OkCancel(wxWindow* parent) {
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, "OK");
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(parent, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    ok->SetDefault();
    return buttons;
}

}  // namespace

CDlgFuelSettings::CDlgFuelSettings(wxWindow* parent)
    : CDlgBase(parent, m_Form, FuelSettingsDialogForm::kName) {}

// Validators receive addresses inside the global engine and inside m_Form, so both must outlive
// the controls. Every control with a validator is a direct child of the dialog, which Changed
// relies on.
void CDlgFuelSettings::CreateControls() {
    CFuelEngine& fuel = g_NMEA.m_Fuel;
    CDlgFuelSettingsForm& f = m_Form.m_Settings;
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The grid fills row by row with three cells each. The empty first title stands above the tank
    // names, and each tank must add exactly three items or the columns shift.
    auto* grid = new wxFlexGridSizer(3, 4, 6);
    for (const char* title : {"", "Capacity", "Volume Remaining"})
        grid->Add(new wxStaticText(this, wxID_ANY, title));
    for (int t = 0; t < CFuelEngine::kTanks; ++t) {
        grid->Add(new wxStaticText(this, wxID_ANY, wxString::Format("Tank %i", t + 1)), 0,
                  wxALIGN_CENTER_VERTICAL);
        // The ids count up from the first one by tank index, so each id range needs kTanks free
        // values. The labels show the index plus one.
        auto* capacity =
            new wxTextCtrl(this, kFirstCapacity + t, "", wxDefaultPosition, wxSize(80, -1));
        capacity->SetValidator(NumberValidator<float>(&fuel.m_Tanks[t].capacity));
        capacity->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(false); });
        grid->Add(capacity);
        auto* remaining =
            new wxTextCtrl(this, kFirstRemaining + t, "", wxDefaultPosition, wxSize(80, -1));
        // Unlike the capacity, which goes straight into the engine as a number, the remaining
        // volume is a text held by the form.
        remaining->SetValidator(TextValidator(&f.m_Remaining[t]));
        remaining->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(false); });
        grid->Add(remaining);
    }
    column->Add(grid, 0, wxALL, 6);

    auto* totals = new wxBoxSizer(wxHORIZONTAL);
    totals->Add(new wxStaticText(this, wxID_ANY, "Tot Cap"), 0, wxALL, 3);
    // This and the other empty texts get a fixed width because their content arrives later through
    // ShowLabels.
    totals->Add(new wxStaticText(this, kTotalCapacity, "", wxDefaultPosition, wxSize(60, -1)), 0,
                wxALL, 3);
    totals->Add(new wxStaticText(this, kUnit, "", wxDefaultPosition, wxSize(40, -1)), 0, wxALL, 3);
    column->Add(totals);

    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    const std::pair<int, const std::vector<std::string>*> list_rows[] = {
        {kVolumeList, &CDlgOptions_FuelForm::VolumeList()},
        {kCurrencyList, &CDlgOptions_FuelForm::CurrencyList()}};
    // This array runs parallel to the rows above: the volume list sets m_VolumeUnits and the
    // currency list sets m_Currency. Both orders must stay the same.
    int* list_values[] = {&fuel.m_VolumeUnits, &fuel.m_Currency};
    for (int i = 0; i < 2; ++i) {
        auto* list = new wxChoice(this, list_rows[i].first);
        for (const std::string& e : *list_rows[i].second) list->Append(wxString::FromUTF8(e));
        list->SetValidator(ChoiceValidator(list_values[i]));
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Changed(false); });
        lists->Add(list, 0, wxALL, 3);
    }
    column->Add(lists);

    auto* price = new wxBoxSizer(wxHORIZONTAL);
    price->Add(new wxStaticText(this, kPriceLabel, "", wxDefaultPosition, wxSize(110, -1)), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 3);
    auto* cost = new wxTextCtrl(this, kPrice, "", wxDefaultPosition, wxSize(80, -1));
    cost->SetValidator(NumberValidator<float>(&fuel.m_CostPerUnit));
    cost->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(false); });
    price->Add(cost, 0, wxALL, 3);
    price->Add(new wxStaticText(this, kUnitInBrackets, "", wxDefaultPosition, wxSize(50, -1)), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column->Add(price);

    auto* rate = new wxBoxSizer(wxHORIZONTAL);
    rate->Add(new wxStaticText(this, wxID_ANY, "Consumption Rate"), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 3);
    auto* rate_edit = new wxTextCtrl(this, kRate, "", wxDefaultPosition, wxSize(80, -1));
    rate_edit->SetValidator(NumberValidator<float>(&f.m_Rate));
    // The rate is the only edit that passes true, which sends the change to OnRateChanged instead
    // of OnVolumeChanged.
    rate_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Changed(true); });
    rate->Add(rate_edit, 0, wxALL, 3);
    rate->Add(new wxStaticText(this, kRateUnit, "", wxDefaultPosition, wxSize(160, -1)), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column->Add(rate);

    auto* calibrate = new wxButton(this, kCalibrate, "Calibrate...");
    calibrate->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CDlgFuelCalibrate table(this);
        table.RunModal();
        // The reload happens however the calibration dialog was closed. The order matters: the
        // form takes fresh values first, the validators then copy them to the controls, and the
        // labels are worked out last.
        m_Form.m_Settings.LoadControls();
        TransferDataToWindow();
        ShowLabels();
    });
    column->Add(calibrate, 0, wxALL, 4);
    column->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
}

// The labels are computed from the form's values, so loading comes first.
void CDlgFuelSettings::BeforeRun() {
    m_Form.m_Settings.LoadControls();
    ShowLabels();
}

// A text that is no number (yet) is left out; the rest is taken at once.
void CDlgFuelSettings::Changed(bool rate) {
    // Every control is read, not only the one that changed, so the recalculation sees the whole
    // dialog. The results of the transfers are ignored, which lets the user go on typing through
    // an incomplete number. GetChildren lists direct children only.
    for (wxWindow* child : GetChildren())
        if (child->GetValidator()) child->GetValidator()->TransferFromWindow();
    if (rate)
        m_Form.m_Settings.OnRateChanged();
    else
        m_Form.m_Settings.OnVolumeChanged();
    ShowLabels();
}

void CDlgFuelSettings::ShowLabels() {
    // The local copy keeps the strings alive while the table below points into it.
    const CDlgFuelSettingsForm::Labels l = m_Form.m_Settings.UpdateLabels();
    const std::pair<int, const std::string*> labels[] = {{kTotalCapacity, &l.total_capacity},
                                                         {kUnit, &l.unit},
                                                         {kPriceLabel, &l.price},
                                                         {kUnitInBrackets, &l.unit_in_brackets},
                                                         {kRateUnit, &l.rate_unit}};
    // Each id must belong to a static text made in CreateControls, since the found window is used
    // directly. A label added to the table needs its control there too.
    for (const auto& [id, text] : labels)
        dynamic_cast<wxStaticText*>(FindWindow(id))->SetLabel(wxString::FromUTF8(*text));
}

CDlgFuelCalibrate::CDlgFuelCalibrate(wxWindow* parent)
    : CDlgBase(parent, m_Form, FuelCalibrateDialogForm::kName) {}

void CDlgFuelCalibrate::CreateControls() {
    // The button handlers below capture this reference. It names the form object and not a local
    // copy, so it stays usable after this method returns.
    CDlgFuelCalibrateForm& c = m_Form.m_Calibrate;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* list = new wxListCtrl(this, kList, wxDefaultPosition, wxSize(260, 300),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    // Indexed by a column's align value: 0 is left, 1 centre and 2 right.
    const int aligns[] = {wxLIST_FORMAT_LEFT, wxLIST_FORMAT_CENTRE, wxLIST_FORMAT_RIGHT};
    int n = 0;
    for (const CDlgFuelCalibrateForm::Column& col : CDlgFuelCalibrateForm::Columns())
        list->InsertColumn(n++, col.title, aligns[col.align], col.width);
    column->Add(list, 1, wxALL | wxEXPAND, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* load = new wxButton(this, kLoad, "Load File ...");
    load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxFileDialog choose(this, CDlgFuelCalibrateForm::kLoadTitle,
                            wxString::FromUTF8(CDlgFuelCalibrateForm::LoadFolder()), "",
                            "Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        // Cancelling leaves both the rates and the list as they were.
        if (choose.ShowModal() != wxID_OK) return;
        m_Form.m_Calibrate.OnLoadFile(choose.GetPath().utf8_string());
        ShowList();
    });
    auto* help = new wxButton(this, kQuickHelp, "Quick Help");
    help->Bind(wxEVT_BUTTON, [&c](wxCommandEvent&) { c.OnQuickHelp(); });
    auto* sheet = new wxButton(this, kSpreadsheet, "Open in Excel...");
    sheet->Bind(wxEVT_BUTTON, [&c](wxCommandEvent&) { c.OnOpenSpreadsheet(); });
    auto* editor = new wxButton(this, kEditor, "Open in Notepad...");
    editor->Bind(wxEVT_BUTTON, [&c](wxCommandEvent&) { c.OnOpenInEditor(); });
    for (wxButton* b : {load, help, sheet, editor}) buttons->Add(b, 0, wxALL, 3);
    column->Add(buttons);
    column->Add(OkCancel(this), 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
}

// OnInitDialog prepares the form before the list is drawn from its rows.
void CDlgFuelCalibrate::BeforeRun() {
    m_Form.m_Calibrate.OnInitDialog();
    ShowList();
}

void CDlgFuelCalibrate::ShowList() {
    auto* list = dynamic_cast<wxListCtrl*>(FindWindow(kList));
    // This removes the rows but keeps the columns, so the list can be refilled after each load
    // without setting it up again.
    list->DeleteAllItems();
    long row = 0;
    for (const std::vector<std::string>& line : m_Form.m_Calibrate.m_RateList) {
        // InsertItem creates the row with its first column, and only then can SetItem fill the
        // others. Each line therefore needs at least one text, and should have no more than there
        // are columns.
        list->InsertItem(row, wxString::FromUTF8(line[0]));
        for (size_t i = 1; i < line.size(); ++i)
            list->SetItem(row, static_cast<int>(i), wxString::FromUTF8(line[i]));
        ++row;
    }
}
