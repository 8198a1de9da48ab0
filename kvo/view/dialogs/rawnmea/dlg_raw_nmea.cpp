#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"

namespace {

constexpr int kPorts = 4;

wxString Text(const std::string& s) {
    return wxString::FromUTF8(s);
}

wxChoice* NewChoice(wxWindow* parent, int id, const std::vector<std::string>& entries) {
    auto* choice = new wxChoice(parent, id);
    for (const std::string& e : entries) choice->Append(Text(e));
    return choice;
}

// The view's output-port choices, when the hub has a view.
OutputPortSettings* Outputs() {
    SerialPortControl* ports = g_NMEA.m_pView ? g_NMEA.m_pView->Ports() : nullptr;
    return ports ? &ports->OutputPorts() : nullptr;
}

}  // namespace

CDlgRawNmea::CDlgRawNmea(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Raw NMEA Data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {kCtlDataSource, kCtlTotalBytes, kCtlBytesRead, kCtlSentenceCount}) {
        auto* label = new wxStaticText(this, id, "", wxDefaultPosition, wxSize(150, -1));
        m_Controls[id] = label;
        counts->Add(label, 1, wxALL, 4);
    }
    top->Add(counts, 0, wxEXPAND);
    m_RawText = new wxTextCtrl(this, kCtlRawText, "", wxDefaultPosition, wxSize(560, 160),
                               wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    m_Controls[kCtlRawText] = m_RawText;
    top->Add(m_RawText, 1, wxEXPAND | wxALL, 4);

    m_Tabs = new wxNotebook(this, kCtlRawTabs);
    m_Controls[kCtlRawTabs] = m_Tabs;
    MakeComPage();
    MakeOutputPage();
    const std::vector<std::string> titles = RawNmeaTabTitles();
    MakeLaterPage(titles[kTabReplayLogs]);
    MakeLaterPage(titles[kTabSatellites]);
    top->Add(m_Tabs, 0, wxEXPAND | wxALL, 4);

    auto* close = new wxButton(this, wxID_CLOSE, "Close");
    top->Add(close, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(top);
    BindControls();
    g_NMEA.m_pWindow = this;
    if (g_NMEA.m_pView && g_NMEA.m_pView->Ports())
        for (int port = 1; port <= kPorts; ++port) g_NMEA.SetPortButtonFromSetting(port);
}

CDlgRawNmea::~CDlgRawNmea() {
    if (g_NMEA.m_pWindow == this) g_NMEA.m_pWindow = nullptr;
    g_NMEA.m_bVisible = 0;
}

void CDlgRawNmea::MakeComPage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxFlexGridSizer(2, 4, 4);
    for (int port = 1; port <= kPorts; ++port) {
        auto* button =
            new wxButton(page, PortButtonId(port), "", wxDefaultPosition, wxSize(190, -1));
        m_Controls[PortButtonId(port)] = button;
        sizer->Add(button);
    }
    for (auto [id, label] : {std::pair{int(kCtlSetupComPorts), "Setup COM PORTS"},
                             std::pair{int(kCtlDeviceManager), "Device Manager"}}) {
        auto* button = new wxButton(page, id, label);
        m_Controls[id] = button;
        sizer->Add(button);
    }
    for (const RawNmeaCheck& c : RawNmeaChecks()) {
        if (c.page != kTabCom) continue;
        auto* box = new wxCheckBox(page, c.id, Text(c.label));
        m_Controls[c.id] = box;
        sizer->Add(box);
    }
    page->SetSizer(sizer);
    m_Tabs->AddPage(page, Text(RawNmeaTabTitles()[kTabCom]));
}

void CDlgRawNmea::MakeOutputPage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxFlexGridSizer(4, 4, 4);
    auto add = [&](int id, wxWindow* w) {
        m_Controls[id] = w;
        sizer->Add(w);
    };
    sizer->Add(new wxStaticText(page, wxID_ANY, "Output to:"));
    add(kCtlMuxPort, NewChoice(page, kCtlMuxPort, MuxDestinations()));
    for (const RawNmeaCheck& c : RawNmeaChecks()) {
        if (c.page != kTabNmeaOutput) continue;
        add(c.id, new wxCheckBox(page, c.id, Text(c.label)));
        for (const RawNmeaRoleList& l : RawNmeaRoleLists())
            if (l.check_id == c.id) add(l.list_id, NewChoice(page, l.list_id, PortChoices()));
    }
    sizer->Add(new wxStaticText(page, wxID_ANY, "Channel"));
    add(kCtlChannelList, NewChoice(page, kCtlChannelList, ChannelChoices()));
    sizer->Add(new wxStaticText(page, wxID_ANY, "NASA:Threshold"));
    add(kCtlNasaThreshold, new wxTextCtrl(page, kCtlNasaThreshold, "", wxDefaultPosition,
                                          wxSize(60, -1), wxTE_PROCESS_ENTER));
    add(kCtlNetworkStatus,
        new wxStaticText(page, kCtlNetworkStatus, "Select IP Output for Networking"));
    page->SetSizer(sizer);
    m_Tabs->AddPage(page, Text(RawNmeaTabTitles()[kTabNmeaOutput]));
}

// A page whose part of the program is not built yet says so when it is
// chosen.
void CDlgRawNmea::MakeLaterPage(const std::string& what) {
    auto* page = new wxPanel(m_Tabs);
    new wxStaticText(page, wxID_ANY, "Not built yet.", wxPoint(8, 8));
    m_Tabs->AddPage(page, Text(what));
}

void CDlgRawNmea::BindControls() {
    for (int port = 1; port <= kPorts; ++port)
        Bind(
            wxEVT_BUTTON, [port](wxCommandEvent&) { g_NMEA.TogglePort(port); }, PortButtonId(port));
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnSetupComPorts(); }, kCtlSetupComPorts);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnDeviceManager(); }, kCtlDeviceManager);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Show(false); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Show(false); });
    for (const RawNmeaCheck& c : RawNmeaChecks())
        Bind(
            wxEVT_CHECKBOX,
            [this, id = c.id](wxCommandEvent& e) {
                TakeRawNmeaCheck(g_NMEA, id, e.IsChecked());
                ShowHubValues();
            },
            c.id);
    Bind(
        wxEVT_CHOICE, [](wxCommandEvent& e) { g_NMEA.OnSelchangeMuxPort(e.GetSelection()); },
        kCtlMuxPort);
    for (const RawNmeaRoleList& l : RawNmeaRoleLists())
        Bind(
            wxEVT_CHOICE, [this, id = l.list_id](wxCommandEvent&) { OnRoleList(id); }, l.list_id);
    Bind(
        wxEVT_CHOICE,
        [](wxCommandEvent& e) {
            if (OutputPortSettings* o = Outputs()) o->m_NasaChannel = e.GetSelection();
        },
        kCtlChannelList);
    Bind(
        wxEVT_TEXT, [](wxCommandEvent& e) { g_NMEA.m_NasaThreshold = e.GetString().utf8_string(); },
        kCtlNasaThreshold);
    m_Tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { OnTabChanged(); });
}

void CDlgRawNmea::OnRoleList(int list_id) {
    OutputPortSettings* o = Outputs();
    auto* list = dynamic_cast<wxChoice*>(Control(list_id));
    if (!o || !list) return;
    for (const RawNmeaRoleList& l : RawNmeaRoleLists()) {
        if (l.list_id != list_id) continue;
        o->*l.port = list->GetSelection();
        if (wxWindow* check = Control(l.check_id)) check->Enable(true);
    }
}

void CDlgRawNmea::OnTabChanged() {
    const int page = SelectedPage();
    g_NMEA.ShowTabPage(page);
    if (page == kTabReplayLogs) NotBuilt("replaying logs in the Raw NMEA Data window");
    if (page == kTabSatellites) NotBuilt("the satellite view");
}

bool CDlgRawNmea::Show(bool show) {
    g_NMEA.m_bVisible = show ? 1 : 0;
    if (show) {
        ShowHubValues();
        g_NMEA.ShowTabPage(SelectedPage());
    }
    return wxDialog::Show(show);
}

wxWindow* CDlgRawNmea::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

std::string CDlgRawNmea::ItemText(int id) const {
    wxWindow* w = Control(id);
    if (!w) return {};
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->GetValue().utf8_string();
    return w->GetLabel().utf8_string();
}

void CDlgRawNmea::SetItemText(int id, const std::string& text) {
    wxWindow* w = Control(id);
    if (!w) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->ChangeValue(Text(text));
    else
        w->SetLabel(Text(text));
}

void CDlgRawNmea::EnableItem(int id, bool enable) {
    if (wxWindow* w = Control(id)) w->Enable(enable);
}

size_t CDlgRawNmea::RawTextLength() const {
    return static_cast<size_t>(m_RawText->GetLastPosition());
}

void CDlgRawNmea::SetRawText(const std::string& text) {
    m_RawText->ChangeValue(Text(text));
}

void CDlgRawNmea::InsertRawTextAtTop(const std::string& text) {
    m_RawText->SetInsertionPoint(0);
    m_RawText->WriteText(Text(text));
    m_RawText->SetInsertionPoint(0);
    m_RawText->ShowPosition(0);
}

void CDlgRawNmea::ShowHubValues() {
    for (const RawNmeaCheck& c : RawNmeaChecks())
        if (auto* box = dynamic_cast<wxCheckBox*>(Control(c.id))) box->SetValue(g_NMEA.*c.value);
    EnableItem(kCtlInsertZda, InsertZdaEnabled(g_NMEA));
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(kCtlNasaThreshold)))
        edit->ChangeValue(Text(g_NMEA.m_NasaThreshold));
    const OutputPortSettings* o = Outputs();
    if (!o) return;
    if (auto* mux = dynamic_cast<wxChoice*>(Control(kCtlMuxPort))) mux->SetSelection(o->m_MuxPort);
    for (const RawNmeaRoleList& l : RawNmeaRoleLists())
        if (auto* list = dynamic_cast<wxChoice*>(Control(l.list_id)))
            list->SetSelection(o->*l.port);
    if (auto* channel = dynamic_cast<wxChoice*>(Control(kCtlChannelList)))
        channel->SetSelection(o->m_NasaChannel);
}

int CDlgRawNmea::SelectedPage() const {
    return m_Tabs->GetSelection();
}
