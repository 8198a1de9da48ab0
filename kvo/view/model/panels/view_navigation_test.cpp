// A voyage along a three-mark route through the running view: GPS
// sentences on one pseudo-terminal go through the hub, the view's 1000,
// 1999 and 5050 ms ticks run on an injected clock, and the autopilot's
// sentences leave on a second pseudo-terminal until the last mark ends the
// route. Beside it: the destination point is the MOB waypoint even while
// a route is active.
#include "kvo/view/model/panels/view_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/route.h"
#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/view/navigation/nav_test_support.h"
#include "kvo/view/panels/view_panels.h"
#include "testing/pty_pair.h"

namespace {

using kvo::viewtest::RecordingViewWindow;

int64_t g_Clock = 1773241200;  // 2026-03-11 15:00 UTC
int64_t FakeNow() {
    return g_Clock;
}

constexpr double kMarkLats[] = {52.80, 52.85, 52.90};
constexpr double kLon = 5.70;

// "$GPRMC" at a position heading north at 6 kn.
std::string Rmc(double lat) {
    const double minutes = (lat - 52.0) * 60.0;
    char body[128];
    std::snprintf(body, sizeof body,
                  "GPRMC,120000.00,A,52%08.5f,N,00542.00000,E,6.0,0.0,110326,,,A", minutes);
    return hubtest::Sentence(body);
}

int Count(const ViewPanelForm& panel, const std::string& text) {
    int n = 0;
    for (const TextRun& r : panel.Runs()) n += r.text.find(text) != std::string::npos;
    return n;
}

TEST(ViewNavigation, AVoyageAlongThreeMarksEndsWithTheAutopilotOutputOff) {
    // The ship sails the one hub: the next test finds it where it was.
    hubtest::ScopedHubState hub_state;
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::chartlib::ResetForTests();
    SetUtcNowSource(&FakeNow);
    kvo::testing::PtyPair gps, autopilot;
    std::vector<std::string> devices = {gps.Path(), autopilot.Path()};
    RecordingViewWindow window;
    {
        kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
        profile.WriteInt("", "COMM Port", 1);
        profile.WriteInt("", "COMM Port2", 2);
        profile.WriteInt("", "COMM Baud2", 4800);
        profile.WriteInt("Settings\\NMEA", "COMM AP_mode", 1);
        profile.WriteInt("Settings\\NMEA", "COMM AP_Port", 1);  // "Port 2"
        ChartViewModel view{{{}, [&devices] { return devices; }}};
        view.SetWindow(&window);
        view.RunStartupSequence();
        ASSERT_TRUE(view.m_Ports.Port(2).IsOpen());
        ASSERT_TRUE(view.m_DataPanels);
        auto recording = std::make_unique<navtest::RecordingAlerts>();
        navtest::RecordingAlerts& alerts = *recording;
        view.SetNavigationAlerts(std::move(recording));
        g_NMEA.m_bAutopilot = 1;
        g_NMEA.m_bOutAPB = 1;

        CRoute* route = view.m_Routes.AddNewRoute(0, 0, "Ijsselmeer");
        for (int i = 0; i < 3; ++i)
            route->AddTurnMark(kMarkLats[i], kLon, "MARK" + std::to_string(i + 1));
        route->m_XteGuideDistance = 30.0f;
        view.m_Routes.SetActiveRoute(route, 0);
        const ViewPanelForm& messages = view.m_DataPanels->panels[kMessagesPanel];

        // One position report, the watch, then the destination's second.
        auto sail = [&](double lat) {
            EXPECT_TRUE(gps.Send(Rmc(lat)));
            EXPECT_TRUE(
                kvo::testing::DrainUiUntil([lat] { return std::fabs(g_NMEA.m_Lat - lat) < 1e-6; }));
            view.OnTimer(5050);
            view.OnTimer(1000);
            g_Clock += 5;
        };
        auto apbOut = [&] {
            view.OnTimer(1999);
            return autopilot.Receive(10, std::chrono::milliseconds(1500)).find("$GPAPB,") !=
                   std::string::npos;
        };

        sail(kMarkLats[0] - 0.02);
        EXPECT_EQ(Count(messages, "Heading for first Turn Mark"), 1);
        EXPECT_EQ(g_NMEA.m_OutLeg.m_LegDestName, "MARK2") << "the first mark is behind";
        EXPECT_TRUE(apbOut()) << "the autopilot steers for the mark";

        // At each later mark: detection, the spoken warning, the advance.
        sail(kMarkLats[1] - 0.0001);
        EXPECT_EQ(Count(messages, "Range to MARK2 < 30 mtrs"), 1);
        sail(kMarkLats[1] - 0.0001);
        EXPECT_EQ(alerts.spoken, std::vector<std::string>{"Prepare for course change"});
        sail(kMarkLats[1] - 0.0001);
        EXPECT_EQ(Count(messages, "Approaching turn mark: \"MARK2\""), 1);
        EXPECT_EQ(g_NMEA.m_OutLeg.m_LegDestName, "MARK3");
        EXPECT_TRUE(apbOut());

        for (int i = 0; i < 3; ++i) sail(kMarkLats[2] - 0.0001);
        EXPECT_EQ(Count(messages, "--- END OF ROUTE ---"), 1);
        EXPECT_EQ(alerts.spoken.size(), 2u) << "the warning at the last mark too";
        EXPECT_EQ(view.m_Routes.GetActiveRoute(), nullptr);
        EXPECT_FALSE(g_NMEA.IsAutopilotOutputOn());
        EXPECT_EQ(view.m_DataPanels->panels[kN2DPanel].Runs().at(0).text, "END OF ROUTE\n\n");
        autopilot.Receive(1, std::chrono::milliseconds(300));  // whatever was on its way
        EXPECT_FALSE(apbOut()) << "nothing more for the autopilot";
        g_NMEA.m_bOutAPB = 0;
    }
    SetUtcNowSource(nullptr);
    kvo::chartlib::ResetForTests();
}

TEST(ViewNavigation, WithManOverboardTheDestinationIsTheMobWaypointDespiteARoute) {
    // The ship sails the one hub: the next test finds it where it was.
    hubtest::ScopedHubState hub_state;
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::chartlib::ResetForTests();
    RecordingViewWindow window;
    {
        ChartViewModel view;
        view.SetWindow(&window);
        g_NMEA.m_Lat = 52.8;
        g_NMEA.m_Lng = 5.7;
        CRoute* route = view.m_Routes.AddNewRoute(0, 0, "Passage");
        route->AddTurnMark(53.0, 5.7, "A");
        route->AddTurnMark(53.2, 5.7, "B");
        view.m_Routes.SetActiveRoute(route, 0);
        route->ClearPassedTimes();
        ovSetChartRegion(0, 0, 800, 600);
        kvo::raster::Point p;
        ASSERT_TRUE(GetDestinationScreenPoint(view, &p));
        kvo::raster::Point mark;
        DegreeToScreen(53.0, 5.7, &mark.x, &mark.y, 0);
        EXPECT_EQ(p, mark) << "the route's next mark";
        // An instrument's alarm starts the procedure at once, at the ship.
        ManOverBoard& mob = view.Mob();
        mob.StartManOverBoard(1);
        ASSERT_TRUE(mob.IsActive());
        ASSERT_NE(mob.Waypoint(), nullptr);
        ASSERT_EQ(view.m_Routes.GetActiveRoute(), route);
        ASSERT_TRUE(GetDestinationScreenPoint(view, &p));
        kvo::raster::Point mobPoint;
        DegreeToScreen(mob.Waypoint()->lat, mob.Waypoint()->lon, &mobPoint.x, &mobPoint.y, 0);
        EXPECT_EQ(p, mobPoint);
        EXPECT_NE(p, mark);
        EXPECT_EQ(view.m_Waypoints.GetCurrentWaypoint(), mob.Waypoint());
    }
    kvo::chartlib::ResetForTests();
}

}  // namespace
