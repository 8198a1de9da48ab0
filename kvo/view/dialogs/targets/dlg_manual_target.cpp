/*
 * Lays out the manual target dialog and passes what the user does in it to a form object. Text
 * fields, labels and the check box are bound to form members by validators; the choices and the
 * target list are filled by ShowForm() from the form's vectors. Most changes take one path through
 * Changed(): read the controls, tell the form, show everything again. Reading must come first,
 * because the refresh writes the form's values over whatever the controls hold. Three extra
 * buttons end the dialog with result codes of their own.
 */
#include "kvo/view/dialogs/targets/dlg_manual_target.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/targets/dlg_target_lists.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kSelect = 36361,
};

// Shows the texts and selects one of them. An index outside the texts, such as -1, makes no
// selection call.
void SetChoices(wxChoice& choice, const std::vector<std::string>& texts, int selected) {
    wxArrayString items;
    for (const std::string& t : texts) items.Add(wxString::FromUTF8(t));
    // ShowForm() runs after nearly every action, so a list whose texts are unchanged is left alone
    // and not rebuilt.
    if (choice.GetStrings() != items) choice.Set(items);
    if (selected >= 0 && selected < static_cast<int>(texts.size())) choice.SetSelection(selected);
}

// The search lists show "Select" (or "No targets") above their entries.
std::vector<std::string> SearchTexts(const std::vector<CDlgManualTarget::SearchEntry>& entries,
                                     const std::string& head) {
    // The heading takes position 0, so entry i of the form stands at i + 1 in the control; the
    // search handlers subtract that 1 again.
    std::vector<std::string> texts{head};
    for (const auto& e : entries) texts.push_back(e.text);
    return texts;
}

}  // namespace

CDlgManualTargetWindow::CDlgManualTargetWindow(wxWindow* parent, CDlgManualTarget& form)
    : CDlgBase(parent, form, "Manual Target"), m_Manual(form) {}

void CDlgManualTargetWindow::CreateControls() {
    CDlgManualTarget& f = m_Manual;
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    // Adds one grid row, the label first and then the field. The order of the calls is thus the
    // order on screen and of the Tab key.
    auto edit = [&](int id, std::string* value, const char* label) {
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(180, -1));
        e->SetValidator(TextValidator(value));
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(e);
        return e;
    };
    edit(kIdName, &f.m_Name, "Name");
    edit(kIdMmsi, &f.m_MmsiText, "MMSI");
    auto* latLabel = new wxStaticText(this, kIdLatitudeLabel, "");
    latLabel->SetValidator(TextValidator(&f.m_LatitudeLabel, true));
    auto* lat = new wxTextCtrl(this, kIdLatitude, "", wxDefaultPosition, wxSize(180, -1));
    lat->SetValidator(TextValidator(&f.m_LatitudeText));
    grid->Add(latLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(lat);
    auto* lonLabel = new wxStaticText(this, kIdLongitudeLabel, "");
    lonLabel->SetValidator(TextValidator(&f.m_LongitudeLabel, true));
    auto* lon = new wxTextCtrl(this, kIdLongitude, "", wxDefaultPosition, wxSize(180, -1));
    lon->SetValidator(TextValidator(&f.m_LongitudeText));
    grid->Add(lonLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(lon);
    auto number = [&](int id, float* value, const char* label) {
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(80, -1));
        // Shows one decimal, so 12.34 appears as 12.3.
        e->SetValidator(wxFloatingPointValidator<float>(1, value));
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(e);
    };
    number(kIdCourse, &f.m_Course, "Approx Course (\u00b0T)");
    number(kIdSpeed, &f.m_Speed, "Approx Spd (kn)");
    edit(kIdLength, &f.m_LengthText, "Length (m)");
    edit(kIdBeam, &f.m_BeamText, "Beam (m)");
    // The choices have no validators: ShowForm() sets their texts and selection, and their
    // handlers pass the chosen index to the form.
    m_Type = new wxChoice(this, kIdType);
    m_Detail = new wxChoice(this, kIdDetail);
    grid->Add(new wxStaticText(this, wxID_ANY, "Type"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Type, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, "Detail"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_Detail, 0, wxEXPAND);

    m_NameSearch = new wxChoice(this, kIdNameSearch);
    m_MmsiSearch = new wxChoice(this, kIdMmsiSearch);
    m_List = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(260, 140),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    // A column with a string id takes its heading from the string table; id 0 means that the
    // literal header is used.
    for (const CDlgManualTarget::Column& c : CDlgManualTarget::kColumns)
        m_List->AppendColumn(wxString::FromUTF8(c.string_id ? ResString(c.string_id) : c.header),
                             wxLIST_FORMAT_LEFT, c.width);
    auto* kvh = new wxCheckBox(this, kIdBaseStationMode, "Set KVH Mode");
    kvh->SetValidator(CheckValidator(&f.m_BaseStationMode));

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(this, wxID_ANY, "Search by name"));
    side->Add(m_NameSearch, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(new wxStaticText(this, wxID_ANY, "Search by MMSI"));
    side->Add(m_MmsiSearch, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(m_List, 1, wxEXPAND | wxBOTTOM, 4);
    side->Add(kvh);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        const char* text;
        int result;
    } ends[] = {{kIdClick, "Click >>", CDlgManualTarget::kResultClick},
                {kIdLocate, "Locate >>", CDlgManualTarget::kResultLocate},
                {kIdPanToTarget, "Pan to Target", CDlgManualTarget::kResultPanToTarget}};
    for (const auto& e : ends) {
        auto* b = new wxButton(this, e.id, e.text);
        // Copied for the lambda, since ends is a local array that is gone when a button is
        // pressed.
        const int result = e.result;
        b->Bind(wxEVT_BUTTON, [this, result](wxCommandEvent&) {
            // These results don't go through the dialog's OK handling, so the fields are read into
            // the form here before the window ends.
            TransferDataFromWindow();
            EndModal(result);
        });
        buttons->Add(b, 0, wxALL, 3);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 3);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(grid, 0, wxALL, 8);
    body->Add(side, 1, wxALL | wxEXPAND, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(body, 1, wxEXPAND);
    column->Add(buttons, 0, wxALL | wxEXPAND, 4);
    SetSizerAndFit(column);

    // Leaving a position text reformats it.
    lat->Bind(wxEVT_KILL_FOCUS, [this, lat](wxFocusEvent& e) {
        // Reads this one field, lets the form rework it, and then shows the outcome.
        lat->GetValidator()->TransferFromWindow();
        m_Manual.OnLatitudeLeft();
        ShowForm();
        // Focus events have to go on to the control, or its own handling of losing the focus would
        // not run.
        e.Skip();
    });
    lon->Bind(wxEVT_KILL_FOCUS, [this, lon](wxFocusEvent& e) {
        lon->GetValidator()->TransferFromWindow();
        m_Manual.OnLongitudeLeft();
        ShowForm();
        e.Skip();
    });
    m_Type->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // The lambda captures nothing, so it converts to the plain function pointer Changed()
        // takes.
        Changed(
            m_Type, [](CDlgManualTarget& m, int v) { m.OnTypeChanged(v); }, e.GetSelection());
    });
    m_Detail->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        Changed(
            m_Detail, [](CDlgManualTarget& m, int v) { m.OnDetailChanged(v); }, e.GetSelection());
    });
    // The searches' first entry is their heading, not a target.
    m_NameSearch->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // Picking the heading gives 0 - 1 = -1, which Changed() ignores; picking position 3 gives
        // entry 2.
        Changed(
            m_NameSearch, [](CDlgManualTarget& m, int v) { m.OnNameSearch(v); },
            e.GetSelection() - 1);
    });
    m_MmsiSearch->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        Changed(
            m_MmsiSearch, [](CDlgManualTarget& m, int v) { m.OnMmsiSearch(v); },
            e.GetSelection() - 1);
    });
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
        if (m_Showing) return;
        Changed(
            m_List, [](CDlgManualTarget& m, int v) { m.OnRowClick(v); },
            static_cast<int>(e.GetIndex()));
    });
    kvh->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        Changed(
            nullptr, [](CDlgManualTarget& m, int v) { m.OnBaseStationMode(v); },
            e.IsChecked() ? 1 : 0);
    });
    // The lists are filled afresh each time the window is shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown()) {
            // Reads the controls before the lists are filled, because ShowForm() would otherwise
            // replace their contents with older form values.
            TransferDataFromWindow();
            m_Manual.FillLists();
            ShowForm();
        }
        e.Skip();
    });
}

// The common path of the choice, list and check box handlers. A negative value means that nothing
// usable was picked and is dropped, as is a call during a refresh. The control itself is not used,
// so the check box can pass nullptr.
void CDlgManualTargetWindow::Changed(wxWindow*, void (*tell)(CDlgManualTarget&, int), int value) {
    if (m_Showing || value < 0) return;
    TransferDataFromWindow();
    tell(m_Manual, value);
    ShowForm();
}

// Puts the form's values in the controls before the user sees them. The show handler reads the
// controls back, and blank ones would overwrite the form.
void CDlgManualTargetWindow::BeforeRun() {
    ShowForm();
}

void CDlgManualTargetWindow::ShowForm() {
    m_Showing = true;
    CDlgManualTarget& f = m_Manual;
    SetChoices(*m_Type, CDlgManualTarget::TypeEntries(), f.m_TypeIndex);
    SetChoices(*m_Detail, f.m_Details, f.m_DetailIndex);
    // One heading serves both searches, and whether the MMSI search has entries decides it.
    const std::string head = f.m_MmsiSearch.empty() ? "No targets" : ResString(kSelect);
    // Position 0 puts a search back on its heading after each refresh, so the same target can be
    // picked again.
    SetChoices(*m_NameSearch, SearchTexts(f.m_NameSearch, head), 0);
    SetChoices(*m_MmsiSearch, SearchTexts(f.m_MmsiSearch, head), 0);
    std::vector<std::vector<std::string>> rows;
    int selected = -1;
    for (const CDlgManualTarget::Row& r : f.m_Rows) {
        // Taken before the push, rows.size() is the index this row is about to get. The null test
        // keeps a row without a target from matching when nothing is selected.
        if (r.target && r.target == f.m_pSelected) selected = static_cast<int>(rows.size());
        rows.push_back({r.name, r.mmsi, r.date});
    }
    // Marking the row can raise a selection event, which m_Showing holds off until the end of this
    // function.
    FillListControl(*m_List, rows, selected);
    TransferDataToWindow();
    m_Showing = false;
}
