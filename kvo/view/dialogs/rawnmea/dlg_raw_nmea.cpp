/*
 * Builds the "Raw NMEA Data" window and carries data both ways between its controls and the hub,
 * g_NMEA. Each control the hub may address is entered in m_Controls by its id, and the hub's
 * writes find it there. What the user does goes to g_NMEA or through m_Form, which holds the typed
 * texts until they are taken. The hub reaches the window through m_pWindow, set once the controls
 * exist; only the value boxes come later, at the first Show(true). Refreshes asked for by incoming
 * sentences are queued and merged, so a burst of lines costs one update.
 */
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "kvo/view/dialogs/file_choice_form.h"
#include "kvo/view/dialogs/rawnmea/dlg_colour_button.h"
#include "kvo/view/dialogs/rawnmea/dlg_satellite_frame.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_pages.h"
#include "kvo/view/dialogs/wan/dlg_wan_targets.h"

namespace {

constexpr int kPorts = 4;

// The hub and the form hold their texts as UTF-8; utf8_string() is the way back.
wxString Text(const std::string& s) {
    return wxString::FromUTF8(s);
}

wxChoice* NewChoice(wxWindow* parent, int id) {
    auto* choice = new wxChoice(parent, id);
    // The index of the chosen item is itself the stored setting, so the order of the items matters
    // as much as their texts.
    for (const std::string& e : RawNmeaForm::ListItems(id)) choice->Append(Text(e));
    return choice;
}

// The view's output-port choices, when the hub has a view.
OutputPortSettings* Outputs() {
    // Null also when the view has no port control. Callers ask again at each use and test the
    // result, so none of them keeps a pointer that may go stale.
    SerialPortControl* ports = g_NMEA.m_pView ? g_NMEA.m_pView->Ports() : nullptr;
    return ports ? &ports->OutputPorts() : nullptr;
}

// A port button's colours by its port's state now.
PortButtonColours PortColours(int port) {
    SerialPortControl* ports = g_NMEA.m_pView ? g_NMEA.m_pView->Ports() : nullptr;
    // Without a port control the button gets the colours of a port that is not open, with -1 as
    // its setting.
    if (!ports) return PortButtonColoursFor(false, -1);
    // Only a number above 0 counts as open: 3 gives true, 0 gives false. The setting is looked up
    // by the port's own number, 1 to 4, without taking one off.
    return PortButtonColoursFor(ports->OpenedComNumber(port) > 0,
                                ports->PortSettings().m_CommPort[port]);
}

}  // namespace

CDlgRawNmea::CDlgRawNmea(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Raw NMEA Data", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Form(g_NMEA) {
    // Laid out for a small laptop's screen (1280 x 720 under its panels):
    // the counts, the ship's data in three columns, the received lines
    // beside the pages and the window's check boxes, the buttons under them.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* counts = new wxBoxSizer(wxHORIZONTAL);
    // The labels start empty; their ids in m_Controls let SetItemText() fill them later.
    for (int id : {kCtlDataSource, kCtlTotalBytes, kCtlBytesRead, kCtlSentenceCount}) {
        auto* label = new wxStaticText(this, id, "", wxDefaultPosition, wxSize(150, -1));
        m_Controls[id] = label;
        counts->Add(label, 1, wxALL, 4);
    }
    // This has to stay the first row, because MakeValueBoxes() inserts its own row at index 1,
    // right after it.
    top->Add(counts, 0, wxEXPAND);
    // The ship's data boxes go below the counts when the window is first
    // shown (MakeValueBoxes): while it is hidden the form keeps their texts.

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    m_RawText = new wxTextCtrl(this, kCtlRawText, "", wxDefaultPosition, wxSize(560, 160),
                               wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    m_Controls[kCtlRawText] = m_RawText;
    lower->Add(m_RawText, 1, wxEXPAND | wxALL, 4);
    m_Tabs = new wxNotebook(this, kCtlTabs);
    m_Controls[kCtlTabs] = m_Tabs;
    // The order of these four calls is the order of the tabs. The index of the selected tab is
    // compared with kTabSatellites and passed to the hub, so a page moved here has to move in the
    // kTab numbers too.
    MakeComPage();
    MakeOutputPage();
    MakeReplayPage();
    MakeSatellitePage();
    auto* pages = new wxBoxSizer(wxVERTICAL);
    pages->Add(m_Tabs, 1, wxEXPAND | wxALL, 4);
    MakeWindowChecks(pages);
    lower->Add(pages, 0, wxEXPAND);
    top->Add(lower, 1, wxEXPAND);
    MakeButtonRow(top);
    SetSizerAndFit(top);
    BindControls();
    // From here on the hub can call into the window. The controls made above are in m_Controls by
    // now, so its writes find them.
    g_NMEA.m_pWindow = this;
    // The callback holds this window's address, which is why the destructor has to take it back.
    g_NMEA.m_OpenWanDialog = [this] { RunWanTargetsDialog(this); };
    m_Form.OnInitDialog();
    // The port settings belong to the view's port control; without one the port buttons keep their
    // empty texts.
    if (g_NMEA.m_pView && g_NMEA.m_pView->Ports())
        for (int port = 1; port <= kPorts; ++port) g_NMEA.SetPortButtonFromSetting(port);
}

CDlgRawNmea::~CDlgRawNmea() {
    // No tick may reach the hub through a window that is going.
    for (auto& [id, timer] : m_Timers) timer->Stop();
    // Only the window the hub points to clears the links; if another has taken its place, that
    // one's stay as they are.
    if (g_NMEA.m_pWindow == this) {
        g_NMEA.m_pWindow = nullptr;
        g_NMEA.m_OpenWanDialog = nullptr;
    }
    g_NMEA.m_bVisible = 0;
}

// The boxes of the decoded ship's data, group by group, from the form's
// exchange: each box shows its member and takes what the user types. The
// own ship's few boxes make one column of labels and boxes, the
// instruments and the GPS's waypoint and route two each.
void CDlgRawNmea::MakeValueBoxes() {
    // Show() calls this each time the window is shown. The boxes are made once; a second set would
    // repeat the ids and the handlers.
    if (!m_ValueBoxes.empty()) return;
    wxSizer* top = GetSizer();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (auto group : {RawNmeaForm::kGroupOwnShip, RawNmeaForm::kGroupInstruments,
                       RawNmeaForm::kGroupWaypoint}) {
        auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, RawNmeaForm::GroupTitle(group));
        auto* grid = new wxFlexGridSizer(group == RawNmeaForm::kGroupOwnShip ? 2 : 4, 2, 6);
        for (const RawNmeaForm::ValueBox& v : RawNmeaForm::ValueBoxes()) {
            if (v.group != group) continue;
            grid->Add(new wxStaticText(frame->GetStaticBox(), wxID_ANY, Text(v.label)), 0,
                      wxALIGN_CENTER_VERTICAL);
            // A box that is only shown is read-only and wider, 190 against 125. The others need
            // wxTE_PROCESS_ENTER, or the Enter handler bound in BindValueBoxes() would get no
            // event.
            auto* box = new wxTextCtrl(frame->GetStaticBox(), v.id, "", wxDefaultPosition,
                                       wxSize(v.shown_only ? 190 : 125, -1),
                                       v.shown_only ? wxTE_READONLY : wxTE_PROCESS_ENTER);
            m_Controls[v.id] = box;
            m_ValueBoxes.push_back(box);
            grid->Add(box);
        }
        frame->Add(grid, 0, wxALL, 2);
        row->Add(frame, 0, wxALL, 4);
    }
    // Index 1 puts the row between the counts and the raw text with its pages.
    top->Insert(1, row, 0);
    // Has to follow the loop, since it goes through m_ValueBoxes, which the loop fills.
    BindValueBoxes();
    // Made after the program's window colours may have been applied.
    ColourNewWindow(this);
    // Fits the window to the added row and raises its smallest size to match; the constructor's
    // fit was made without these boxes.
    top->SetSizeHints(this);
}

// The check boxes on the window itself, not on a page, in a row.
void CDlgRawNmea::MakeWindowChecks(wxSizer* column) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (const RawNmeaCheck& c : RawNmeaChecks()) {
        // One table lists the check boxes of the whole window, and each builder picks the rows of
        // its own page.
        if (c.page != kOnWindow) continue;
        auto* box = new wxCheckBox(this, c.id, Text(c.label));
        m_Controls[c.id] = box;
        row->Add(box, 0, wxALL, 4);
    }
    column->Add(row, 0);
}

void CDlgRawNmea::MakeComPage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxFlexGridSizer(2, 4, 4);
    for (int port = 1; port <= kPorts; ++port) {
        // The port number is copied into the callback, which runs at every paint, long after this
        // loop has ended.
        auto* button = new CColourButton(page, PortButtonId(port), wxSize(190, 30),
                                         [port] { return PortColours(port); });
        m_Controls[PortButtonId(port)] = button;
        sizer->Add(button);
    }
    // The casts give each pair the same type; without them the braces would mix types and the loop
    // would not compile.
    for (auto [id, label] : {std::pair{int(kCtlSetupComPorts), "Setup COM PORTS"},
                             std::pair{int(kCtlDeviceManager), "Device Manager"},
                             std::pair{int(kCtlNetworkConnections), "Network Connections"}}) {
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
    m_Tabs->AddPage(page, Text(RawNmeaForm::TabPages()[kTabCom]));
}

void CDlgRawNmea::MakeOutputPage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxFlexGridSizer(4, 4, 4);
    // Enters the control and lays it out in one step, so that nothing on this page can be shown
    // and yet be out of reach by its id.
    auto add = [&](int id, wxWindow* w) {
        m_Controls[id] = w;
        sizer->Add(w);
    };
    sizer->Add(new wxStaticText(page, wxID_ANY, "Output to:"));
    add(kCtlMuxPort, NewChoice(page, kCtlMuxPort));
    for (const RawNmeaCheck& c : RawNmeaChecks()) {
        if (c.page != kTabNmeaOutput) continue;
        add(c.id, new wxCheckBox(page, c.id, Text(c.label)));
        // A check box that has a role list gets it as the next cell of the grid; one without adds
        // only itself.
        for (const RawNmeaRoleList& l : RawNmeaRoleLists())
            if (l.check_id == c.id) add(l.list_id, NewChoice(page, l.list_id));
    }
    sizer->Add(new wxStaticText(page, wxID_ANY, "Channel"));
    add(kCtlAisChannel, NewChoice(page, kCtlAisChannel));
    sizer->Add(new wxStaticText(page, wxID_ANY, "NASA:Threshold"));
    add(kCtlNasaThreshold, new wxTextCtrl(page, kCtlNasaThreshold, "", wxDefaultPosition,
                                          wxSize(60, -1), wxTE_PROCESS_ENTER));
    add(kCtlNetworkStatus,
        new wxStaticText(page, kCtlNetworkStatus, "Select IP Output for Networking"));
    page->SetSizer(sizer);
    m_Tabs->AddPage(page, Text(RawNmeaForm::TabPages()[kTabNmeaOutput]));
}

void CDlgRawNmea::MakeReplayPage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (auto [id, label] :
         {std::pair{int(kCtlReplayLogFile), "&Replay a Log File"},
          std::pair{int(kCtlPauseReplay), "&Pause"}, std::pair{int(kCtlStopReplay), "&Stop Replay"},
          std::pair{int(kCtlReplaySlower), "<<"}, std::pair{int(kCtlReplayFaster), ">>"}}) {
        auto* button = new wxButton(page, id, label);
        m_Controls[id] = button;
        sizer->Add(button, 0, wxALL, 4);
    }
    page->SetSizer(sizer);
    m_Tabs->AddPage(page, Text(RawNmeaForm::TabPages()[kTabReplayLogs]));
}

// The signal bars and the sky plot, drawn from the hub's table.
void CDlgRawNmea::MakeSatellitePage() {
    auto* page = new wxPanel(m_Tabs);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    int i = 0;
    for (int id : {int(kCtlSatelliteBars), int(kCtlSkyPlot)}) {
        // The bars take slot 0 and the sky plot slot 1. The index moves on only in the next
        // statement, so both lines mean the same frame.
        m_Satellites[i] = new CSatelliteFrame(page, id, g_NMEA.m_SatelliteTable);
        m_Controls[id] = m_Satellites[i++];
        sizer->Add(m_Controls[id], 0, wxALL, 4);
    }
    page->SetSizer(sizer);
    m_Tabs->AddPage(page, Text(RawNmeaForm::TabPages()[kTabSatellites]));
}

void CDlgRawNmea::MakeButtonRow(wxSizer* top) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // In a label "&" marks the access key and "&&" shows one "&", so the third button reads
    // "Dampen & Calibrate ...".
    for (auto [id, label] :
         {std::pair{int(kCtlClearWindow), "Clear Window"},
          std::pair{int(kCtlShowGotoWpt), "Show \"GOTO\" NMEA Wpt on Chart"},
          std::pair{int(kCtlDampen), "Dampen && Calibrate ..."},
          std::pair{int(kCtlSyncPc), "Sync &PC"}, std::pair{int(kCtlRefresh), "Refresh"},
          std::pair{int(kCtlQuit), "Quit"}, std::pair{int(kCtlClose), "Close"}}) {
        auto* button = new wxButton(this, id, label);
        m_Controls[id] = button;
        row->Add(button, 0, wxALL, 4);
    }
    top->Add(row, 0, wxALIGN_RIGHT);
}

void CDlgRawNmea::OnSyncPc() {
    const RawNmeaForm::Box box = m_Form.OnSyncPc();
    // The form decides what there is to say. A box without a yes/no question is only a message,
    // and the clock is left alone.
    if (!box.yes_no) {
        AskUser(box.text, box.caption, UserPrompt::kOk);
        return;
    }
    if (!AskUser(box.text, box.caption, UserPrompt::kYesNo)) return;
    // The clock is set only after a yes. An empty result means it went through; otherwise it holds
    // the message that says why not.
    if (auto refused = m_Form.SetPcClockToGps())
        AskUser(refused->text, refused->caption, UserPrompt::kOk);
}

void CDlgRawNmea::BindControls() {
    // Bound on the dialog, not on the buttons: command events climb from a page's controls up to
    // the window, and the id given last picks the handler.
    for (int port = 1; port <= kPorts; ++port)
        Bind(
            wxEVT_BUTTON, [port](wxCommandEvent&) { g_NMEA.TogglePort(port); }, PortButtonId(port));
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnSetupComPorts(); }, kCtlSetupComPorts);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnDeviceManager(); }, kCtlDeviceManager);
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnNetworkConnections(); },
        kCtlNetworkConnections);
    // "Quit", "Close" and the close box hide the window with the values taken.
    for (int id : {int(kCtlQuit), int(kCtlClose)})
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // When OnQuit() returns false the window stays open, and the typed texts with it.
                if (m_Form.OnQuit()) Show(false);
            },
            id);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_Form.OnShowGotoWpt()) Show(false);
        },
        kCtlShowGotoWpt);
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (m_Form.OnDampenCalibrate()) Show(false);
        },
        kCtlDampen);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        // OnQuit() runs first, so the values are taken in either case; unlike with the buttons, a
        // window on screen then hides even on false. The event is not skipped, so the dialog's
        // default closing does not run and the window can be shown again.
        if (m_Form.OnQuit() || IsShown()) Show(false);
    });
    Bind(
        wxEVT_BUTTON, [](wxCommandEvent&) { g_NMEA.OnClearWindow(); }, kCtlClearWindow);
    // "Refresh" shows the hub's values again, over what was typed.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ShowValues(false); }, kCtlRefresh);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSyncPc(); }, kCtlSyncPc);
    using Replay = void (kvoNMEA::*)();
    // Each pair joins a button to a member function of the hub, called on g_NMEA at the click.
    for (auto [id, handler] : {std::pair<int, Replay>{kCtlReplayLogFile, &kvoNMEA::OnReplayLogFile},
                               std::pair<int, Replay>{kCtlPauseReplay, &kvoNMEA::OnPauseReplay},
                               std::pair<int, Replay>{kCtlStopReplay, &kvoNMEA::OnStopReplay},
                               std::pair<int, Replay>{kCtlReplaySlower, &kvoNMEA::OnReplaySlower},
                               std::pair<int, Replay>{kCtlReplayFaster, &kvoNMEA::OnReplayFaster}})
        Bind(
            wxEVT_BUTTON, [handler](wxCommandEvent&) { (g_NMEA.*handler)(); }, id);
    for (const RawNmeaCheck& c : RawNmeaChecks())
        Bind(
            wxEVT_CHECKBOX,
            [this, id = c.id](wxCommandEvent& e) {
                // The tick goes to the hub first, then the typed values. The refresh after them
                // sets each check box from the hub, so one the hub did not accept jumps back.
                TakeRawNmeaCheck(g_NMEA, id, e.IsChecked());
                // A click takes the typed values too, as the exchange does.
                m_Form.TakeValuesOrSay();
                ShowValues(true);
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
            // Asked for at the moment of the choice; without a port control the choice is not
            // stored.
            if (OutputPortSettings* o = Outputs()) o->m_NasaChannel = e.GetSelection();
        },
        kCtlAisChannel);
    // Taken at every keystroke, with no Enter needed. ShowChecksAndLists() writes the same box
    // with ChangeValue(), which sends no event and so does not come back here.
    Bind(
        wxEVT_TEXT, [](wxCommandEvent& e) { g_NMEA.m_NasaThreshold = e.GetString().utf8_string(); },
        kCtlNasaThreshold);
    m_Tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { OnTabChanged(); });
}

void CDlgRawNmea::BindValueBoxes() {
    for (wxTextCtrl* box : m_ValueBoxes) {
        const int id = box->GetId();
        // What the user types is the form's, to be taken or kept over the
        // next refresh; the window's own writes send no event.
        box->Bind(wxEVT_TEXT, [this, box, id](wxCommandEvent&) {
            m_Form.m_Texts[id] = box->GetValue().utf8_string();
        });
        // Nobody can type in a read-only box, so it gets no Enter handler.
        if (!box->IsEditable()) continue;
        box->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
            // The form takes its texts as a whole, so Enter in one box also takes what was typed
            // in the others.
            m_Form.TakeValuesOrSay();
            ShowValues(true);
        });
    }
}

void CDlgRawNmea::OnRoleList(int list_id) {
    OutputPortSettings* o = Outputs();
    auto* list = dynamic_cast<wxChoice*>(Control(list_id));
    if (!o || !list) return;
    for (const RawNmeaRoleList& l : RawNmeaRoleLists()) {
        if (l.list_id != list_id) continue;
        // Each row of the table names, as a pointer to member, the setting its list controls; the
        // selected index is stored there.
        o->*l.port = list->GetSelection();
        // With a port chosen the role can be switched on, so its check box is enabled.
        if (wxWindow* check = Control(l.check_id)) check->Enable(true);
    }
}

void CDlgRawNmea::OnTabChanged() {
    const int page = SelectedPage();
    g_NMEA.ShowTabPage(page);
    // The satellite frames draw from the hub's table, which may have changed while another page
    // was in front.
    if (page == kTabSatellites) RedrawSatellites();
}

void CDlgRawNmea::RedrawSatellites() {
    for (CSatelliteFrame* frame : m_Satellites)
        if (frame) frame->Refresh(false);
}

void CDlgRawNmea::SetTimer(int id, int period_ms) {
    std::unique_ptr<wxTimer>& timer = m_Timers[id];
    // One timer for each id, bound once when it is made. SetTimer(5, 1000) followed by SetTimer(5,
    // 200) restarts the same timer at 200 ms; binding again would call OnTimer(5) twice for each
    // tick.
    if (!timer) {
        timer = std::make_unique<wxTimer>(this, id);
        Bind(
            wxEVT_TIMER, [id](wxTimerEvent&) { g_NMEA.OnTimer(id); }, id);
    }
    timer->Start(period_ms);
}

void CDlgRawNmea::KillTimer(int id) {
    auto it = m_Timers.find(id);
    // Stopped but kept in the map, so that a later SetTimer() finds it with its handler still
    // bound. An id never set is ignored.
    if (it != m_Timers.end()) it->second->Stop();
}

bool CDlgRawNmea::TimerRunning(int id) const {
    auto it = m_Timers.find(id);
    return it != m_Timers.end() && it->second->IsRunning();
}

std::string CDlgRawNmea::ChooseReplayFile(const ReplayFileDialog& dialog) {
    return kvo::view::ChooseFileToOpen(
        this, ChooserFor(dialog.title, dialog.filter, dialog.initial_file, dialog.initial_folder));
}

bool CDlgRawNmea::Show(bool show) {
    g_NMEA.m_bVisible = show ? 1 : 0;
    if (show) {
        // The boxes have to exist before ShowValues() can fill them. Both come before the window
        // appears, so it opens with its values in place.
        MakeValueBoxes();
        // Shown afresh: the hub's values, whatever was typed before it hid.
        ShowValues(false);
        g_NMEA.ShowTabPage(SelectedPage());
    }
    return wxDialog::Show(show);
}

// Null for an id without a control, which includes the value boxes until the first Show(true). The
// callers test for it, so a write to such an id has no effect.
wxWindow* CDlgRawNmea::Control(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? nullptr : it->second;
}

std::string CDlgRawNmea::ItemText(int id) const {
    wxWindow* w = Control(id);
    if (!w) return {};
    // A text control keeps its content as its value, not as its label, so it has to be asked
    // first.
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) return text->GetValue().utf8_string();
    return w->GetLabel().utf8_string();
}

void CDlgRawNmea::SetItemText(int id, const std::string& text) {
    wxWindow* w = Control(id);
    if (!w) return;
    // ChangeValue() sends no text event, so a write by the hub is not taken for the user's typing.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->ChangeValue(Text(text));
    else
        w->SetLabel(Text(text));
    // A port button's text follows its port's state, and so do its colours.
    if (PortOfButton(id)) w->Refresh(false);
}

void CDlgRawNmea::EnableItem(int id, bool enable) {
    if (wxWindow* w = Control(id)) {
        w->Enable(enable);
        // A port button paints itself and fetches its colours only then, hence the repaint.
        if (PortOfButton(id)) w->Refresh(false);
    }
}

size_t CDlgRawNmea::RawTextLength() const {
    // The position after the last character is the length, had without copying the whole text out.
    return static_cast<size_t>(m_RawText->GetLastPosition());
}

void CDlgRawNmea::SetRawText(const std::string& text) {
    m_RawText->ChangeValue(Text(text));
}

void CDlgRawNmea::InsertRawTextAtTop(const std::string& text) {
    // WriteText() writes at the insertion point, so that goes to the start first. Afterwards it
    // goes back there, to keep the newest lines in view.
    m_RawText->SetInsertionPoint(0);
    m_RawText->WriteText(Text(text));
    m_RawText->SetInsertionPoint(0);
    m_RawText->ShowPosition(0);
}

// After every used sentence. The controls follow once the events in hand
// are done: a replay tick feeds hundreds of lines and only the last values
// can be seen; a box the user is typing in keeps its text.
void CDlgRawNmea::ShowHubValues() {
    // Three hundred sentences in one tick find the flag set after the first, and the boxes are
    // written once.
    if (m_BoxesQueued) return;
    m_BoxesQueued = true;
    CallAfter([this] {
        // Cleared before the refresh, so that a sentence arriving during it queues another one and
        // is not lost.
        m_BoxesQueued = false;
        ShowValues(true);
    });
}

// After every line received: the counters and the raw text are written
// once per pass of the event loop, however many lines it brought.
void CDlgRawNmea::QueueWindowTexts(kvoNMEA& hub) {
    if (m_TextsQueued) return;
    m_TextsQueued = true;
    // The hub is held by reference and so has to outlive the queued call. If the window goes
    // first, wxWidgets drops its pending calls with it.
    CallAfter([this, &hub] {
        m_TextsQueued = false;
        hub.ShowWindowTexts();
    });
}

// With keep_edits the texts being typed survive the refresh; without it the hub's values go over
// them. The check boxes and lists have no such state and follow the hub either way.
void CDlgRawNmea::ShowValues(bool keep_edits) {
    ShowBoxes(keep_edits);
    ShowChecksAndLists();
}

void CDlgRawNmea::ShowBoxes(bool keep_edits) {
    // The form settles first which texts to show, the hub's or the typed ones; the loop then only
    // copies them to the window.
    m_Form.ShowHubValues(keep_edits);
    for (wxTextCtrl* box : m_ValueBoxes) {
        const std::string& text = m_Form.m_Texts[box->GetId()];
        // A box that already shows its text is left alone, because writing it again would move the
        // caret and drop the selection.
        if (box->GetValue().utf8_string() != text) box->ChangeValue(Text(text));
    }
}

void CDlgRawNmea::ShowChecksAndLists() {
    // SetValue() on a check box sends no event, so this cannot set off the click handler that
    // called it.
    for (const RawNmeaCheck& c : RawNmeaChecks())
        if (auto* box = dynamic_cast<wxCheckBox*>(Control(c.id))) box->SetValue(g_NMEA.*c.value);
    EnableItem(kCtlInsertZda, InsertZdaEnabled(g_NMEA));
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Control(kCtlNasaThreshold)))
        edit->ChangeValue(Text(g_NMEA.m_NasaThreshold));
    const OutputPortSettings* o = Outputs();
    // Without a port control there is nothing to show in the lists below, and they keep their last
    // selection.
    if (!o) return;
    if (auto* mux = dynamic_cast<wxChoice*>(Control(kCtlMuxPort))) mux->SetSelection(o->m_MuxPort);
    for (const RawNmeaRoleList& l : RawNmeaRoleLists())
        if (auto* list = dynamic_cast<wxChoice*>(Control(l.list_id)))
            list->SetSelection(o->*l.port);
    if (auto* channel = dynamic_cast<wxChoice*>(Control(kCtlAisChannel)))
        channel->SetSelection(o->m_NasaChannel);
}

int CDlgRawNmea::SelectedPage() const {
    // Counted from 0 in the order the pages were added, and -1 when no page is selected.
    return m_Tabs->GetSelection();
}
