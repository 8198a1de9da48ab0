#include "kvo/view/panels/dlg_vp_menu.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/tglbtn.h>

namespace {

// The switches 1273-1284 in their order: the panels look like push
// buttons, the sections are check boxes.
struct Switch {
    int id;
    const char* label;
};
constexpr Switch kPanelSwitches[] = {
    {1273, "&Ship's Data"}, {1274, "&Messages"}, {1275, "&Destination"}, {1276, "&Chart Objects"},
    {1277, "&Targets"},     {1278, "&Wind"},     {1279, "&Navigation"},
};
constexpr Switch kSectionSwitches[] = {
    {1280, "T&ime && Date"}, {1281, "&Wind Data"},           {1282, "&Routes"},
    {kMenuLeeway, "DR"},     {kMenuNmeaCheck, "NM&EA Data"},
};

}  // namespace

CDlgVPMenu::CDlgVPMenu(wxWindow* parent, PanelMenuForm& form)
    : wxFrame(parent, wxID_ANY, wxString::FromUTF8(form.Name()), wxDefaultPosition, wxDefaultSize,
              wxCAPTION | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR |
                  (parent ? wxFRAME_FLOAT_ON_PARENT : 0)),
      m_Form(form),
      m_Timer(this) {
    MakeControls();
    m_Form.m_pWindow = &m_Link;
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_Form.OnTimer(kPanelMenuTimerId); });
    // The close box hides the form, as "Close" does; it lives until the view goes.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        m_Form.OnClose();
    });
    m_Form.OnInitDialog();
}

CDlgVPMenu::~CDlgVPMenu() {
    m_Timer.Stop();
    if (m_Form.m_pWindow == &m_Link) m_Form.m_pWindow = nullptr;
}

void CDlgVPMenu::MakeControls() {
    auto* panels = new wxStaticBoxSizer(wxVERTICAL, this);
    for (const Switch& s : kPanelSwitches) {
        auto* b = new wxToggleButton(panels->GetStaticBox(), s.id, s.label);
        b->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent& e) { m_Form.OnTogglePanel(e.GetId()); });
        panels->Add(b, 0, wxALL | wxEXPAND, 2);
    }
    auto* sections = new wxStaticBoxSizer(wxVERTICAL, this);
    for (const Switch& s : kSectionSwitches) {
        auto* c = new wxCheckBox(sections->GetStaticBox(), s.id, s.label);
        c->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_Form.OnTogglePanel(e.GetId()); });
        sections->Add(c, 0, wxALL, 2);
    }
    FindWindow(kMenuNmeaCheck)->Hide();
    FindWindow(kMenuNmeaCheck)->Disable();
    auto* commands = new wxStaticBoxSizer(wxVERTICAL, this);
    auto* show_all = new wxButton(commands->GetStaticBox(), kMenuShowAll, "S&how All");
    auto* hide_all = new wxButton(commands->GetStaticBox(), kMenuHideAll, "&Hide All");
    auto* close = new wxButton(commands->GetStaticBox(), kMenuClose, "&Close");
    show_all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.OnShowAll(); });
    hide_all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.OnHideAll(); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.OnClose(); });
    for (wxButton* b : {show_all, hide_all, close}) commands->Add(b, 0, wxALL | wxEXPAND, 2);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(sections, 0, wxALL | wxEXPAND, 4);
    right->Add(commands, 0, wxALL | wxEXPAND, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(panels, 0, wxALL, 4);
    row->Add(right, 0, wxALL, 0);
    SetSizerAndFit(row);
}

void CDlgVPMenu::Link::Show(bool show) {
    m_Window.wxFrame::Show(show);
    m_Window.m_Form.OnShowWindow(show);
}

void CDlgVPMenu::Link::SetTimer(int, int period_ms) {
    m_Window.m_Timer.Start(period_ms);
}

void CDlgVPMenu::Link::KillTimer(int) {
    m_Window.m_Timer.Stop();
}

void CDlgVPMenu::Link::SetCheck(int id, bool checked) {
    wxWindow* w = m_Window.FindWindow(id);
    if (auto* b = dynamic_cast<wxToggleButton*>(w)) b->SetValue(checked);
    if (auto* c = dynamic_cast<wxCheckBox*>(w)) c->SetValue(checked);
}

void CDlgVPMenu::Link::EnableItem(int id, bool enable) {
    if (wxWindow* w = m_Window.FindWindow(id)) w->Enable(enable);
}

void CDlgVPMenu::Link::SetItemText(int id, const std::string& text) {
    if (wxWindow* w = m_Window.FindWindow(id)) w->SetLabel(wxString::FromUTF8(text));
}
