#pragma once
// The window-free half of the chart view: its chart display settings and
// what it tells the chart library about them (start-up, display settings,
// units, coverage borders, rotation), the orderly close of the library, and
// the view's paint and interaction state with the logic that runs on it:
// the start-up sequence (view_startup.cpp), the paint's walk over the
// drawing layers (view_paint.cpp), the commands (command_table.h), the
// keys (key_table.h), the mouse (view_mouse.cpp) and the timers
// (view_timers.cpp, tick_*.cpp). It owns the serial ports and what reads
// them (kvo/view/ports), the hub's link to the view (view_hub_link.h), the
// past track and the raw NMEA log. CTesselView (tessel_view.h) is this
// plus its window; tests drive this half alone, with the chart library's
// call recorder, a raster, a recording ViewWindow and recording ports or
// pseudo-terminals.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/stored_values.h"
#include "kvo/core/util/system_colours.h"
#include "kvo/routes/route_editor.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/view/model/view_interaction.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/view/model/view_window.h"
#include "kvo/view/navigation/nav_context.h"
#include "kvo/view/navigation/nav_lines.h"
#include "kvo/view/ports/view_serial_ports.h"
#include "kvo/view/quickinfo/quick_info_form.h"
#include "platform/raster/dc.h"
#include "platform/serial/serial_devices.h"

class CTargets;
class CTesselDoc;
class ChartViewHubLink;
class DangerWarningOutputs;
class ManOverBoard;
class RadarViewLink;
class TargetLayer;
class ViewManOverBoard;
class CTesselView;

// Where the view's serial ports come from: termios ports on the machine's
// serial devices, unless a test gives recording ports or its own devices.
struct ViewPortEnvironment {
    ViewSerialPorts::PortFactory factory;
    kvo::serial::SerialPortMap::DeviceLister devices;
};

// Path of the chart maker's chart-selection program and the chart library's
// destination folder; each at most 511 characters. Set by StartChartLibrary.
extern std::string g_PickwellPath;
extern std::string g_ChartDestPath;

struct ViewDataPanels;

class ChartViewModel : public ChartViewStoredValues,
                       public GribRequestArea,
                       public ViewInteraction {
  public:
    // Bytes of the light-animation buffer handed to the chart library.
    static constexpr int kLightAnimationBytes = 95000;

    explicit ChartViewModel(ViewPortEnvironment ports = {});
    // Closes the serial ports first, unlinks the hub, closes the library.
    virtual ~ChartViewModel();
    ChartViewModel(const ChartViewModel&) = delete;
    ChartViewModel& operator=(const ChartViewModel&) = delete;

    // Shown when the chart library does not start (text, caption); the
    // window half installs a message box.
    std::function<void(const std::string&, const std::string&)> m_ReportFailure;

    // --- Start-up (view_startup.cpp) -----------------------------------------
    // The view's first update. What the first picture needs runs at once:
    // the chart library (StartChartDisplay), the stored datum shift and the
    // chart centred on the ship at the stored level. The rest waits in the
    // start-up queue in its own order: the start-up sequence, the user
    // card's mount, the datum shift's message, the last past track (the
    // window adds the weather components); the window runs it, a step per
    // pass of its event loop, once the chart is shown, so the window stays
    // live meanwhile. False when the library did not start: the program
    // must end with exit code 1.
    bool OnInitialUpdate(void* window, const std::string& data_root);
    // Steps 1 to 18 of the start-up, each with its caption ("KVO Startup ...
    // loading waypoints"): forms, panels, the serial ports (3 and 4, then 1
    // and 2), the hub's lists and logs, the view's timers. Queued once per
    // run of the view; later calls do nothing.
    void QueueStartupSequence();
    // The start-up sequence queued (once) and run to its end now, with
    // whatever the queue held before it.
    void RunStartupSequence();
    // A step of the start-up queue: `caption` false for a step that goes on
    // under the caption before it. Each step runs in one go: no event is
    // handled between its parts.
    void QueueStartupStep(std::string text, std::function<void()> run, bool caption = true);
    // Runs the queue's next step; false when there was none, or a step is
    // running (a step that asks a question lets the event loop run).
    bool RunNextStartupStep();
    // Runs every step left, now: for what needs the whole program up (a
    // command, a key, a click, a drop).
    void FinishStartup();
    // The start-up sequence was queued and every queued step has run: what
    // the program reads is there, and the closing saves may write it back.
    bool StartupDone() const {
        return m_StartupQueued && m_StartupQueue.empty() && !m_InStartupStep;
    }
    // The start-up's steps as they ran (its captions, the steps without
    // one and the stages of the initial update), on the steady clock: the
    // start-up benchmark prints how long each held the UI thread.
    struct StartupStep {
        std::string text;
        std::chrono::steady_clock::time_point began;
        std::chrono::steady_clock::time_point ended;
    };
    std::vector<StartupStep> m_StartupSteps;
    // Ends the step noted last (at now) and begins `text`'s.
    void NoteStartupStep(const std::string& text);
    // Ends the step noted last, at now.
    void EndStartupStep();
    // The chart library start-up of the view's initial update, in order:
    // ovgInit, ovgiWinInit(window), StartChartLibrary, ovInitMagvar,
    // ovInitSwapLibState, ApplyChartDisplaySettings. False when the library
    // did not start.
    bool StartChartDisplay(void* window, const std::string& data_root);
    // The chart centred on the own position (ovHome) at the profile's
    // "Level"; a full redraw is due.
    void CentreOnShipAtStoredLevel();

    // Starts the library with the chart folders below `data_root` (ending in
    // '/') and the screen resolution; false (after the message and ovClose)
    // unless ovInit gives 0 or 18.
    bool StartChartLibrary(const std::string& data_root);
    // Hands every display setting to the library; returns 1.
    int ApplyChartDisplaySettings();
    // The user's depth, distance and speed units (g_NavTools) to the library.
    void SetChartLibraryUnits();
    // Called before each drawing of the chart.
    void ApplyCoverageBorders();
    void ApplyChartRotation();

    // The settings store's load and save (kvo/core/settings/settings_store.h)
    // of every record, each with its owner (this view, g_NMEA, g_NavTools):
    // once at construction and once at destruction of the chart view, the
    // save before the chart library closes (it asks the library for the
    // chart level and scale).
    void LoadSettings();
    bool SaveSettings();

    // ovClose, ovgClose, and only then the buffers the library was given.
    void CloseChartLibrary();
    bool ChartLibraryOpen() const { return m_LibraryOpen; }
    const uint8_t* LightAnimationBuffer() const { return m_LightAnimationBuffer.get(); }

    // --- The window and the document -------------------------------------
    // What the view asks of its window; never null (a window that does
    // nothing until one is set).
    ViewWindow& Window() const;
    void SetWindow(ViewWindow* window) {
        m_pWindow = window;
        m_ReadoutPanes.clear();  // the new window shows none of them yet
    }
    CTesselDoc* m_pDoc = nullptr;

    // A full redraw: the charts are drawn again at the next paint, which is
    // asked for without erasing.
    void FullRedraw();
    // Centres the chart on a Mercator position (northing, easting, as
    // ovHome takes them) and redraws fully.
    void CentreChartAt(int north, int east);

    // --- Waypoints, man overboard and the hub ---------------------------------
    // Every waypoint of the running program, in insertion order.
    CWaypointList m_Waypoints;
    // Every loaded route, the route selected for editing and the one being
    // followed; edited on the chart by m_RouteEditor (view_routes.cpp).
    CRouteList m_Routes;
    RouteEditor m_RouteEditor{m_Routes, &m_Waypoints};
    // The route box while no frame gives its own (the window's replaces it).
    RouteComboModel m_RouteComboModel;
    // Route editing's line from the last mark to the mouse (the other modes
    // draw theirs with m_RubberBand).
    CRubberBand& m_RouteRubberBand = m_RouteEditor.m_RubberBand;
    // The man-overboard procedure (view_man_over_board.h): the MOB command
    // and an instrument's alarm start it.
    ManOverBoard& Mob();
    const ManOverBoard& Mob() const;
    // --- Navigation (view_navigation.cpp) -------------------------------------
    // The destination, route progress and navigation panels' state, and the
    // outputs they sound, speak and show through (the view's pop-up).
    NavState m_NavState;
    NavAlerts& NavigationAlerts();
    // Tests record the outputs instead.
    void SetNavigationAlerts(std::unique_ptr<NavAlerts> alerts) { m_NavAlerts = std::move(alerts); }
    // Makes this view the hub's link (view_hub_link.h), once it has started;
    // the destructor takes it back.
    void ConnectHub();

    // --- Paint (view_paint.cpp) ---------------------------------------------
    // One paint of the view on `dc`, whose raster is the window's picture
    // (or, printing, the printer's page): the chart library's drawing
    // bracket, then the drawing layers in their order (chart_layers.h).
    // `clip` is the part of the client area the paint covers. Does nothing
    // while the timer handler runs or a drag is under way.
    void OnDraw(kvo::raster::DC& dc, const kvo::raster::Rect& client, const kvo::raster::Rect& clip,
                bool printing = false);

    // --- Keys (key_table.h) ---------------------------------------------------
    // The chart view's key-down handler: a virtual key (key_codes.h). True
    // when the key stops there (no default handling).
    bool OnKeyDown(int virtual_key);

    // --- Mouse (view_mouse.cpp) -----------------------------------------------
    // The chart position (or Mercator pair) under a pixel of this view's
    // client area, for every mouse site: false above the horizon of the
    // perspective view, where the library has no position, and the outputs
    // then stay as they were, so nothing is centred, placed or measured there.
    bool PositionAt(kvo::raster::Point p, double* lat, double* lon) const;
    bool MercAt(kvo::raster::Point p, int* north, int* east) const;
    // Enters a mode and stores its cursor in g_CursorId.
    void SetMode(int mode);
    // The own-ship pick: the point lies in the square of g_PickRadius
    // around the ship (left and top edges inside, right and bottom outside).
    bool HitTestOwnShip(kvo::raster::Point p) const;
    // The auto-pan edge test: true with the library screen point (y up)
    // that becomes the chart centre when `p` lies in an edge band.
    bool GetEdgePanCentre(int x, int y, int* cx, int* cy) const;
    // The middle button: a click centres the chart on the release point, a
    // drag zooms to its rectangle.
    void OnMButtonDown(kvo::raster::Point p);
    void OnMButtonUp(kvo::raster::Point p);
    // A mouse move seen with the middle button `middle_down` or not: a drag
    // whose release the view never heard of (a dialog took the pointer)
    // ends, so the paint, which waits for it, goes on.
    void OnMiddleButtonState(bool middle_down);
    // Zooms to a drag rectangle (view pixels); with the GRIB overlay on its
    // corners also become the GRIB request area in whole degrees.
    void ZoomToDragRect(const kvo::raster::Rect& r);

    // --- The chart's answers (view_chart_info.cpp) -----------------------------
    // The right button at a point (view pixels): the chart objects under it
    // in the Cartographic Info dialog, its place in g_InfoPointLat and
    // g_InfoPointLon; "No info in this point" when nothing lies there.
    void OnRButtonDown(kvo::raster::Point p);
    // --- Clicks, wheel and mouse moves (view_clicks.cpp, view_mouse_move.cpp) --
    // The left button by mode: an auto-pan edge pans, the own ship opens the
    // options, the route sub-modes, then the mode's own action (re-centre,
    // navigation line end, range and bearing point, waypoint, routing tool,
    // the info mode's chart information).
    void OnLButtonDown(kvo::raster::Point p, MouseKeys keys = {});
    // Ctrl: the options; else the raw NMEA window, every other time.
    void OnLButtonDblClk(kvo::raster::Point p, MouseKeys keys = {});
    // Zoom steps by the zoomed display scale (one in the perspective view).
    void OnMouseWheel(int delta);
    // One zoom step: by expansion factor in the info mode, else by level.
    int OnZoomIn();
    int OnZoomOut();
    // Every move over the chart: fix-box hover, read-out, drag rectangle,
    // edge pan, the info mode's hover text and the rubber band.
    void OnMouseMove(kvo::raster::Point p, MouseKeys keys = {});
    // The pointer left the chart: the cursor information box goes with it.
    void OnMouseLeave();
    // The cursor information box beside the pointer is drawn (the measuring
    // modes, the pointer over the chart, no drag, not decluttered).
    bool CursorInfoShown() const;
    // Its lines for the chart position under the pointer: the position, its
    // distance and bearing from the ship and, while range and bearing points
    // are placed, from the last of them (cursor_readout.cpp).
    std::vector<std::string> CursorInfoLines(double lat, double lon) const;
    // The info mode's (and a manual pick's) hover text at the pointer, at
    // the position (lat, lon): a move of more than 2 pixels both ways only
    // moves the hover anchor; a smaller one shows the pop-up beside the
    // anchor. Nothing near: the pop-up hides.
    void ShowHoverInfo(kvo::raster::Point p, MouseKeys keys = {});
    // The same for a pointer whose chart position the caller has worked out.
    void ShowHoverInfoAt(kvo::raster::Point p, double lat, double lon, MouseKeys keys);
    // The status bar's panes and the Cursor form for the chart position
    // under the pointer (cursor_readout.cpp); the texts stay in m_Readout.
    void UpdateCursorReadout(double lat, double lon, kvo::raster::Point p);
    // The Cursor form's texts as the read-out last gave them.
    const CursorReadoutTexts& CursorFormTexts() const { return m_Readout; }
    // The mode commands: entered from any mode, left when given again.
    void OnNavigationLineFromShip();
    void OnRangeAndBearingLines();
    void OnMarkChartPlaceAWaypoint();
    // The rubber band's figure removed from the picture and the band idle.
    void DropRubberBand();
    // The band's figure taken off and the band reset, as the targets form
    // asks; the range-and-bearing points stay.
    void StopRubberBand();
    // The click's steps in range and bearing and in waypoint mode.
    void PlaceRangeAndBearingPoint(double lat, double lon, MouseKeys keys);
    void WaypointClick(kvo::raster::Point p, double lat, double lon, MouseKeys keys);
    // The waypoint's form, its zone alarm change reported afterwards.
    void ToggleZoneAlarmAt(int index);
    void ArmRangeAndBearingBand();
    // The quick-info pop-up's text and style (its window is the view's).
    cQuickInfoForm m_QuickInfo;
    kvo::raster::Point m_HoverAnchor{-1, -1};

    // The user's window colours, read once at start-up; the night mode
    // applies them for its "Normal" palette.
    std::array<uint32_t, kSystemColourCount> m_UserColours{};
    void ReadUserColours();

    // --- Timers (view_timers.cpp, tick_*.cpp) ------------------------------------
    // The view's timer ids, each its period in milliseconds, in the order
    // they are started.
    static constexpr int kTimerIds[] = {5050, 4800, 1000, 1999, 60000, 100};
    // One tick of timer `id`. Skipped (and lost) while the paint runs.
    void OnTimer(int id);
    // The window is going: the timers stop and the logs close, the past
    // track is logged and saved (the view's window-destroy handler).
    void OnDestroy();
    // The main window is going: the Messages panel stops passing lines on
    // to its status line (the window's member) before that goes.
    void ReleaseStatusLineMessages();
    // The start-up replays the data root's autoplay log: the chart goes to
    // the ship at the log's first fix (view_replay.cpp).
    bool m_CentreAtReplayFix = false;
    // A live run: the first fix from a serial port brings the chart to the
    // ship once when the ship lies off the view. `m_FixClockAtStart` tells
    // that fix from the hub's state before.
    bool m_CentreAtLiveFix = false;
    int64_t m_FixClockAtStart = 0;
    // The own ship moved past a threshold since it was last drawn, or the
    // radar cursor moved while it is shown.
    bool OwnShipChanged(const DrawnShipRecord& now) const;
    // The 1000 ms pass over the own ship on the window's picture: the old
    // picture drawn again with NOT-XOR (removing it), then the new one.
    void RedrawOwnShip(kvo::raster::DC& dc, const kvo::raster::Rect& client);
    // Counters of the periodic work (program lifetime in the original).
    int m_Tick4800Count = 0;
    bool m_HaveRedrawCourse = false;
    float m_LastRedrawCourse = 0;

    // --- The raw NMEA log (view_raw_log.cpp) -----------------------------------
    // "logfiles\!KVO_NMEA_DATA.log" opened for appending with its header
    // line; a missing folder is said in a message box.
    void OpenRawNmeaLog();
    // The log copied into the next "NMEA_LOG" file of its folder and begun
    // again (the timed restart); the result said in the Messages panel.
    void RestartRawNmeaLog();
    std::string RawNmeaLogPath() const;

    // Run-time state of the perspective commands: the rotation to restore
    // when the perspective is switched on again, and whether the
    // perspective bar was shown by them.
    int m_SavedRotAngle = 0;
    bool m_PerspectiveBarShown = false;

    // Full-screen width in pixels, for the screen resolution (the window half
    // sets the display's width before the start).
    int m_FullScreenWidth = 1920;

    // The display settings themselves are the stored values
    // (ChartViewStoredValues), filled by LoadSettings.
    int m_ColourScheme = 0;  // night-mode colours: 0 normal, 1 grey, 2 red, 3 black; not stored

    // The document's switches copied into the chart scale controller at start-up.
    int m_DocScaleSwitch1 = 1;
    int m_DocScaleSwitch2 = 0;

    // --- Targets (view_targets.cpp) --------------------------------------------
    // The targets' share of the start-up: the lists and the AIS log read
    // and opened, and the Acquired Targets form (g_Radar, which holds the
    // target settings) given this view.
    void StartTargets();
    // The target layer the paint and the one-second pass draw through.
    TargetLayer& Targets() { return *m_TargetLayer; }
    // A left click in the manual-target pick modes (cursor 245 or 246)
    // hands the clicked position to g_Radar; false in any other mode.
    bool PickManualTargetPosition(kvo::raster::Point p);
    // The mouse over the chart: the target under `p` becomes the selected
    // one (unless `select` is false) and its hover text is returned; empty
    // with none there.
    std::string HoverTarget(kvo::raster::Point p, bool select = true);
    // The charts were drawn anew, or the kept chart surface was copied, in
    // this paint: the picture holds no target drawing.
    bool m_PictureFresh = false;

    // Settings of the serial ports, which this view owns and the settings
    // store fills (the target settings are g_Radar's).
    SerialPortSettings m_PortSettings;
    OutputPortSettings m_OutputPorts;

    // The five serial port objects with their re-open counts; they cut what
    // they receive into sentences for the hub themselves.
    ViewSerialPorts m_Ports;
    // The past track: what it asks of the windows, and the recorder, made
    // by the first update when the data root is known (null before).
    ViewPastTrackHost m_PastTrackHost{*this};
    std::unique_ptr<PastTrackRecorder> m_PastTrack;

    std::string m_DataRoot;  // with its trailing '/', set by the first update
    // The View Panels, their log and the panel menu; made by the start-up.
    std::unique_ptr<ViewDataPanels> m_DataPanels;

  private:
    ViewWindow* m_pWindow = nullptr;
    std::unique_ptr<ViewManOverBoard> m_pMob;
    std::unique_ptr<NavAlerts> m_NavAlerts;
    std::unique_ptr<ChartViewHubLink> m_pHubLink;
    std::unique_ptr<DangerWarningOutputs> m_DangerOutputs;
    std::unique_ptr<TargetLayer> m_TargetLayer;
    std::unique_ptr<RadarViewLink> m_RadarLink;
    std::unique_ptr<uint8_t[]> m_LightAnimationBuffer;
    bool m_LibraryOpen = false;
    bool m_GraphicsOpen = false;
    struct QueuedStartupStep {
        std::string text;
        std::function<void()> run;
        bool caption;
    };
    std::deque<QueuedStartupStep> m_StartupQueue;
    bool m_StartupQueued = false;
    bool m_InStartupStep = false;
};
