// The chart view's start-up sequence on recording ports: its steps and
// captions in order, the ports opened from the stored settings (3 and 4
// before 1 and 2), the hub linked to the view, the timers started; and
// the timers' dispatch while the view is busy.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

class ViewStartupTest : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        g_NMEA.m_pWindow = &m_RawWindow;
        for (int port = 1; port <= 4; ++port) {
            SetPort(port, port);
            Profile().WriteInt("", Key("Baud", port), 4800);
        }
    }
    void TearDown() override {
        g_NMEA.m_pWindow = nullptr;
        ViewModelTest::TearDown();
    }
    static kvo::profile::ProfileStore& Profile() { return kvo::profile::AppProfile(); }
    // "COMM Port", "COMM Port2", ...
    static std::string Key(const std::string& family, int port) {
        return "COMM " + family + (port > 1 ? std::to_string(port) : "");
    }
    static void SetPort(int port, int com) { Profile().WriteInt("", Key("Port", port), com); }
    // The ports in the order their opening was reported.
    std::vector<int> OpenedInOrder() const {
        std::vector<int> order;
        for (const auto& line : m_Messages.lines) {
            int port = 0, com = 0;
            if (std::sscanf(line.text.c_str(), "\nPort%i: COM%i:", &port, &com) == 2)
                order.push_back(port);
        }
        return order;
    }

    hubtest::RecordingWindow m_RawWindow;
};

TEST_F(ViewStartupTest, RunsItsStepsInOrderAndOpensPortsThreeAndFourFirst) {
    m_View.RunStartupSequence();
    std::vector<std::string> steps;
    for (const std::string& c : m_FakeWindow.captions) {
        ASSERT_EQ(c.rfind("KVO Startup ... ", 0), 0u) << c;
        steps.push_back(c.substr(16));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "preparing toolbars", "loading waypoints", "preparing display colours",
                         "initializing printing", "preparing data panels", "creating cursor form",
                         "creating pasttracks form", "creating depths form",
                         "creating targets form", "creating NMEA form", "reading WAN list",
                         "reading Friends list", "opening port 1", "opening port 2",
                         "preparing AIS logfile", "preparing NMEA log file", "setting timers"}));
    EXPECT_EQ(OpenedInOrder(), (std::vector<int>{3, 4, 1, 2}));
    for (int port = 1; port <= 4; ++port) EXPECT_EQ(m_View.m_Ports.OpenedComNumber(port), port);
    EXPECT_EQ(m_RawWindow.ItemText(kCtlDataSource), "Using COM1:4800  COM2:4800");
    EXPECT_EQ(g_NMEA.m_pView->Ports(), &m_View.m_Ports);
    EXPECT_EQ(m_FakeWindow.started, (std::vector<int>{5050, 4800, 1000, 1999, 60000, 100}));
    EXPECT_EQ(m_FakeWindow.created,
              (std::vector<FormId>{FormId::kRaceStart, FormId::kTidalStream, FormId::kAlarms,
                                   FormId::kDampening, FormId::kTalkingPilot, FormId::kCursor,
                                   FormId::kPastTrack, FormId::kDepthShading, FormId::kTargets,
                                   FormId::kRawNmeaData}));

    // Once per run: a second call does nothing.
    const size_t captions = m_FakeWindow.captions.size();
    m_View.RunStartupSequence();
    EXPECT_EQ(m_FakeWindow.captions.size(), captions);
    EXPECT_EQ(OpenedInOrder().size(), 4u);
}

// A disabled port (-1, port 2's default) is neither opened nor its step
// shown, and its button says so; a port 3 or 4 of COM number 0 stays closed.
TEST_F(ViewStartupTest, DisabledPortsStayClosedAndTheirButtonsSaySo) {
    Profile().DeleteValue("", Key("Port", 2));  // absent: disabled
    SetPort(3, 0);
    SetPort(4, -1);
    m_View.RunStartupSequence();
    const auto& c = m_FakeWindow.captions;
    EXPECT_EQ(std::count(c.begin(), c.end(), "KVO Startup ... opening port 1"), 1);
    EXPECT_EQ(std::count(c.begin(), c.end(), "KVO Startup ... opening port 2"), 0);
    EXPECT_EQ(OpenedInOrder(), (std::vector<int>{1}));
    EXPECT_EQ(m_RawWindow.ItemText(PortButtonId(2)), "Port 2 Disabled");
    EXPECT_EQ(m_RawWindow.ItemText(PortButtonId(4)), "Port 4 Disabled");
    EXPECT_NE(std::find(m_RawWindow.enabled.begin(), m_RawWindow.enabled.end(),
                        std::pair<int, bool>{PortButtonId(2), false}),
              m_RawWindow.enabled.end());
    EXPECT_FALSE(m_View.m_Ports.Port(3).IsOpen());
    EXPECT_EQ(m_RawWindow.ItemText(kCtlDataSource), "Using COM1:4800");
}

// The depth-shading switch is kept as stored: it must not alternate from
// one run to the next.
TEST_F(ViewStartupTest, TheDepthShadingSwitchKeepsItsStoredValue) {
    for (int stored : {1, 0}) {
        kvo::profile::AppProfile().WriteInt("Settings\\ChartDefaults", "DepthShade_ONOFF", stored);
        for (int run = 0; run < 2; ++run) {
            ChartViewModel view{kvo::viewtest::RecordingPortEnvironment(&m_Devices)};
            view.SetWindow(&m_FakeWindow);
            view.LoadSettings();
            view.RunStartupSequence();
            EXPECT_EQ(view.m_DepthShadeOn, stored) << "run " << run;
            ASSERT_TRUE(view.SaveSettings());
        }
        EXPECT_EQ(
            kvo::profile::AppProfile().GetInt("Settings\\ChartDefaults", "DepthShade_ONOFF", -1),
            stored);
    }
}

// The raw NMEA log is opened for appending with its header line; a missing
// folder is said in a message box and the start-up goes on.
TEST_F(ViewStartupTest, TheRawNmeaLogGetsItsHeaderAndKeepsItsLines) {
    const std::filesystem::path root = m_Dir / "root";
    std::filesystem::create_directories(root / "logfiles");
    kvo::testing::WriteFileText(root / "logfiles" / "!KVO_NMEA_DATA.log", "$GPRMC,old\n");
    m_Doc.m_Version = "9.0.4";
    m_View.m_DataRoot = root.string() + "/";
    m_View.RunStartupSequence();
    ASSERT_TRUE(g_NMEA.m_RawLog.is_open());
    g_NMEA.m_RawLog.close();
    std::ifstream in(root / "logfiles" / "!KVO_NMEA_DATA.log");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("$GPRMC,old\n\n# [v9.0.4] New Log ---- ", 0), 0u) << text.str();
    EXPECT_EQ(text.str().back(), '\n');
}

// A tick finds the view busy (painting): nothing runs, the tick is lost.
// The 4800 ms tick keeps the ports and writes the port pane.
TEST_F(ViewStartupTest, TheTimersDoNothingWhileTheViewIsBusy) {
    m_View.RunStartupSequence();
    m_View.m_InDraw = true;
    m_View.OnTimer(4800);
    EXPECT_EQ(m_FakeWindow.panes.count(kPaneIdPorts), 0u);
    m_View.m_InDraw = false;
    m_View.OnTimer(4800);
    EXPECT_EQ(m_FakeWindow.panes[kPaneIdPorts], "COM1,2,3,4");
    EXPECT_FALSE(m_View.m_InTimer);

    // The window-destroy handler stops all six timers before anything else.
    m_View.OnDestroy();
    EXPECT_EQ(m_FakeWindow.killed, (std::vector<int>{5050, 4800, 1000, 1999, 60000, 100}));
}

}  // namespace
