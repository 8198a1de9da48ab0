// The demo data root's waypoints and route read completely.

#include <gtest/gtest.h>

#include "kvo/routes/route.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/waypoint_list.h"
#include "testing/test_support.h"

// Loads the demo folder's waypoint file and route and pins the returned 4 and 5, one symbol and
// the route's name; messages are captured before the first read, so neither load can complain
// unnoticed.
TEST(DemoData, TheHarbourWaypointsAndRouteReadWithoutAComplaint) {
    kvo::routes::testing::CapturedMessages messages;
    const auto demo = kvo::testing::SourceDir() / "demo";
    CWaypointList list;
    EXPECT_EQ(
        CWaypointsAll(&list).LoadWaypointFile((demo / "Waypoints").string() + "/", "!default.wpt"),
        4);
    EXPECT_EQ(list.GetWaypointAt(2)->shape, 9);
    CRoute route;
    EXPECT_EQ(route.GetFromFile((demo / "Routes" / "!autoplay.rte").string()), 5);
    EXPECT_EQ(route.m_Name, "Charleston Harbour Exit");
    EXPECT_TRUE(messages.lines.empty());
}
