// Auto-panning decisions on an 800 x 600 view with the default margins
// (40 % ready, 80 % return): inner rectangle 240..560 x 180..420.
#include "kvo/view/model/lifecycle/auto_pan.h"

#include <gtest/gtest.h>

namespace {

AutoPanInput Ship(int x, int y, double cog, int east = 0, int north = 0) {
    AutoPanInput in;
    in.client = {0, 0, 800, 600};
    in.ship = {x, y};
    in.cog = cog;
    in.ship_east = east;
    in.ship_north = north;
    return in;
}

TEST(AutoPan, FollowsTheTable) {
    struct Case {
        const char* what;
        AutoPanInput in;
        AutoPanMove move;
        kvo::raster::Point lead;
    };
    const Case cases[] = {
        {"left the view", Ship(-5, 300, 90), AutoPanMove::kCentreOnShip, {}},
        // Right and bottom edges lie outside the view.
        {"on the right edge", Ship(800, 300, 90), AutoPanMove::kCentreOnShip, {}},
        {"on the bottom edge", Ship(400, 600, 90), AutoPanMove::kCentreOnShip, {}},
        {"in the middle", Ship(400, 300, 90), AutoPanMove::kNone, {}},
        {"on the inner rectangle's left edge", Ship(240, 300, 270), AutoPanMove::kNone, {}},
        // East of the centre heading east: the centre goes 80 % of the half
        // width (320 px) ahead of the ship.
        {"east, heading east", Ship(600, 300, 90, 100, 0), AutoPanMove::kLeadShip, {920, 300}},
        // Heading north the half height counts: 240 px up the screen.
        {"north, heading north", Ship(400, 150, 0, 0, 100), AutoPanMove::kLeadShip, {400, -90}},
        // Heading south-west with the centre still ahead (south and west of
        // the ship in Mercator): nothing moves.
        {"centre ahead, heading south-west", Ship(600, 300, 225, 100, 100), AutoPanMove::kNone, {}},
        // Heading north-east away from a centre that lies south-west: moves.
        {"centre behind, heading north-east",
         Ship(600, 300, 45, 100, 100),
         AutoPanMove::kLeadShip,
         {769, 131}},
    };
    for (const Case& c : cases) {
        const AutoPanDecision d = DecideAutoPan(c.in);
        EXPECT_EQ(d.move, c.move) << c.what;
        if (c.move == AutoPanMove::kLeadShip) {
            EXPECT_NEAR(d.lead.x, c.lead.x, 1) << c.what;
            EXPECT_NEAR(d.lead.y, c.lead.y, 1) << c.what;
        }
    }
}

// A chart turned by R shows the compass direction c at c + R on the screen
// (north at R, as the north arrow and the own ship have it): the lead goes
// along the course as shown, and whether the centre lies ahead is asked of
// the true course, the Mercator positions being unturned.
TEST(AutoPan, TheChartRotationTurnsTheCourse) {
    struct Case {
        const char* what;
        AutoPanInput in;
        int rotation;
        AutoPanMove move;
        kvo::raster::Point lead;
    };
    const Case cases[] = {
        // Course 180 on a chart turned 90 is screen west; across the view,
        // so the half width (400) counts: 320 px.
        {"south on a chart turned 90",
         Ship(600, 300, 180, 100, 0),
         90,
         AutoPanMove::kLeadShip,
         {280, 300}},
        // Heading up, the ship's course straight up the screen: the half
        // height (300) counts, 240 px.
        {"heading up, course 270", Ship(400, 150, 270), 90, AutoPanMove::kLeadShip, {400, -90}},
        {"course 10 on a chart turned 350",
         Ship(400, 150, 10),
         350,
         AutoPanMove::kLeadShip,
         {400, -90}},
        // Heading south with the centre south-west of the ship: ahead.
        {"centre ahead on a turned chart",
         Ship(600, 300, 180, 100, 100),
         90,
         AutoPanMove::kNone,
         {}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        c.in.rotation = c.rotation;
        const AutoPanDecision d = DecideAutoPan(c.in);
        ASSERT_EQ(d.move, c.move);
        if (c.move != AutoPanMove::kLeadShip) continue;
        EXPECT_NEAR(d.lead.x, c.lead.x, 1);
        EXPECT_NEAR(d.lead.y, c.lead.y, 1);
    }
}

}  // namespace
