#include "kvo/view/dialogs/goto/dlg_goto_position.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_validators.h"

CDlgGotoPosition::CDlgGotoPosition(wxWindow* parent, GotoPositionForm& form)
    : CDlgBase(parent, form, "Goto Absolute Position"), m_Goto(form) {}

void CDlgGotoPosition::CreateControls() {
    auto edit = [this](int id, std::string* value, int width) {
        auto* e = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(width, -1));
        e->SetValidator(TextValidator(value));
        return e;
    };
    auto* grid = new wxFlexGridSizer(5, 4, 4);
    for (const char* head : {"", "N/S E/W", "deg", "min", "sec"})
        grid->Add(new wxStaticText(this, wxID_ANY, head));
    grid->Add(new wxStaticText(this, wxID_ANY, "Latitude:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(edit(kIdNS, &m_Goto.m_NS, 40));
    grid->Add(edit(kIdLatDeg, &m_Goto.m_LatDeg, 70));
    grid->Add(edit(kIdLatMin, &m_Goto.m_LatMin, 70));
    grid->Add(edit(kIdLatSec, &m_Goto.m_LatSec, 80));
    grid->Add(new wxStaticText(this, wxID_ANY, "Longitude:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(edit(kIdEW, &m_Goto.m_EW, 40));
    grid->Add(edit(kIdLonDeg, &m_Goto.m_LonDeg, 70));
    grid->Add(edit(kIdLonMin, &m_Goto.m_LonMin, 70));
    grid->Add(edit(kIdLonSec, &m_Goto.m_LonSec, 80));

    // One entry per chart level, in level order, so the entry's position is
    // the level it selects.
    wxArrayString levels;
    for (const std::string& e : GotoPositionForm::LevelEntries()) levels.Add(e);
    auto* level = new wxChoice(this, kIdLevel, wxDefaultPosition, wxDefaultSize, levels);
    level->SetValidator(FormSelectionValidator([this] { return m_Goto.m_Level; },
                                               [this](const int& v) { m_Goto.m_Level = v; }));
    auto* lower = new wxFlexGridSizer(2, 4, 8);
    lower->Add(new wxStaticText(this, wxID_ANY, "&Level:"), 0, wxALIGN_CENTER_VERTICAL);
    lower->Add(level);
    lower->Add(new wxStaticText(this, wxID_ANY, "Display &Scale"), 0, wxALIGN_CENTER_VERTICAL);
    lower->Add(edit(kIdScale, &m_Goto.m_Scale, 110));

    auto* ok = new wxButton(this, wxID_OK, "&OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    auto* keyboard = new wxButton(this, kIdKeyboard, "&Keyboard");
    keyboard->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Goto.OnKeyboard(); });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {ok, cancel, keyboard}) buttons->Add(b, 0, wxALL, 4);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 0, wxALL, 8);
    column->Add(lower, 0, wxALL, 8);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
    ok->SetDefault();
}
