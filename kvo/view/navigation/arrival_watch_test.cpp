// The arrival and anchor watch tick by tick: the route's marks (detection,
// warning, advance; no warning at a 10 m radius; 50 m for a radius out of
// range), the end of the route with the autopilot output off, an anchor
// zone left (a signal every tick, one report), the destination's arrival
// re-armed once it is no longer the destination, and the GPS waypoint.

#include "kvo/view/navigation/arrival_watch.h"

#include <algorithm>

#include "kvo/routes/waypoint.h"
#include "kvo/view/navigation/nav_test_support.h"

namespace {

using navtest::CountContaining;
using navtest::NavFixture;

constexpr double kMarkLats[] = {50.0, 50.1, 50.2};
constexpr double kLon = -4.0;

struct Watch : NavFixture {
    Watch() {
        route = AddRoute({{kMarkLats[0], kLon}, {kMarkLats[1], kLon}, {kMarkLats[2], kLon}});
        routes.SetActiveRoute(route, 0);
        route->ClearPassedTimes();
        g_NMEA.m_Cog = 0.0f;
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            NavContext c = Context();
            WatchArrivalAndAnchor(c);
            now += 5;
        }
    }
    void ShipAt(double lat, double lon = kLon) {
        g_NMEA.m_Lat = lat;
        g_NMEA.m_Lng = lon;
    }
    int Signals(int code) const {
        int n = 0;
        for (auto [c, e] : alerts.signals) n += c == code;
        return n;
    }
    CRoute* route = nullptr;
};

TEST_F(Watch, AVoyageAlongThreeMarks) {
    g_NMEA.m_bAutopilot = 1;
    g_NMEA.m_bOutAPB = 1;
    route->m_XteGuideDistance = 20.0f;
    ShipAt(49.9);  // far from the first mark
    Tick();
    EXPECT_EQ(CountContaining(messages, "Heading for first Turn Mark\non Route: \"Passage\"\n"), 1);
    EXPECT_NE(route->GetFirstTurnMark()->m_PassedTime, 0);

    // Within 20 m of the middle mark for three ticks.
    ShipAt(kMarkLats[1] - 0.0001);
    Tick();
    EXPECT_EQ(CountContaining(messages, "Range to M2 < 20 mtrs\n"), 1);
    EXPECT_EQ(CountContaining(messages, "Prepare for automatic turn"), 1) << "under autopilot";
    Tick();
    EXPECT_EQ(alerts.spoken, std::vector<std::string>{"Prepare for course change"});
    EXPECT_EQ(CountContaining(messages, "\nPrepare for course change ...\n"), 1);
    EXPECT_EQ(route->GetTurnMarkAt(1, 0)->m_PassedTime, 0) << "not yet advanced";
    Tick();
    EXPECT_NE(route->GetTurnMarkAt(1, 0)->m_PassedTime, 0);
    EXPECT_EQ(CountContaining(messages, "Approaching turn mark: \"M2\" "), 1);
    EXPECT_EQ(CountContaining(messages, "Under AutoPilot control.\nChanging course"), 1);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_LegDestName, "M3");
    EXPECT_DOUBLE_EQ(g_NMEA.m_OutLeg.m_LegDestLat, kMarkLats[2]);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_LegOriginName, "M2");
    EXPECT_EQ(Signals(21), 1);
    EXPECT_EQ(alerts.redraws, 1);

    // A tick away from every mark starts the count again.
    ShipAt(kMarkLats[1] + 0.05);
    Tick();
    EXPECT_EQ(state.mark_reach_count, 0);

    // The last mark.
    ShipAt(kMarkLats[2] - 0.0001);
    Tick(3);
    EXPECT_EQ(CountContaining(messages, "Approaching last mark \"M3\"\n in \"Passage\"\n"), 1);
    EXPECT_EQ(CountContaining(messages, "--- END OF ROUTE ---\n\n"), 1);
    EXPECT_EQ(CountContaining(messages, "The Route and all NMEA Autopilot"), 1);
    EXPECT_FALSE(g_NMEA.IsAutopilotOutputOn());
    EXPECT_EQ(Signals(3), 1);
    EXPECT_EQ(routes.GetActiveRoute(), nullptr);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_bLegActive, 0);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_LegOriginLat, -99999.0);
    EXPECT_TRUE(state.caption_pending);
    ASSERT_FALSE(n2d.Runs().empty());
    EXPECT_EQ(n2d.Runs()[0].text, "END OF ROUTE\n\n");
    Tick();
    EXPECT_EQ(CountContaining(messages, "END OF ROUTE"), 1) << "the route is over";
    g_NMEA.m_bOutAPB = 0;
}

TEST_F(Watch, TheArrivalRadiusDecidesTheWarningStep) {
    const struct {
        float guide;
        int radius;
        bool warned;
    } cases[] = {{10.0f, 10, false}, {0.0f, 50, true}, {20000.0f, 50, true}, {11.0f, 11, true}};
    for (const auto& k : cases) {
        route->ClearPassedTimes();
        route->GetFirstTurnMark()->m_PassedTime = now;
        route->m_XteGuideDistance = k.guide;
        state.mark_reach_count = 0;
        alerts.spoken.clear();
        messages.ClearText();
        ShipAt(kMarkLats[1] - 0.00005);  // 5.6 m short of the mark
        Tick(2);
        EXPECT_EQ(
            CountContaining(messages, "Range to M2 < " + std::to_string(k.radius) + " mtrs\n"), 1)
            << k.guide;
        EXPECT_EQ(
            std::count(alerts.spoken.begin(), alerts.spoken.end(), "Prepare for course change"),
            k.warned ? 1 : 0)
            << k.guide;
        EXPECT_EQ(route->GetTurnMarkAt(1, 0)->m_PassedTime != 0, !k.warned)
            << "10 m or less advances on the second tick";
    }
}

TEST_F(Watch, AnAnchorZoneLeftSoundsEveryTickAndPostsOnce) {
    routes.SetActiveRoute(route, 1);
    CWaypoint* anchor = waypoints.AddWaypoint(50.0, kLon, "Anchorage");
    anchor->alarm = 1;
    anchor->destination = 0;
    anchor->alarm_radius = 50.0;
    ShipAt(50.001);  // 111 m off
    Tick(3);
    EXPECT_EQ(Signals(1), 3);
    EXPECT_EQ(CountContaining(messages, "Anchor Zone Alarm: Anchorage\n"), 1);
    EXPECT_EQ(quick.m_Text, "Anchor Zone Alarm: Anchorage\n\r\n\r\n");
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].at, (kvo::raster::Point{400, 10}));
    ShipAt(50.0001);
    Tick();
    ShipAt(50.001);
    Tick();
    EXPECT_EQ(CountContaining(messages, "Anchor Zone Alarm: Anchorage\n"), 2)
        << "after one tick inside";
}

TEST_F(Watch, TheDestinationArrivalReArmsOnceItIsNoLongerTheDestination) {
    routes.SetActiveRoute(route, 1);
    g_NMEA.m_bAutopilot = 1;
    g_NMEA.m_bOutAPB = 1;
    CWaypoint* wpt = waypoints.AddWaypoint(50.0, kLon, "Harbour");
    auto makeDestination = [&] {
        wpt->destination = 1;
        wpt->alarm = 1;
        wpt->alarm_radius = 100.0;
    };
    makeDestination();
    ShipAt(50.0002);
    Tick();
    EXPECT_EQ(CountContaining(messages, "Waypoint Arrival Zone Alarm\n"), 1);
    EXPECT_EQ(CountContaining(messages, "Range to Harbour"), 1);
    EXPECT_EQ(CountContaining(messages, "All NMEA Autopilot commands"), 1);
    EXPECT_FALSE(g_NMEA.IsAutopilotOutputOn());
    EXPECT_EQ(wpt->destination, 0);
    EXPECT_EQ(wpt->alarm, 0);
    EXPECT_EQ(g_NMEA.m_OutLeg.m_LegOriginLat, -99999.0);
    Tick();  // no destination: re-armed
    makeDestination();
    Tick();
    EXPECT_EQ(CountContaining(messages, "Waypoint Arrival Zone Alarm\n"), 2);
    g_NMEA.m_bOutAPB = 0;
}

// Man overboard: the "M.O.B." waypoint is made where the ship is, inside its
// own zone. Its arrival alarm arms only once the ship has been outside it,
// so the autopilot stays as set and the alarm comes on the way back.
TEST_F(Watch, TheManOverboardArrivalArmsOnlyOnceTheShipHasBeenOutside) {
    routes.SetActiveRoute(route, 1);
    g_NMEA.m_bAutopilot = 1;
    g_NMEA.m_bOutAPB = 1;
    ShipAt(50.0);
    CWaypoint* mob = waypoints.AddWaypoint(50.0, kLon, "M.O.B.");
    mob->destination = 1;
    mob->alarm = 1;
    mob->alarm_radius = 50.0;
    Tick(3);
    EXPECT_EQ(CountContaining(messages, "Waypoint Arrival Zone Alarm\n"), 0);
    EXPECT_TRUE(g_NMEA.IsAutopilotOutputOn()) << "as the user set it";
    EXPECT_EQ(mob->destination, 1);
    EXPECT_EQ(mob->alarm, 1);
    ShipAt(50.002);  // about 220 m on
    Tick();
    ShipAt(50.0002);  // back at the casualty
    Tick();
    EXPECT_EQ(CountContaining(messages, "Waypoint Arrival Zone Alarm\n"), 1);
    g_NMEA.m_bOutAPB = 0;
}

TEST_F(Watch, AGpsWaypointWithinFiftyMetresIsAnnouncedOnce) {
    routes.SetActiveRoute(route, 1);
    g_NMEA.m_WptLat = 50.0;
    g_NMEA.m_WptLng = kLon;
    ShipAt(50.0003);  // 33 m
    Tick(3);
    EXPECT_EQ(CountContaining(messages, "GPS WPT Arrival Zone Alarm\n"), 1);
    EXPECT_EQ(Signals(0), 1);
    ShipAt(50.001);
    Tick();
    ShipAt(50.0003);
    Tick();
    EXPECT_EQ(CountContaining(messages, "GPS WPT Arrival Zone Alarm\n"), 2);
}

}  // namespace
