#include "kvo/view/frame/main_frame.h"

#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <ctime>
#include <set>
#include <vector>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/program_end.h"
#include "kvo/view/model/app_title.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/commands/toolbar_table.h"
#include "kvo/view/model/dock_layout.h"
#include "kvo/view/model/frame_clock.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/ports/ports_around_sleep.h"
#include "platform/power/sleep_watch.h"
#include "platform/profile/profile_store.h"

namespace {

CMainFrame::SleepWatchMaker& SleepWatchMakerSlot() {
    static CMainFrame::SleepWatchMaker maker;
    return maker;
}

// The docking manager's name of the chart view, the frame's centre.
constexpr const char* kChartPane = "ChartView";

// The texts that set the widths of status panes 1 to 6.
constexpr const char* kPaneWidthTexts[CMainFrame::kPaneCount] = {"",
                                                                 "UTC - Date and Time 123456789",
                                                                 "Scale:999999999 ",
                                                                 "[W]99999999",
                                                                 "COMX:BAUD|COMX:BAUD",
                                                                 "mtrs",
                                                                 "VirtualChart"};

ScreenRect ToScreenRect(const wxRect& r) {
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// Every screen's work area, the primary screen's first: a window left on a
// second screen opens there again.
std::vector<ScreenRect> WorkAreas() {
    std::vector<ScreenRect> areas = {ToScreenRect(wxGetClientDisplayRect())};
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        wxDisplay display(i);
        if (!display.IsPrimary()) areas.push_back(ToScreenRect(display.GetClientArea()));
    }
    return areas;
}

FramePlacement PreCreateWindow() {
    return RestoreFramePlacement(kvo::profile::AppProfile(), WorkAreas());
}

// A button face: the glyph text on a light rounded plate.
wxBitmap ButtonFace(int w, int h, const char* glyph) {
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(236, 236, 232)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(90, 110, 140)));
    dc.SetBrush(wxBrush(wxColour(214, 226, 240)));
    dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 3);
    wxFont font(wxFontInfo(std::max(6, std::min(h / 3, w / 4))).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(20, 40, 80));
    wxString text = wxString::FromUTF8(glyph);
    wxSize ext = dc.GetTextExtent(text);
    dc.DrawText(text, (w - ext.x) / 2, (h - ext.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// The program's pictures of the buttons that change face: 261 the
// man-over-board button (white on red), 260 the same button in base-station
// mode, where it adds a target (white on green).
wxBitmap ToolIconFace(int icon, int w, int h) {
    const bool base_station = icon == kBaseStationButtonIcon;
    wxBitmap bmp(w, h, 24);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(236, 236, 232)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(wxBrush(base_station ? wxColour(30, 130, 60) : wxColour(210, 30, 30)));
    dc.DrawRoundedRectangle(1, 1, w - 2, h - 2, 3);
    dc.SetFont(wxFont(wxFontInfo(std::max(6, std::min(h / 3, w / 4))).Bold()));
    dc.SetTextForeground(*wxWHITE);
    const wxString text = base_station ? "+TGT" : "MOB";
    const wxSize ext = dc.GetTextExtent(text);
    dc.DrawText(text, (w - ext.x) / 2, (h - ext.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

wxAuiPaneInfo& Docked(wxAuiPaneInfo& info, DockSide side) {
    switch (side) {
        case DockSide::kTop:
            return info.Top();
        case DockSide::kBottom:
            return info.Bottom();
        case DockSide::kLeft:
            return info.Left();
        case DockSide::kRight:
            return info.Right();
    }
    return info;
}

}  // namespace

CMainFrame::CMainFrame(CTesselDoc* doc)
    : wxFrame(), m_pDoc(doc), m_Timer(this, kTimerId), m_Placement(PreCreateWindow()) {
    ForgetProgramEnd();
    // The window opens at the restored rectangle; the application maximises
    // it after the warning when the placement asks for that.
    const ScreenRect& r = m_Placement.normal;
    Create(nullptr, wxID_ANY, KvoWindowTitle(), wxPoint(r.left, r.top),
           wxSize(r.width(), r.height()));
    SetMenuBar(nullptr);
    // Until the View Panels are built, the Messages panel's lines show in
    // the status bar.
    SetMessagesPanelSink(&m_StatusMessages);
    RegisterModelessForms(m_Forms);
    m_Created = OnCreate();
}

void CMainFrame::SetSleepWatchMaker(SleepWatchMaker maker) {
    SleepWatchMakerSlot() = std::move(maker);
}

CMainFrame::~CMainFrame() {
    // Before the view goes: a sleep announced now finds no ports to close.
    if (m_SleepWatch) m_SleepWatch->Stop();
    // The view outlives this body (the toolkit destroys the children after
    // the members): its Messages panel lets go of the status line first.
    if (m_pView) m_pView->ReleaseStatusLineMessages();
    SetMessagesPanelSink(nullptr);
    m_Timer.Stop();
    m_DockState.UnInit();
}

wxAuiToolBar* CMainFrame::ToolBar(int resource) const {
    switch (resource) {
        case 128:
            return m_wndStandardBar;
        case 360:
            return m_wndToolsBar;
        case 352:
            return m_wndLevelsBar;
        case 358:
            return m_wndTogglesBar;
        case 361:
            return m_wndPerspectiveBar;
        case 263:
            return m_wndRouteBar;
    }
    return nullptr;
}

bool CMainFrame::OnCreate() {
    m_DockState.SetManagedWindow(this);
    // The view is the frame's client, as the document template would make it.
    m_pView = new CTesselView(this, m_pDoc);
    m_DockState.AddPane(m_pView, wxAuiPaneInfo().Name(kChartPane).CenterPane().PaneBorder(false));

    CreateToolBars();
    for (int res : {128, 360, 352, 358, 361, 263})
        if (!ToolBar(res)) return false;
    CreateStatusPanes();
    if (!m_wndStatusBar) return false;

    // A layout saved by an earlier run replaces the default docking. The
    // docking manager trusts what it loads, so a damaged one (naming other
    // panes, numbers out of range, the chart left out or hidden) is refused
    // whole and the default stays.
    auto saved = kvo::profile::AppProfile().Find(kDockProfile, kDockValue);
    if (saved && !saved->empty()) {
        std::set<std::string> panes = {kChartPane};
        for (const ToolBarDef& def : MainFrameToolBars()) panes.insert(def.member);
        if (IsSoundDockLayout(*saved, panes, kChartPane))
            m_DockState.LoadPerspective(wxString::FromUTF8(*saved), false);
        else
            KvoTrace(
                "CMainFrame::OnCreate: the saved tool-bar layout is damaged; the default layout is "
                "used");
    }
    m_DockState.Update();

    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, kTimerId);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // A window manager stacks the main window, once it maps or raises it,
    // over the View Panels it owns: they come back above the chart.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive() && m_pView) m_pView->RaisePanelWindows();
        e.Skip();
    });
    BindCommands();
    m_Timer.Start(1000);
    StartSleepWatch();
    return true;
}

// The ports are closed before the machine sleeps and opened again after it
// woke. Without the signal (no system bus, no logind) the ports'
// keep-alive finds them lost after a resume instead.
void CMainFrame::StartSleepWatch() {
    const SleepWatchMaker& maker = SleepWatchMakerSlot();
    m_SleepWatch = maker ? maker() : std::make_unique<kvo::power::LogindSleepWatch>();
    if (!m_SleepWatch) return;
    m_WatchingSleep = m_SleepWatch->Start(
        [this] {
            if (m_pView) ClosePortsBeforeSleep(m_pView->m_Ports, kvo::profile::AppProfile());
        },
        [this] {
            if (m_pView) ReopenPortsAfterResume(m_pView->m_Ports, kvo::profile::AppProfile());
        });
}

void CMainFrame::SetToolBarImage(int command, int icon) {
    for (const ToolBarDef& def : MainFrameToolBars()) {
        wxAuiToolBar* bar = ToolBar(def.resource);
        if (!bar || !bar->FindTool(command)) continue;
        bar->SetToolBitmap(command, ToolIconFace(icon, def.button_width, def.button_height));
        bar->Refresh();
    }
}

void CMainFrame::CreateToolBars() {
    wxAuiToolBar** members[] = {&m_wndStandardBar, &m_wndToolsBar,       &m_wndLevelsBar,
                                &m_wndTogglesBar,  &m_wndPerspectiveBar, &m_wndRouteBar};
    int index = 0;
    for (const ToolBarDef& def : MainFrameToolBars()) {
        auto* bar = new wxAuiToolBar(this, def.resource, wxDefaultPosition, wxDefaultSize,
                                     wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER | wxAUI_TB_OVERFLOW);
        bar->SetToolBitmapSize(wxSize(def.button_width, def.button_height));
        for (const ToolButtonDef& b : def.buttons) {
            if (b.id == kToolSeparator) {
                bar->AddSeparator();
                continue;
            }
            if (b.id == kCmdRouteCombo) {
                // The route selector takes the first button's place. Its
                // command number is above the toolkit's range of window ids,
                // so the window gets an id of its own.
                m_RouteCombo =
                    new wxChoice(bar, wxID_ANY, wxDefaultPosition, wxSize(kRouteComboWidth, -1));
                bar->AddControl(m_RouteCombo, wxString::FromUTF8(CommandPrompt(b.id)));
                continue;
            }
            const CommandRow* row = FindCommand(b.id);
            const wxString tip = wxString::FromUTF8(CommandToolTip(b.id));
            bar->AddTool(b.id, tip, ButtonFace(def.button_width, def.button_height, b.glyph),
                         wxNullBitmap, row && row->check_button ? wxITEM_CHECK : wxITEM_NORMAL, tip,
                         wxString::FromUTF8(CommandPrompt(b.id)), nullptr);
        }
        bar->Realize();
        // Fly-by: the status bar's message pane tells what the button under the mouse does.
        bar->Bind(wxEVT_MOTION, [this, bar](wxMouseEvent& e) {
            wxAuiToolBarItem* item = bar->FindToolByPosition(e.GetX(), e.GetY());
            SetPaneText(kPaneMessage, item ? item->GetLongHelp().utf8_string() : std::string());
            e.Skip();
        });
        // When the mouse leaves, the pane shows the last message again.
        bar->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
            SetPaneText(kPaneMessage, m_StatusMessages.LastLine());
            e.Skip();
        });
        std::string caption = def.caption_string ? ResString(def.caption_string) : std::string();
        wxAuiPaneInfo info;
        info.Name(def.member)
            .Caption(wxString::FromUTF8(caption))
            .ToolbarPane()
            .Gripper()
            .Dockable(true)
            .Floatable(true);
        Docked(info, def.dock);
        if (def.dock == DockSide::kLeft || def.dock == DockSide::kRight) info.GripperTop();
        info.Show(def.shown);
        m_DockState.AddPane(bar, info);
        *members[index++] = bar;
    }
}

void CMainFrame::CreateStatusPanes() {
    m_wndStatusBar = CreateStatusBar(kPaneCount, wxSTB_DEFAULT_STYLE, wxID_ANY);
    if (!m_wndStatusBar) return;
    int widths[kPaneCount];
    widths[0] = -1;
    for (int i = 1; i < kPaneCount; ++i) {
        wxSize ext = m_wndStatusBar->GetTextExtent(kPaneWidthTexts[i]);
        widths[i] = ext.x + 12;
    }
    m_wndStatusBar->SetStatusWidths(kPaneCount, widths);
}

void CMainFrame::SetPaneText(int pane, const std::string& text) {
    if (!m_wndStatusBar || pane < 0 || pane >= kPaneCount) return;
    m_wndStatusBar->SetStatusText(wxString::FromUTF8(text), pane);
}

void CMainFrame::SetPaneTextById(int id, const std::string& text) {
    static const struct {
        int id;
        int pane;
    } kPanes[] = {{0, kPaneMessage},    {32929, kPaneClock}, {32934, kPaneScale},
                  {32936, kPanePorts},  {32937, kPaneUnits}, {59146, kPaneW},
                  {59147, kPaneVirtual}};
    for (const auto& p : kPanes)
        if (p.id == id) SetPaneText(p.pane, text);
}

std::string CMainFrame::GetPaneText(int pane) const {
    if (!m_wndStatusBar || pane < 0 || pane >= kPaneCount) return {};
    return m_wndStatusBar->GetStatusText(pane).utf8_string();
}

void CMainFrame::OnTimer(wxTimerEvent&) {
    OnTimerAt(static_cast<int64_t>(std::time(nullptr)));
}

void CMainFrame::OnTimerAt(int64_t now_utc) {
    int64_t gps = g_NMEA.m_GpsTime;
    int64_t shown = gps != 0 ? gps : now_utc;
    SetPaneText(kPaneClock, ClockPaneText(gps, now_utc));

    if (m_PrevUtc != 0) {
        // Bells go by the computer's local wall time, trigger and count alike.
        if (g_NavTools.ShipsBell) {
            int64_t prev_local = m_PrevUtc + LocalOffsetSeconds(m_PrevUtc);
            int64_t now_local = now_utc + LocalOffsetSeconds(now_utc);
            if (auto strikes = ShipsBellStrikes(prev_local, now_local, now_utc - m_PrevUtc))
                PlaySignal(10, 1, *strikes);
        }
        FireAlarmClock(1, m_PrevShown, shown);
        FireAlarmClock(2, m_PrevShown, shown);
    }
    m_PrevUtc = now_utc;
    m_PrevShown = shown;
}

void CMainFrame::FireAlarmClock(int which, int64_t prev_shown, int64_t shown) {
    AlarmSound& alarm = which == 1 ? g_NavTools.Alarm1 : g_NavTools.Alarm2;
    int repeat = which == 1 ? g_NavTools.Alarm1Freq : g_NavTools.Alarm2Freq;
    if (!alarm.defs[0].enable || !AlarmClockDue(alarm.threshold, prev_shown, shown)) return;
    StartAlarmSound(&alarm);
    char text[64];
    std::snprintf(text, sizeof text, "Alarm %d Time = %04.0f\n", which, alarm.threshold);
    PostMessagesPanel(text, 10, 0x0000FF, false);
    ShowMessagesPanel();
    if (!repeat) alarm.defs[0].enable = 0;
}

bool CMainFrame::ToolBarShown(int resource) const {
    wxAuiToolBar* bar = ToolBar(resource);
    if (!bar) return false;
    wxAuiPaneInfo& pane = const_cast<wxAuiManager&>(m_DockState).GetPane(bar);
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::ShowToolBar(int resource, bool show) {
    wxAuiToolBar* bar = ToolBar(resource);
    if (!bar) return;
    wxAuiPaneInfo& pane = m_DockState.GetPane(bar);
    if (!pane.IsOk() || pane.IsShown() == show) return;
    pane.Show(show);
    m_DockState.Update();
}

void CMainFrame::ShowStatusBar(bool show) {
    if (!m_wndStatusBar || m_wndStatusBar->IsShown() == show) return;
    m_wndStatusBar->Show(show);
    SendSizeEvent();
}

void CMainFrame::StoreDockState() {
    kvo::profile::AppProfile().WriteString(kDockProfile, kDockValue,
                                           m_DockState.SavePerspective().utf8_string());
}

void CMainFrame::StorePlacement() {
    wxRect r = GetRect();
    StoreFramePlacement(kvo::profile::AppProfile(), {r.x, r.y, r.x + r.width, r.y + r.height},
                        IsMaximized() || IsIconized());
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // A close a signal or the core asked for has said so already.
    SayProgramEnds("the main window was closed");
    if (!m_ClosingStored) {
        m_ClosingStored = true;
        m_Timer.Stop();
        StoreDockState();
        StorePlacement();
    }
    event.Skip();  // the default handling destroys the frame, the view with it
}
