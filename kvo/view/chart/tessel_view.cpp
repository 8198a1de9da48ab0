// The chart view's construction, initial update and destruction, and its
// answers to the model's requests for the frame, the forms and the document.

#include "kvo/view/chart/tessel_view.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/utils.h>

#include <algorithm>
#include <vector>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/view/chart/tessel_view_drop.h"
#include "kvo/view/chart/tessel_view_print.h"
#include "kvo/view/chart/tessel_view_weather.h"
#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/mob/dlg_man_over_board.h"
#include "kvo/view/model/app_title.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/grib.h"
#include "platform/raster/dc.h"

namespace {
// The views alive, oldest first. The program's coordinate conversions refer
// to the newest (there is one, but for a copy started with Shift held in the
// same process, as the tests do).
std::vector<CTesselView*> g_Views;
}  // namespace

CTesselView::CTesselView(wxWindow* parent, CTesselDoc* doc)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE) {
    m_pDoc = doc;
    SetWindow(this);
    // The whole client area is painted from the raster: no background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    wxRect screen = wxDisplay(static_cast<unsigned>(0)).GetGeometry();
    m_FullScreenWidth = screen.width > 0 ? screen.width : 1920;
    g_PickRadius = m_FullScreenWidth / 35;
    g_CursorId = ModeCursor(kModeNormal, m_LargeCursors);
    m_LastShipPos[0] = g_NMEA.m_Lat;
    m_LastShipPos[1] = g_NMEA.m_Lng;
    BeepIfEnabled(7000, 40);
    // The weather request area, then every stored setting, once.
    LoadSettings();
    SetChartLibraryUnits();

    m_ReportFailure = [this](const std::string& text, const std::string& caption) {
        kvo::view::MessageBox(this, text, caption, kvo::view::MessageButtons::kOk,
                              kvo::view::MessageIcon::kError);
    };
    // The conversions of the whole program measure y from this view's bottom.
    g_Views.push_back(this);
    SetActiveChartViewBottom([] { return g_Views.back()->GetClientSize().GetHeight(); });

    Bind(wxEVT_PAINT, &CTesselView::OnPaint, this);
    Bind(wxEVT_SIZE, &CTesselView::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &CTesselView::OnKeyDownEvent, this);
    Bind(wxEVT_IDLE, &CTesselView::OnIdle, this);
    m_PaintWait.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        m_PaintWaited = true;
        wxWakeUpIdle();
    });
    BindMouse();
    // The print overlay's buttons are made by the start-up (CreatePrintButtons).
    m_PrintOverlay = std::make_unique<TesselPrintOverlay>(*this);
    g_PrintUI.SetWindow(m_PrintOverlay.get());
    SetDropTarget(new ChartDropTarget(*this));
}

CTesselView::~CTesselView() {
    if (g_PrintUI.Window() == m_PrintOverlay.get()) {
        g_PrintUI.SetWindow(nullptr);
        g_PrintUIShown = false;
    }
    // The window-destroy handler's shut-down: every timer stopped, then the
    // past track, the waypoints, the panels, the weather settings, in order.
    OnDestroy();
    StopTimers();
    ShowWaitCursor(false);
    // Ports 1 to 4 are closed before the settings are written.
    m_Ports.CloseAll();
    if (g_DlgTidalStream.m_pRedrawFlag == &m_RedrawChart) {
        g_DlgTidalStream.m_pRedrawFlag = nullptr;
        g_DlgTidalStream.m_InvalidateView = nullptr;
    }
    g_Views.erase(std::remove(g_Views.begin(), g_Views.end(), this), g_Views.end());
    if (g_Views.empty()) SetActiveChartViewBottom(nullptr);
    // The save asks the library for the level and scale: before it closes.
    SaveSettings();
    // The library holds the window's device context until ovgiLeaveDC and its
    // buffers until ovClose: close it before either goes.
    CloseChartLibrary();
    m_WindowDC.reset();
    SetWindow(nullptr);
}

bool CTesselView::OnInitialUpdate(const std::string& data_root) {
    // The document's two switches for the chart scale controller.
    if (m_pDoc) {
        m_DocScaleSwitch1 = m_pDoc->m_ScaleSwitch1;
        m_DocScaleSwitch2 = m_pDoc->m_ScaleSwitch2;
    }
    // The waypoint symbols' pictures, before the first waypoint is loaded.
    AddWaypointIcons();
    ConnectRouteBox();
    if (!ChartViewModel::OnInitialUpdate(GetHandle(), data_root)) return false;
    // The chart is drawn from the first paint on; the rest of the start-up
    // follows it (OnIdle).
    m_Started = true;
    // The weather components: the GRIB Viewer made hidden, the overlay given
    // this view, its settings and the decoding tables loaded.
    QueueStartupStep(
        "setting up GRIB components",
        [this] {
            SetPaneText(kPaneIdFirst, "Setting up GRIB components...");
            CreateForm(FormId::kGribViewer);
        },
        false);
    QueueStartupStep(
        "loading look-up tables for GRIB decoding",
        [this, data_root] {
            SetPaneText(kPaneIdFirst, "Loading Look-Up tables for GRIB decoding...");
            StartWeatherWindows(*this, data_root);
            SetPaneText(kPaneIdFirst, "GRIBs are ready");
        },
        false);
    // Any other form a window was registered for, made hidden as well.
    QueueStartupStep(
        "making the other forms' windows",
        [this] {
            if (CMainFrame* frame = Frame()) frame->Forms().CreateAll(frame);
        },
        false);
    QueueStartupStep(
        "the start-up done",
        [this] {
            SetStartupCaption("");
            FullRedraw();
        },
        false);
    FullRedraw();
    return true;
}

void CTesselView::OnIdle(wxIdleEvent& event) {
    event.Skip();
    const CMainFrame* frame = Frame();
    // A closed window's start-up stops where it is.
    if (StartupDone() || IsBeingDeleted() || (frame && wxPendingDelete.Member(frame))) return;
    // The window maps and shows the chart before the rest of the start-up
    // holds the thread; a window that is not on the screen, or whose paint
    // does not come (covered whole), waits for none.
    if (!m_Painted && IsShownOnScreen() && !(frame && frame->IsIconized())) {
        if (!m_PaintWait.IsRunning() && !m_PaintWaited) m_PaintWait.StartOnce(kPaintWaitMs);
        if (!m_PaintWaited) return;
    }
    RunNextStartupStep();
    if (!StartupDone()) event.RequestMore();
}

void CTesselView::StopWeatherWindows() {
    ::StopWeatherWindows(*this);
}

void CTesselView::SetStartupCaption(const std::string& text) {
    CMainFrame* frame = Frame();
    if (!frame) return;
    frame->SetTitle(text.empty() ? wxString::FromUTF8(KvoWindowTitle()) : wxString::FromUTF8(text));
}

void CTesselView::SetPaneText(int pane_id, const std::string& text) {
    if (CMainFrame* frame = Frame()) frame->SetPaneTextById(pane_id, text);
}

void CTesselView::CreateForm(FormId form) {
    if (CMainFrame* frame = Frame()) frame->Forms().Create(form, frame);
}

CMainFrame* CTesselView::Frame() const {
    return dynamic_cast<CMainFrame*>(GetParent());
}

kvo::raster::Rect CTesselView::ClientRect() const {
    const wxSize size = GetClientSize();
    return {0, 0, size.x, size.y};
}

kvo::raster::Rect CTesselView::ScreenRect() const {
    const wxRect r = GetScreenRect();
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

bool CTesselView::ShiftHeld() const {
    return wxGetKeyState(WXK_SHIFT);
}

bool CTesselView::CtrlHeld() const {
    return wxGetKeyState(WXK_CONTROL);
}

bool CTesselView::ToolBarShown(int resource) const {
    CMainFrame* frame = Frame();
    return frame && frame->ToolBarShown(resource);
}

void CTesselView::ShowToolBar(int resource, bool show) {
    if (CMainFrame* frame = Frame()) frame->ShowToolBar(resource, show);
}

void CTesselView::SetToolBarImage(int command, int icon) {
    if (CMainFrame* frame = Frame()) frame->SetToolBarImage(command, icon);
}

bool CTesselView::StatusBarShown() const {
    CMainFrame* frame = Frame();
    return frame && frame->GetStatusBar() && frame->GetStatusBar()->IsShown();
}

void CTesselView::ShowStatusBar(bool show) {
    if (CMainFrame* frame = Frame()) frame->ShowStatusBar(show);
}

void CTesselView::ToggleForm(FormId form) {
    if (CMainFrame* frame = Frame())
        frame->Forms().Toggle(form);
    else
        ViewWindow::ToggleForm(form);
}

bool CTesselView::FormShown(FormId form) const {
    CMainFrame* frame = Frame();
    return frame && frame->Forms().Shown(form);
}

void CTesselView::RenewDocument() {
    if (m_pDoc) m_pDoc->OnNewDocument();
}

ManOverBoardPrompt::Answer CTesselView::AskToStartManOverBoard(const ManOverBoardBox& box) {
    return CDlgManOverBoardPrompt(this).AskToStart(box);
}

bool CTesselView::AskYesNo(const std::string& text, const std::string& caption) {
    return CDlgManOverBoardPrompt(this).AskYesNo(text, caption);
}
