// The chart view's first update: the chart library and the chart centred on
// the ship for the first picture, then, a step per pass of the event loop,
// the start-up sequence that brings the program up (forms, panels, the
// serial ports, the hub's lists and logs, the view's timers), the last past
// track and the weather components. Progress shows in the main frame's
// caption as "KVO Startup ... <step>" and, for the weather steps, in the
// first status pane.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>

#include "chartlib/ovlib.h"
#include "chartlib/world_chart.h"
#include "kvo/core/settings/fuel_engine.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/settings_store.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"
#include "kvo/view/dialogs/routes/race_start_form.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/toolbar_table.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/lifecycle/user_card_devices.h"
#include "kvo/view/model/lifecycle/view_replay.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_hub_link.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_settings.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kBackgroundChartNotFound = 35737,
    kDisabled = 36052,
    kFound = 36068,
    kKVONotInstalled = 35738,
    kPortClosedForReplay = 37025,
};

constexpr Colour kBlack = 0x000000;
// The resource number of the routing tool bar.
constexpr int kRouteBar = 263;

// The world background chart: the chart maker's file in the original, the
// stand-in library's world chart here, in one of the chart folders.
bool HasBackgroundChart(const std::string& root) {
    for (const char* folder : {"DemoCharts", "Charts", ""}) {
        const std::string path =
            CUtils::ResolveNoCase(root, std::string(folder) + "/" + kvo::chartlib::kWorldChartFile);
        if (CUtils::FileExists(path)) return true;
    }
    return false;
}

}  // namespace

void ChartViewModel::NoteStartupStep(const std::string& text) {
    EndStartupStep();
    const auto now = std::chrono::steady_clock::now();
    m_StartupSteps.push_back({text, now, {}});
}

void ChartViewModel::EndStartupStep() {
    if (!m_StartupSteps.empty() && m_StartupSteps.back().ended == StartupStep{}.ended)
        m_StartupSteps.back().ended = std::chrono::steady_clock::now();
}

void ChartViewModel::QueueStartupStep(std::string text, std::function<void()> run, bool caption) {
    m_StartupQueue.push_back({std::move(text), std::move(run), caption});
}

bool ChartViewModel::RunNextStartupStep() {
    if (m_InStartupStep || m_StartupQueue.empty()) return false;
    QueuedStartupStep next = std::move(m_StartupQueue.front());
    m_StartupQueue.pop_front();
    m_InStartupStep = true;
    NoteStartupStep(next.text);
    if (next.caption) Window().SetStartupCaption("KVO Startup ... " + next.text);
    next.run();
    EndStartupStep();
    m_InStartupStep = false;
    return true;
}

void ChartViewModel::FinishStartup() {
    while (RunNextStartupStep()) {
    }
}

void ChartViewModel::RunStartupSequence() {
    QueueStartupSequence();
    FinishStartup();
}

// Each step below is one pass of the event loop; the ports, the lists, the
// logs and the timers are one, so that no line read and no tick comes
// between a port opened and what reads it.
void ChartViewModel::QueueStartupSequence() {
    if (m_StartupQueued) return;
    m_StartupQueued = true;
    // A caption inside a step.
    auto step = [this](const char* text) {
        NoteStartupStep(text);
        Window().SetStartupCaption(std::string("KVO Startup ... ") + text);
    };

    // The tool bars settle the window's layout: they are the first step,
    // before the window is shown (OnInitialUpdate runs it at once).
    QueueStartupStep("preparing toolbars", [this] {
        Window().ShowToolBar(kRouteBar, m_TbRoutes != 0);
        Window().SetToolBarImage(kCmdManOverBoard, g_NavTools.BaseStationMode
                                                       ? kBaseStationButtonIcon
                                                       : kManOverBoardButtonIcon);
    });

    QueueStartupStep("loading waypoints", [this] {
        SaveOrLoadWaypoints(*this, false);
        m_NavLineLat = 68.0;
        m_NavLineLon = 123.0;
        // The chart shown meanwhile gets them.
        if (m_Waypoints.GetCount() > 0) FullRedraw();
    });

    QueueStartupStep("preparing display colours", [this] {
        ReadUserColours();
        g_DlgRaceStart.m_pWaypoints = &m_Waypoints;
        g_DlgRaceStart.m_Redraw = [this] { FullRedraw(); };
        Window().CreateForm(FormId::kRaceStart);
    });
    QueueStartupStep(
        "creating the tidal stream form",
        [this] {
            Window().CreateForm(FormId::kTidalStream);
            // The tidal stream form's moments redraw the chart's stream arrows.
            g_DlgTidalStream.m_pRedrawFlag = &m_RedrawChart;
            g_DlgTidalStream.m_InvalidateView = [this] { Window().Invalidate(); };
        },
        false);

    QueueStartupStep("initializing printing", [this] { CreatePrintButtons(*this); });

    QueueStartupStep("preparing data panels", [this] { CreateDataPanels(*this); });
    QueueStartupStep(
        "showing data panels",
        [this] {
            // The panels read their switches and the navigation panel's sections.
            ShowDataPanels(*this);
            for (int section = 0; section < 4; ++section)
                m_NavSectionShown[section] = m_NavSections[section];
        },
        false);

    QueueStartupStep(
        "creating the alarm options form", [this] { Window().CreateForm(FormId::kAlarms); }, false);
    QueueStartupStep(
        "creating the dampening form", [this] { Window().CreateForm(FormId::kDampening); }, false);
    QueueStartupStep(
        "creating the talking-pilot form",
        [this] {
            Window().CreateForm(FormId::kTalkingPilot);
            g_TalkingPilot.SetUp(kvo::profile::AppProfile());
        },
        false);

    QueueStartupStep("creating cursor form", [this] { Window().CreateForm(FormId::kCursor); });
    QueueStartupStep("creating pasttracks form", [this] {
        g_DlgPastTrack.OnCreate(kvo::profile::AppProfile(), g_NavTools.Voyage);
        Window().CreateForm(FormId::kPastTrack);
    });
    // The depth-shading form and the chart library share the stored switch
    // as it is: it is not turned over at each start.
    QueueStartupStep("creating depths form",
                     [this] { Window().CreateForm(FormId::kDepthShading); });
    QueueStartupStep("creating targets form", [this] { Window().CreateForm(FormId::kTargets); });

    QueueStartupStep("creating NMEA form", [this] {
        ConnectHub();
        Window().CreateForm(FormId::kRawNmeaData);
        if (!m_DataRoot.empty())
            g_NMEA.m_Fuel.LoadRateFile(CUtils::ResolveNoCase(m_DataRoot, kFuelRateFile));
    });

    QueueStartupStep(
        "reading the serial port settings",
        [this, step] {
            kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
            const std::string root = m_DataRoot;
            ViewWindow& window = Window();
            // The ports' numbers, speeds and line settings from the application
            // key; ports 3 and 4 open first, by the view itself.
            LoadSerialPortSettings(profile, m_PortSettings);
            for (int port = 3; port <= 4; ++port)
                if (m_PortSettings.m_CommPort[port] != 0)
                    m_Ports.OpenSerialPort(false, port, m_PortSettings.m_CommPort[port],
                                           m_PortSettings.m_CommBaud[port]);
            if (RawNmeaWindowLink* raw = g_NMEA.m_pWindow) {
                for (int port = 1; port <= 4; ++port) {
                    if (m_PortSettings.m_CommPort[port] != -1) continue;
                    raw->EnableItem(PortButtonId(port), false);
                    raw->SetItemText(PortButtonId(port),
                                     StrPrintf("Port %i ", port) + ResString(kDisabled));
                }
            }
            // The devices and the ports of their roles ("Settings\\NMEA").
            LoadOutputPortSettings(profile, m_OutputPorts);
            HandDeviceSwitchesToHub(m_OutputPorts, g_NMEA);
            if (g_NMEA.m_pWindow) g_NMEA.m_pWindow->ShowHubValues();

            step("reading WAN list");
            step("reading Friends list");
            // The WAN list, then the friends list, then the AIS data log.
            StartTargets();
            // The network output server, when the stored "Output to:" choice is
            // one of the TCP/IP ones; the page shown keeps its buttons.
            if (m_OutputPorts.m_MuxPort >= kFirstNetworkMuxChoice && g_NMEA.m_pWindow)
                g_NMEA.ShowTabPage(g_NMEA.m_pWindow->SelectedPage());

            if (m_PortSettings.m_CommPort[1] != -1) {
                step("opening port 1");
                g_NMEA.TogglePort(1);
            }
            std::string using_text;
            if (m_Ports.OpenedComNumber(1) > 0)
                using_text = StrPrintf("Using COM%i:%i", m_Ports.OpenedComNumber(1),
                                       m_PortSettings.m_CommBaud[1]);
            if (m_PortSettings.m_CommPort[2] != -1) {
                step("opening port 2");
                g_NMEA.TogglePort(2);
                if (m_Ports.OpenedComNumber(2) > 0)
                    using_text += StrPrintf("  COM%i:%i", m_Ports.OpenedComNumber(2),
                                            m_PortSettings.m_CommBaud[2]);
            }
            if (!using_text.empty() && g_NMEA.m_pWindow)
                g_NMEA.m_pWindow->SetItemText(kCtlDataSource, using_text);

            // The AIS data log was opened with the lists.
            step("preparing AIS logfile");
            const std::string autoplay = CUtils::ResolveNoCase(root, "logfiles/!autoplay.log");
            if (!root.empty() && CUtils::FileExists(autoplay)) {
                step("auto running a log file");
                m_Ports.OpenSerialPort(true, 1, 0, 4800);
                // Closed for the replay until the user opens it again: the
                // keep-alive must not take it back a few seconds later.
                m_Ports.SetReopenTries(1, SerialPortControl::kGivenUp);
                PostMessagesPanel("\n" + ResString(kFound) + " : " + autoplay + "\n", 8, kBlack,
                                  true);
                PostMessagesPanel(ResString(kPortClosedForReplay) + "\n", 8, kBlack, false);
                StartLogReplay(autoplay);
                m_CentreAtReplayFix = true;
            } else {
                m_CentreAtLiveFix = true;
                m_FixClockAtStart = g_NMEA.m_FixClock;
            }

            step("preparing NMEA log file");
            OpenRawNmeaLog();

            step("setting timers");
            for (int id : kTimerIds) window.StartTimer(id);
            if (!root.empty() && !HasBackgroundChart(root))
                AskUser(ResString(kBackgroundChartNotFound), ResString(kKVONotInstalled),
                        UserPrompt::kOk);
            const std::string route = CUtils::ResolveNoCase(root, "Routes/!autoplay.rte");
            if (!root.empty() && CUtils::FileExists(route)) {
                step("auto-loading a route file");
                LoadAutoplayRoute(*this, route);
            }
        },
        false);
}

bool ChartViewModel::OnInitialUpdate(void* window, const std::string& data_root) {
    m_DataRoot = data_root;
    if (!m_PastTrack)
        m_PastTrack = std::make_unique<PastTrackRecorder>(
            data_root, g_PastTrackSettings, g_DlgPastTrack.m_Range, m_PastTrackHost,
            [] { return static_cast<int64_t>(std::time(nullptr)); });
    QueueStartupSequence();
    RunNextStartupStep();
    // The first paint gives the library its chart region.
    m_LastClientRect = {};
    NoteStartupStep("starting the chart library");
    if (!StartChartDisplay(window, data_root)) return false;
    // The stored chart datum shift, kept in the hub for the key that toggles
    // it, before the first position is read.
    ApplyDatumOffset(&g_NMEA.m_DatumLatOffset, &g_NMEA.m_DatumLngOffset, false);
    NoteStartupStep("centring on the ship");
    CentreOnShipAtStoredLevel();
    EndStartupStep();

    // The card reader takes a while to settle before the card in it mounts,
    // and no picture needs the card: the window maps without waiting for it.
    QueueStartupStep(
        "mounting the user card", [data_root] { StartUserCardDevices(data_root); }, false);
    // The Messages panel exists from here on.
    QueueStartupStep(
        "the chart datum shift said", [] { PostDatumShiftApplied(); }, false);
    QueueStartupStep(
        "loading the last track",
        [this] {
            Window().ShowWaitCursor(true);
            m_PastTrack->LoadLastTrack("", false);
            Window().ShowWaitCursor(false);
        },
        false);
    // Files dropped on the chart are opened by their kind (view_drop.h);
    // the window registers its drop target.
    return true;
}

void ChartViewModel::CentreOnShipAtStoredLevel() {
    int north = 0, east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
    ovHome(north, east);
    int level = LoadChartScaleAndLevel(kvo::profile::AppProfile()).level;
    // A damaged value falls back to the default.
    InitChangeLevelMode();
    if (SetLevel(static_cast<short>(level)) != 0) SetLevel(5);
    m_RedrawChart = true;
}
