// The chart view's man-overboard procedure: the MOB command through the
// command table, the "M.O.B." waypoint in the view's list and on its
// picture, and the hub's link, which lets an instrument's alarm start it.

#include "kvo/view/model/view_man_over_board.h"

#include <gtest/gtest.h>

#include <deque>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/view_test_support.h"
#include "platform/shell/shell_open.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"

namespace {

using Answer = ManOverBoardPrompt::Answer;

// A window that answers the procedure's questions as scripted.
class AnsweringWindow : public kvo::viewtest::RecordingViewWindow {
  public:
    Answer AskToStartManOverBoard(const ManOverBoardBox& box) override {
        boxes.push_back(box.caption);
        if (starts.empty()) return Answer::kCancel;
        const Answer a = starts.front();
        starts.pop_front();
        return a;
    }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        questions.push_back(caption + ": " + text);
        return yes;
    }
    std::deque<Answer> starts;
    std::vector<std::string> boxes, questions;
    bool yes = true;
};

class ViewManOverBoardTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_View.SetWindow(&m_Window);
        kvo::util::SetProgramPathForTests((kvo::testing::SourceDir() / "demo/KVO").string());
        kvo::shell::SetOpener(&m_Opener);
        m_PreviousSound = kvo::sound::Sound();
        kvo::sound::SetSoundOutput(m_Sound);
        m_SavedCourseLine = g_NavTools.CourseLine;
        m_SavedLat = g_NMEA.m_Lat;
        m_SavedLng = g_NMEA.m_Lng;
        g_NMEA.m_Lat = 32.7765;
        g_NMEA.m_Lng = -79.9311;
        SetActiveChartViewBottom([] { return 600; });
        AddWaypointIcons();
    }
    void TearDown() override {
        WaitForSignals();
        g_NMEA.m_pView = nullptr;
        g_NMEA.m_OutLeg = OutputLeg{};
        g_NMEA.m_Lat = m_SavedLat;
        g_NMEA.m_Lng = m_SavedLng;
        g_NavTools.CourseLine = m_SavedCourseLine;
        SetActiveChartViewBottom(nullptr);
        kvo::shell::SetOpener(nullptr);
        kvo::sound::SetSoundOutput(m_PreviousSound);
        kvo::util::SetProgramPathForTests("");
        ViewModelTest::TearDown();
    }
    void Command(int id) { RunCommand(m_View, {id, CommandSource::kToolBar}); }

    AnsweringWindow m_Window;
    kvo::shell::RecordingOpener m_Opener;
    std::shared_ptr<kvo::sound::RecordingSound> m_Sound =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::sound::SoundOutput> m_PreviousSound;
    int m_SavedCourseLine = 0;
    double m_SavedLat = 0, m_SavedLng = 0;
};

// Pixels that differ between two pictures of one size.
int Differences(const kvo::raster::Raster& a, const kvo::raster::Raster& b) {
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
    return n;
}

TEST_F(ViewManOverBoardTest, TheCommandMakesTheMobWaypointTheViewsDestinationAndDrawsIt) {
    StartLibrary();
    kvo::raster::Raster picture(800, 600, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(picture);
    m_Window.picture_dc = &dc;
    const kvo::raster::Rect client{0, 0, 800, 600};
    m_View.OnDraw(dc, client, client);
    const kvo::raster::Raster before = picture;

    CWaypoint* old = m_View.m_Waypoints.AddWaypoint(32.70, -79.80, "Fort Sumter");
    old->destination = 1;
    m_Window.starts = {Answer::kMore, Answer::kOk};
    Command(kCmdManOverBoard);

    EXPECT_EQ(m_Window.boxes, (std::vector<std::string>(2, "Start 'Man-Over-Board' Navigation")));
    ASSERT_EQ(m_Opener.requests.size(), 1u);
    EXPECT_EQ(m_Opener.requests[0].path, CUtils::DataRootFile("mob.txt"));
    ASSERT_TRUE(m_View.Mob().IsActive());
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), 2);
    CWaypoint* mob = m_View.m_Waypoints.GetWaypointAt(1);
    EXPECT_EQ(m_View.Mob().Waypoint(), mob);
    EXPECT_EQ(mob->name, "M.O.B.");
    EXPECT_DOUBLE_EQ(mob->lat, 32.7765);
    EXPECT_EQ(mob->shape, 32);
    EXPECT_EQ(m_View.m_Waypoints.GetCurrentWaypoint(), mob);
    EXPECT_EQ(old->destination, 0) << "the MOB waypoint is the one destination";
    bool inside = false;
    EXPECT_EQ(m_View.m_Waypoints.GetDestinationWaypoint(&inside), mob);
    EXPECT_TRUE(inside) << "the boat is still within the 50 m around it";
    EXPECT_EQ(g_NMEA.m_OutLeg.m_LegDestName, "MOB");
    EXPECT_EQ(g_NMEA.m_OutLeg.m_bLegActive, 1);
    EXPECT_EQ(ovGetLevel(), 9);
    EXPECT_EQ(g_NavTools.CourseLine, 1);
    EXPECT_FALSE(m_Messages.Contains("Not built yet: the navigation panel"));
    WaitForSignals();
    EXPECT_FALSE(m_Sound->Events().empty()) << "signal 13 sounds";

    // Drawn at once on the picture, and again by every paint.
    EXPECT_GT(Differences(picture, before), 50);
    EXPECT_GE(m_Window.picture_shown, 1);
    EXPECT_TRUE(m_View.m_RedrawChart);
    EXPECT_GE(m_Window.invalidated, 1);
    m_View.OnDraw(dc, client, client);
    const kvo::raster::Raster painted = picture;
    mob->deleted = 1;  // the same paint without it
    m_View.m_RedrawChart = true;
    m_View.OnDraw(dc, client, client);
    mob->deleted = 0;
    EXPECT_GT(Differences(picture, painted), 50);

    // The command again: No keeps it running, Yes ends it and keeps the waypoint.
    m_Window.yes = false;
    Command(kCmdManOverBoard);
    EXPECT_TRUE(m_View.Mob().IsActive());
    m_Window.yes = true;
    Command(kCmdManOverBoard);
    EXPECT_EQ(m_Window.questions,
              (std::vector<std::string>(2, "Man Over Board: End MOB navigating ...")));
    EXPECT_FALSE(m_View.Mob().IsActive());
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 2);
    EXPECT_EQ(mob->destination, 0);
    EXPECT_EQ(m_View.m_Waypoints.GetDestinationWaypoint(nullptr), nullptr);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_bLegActive, 0);
    EXPECT_EQ(m_Window.boxes.size(), 2u) << "ending asks no start box";
}

TEST_F(ViewManOverBoardTest, CtrlMAsksAsTheButtonDoesAndAPlainMDoesNot) {
    m_View.OnKeyDown('M');
    EXPECT_TRUE(m_Window.boxes.empty());
    m_Window.ctrl = true;
    m_View.OnKeyDown('M');
    EXPECT_EQ(m_Window.boxes.size(), 1u);
    EXPECT_FALSE(m_View.Mob().IsActive()) << "the box was cancelled";
}

TEST_F(ViewManOverBoardTest, WithoutAWindowTheCommandStartsNothing) {
    m_View.SetWindow(nullptr);
    Command(kCmdManOverBoard);
    EXPECT_FALSE(m_View.Mob().IsActive());
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 0);
    EXPECT_TRUE(m_Opener.requests.empty());
}

// A manual-target dialog that only counts how often it was shown.
class CountingRadarDialogs : public RadarDialogs {
  public:
    void RunFriends(CDlgFriends&) override {}
    int RunManualTarget(CDlgManualTarget&) override {
        ++manual;
        return CDlgManualTarget::kResultCancel;
    }
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    void ShowMessage(const std::string&, const std::string&) override {}
    int manual = 0;
};

TEST_F(ViewManOverBoardTest, InBaseStationModeTheCommandEntersAManualTargetInstead) {
    CountingRadarDialogs dialogs;
    RadarDialogs* saved_dialogs = g_Radar.m_pDialogs;
    const int saved_mode = g_NavTools.BaseStationMode;
    g_Radar.m_pDialogs = &dialogs;
    g_NavTools.BaseStationMode = 1;
    Command(kCmdManOverBoard);
    g_NavTools.BaseStationMode = 0;
    Command(kCmdManOverBoard);
    g_NavTools.BaseStationMode = saved_mode;
    g_Radar.m_pDialogs = saved_dialogs;

    EXPECT_EQ(dialogs.manual, 1);
    // Only the second, outside base-station mode, asked to start MOB.
    EXPECT_EQ(m_Window.boxes.size(), 1u);
    EXPECT_FALSE(m_View.Mob().IsActive()) << "the box was cancelled";
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 0);
}

// The button is checked while the procedure runs; in base-station mode,
// where the button enters manual targets, the check stays as it was.
TEST_F(ViewManOverBoardTest, TheButtonShowsTheProcedureAndKeepsItsCheckInBaseStationMode) {
    const int saved_mode = g_NavTools.BaseStationMode;
    auto checked = [this] { return UpdateCommand(m_View, kCmdManOverBoard).checked; };
    g_NavTools.BaseStationMode = 0;
    EXPECT_FALSE(checked());
    m_View.Mob().StartManOverBoard(1);  // an instrument's alarm
    EXPECT_TRUE(checked());

    g_NavTools.BaseStationMode = 1;
    m_Window.yes = true;
    m_View.Mob().StartManOverBoard(0);  // asked, and ended
    ASSERT_FALSE(m_View.Mob().IsActive());
    const bool kept_on = checked();
    g_NavTools.BaseStationMode = 0;
    const bool follows_off = checked();
    g_NavTools.BaseStationMode = 1;
    m_View.Mob().StartManOverBoard(1);
    ASSERT_TRUE(m_View.Mob().IsActive());
    const bool kept_off = checked();
    g_NavTools.BaseStationMode = saved_mode;

    EXPECT_TRUE(kept_on) << "ended in base-station mode: still as it was";
    EXPECT_FALSE(follows_off) << "out of the mode it shows the procedure again";
    EXPECT_FALSE(kept_off) << "started in base-station mode: still as it was";
    EXPECT_TRUE(FindCommand(kCmdManOverBoard)->check_button);
}

TEST_F(ViewManOverBoardTest, TheHubsLinkStartsItFromAPendantAndSeesTheViewsWaypoints) {
    m_View.m_PortSettings.m_CommChecksums[2] = 1;
    m_View.ConnectHub();
    ASSERT_NE(g_NMEA.m_pView, nullptr);
    EXPECT_TRUE(g_NMEA.m_pView->CommChecksums(2));
    EXPECT_FALSE(g_NMEA.m_pView->CommChecksums(1));
    EXPECT_FALSE(g_NMEA.m_pView->CommChecksums(5));

    m_View.m_Waypoints.AddWaypoint(32.75, -79.875, "Buoy 12");
    EXPECT_EQ(g_NMEA.IsWaypointAt("Buoy 12", 32.75, -79.875), 1);
    EXPECT_EQ(g_NMEA.IsWaypointAt("", 32.75, -79.875), 1);
    EXPECT_EQ(g_NMEA.IsWaypointAt("Buoy 13", 32.75, -79.875), 0);
    EXPECT_EQ(g_NMEA.IsWaypointAt("", 32.76, -79.875), 0);

    g_NMEA.ReceiveText(hubtest::Sentence("PMOB,4711,1,2"), 1);
    EXPECT_TRUE(m_View.Mob().IsActive());
    EXPECT_TRUE(m_Window.boxes.empty()) << "an instrument's alarm asks nothing";
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 2);
    g_NMEA.ReceiveText(hubtest::Sentence("PMOB,4711,1,2"), 1);
    EXPECT_TRUE(m_Window.questions.empty()) << "a repeat never offers to end it";
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 2);
}

TEST(ViewManOverBoardLink, AViewThatGoesTakesItsLinkBack) {
    auto view = std::make_unique<ChartViewModel>();
    view->ConnectHub();
    EXPECT_NE(g_NMEA.m_pView, nullptr);
    view.reset();
    EXPECT_EQ(g_NMEA.m_pView, nullptr);
    // Another view's link stays.
    hubtest::ChecksumView other;
    g_NMEA.m_pView = &other;
    { ChartViewModel second; }
    EXPECT_EQ(g_NMEA.m_pView, &other);
    g_NMEA.m_pView = nullptr;
}

}  // namespace
