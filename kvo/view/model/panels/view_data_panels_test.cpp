// The start-up's seven View Panels: made with their titles, placed where the
// last run saved them (a rectangle under 50 pixels takes the default place);
// and the 1999 ms tick
// writing the window title and the ship's data panel from the hub.
#include "kvo/view/model/panels/view_data_panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/view/model/view_test_support.h"
#include "platform/profile/profile_store.h"

namespace {

using kvo::viewtest::ViewModelTest;

class ViewDataPanelsTest : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_FakeWindow.panel_window = {true, 189, 302, 24};
    }
    static void SaveRect(int kind, int left, int top, int right, int bottom) {
        kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
        const std::string vp = "VP" + std::to_string(kind) + "_";
        p.WriteInt("Settings\\Windows", vp + "left", left);
        p.WriteInt("Settings\\Windows", vp + "top", top);
        p.WriteInt("Settings\\Windows", vp + "right", right);
        p.WriteInt("Settings\\Windows", vp + "bottom", bottom);
    }
};

TEST_F(ViewDataPanelsTest, TheStartUpMakesTheSevenPanelsInTheirSavedPlaces) {
    SaveRect(kMessagesPanel, 300, 200, 600, 500);
    SaveRect(kShipPanel, 300, 200, 349, 500);  // 49 wide: the default place
    m_View.RunStartupSequence();
    ASSERT_NE(m_View.m_DataPanels, nullptr);
    ViewPanels& panels = m_View.m_DataPanels->panels;
    EXPECT_EQ(panels[kMessagesPanel].m_Title, "Messages");
    EXPECT_EQ(panels[kShipPanel].m_Title, "Ship's Data");
    // Read back at the width it was saved with.
    EXPECT_EQ(m_FakeWindow.placed[kMessagesPanel], (PanelPlacement{300, 200, 300, 300}));
    const PanelPlacements defaults = panels.ArrangePanels(m_FakeWindow.main_window);
    EXPECT_EQ(m_FakeWindow.placed[kShipPanel].x, defaults[kShipPanel].x);
    EXPECT_EQ(m_FakeWindow.placed[kShipPanel].y, defaults[kShipPanel].y);
}

TEST_F(ViewDataPanelsTest, TheTwoSecondTickWritesTheTitleAndTheShipsDataPanel) {
    kvo::profile::AppProfile().WriteInt("Settings\\Windows", "VP_SHIP", 1);
    m_View.RunStartupSequence();
    m_View.m_PanelShown[kShipPanel] = 1;
    // The unit is the test's own: a test that loaded the settings before
    // leaves their default, knots.
    const int speeds = g_NavTools.Speeds;
    g_NavTools.Speeds = 0;  // metres a second
    g_NMEA.m_Sog = 6.5f;    // knots
    g_NMEA.m_Cog = 42.0f;
    m_View.OnTimer(1999);
    EXPECT_NE(m_FakeWindow.title.find("3.3 m/s"), std::string::npos) << m_FakeWindow.title;
    EXPECT_NE(m_FakeWindow.title.find("Tidewisp"), std::string::npos) << m_FakeWindow.title;
    const std::string ship = m_View.m_DataPanels->panels[kShipPanel].Text();
    EXPECT_NE(ship.find("3.3 m/s"), std::string::npos) << ship;
    EXPECT_NE(ship.find("042"), std::string::npos) << ship;

    // A hidden panel is not rewritten; the title still is.
    m_FakeWindow.panels_shown = false;
    g_NMEA.m_Sog = 3.0f;
    m_View.OnTimer(1999);
    EXPECT_NE(m_FakeWindow.title.find("1.5 m/s"), std::string::npos) << m_FakeWindow.title;
    EXPECT_EQ(m_View.m_DataPanels->panels[kShipPanel].Text(), ship);
    g_NavTools.Speeds = speeds;
}

// The Wind panel's dial reads the program's one polar table and is drawn
// again every two seconds while it is shown.
TEST_F(ViewDataPanelsTest, TheWindDialReadsThePolarsAndFollowsTheTwoSecondTick) {
    struct Repaints : ViewPanelWindow {
        void Repaint() override { ++count; }
        int count = 0;
    } wind_window;
    m_View.RunStartupSequence();
    ViewPanelForm& wind = m_View.m_DataPanels->panels[kWindPanel];
    EXPECT_EQ(wind.m_pPolars, &g_DlgPastTrack.m_WindPolars.m_Table);
    wind.m_pWindow = &wind_window;
    m_FakeWindow.panels_shown = true;
    m_View.OnTimer(1999);
    EXPECT_EQ(wind_window.count, 1);
    m_FakeWindow.panels_shown = false;
    m_View.OnTimer(1999);
    EXPECT_EQ(wind_window.count, 1) << "a hidden dial is left alone";
    wind.m_pWindow = nullptr;
}

// The window-destroy stops all six timers before anything, then writes the
// Messages panel's text to its log and keeps each panel's place.
TEST_F(ViewDataPanelsTest, TheShutDownStopsEveryTimerThenKeepsThePanelsTextAndPlaces) {
    const std::filesystem::path root = m_Dir / "root";
    std::filesystem::create_directories(root / "LogFiles");
    m_View.m_DataRoot = root.string() + "/";
    m_View.RunStartupSequence();
    m_FakeWindow.killed.clear();
    m_View.m_DataPanels->panels[kMessagesPanel].PostPanelMessage("\nlast words", 10, 0, false);
    m_View.OnDestroy();
    ASSERT_GE(m_FakeWindow.killed.size(), 6u);
    EXPECT_EQ(std::vector<int>(m_FakeWindow.killed.begin(), m_FakeWindow.killed.begin() + 6),
              (std::vector<int>{5050, 4800, 1000, 1999, 60000, 100}));
    EXPECT_EQ(m_View.m_DataPanels, nullptr);
    std::ifstream in(root / "LogFiles" / "!messages.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("last words"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("KVO Exit"), std::string::npos) << text.str();
    EXPECT_TRUE(kvo::profile::AppProfile().Find("Settings\\Windows", "VP1_left").has_value());
}

}  // namespace

namespace {

// The core's lines reach the Messages panel and the main window's status
// line it took over; once the window takes that back, only the panel; and
// from the panels' end on, the status line again (still there) or standard
// error (taken back).
class MessagesSinkTest : public ViewDataPanelsTest {
  protected:
    void Check(bool taken_back) {
        RecordingPanel status_line;
        m_FakeWindow.status_line = &status_line;
        const std::filesystem::path root = m_Dir / "root";
        std::filesystem::create_directories(root / "LogFiles");
        m_View.m_DataRoot = root.string() + "/";
        m_View.RunStartupSequence();
        ASSERT_NE(m_View.m_DataPanels, nullptr);
        ViewPanelForm& messages = m_View.m_DataPanels->panels[kMessagesPanel];
        PostMessagesPanel("\nfrom the core", 10, 0x0000FF, true);
        EXPECT_NE(messages.Text().find("from the core"), std::string::npos);
        EXPECT_TRUE(status_line.Contains("from the core"));
        if (taken_back) m_View.ReleaseStatusLineMessages();
        PostMessagesPanel("\nsecond line", 10, 0, false);
        EXPECT_NE(messages.Text().find("second line"), std::string::npos);
        EXPECT_EQ(status_line.Contains("second line"), !taken_back);
        m_View.OnDestroy();
        PostMessagesPanel("\nafter the panels", 10, 0, false);
        EXPECT_EQ(status_line.Contains("after the panels"), !taken_back);
        SetMessagesPanelSink(nullptr);
    }
};

TEST_F(MessagesSinkTest, WhileTheMainWindowKeepsItsStatusLineBothGetTheLines) {
    Check(false);
}

TEST_F(MessagesSinkTest, OnceTheMainWindowTookItsStatusLineBackOnlyThePanel) {
    Check(true);
}

}  // namespace
