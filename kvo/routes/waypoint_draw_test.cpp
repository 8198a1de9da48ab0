// Waypoints drawn on a raster through the chart stand-in's conversions:
// symbol radii by size, shapes, zones, hidden and small-scale waypoints,
// labels, and the hit square.

#include <gtest/gtest.h>

#include "kvo/hub/waypoint_symbols.h"
#include "kvo/res/icons.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/routes/test_chart_view.h"
#include "kvo/routes/waypoint.h"

using kvo::raster::Rgb;
using kvo::routes::testing::ChartCanvas;

namespace {

// Checks waypoint drawing and picking by painting waypoints on a white canvas and reading pixels
// back. Plain supplies a waypoint with a known style, and each test changes the fields it is
// about. The canvas tells at which pixel the waypoint should lie; the tests then look at colours
// around that point or count a colour over the whole canvas.
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kBlue = Rgb(0, 0, 255);

// The constructor applies the stored default style, so label, shape, colours and switches are set
// again here. With scale at 0, the small-scale ring and the label limit stay out of tests that do
// not ask for them.
CWaypoint Plain(double lat, double lon) {
    CWaypoint wp;
    wp.SetPosition(lat, lon, "Buoy");
    wp.label = 0;
    wp.shape = 0;
    wp.solid_fill = 1;
    wp.clr_back = kBlue;
    wp.clr_fore = 0;
    wp.scale = 0;
    wp.alarm = wp.destination = 0;
    wp.crossed = 0;
    wp.visible = 1;
    return wp;
}

// The last column right of the centre that is not the background.
int RightEdge(const ChartCanvas& c, ViewPoint p) {
    // Gaps do not end the scan, and 0 also comes back when nothing was painted. The 40 columns
    // leave room beyond the largest radius, 21.
    int r = 0;
    for (int dx = 0; dx < 40; ++dx)
        if (c.At(p.x + dx, p.y) != kWhite) r = dx;
    return r;
}

TEST(WaypointDrawing, SymbolRadiiAre9_13And21BySize) {
    const int expected[3] = {9, 13, 21};
    for (int size = 0; size < 3; ++size) {
        EXPECT_EQ(WaypointSymbolRadius(size), expected[size]);
        ChartCanvas c;
        CWaypoint wp = Plain(32.72, -79.90);
        wp.size = size;
        wp.Draw(c.dc, 0, 0);
        const auto p = c.Pixel(32.72, -79.90);
        // Two pixels inside the edge lies past the one-pixel black outline, so the fill must show.
        EXPECT_EQ(c.At(p.x + expected[size] - 2, p.y), kBlue) << size;
        EXPECT_EQ(RightEdge(c, p), expected[size]) << size;
    }
}

TEST(WaypointDrawing, EachDrawnShapeFillsAroundItsCentreAndEveryIconHasItsPicture) {
    for (int shape : {0, 1, 2, 4, 6, 15}) {
        ChartCanvas c;
        CWaypoint wp = Plain(32.72, -79.90);
        wp.shape = shape;
        wp.Draw(c.dc, 0, 0);
        const auto p = c.Pixel(32.72, -79.90);
        EXPECT_EQ(c.At(p.x + 3, p.y + 3), kBlue) << "shape " << shape;
        EXPECT_TRUE(WaypointShapeIsDrawn(shape));
    }
    EXPECT_EQ(WaypointIconCount(), 40);
    for (int shape = 0; shape < 40; ++shape) {
        ASSERT_NE(FindIcon(WaypointIconId(shape)), nullptr) << shape;
        if (WaypointShapeIsDrawn(shape)) continue;
        ChartCanvas c;
        CWaypoint wp = Plain(32.72, -79.90);
        wp.shape = shape;
        wp.Draw(c.dc, 0, 0);
        // This counts the pixels still white. Of 480000 at least 478976 must remain, so the
        // picture may change 1024 at most.
        const int painted = c.Count(kWhite);
        EXPECT_LT(painted, 800 * 600) << "icon of shape " << shape << " draws something";
        EXPECT_GT(painted, 800 * 600 - 32 * 32 - 1) << "within its 32 x 32 square";
    }
}

TEST(WaypointDrawing, ZoneCircleAtItsRadiusButNotBelowFivePixels) {
    // Level 11 around Charleston: 300 m are 54 pixels, 20 m fewer than five.
    for (double radius : {300.0, 20.0}) {
        ChartCanvas c(800, 600, 11);
        CWaypoint wp = Plain(32.72, -79.90);
        wp.alarm = 1;
        wp.alarm_radius = radius;
        wp.label = 1;
        wp.Draw(c.dc, 0, 0);
        const auto p = c.Pixel(32.72, -79.90);
        const auto edge = c.Pixel(32.72 + radius * 8.999280057595393e-06, -79.90);
        const int r = std::abs(edge.y - p.y);
        bool red = false;
        for (int dy = -2; dy <= 2; ++dy) red |= c.At(p.x, p.y - r + dy) == Rgb(255, 0, 0);
        // Beyond 21 pixels the zone's edge is clear of the largest symbol. A zone of 5 to 21
        // pixels would fail in the else branch, so the radii above must stay out of that range.
        if (r >= 5 && r > 21) {
            EXPECT_TRUE(red) << "zone circle of " << r << " px";
        } else {
            EXPECT_LT(r, 5);
            EXPECT_EQ(c.Count(Rgb(255, 0, 0)), 0) << "no zone circle of " << r << " px";
        }
    }
}

TEST(WaypointDrawing, DestinationWithoutRadiusGetsTenMetresAndHiddenOnesADottedRing) {
    ChartCanvas c;
    CWaypoint wp = Plain(32.72, -79.90);
    wp.destination = 1;
    wp.alarm_radius = 0;
    wp.label = 1;
    wp.Draw(c.dc, 0, 0);
    EXPECT_EQ(wp.alarm_radius, 10.0);

    ChartCanvas h;
    CWaypoint hidden = Plain(32.72, -79.90);
    hidden.visible = 0;
    hidden.Draw(h.dc, 0, 0);
    const auto p = h.Pixel(32.72, -79.90);
    EXPECT_EQ(h.At(p.x, p.y), kWhite) << "no fill";
    EXPECT_EQ(RightEdge(h, p), 8);
}

TEST(WaypointDrawing, AtSmallScaleOnlyARedDotAndNothingForDeletedOrDuplicates) {
    ChartCanvas c(800, 600, 0);
    CWaypoint wp = Plain(32.72, -79.90);
    // With scale set, level 0 also suppresses the label, which would otherwise paint beyond the
    // ring.
    wp.scale = 1;
    wp.label = 3;
    wp.Draw(c.dc, 0, 0);
    const auto p = c.Pixel(32.72, -79.90);
    EXPECT_GT(RightEdge(c, p), 2);
    EXPECT_LE(RightEdge(c, p), 4) << "a ring of radius 3 drawn 2 pixels wide";
    EXPECT_EQ(c.Count(kBlue), 0);

    ChartCanvas d;
    CWaypoint gone = Plain(32.72, -79.90);
    gone.deleted = 1;
    gone.Draw(d.dc, 0, 0);
    // Cleared so that duplicate alone has to stop the second drawing.
    gone.deleted = 0;
    gone.duplicate = 1;
    gone.Draw(d.dc, 0, 0);
    EXPECT_EQ(d.Count(kWhite), 800 * 600);
}

TEST(WaypointDrawing, TheLabelShowsRightOfTheSymbolInItsRed) {
    ChartCanvas c;
    CWaypoint wp = Plain(32.72, -79.90);
    wp.label = 1 | 2 | 8 | 16;
    // The percent sign would spoil the text if the name were ever used as a format string.
    wp.name = "Fort % Sumter";
    wp.Draw(c.dc, 0, 0);
    EXPECT_GT(c.Count(Rgb(128, 40, 40)), 30);
}

TEST(WaypointHitTest, TheSquareOfThePickSizeAroundThePoint) {
    ChartCanvas c;
    CWaypoint wp = Plain(32.72, -79.90);
    const auto p = c.Pixel(32.72, -79.90);
    // Half of 54 is 27, which is still inside; 28 misses by x alone.
    EXPECT_TRUE(wp.HitTest(p.x + 27, p.y - 27, 54));
    EXPECT_FALSE(wp.HitTest(p.x + 28, p.y, 54));
}

}  // namespace
