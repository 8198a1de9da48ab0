// The polar diagram's geometry on a recording canvas: the scale, the rings,
// the best-angle boxes and which one is lit, the cells' colours, the live
// row and the steering hint.
#include "kvo/weather/polars/polar_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kvo/weather/polars/polar_build.h"

namespace {

using namespace kvo::polars;
using kvo::raster::Rgb;
using Op = RecordingPolarCanvas::Op;

// Returns a reference, so a test can assign a whole cell through it.
PolarCell& At(PolarTable& t, int row, int angle) {
    return t.Cell(row, PolarTable::PolarAngleToIndex(angle));
}

// Keeps the drawing order, which the tests that index into the result rely on.
std::vector<Op> Ops(const RecordingPolarCanvas& c, Op::Kind kind) {
    std::vector<Op> out;
    std::copy_if(c.ops.begin(), c.ops.end(), std::back_inserter(out),
                 [&](const Op& op) { return op.kind == kind; });
    return out;
}

// With the free scale a maximum of 0 gives 1, which is under 5 and becomes 10, and 7.2 becomes
// 8.2. With fixed steps of 5, 12.5 goes up to 15, and a step of "0" is replaced by 10.
TEST(PolarDiagram, TheScaleFollowsTheRowsFastestSpeedOrTheRingStep) {
    const struct {
        float maximum;
        bool fix;
        const char* step;
        double scale;
    } cases[] = {{0, false, "10", 10},
                 {7.2f, false, "10", 8.2},
                 {7.2f, true, "10", 10},
                 {12.5f, true, "5", 15},
                 {3.0f, true, "0", 10}};
    for (const auto& c : cases) {
        PolarTable t;
        // The scale reads nothing but the all-angles maximum, so no other cell needs filling.
        t.Cell(8, kAllAnglesColumn).maximum = c.maximum;
        PolarDiagramOptions o;
        o.fix_scale = c.fix;
        o.ring_step = c.step;
        EXPECT_NEAR(PolarScale(t, 8, o), c.scale, 1e-5) << c.maximum << " " << c.step;
    }
}

TEST(PolarDiagram, AnEmptyRowHasRingsToTwelveKnotsAndEveryPointGreyAtTheCentre) {
    PolarTable t;
    PolarDiagramOptions o;
    o.fix_scale = false;
    // Switched off because their markers would add circles, and the best-angle squares would add
    // fills, to the ones counted below.
    o.own_ship = false;
    o.optimums = false;
    RecordingPolarCanvas c;
    DrawPolar(c, 400, 300, t, 8, o, {});
    // S = 10, p = 200 / 10: rings of 1..12 kn.
    std::vector<int> radii;
    for (const Op& op : Ops(c, Op::kCircle)) radii.push_back(op.radius);
    EXPECT_EQ(radii, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240}));
    const auto fills = Ops(c, Op::kFill);
    // One square for each whole degree from -180 to 180, with both ends included.
    ASSERT_EQ(fills.size(), 361u);
    for (const Op& f : fills) {
        EXPECT_EQ(f.colour, Rgb(180, 180, 180));
        // The centre is (200, 150) and a square of 4 starts two pixels before it.
        EXPECT_EQ(f.rect.left, 198);
        EXPECT_EQ(f.rect.top, 148);
    }
    EXPECT_EQ(c.clip.right, 398);
}

TEST(PolarDiagram, CellsAreColouredBySideCountAndSpread) {
    PolarTable t;
    // In these lists the first value is the sample count, the second the average and the fifth the
    // deviation.
    At(t, 8, -90) = {12, 5.0f, 0, 0, 0.5f, 0, 0};  // port: red
    At(t, 8, 90) = {12, 5.0f, 0, 0, 0.5f, 0, 0};   // starboard: green
    At(t, 8, 0) = {12, 5.0f, 0, 0, 2.5f, 0, 0};    // spread: black
    At(t, 8, 45) = {3, 5.0f, 0, 0, 0.1f, 0, 0};    // few samples: grey
    t.Cell(8, kAllAnglesColumn).maximum = 5.0f;
    PolarDiagramOptions o;
    o.own_ship = false;
    o.optimums = false;
    RecordingPolarCanvas c;
    DrawPolar(c, 400, 400, t, 8, o, {});
    // S = 10 with the fixed scale, p = 20: 5 kn is 100 px from the centre.
    auto colourAt = [&](int x, int y) {
        // Finds a square by its top-left corner, two pixels before the point asked for. If there
        // is none the result is a value that matches none of the expected colours.
        for (const Op& f : Ops(c, Op::kFill))
            if (f.rect.left == x - 2 && f.rect.top == y - 2) return f.colour;
        return 0xFFFFFFFFu;
    };
    EXPECT_EQ(colourAt(100, 200), Rgb(255, 0, 0));
    EXPECT_EQ(colourAt(300, 200), Rgb(0, 255, 0));
    EXPECT_EQ(colourAt(200, 100), Rgb(0, 0, 0));
    // 100 pixels at 45 degrees is 70.7 each way, cut to whole pixels: 270 across and 129 down.
    EXPECT_EQ(colourAt(270, 129), Rgb(180, 180, 180));
    EXPECT_EQ(Ops(c, Op::kFill).size(), 361u - 0u);  // empty cells: grey at the centre
}

// The wind stays at 0, so the course alone decides the quadrant: 45 is starboard upwind, 120
// starboard downwind, 330 port upwind and 200 port downwind.
TEST(PolarDiagram, TheOwnShipsQuadrantLightsItsBestAngleBox) {
    const struct {
        double cog;
        bool left, top;
    } cases[] = {
        {45, false, true}, {120, false, false}, {-30 + 360, true, true}, {200, true, false}};
    for (const auto& k : cases) {
        PolarTable t;
        PolarDiagramOptions o;
        PolarLiveState live;
        live.cog = k.cog;
        RecordingPolarCanvas c;
        DrawPolar(c, 600, 400, t, 8, o, live);
        int lit = 0;
        for (const Op& r : Ops(c, Op::kRectangle)) {
            // The white background is also a solid rectangle, but with a black pen, so the yellow
            // pen is what sets the box apart.
            if (r.brush.kind != kvo::raster::Brush::Solid || r.pen.colour != Rgb(255, 255, 0))
                continue;
            ++lit;
            EXPECT_EQ(r.rect.left < 300, k.left) << k.cog;
            EXPECT_EQ(r.rect.top < 200, k.top) << k.cog;
        }
        EXPECT_EQ(lit, 1) << k.cog;
    }
}

// 40 + 320 + 360 is 720, and one subtraction leaves 360, where the reduction must stop.
TEST(PolarDiagram, ATargetCourseOfExactly360IsShownAs360) {
    PolarTable t;
    t.Optimum(8).starboard_upwind_angle = 40;
    t.Optimum(8).starboard_upwind_speed = 5.0f;
    PolarLiveState live;
    live.twd = 320;
    RecordingPolarCanvas c;
    DrawPolar(c, 600, 400, t, 8, {}, live);
    bool found = false;
    for (const Op& op : Ops(c, Op::kText))
        found |= op.text == "Angle to TW 40\xC2\xB0\nfor 5.0 kn speed\nTrgt COG:360\xC2\xB0";
    EXPECT_TRUE(found);
}

// Rows 8 and 12 hold different speeds at 60 degrees, and a live wind of 12.6 selects the second
// row to draw.
TEST(PolarDiagram, RealTimeSelectMarksTheLiveRowsCellsInBlackUnderTheRow) {
    PolarTable t;
    At(t, 8, 60) = {12, 5.0f, 0, 0, 0.5f, 0, 0};
    At(t, 12, 60) = {12, 6.0f, 0, 0, 0.5f, 0, 0};
    PolarDiagramOptions o;
    o.real_time = true;
    o.own_ship = false;
    o.optimums = false;
    PolarLiveState live;
    live.tws = 12.6;
    RecordingPolarCanvas c;
    DrawPolar(c, 400, 400, t, 8, o, live);
    // Row 13's cells are the live row (12.6 truncated to 12, then its knot row).
    const auto fills = Ops(c, Op::kFill);
    ASSERT_EQ(fills.size(), 2u * 361u);
    // Angles start at -180, so 60 degrees is the 240th step. Each step makes two fills, the live
    // row's first, which leaves the shown row's colour on top.
    EXPECT_EQ(fills[2 * 240].colour, Rgb(0, 0, 0));
    EXPECT_EQ(fills[2 * 240 + 1].colour, Rgb(0, 255, 0));
}

TEST(PolarDiagram, TheSteeringHintTurnsFromTheLiveAngleToTheQuadrantsBest) {
    PolarTable t;
    t.Optimum(10).starboard_upwind_angle = 45;
    double angle = 0;
    const std::string hint = GetSteerHint(t, 10, 0, 30, &angle);
    EXPECT_DOUBLE_EQ(angle, 15);
    // Checks only the start of the text, leaving the wording of the side open.
    EXPECT_EQ(hint.rfind("15\xC2\xB0 ", 0), 0u) << hint;
}

TEST(PolarDiagram, TheLabelNamesTheRowAndItsSummary) {
    PolarTable t;
    PolarCell& s = t.Cell(8, kAllAnglesColumn);
    s.count = 42;
    s.deviation = 0.012f;
    s.minimum = 2.5f;
    s.maximum = 6.25f;
    EXPECT_EQ(PolarLabelText(t, 8, {}),
              "Using True Wind Speed :  8kn   (#42, sd= 1.2, min=2.5, duz=6.2)");
    PolarDiagramOptions o;
    o.beaufort = true;
    // Row 74 is force 4, and its untouched summary shows a count of 0.
    EXPECT_EQ(PolarLabelText(t, 74, o).rfind("Using True Wind Speed :  FORCE 4   (#0", 0), 0u);
}

}  // namespace
