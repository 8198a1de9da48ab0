// CTargets::Draw on our raster in the chart view's y-up mapping: an erase
// pass gives back every pixel but the position dots, for every kind of
// figure; the symbol, vector, colour and label rules; and the mended CPA
// arrow heads and hover text.
#include "kvo/targets/target_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (the library's, not ours).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using kvo::raster::DC;
using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::raster::Rect;
using namespace kvo::targetdraw;

constexpr int kWidth = targettest::kViewWidth;
constexpr int kHeight = targettest::kViewHeight;
constexpr double kCentreLat = targettest::kViewLat;
constexpr double kCentreLon = targettest::kViewLon;
using targettest::g_now;
using targettest::Now;

class TargetDrawTest : public targettest::ChartViewFixture {
  protected:
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so the base's has to be called by hand. It
        // comes first so that the label settings go on top of the chart view it prepares.
        ChartViewFixture::SetUp();
        ShowLabelledTargets();
    }

    // A target `east` and `north` pixels-worth of degrees from the centre.
    static void PlaceNear(CTargets& t, double northDeg, double eastDeg) {
        // The offsets are degrees, north first and east second. A northDeg of 3.0 puts the target
        // outside the view, while offsets of 0.02 or less stay near the middle.
        t.m_Lat = kCentreLat + northDeg;
        t.m_Lon = kCentreLon + eastDeg;
    }
    static Point DevicePixel(const CTargets& t) {
        Point p;
        // The result belongs to the position and chart rotation of this moment. Tests that move a
        // target take the pixel beforehand, or they would look for the old dot in the wrong place.
        DegreeToScreen(t.m_Lat, t.m_Lon, &p.x, &p.y, 0);
        return p;
    }
};

// A patterned chart with its own drawing context and an untouched copy to compare with. Each
// Canvas starts from the same arguments, so two of them hold equal pixels until something is
// drawn, and tests can compare two rasters directly.
struct Canvas {
    Canvas() : raster(targettest::PatternedChart(kWidth, kHeight, 7)), chart(raster), dc(raster) {
        dc.SetYUpMapping(kHeight);
    }
    // Pixels that differ from the chart.
    std::vector<Point> Changed() const {
        std::vector<Point> out;
        // Works on raw device pixels, row by row from the top, so the y-up mapping of the dc plays
        // no part in the points it gives.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (raster.Pixel(x, y) != chart.Pixel(x, y)) out.push_back({x, y});
        return out;
    }
    // The order of the members matters, since they are initialised as declared: raster gets the
    // pattern, chart copies it while nothing is drawn yet, and dc then binds to raster. With chart
    // ahead of raster, the copy would be taken from an object not yet built.
    Raster raster;
    const Raster chart;
    DC dc;
};

CTargets* Moving(CTargets& t, float cog, float sog) {
    t.m_Cog = cog;
    t.m_Sog = sog;
    // Clears the heading as well, so the symbol has only the course to follow. A test that wants a
    // heading must set it after this call.
    t.m_Heading = kHeadingNotAvailable;
    return &t;
}

// Inside the 4 x 3 dot the normal pass paints in copy mode at the symbol.
bool InDot(Point p, Point symbol) {
    // The bounds are half open. For a symbol at (400, 300) the dot covers x 398 to 401 and y 298
    // to 300, so it reaches two pixels left and up, but only one right and none down. The
    // coordinates are device pixels with y down.
    return p.x >= symbol.x - 2 && p.x < symbol.x + 2 && p.y >= symbol.y - 2 && p.y < symbol.y + 1;
}

// The figure is drawn so that drawing it again takes it off, which brings back the chart below.
// The dot is painted over the chart instead, so its pixels are the only ones allowed to differ
// after the erase.
TEST_F(TargetDrawTest, AnErasePassGivesBackEveryPixelButThePositionDot) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything. They
        // reach the draw settings through the global g_NavTools.
        void (*make)(CTargets&);
        int dangerous = 0;
        int flash = 0;
    };
    const Case cases[] = {
        {"moving class A", [](CTargets& t) { Moving(t, 60.0f, 12.0f); }},
        {"stationary", [](CTargets& t) { Moving(t, 360.0f, 102.3f); }},
        {"outline to scale",
         [](CTargets& t) {
             Moving(t, 200.0f, 8.0f);
             t.m_DimBow = 150;
             t.m_DimStern = 50;
             t.m_DimPort = 12;
             t.m_DimStarboard = 12;
             // A huge scale limit, so that the chart's own scale falls within it and the ship's
             // outline is drawn from the four dimensions set above.
             g_NavTools.ShipShapeScale = 1 << 30;
         }},
        {"base station", [](CTargets& t) { t.m_ClassLetter = 'P'; }},
        {"aid off position",
         [](CTargets& t) {
             t.m_AidType = 3;
             t.m_OffPosition = 1;
         }},
        {"friend",
         [](CTargets& t) {
             Moving(t, 120.0f, 5.0f);
             t.m_IsFriend = 1;
             t.m_FriendName = "Puffin";
             t.m_FriendColour = 0x40C080;
         }},
        {"dangerous, flash 0", [](CTargets& t) { Moving(t, 270.0f, 9.0f); }, 1, 0},
        {"dangerous, flash 1", [](CTargets& t) { Moving(t, 270.0f, 9.0f); }, 1, 1},
        {"selected with CPA geometry",
         [](CTargets& t) {
             Moving(t, 270.0f, 12.0f);
             t.m_Selected = 1;
             double la, lo, run, d;
             // Own ship 2' south of the target, running north at 6 kn.
             t.ComputeCpa(t.m_Lat - 0.033, t.m_Lon, 0.0f, 6.0f, la, lo, run, d);
         }},
        {"labels, track and name",
         [](CTargets& t) {
             Moving(t, 30.0f, 3.0f);
             t.m_Name = "SEA ENTERPRISE";
             t.m_CallSign = "HP6683";
             t.m_StaticReceived = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must be made before c.make(), because some cases write g_NavTools. It lives for one
        // round, so a case's settings do not reach the next one.
        const targettest::SavedDrawSwitches before;
        Canvas canvas;
        CTargets t;
        t.m_Mmsi = 371255000;
        PlaceNear(t, 0.01, -0.01);
        c.make(t);
        // Taken after make() and before drawing, as the place where the dot may stay.
        const Point symbol = DevicePixel(t);
        t.Draw(canvas.dc, 0, 0, 9, c.dangerous, 1, 0, c.flash);
        // Guards against an empty success: if the normal pass drew nothing, the check for leftover
        // pixels below would hold for the wrong reason.
        EXPECT_GT(canvas.Changed().size(), 100u) << "the normal pass drew";
        EXPECT_EQ(t.m_Drawn, 1);
        // The second argument chooses the pass: 0 draws, 1 erases. The others are the same as in
        // the normal pass, so danger and flash phase are unchanged between the two.
        t.Draw(canvas.dc, 1, 0, 9, c.dangerous, 1, 0, c.flash);
        EXPECT_EQ(t.m_Drawn, 0);
        const std::vector<Point> left = canvas.Changed();
        for (const Point& p : left)
            EXPECT_TRUE(InDot(p, symbol)) << "pixel " << p.x << "," << p.y << " not restored";
        EXPECT_EQ(canvas.dc.GetROP2(), kvo::raster::R2_COPYPEN) << "the dc's mode is restored";
    }
}

TEST_F(TargetDrawTest, TheSameNormalPassTwiceRemovesItselfButTheDot) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000001;
    PlaceNear(t, -0.02, 0.02);
    Moving(t, 45.0f, 7.0f);
    const Point symbol = DevicePixel(t);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 1, 0);
    // No erase pass here. Drawing the same figure a second time inverts it back to the chart,
    // which holds only if both passes touch exactly the same pixels. The dot is copied, not
    // inverted, so it stays.
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 1, 0);
    for (const Point& p : canvas.Changed()) EXPECT_TRUE(InDot(p, symbol));
}

TEST_F(TargetDrawTest, AMovedTargetIsErasedWhereItWasAndDrawnWhereItIs) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000002;
    PlaceNear(t, 0.0, 0.0);
    Moving(t, 90.0f, 10.0f);
    const Point first = DevicePixel(t);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    t.m_Lon += 0.003;  // east, a few pixels
    const Point second = DevicePixel(t);
    // Without a real step in pixels the test would prove nothing, as erasing at the new position
    // would then work just as well as erasing at the old one.
    ASSERT_NE(first, second);
    // The position has already changed, so this erase must work from the picture kept by the first
    // draw. Recomputing the figure from m_Lon would leave the old symbol and paint a second one.
    // After the last erase two dots remain, one at each position.
    t.Draw(canvas.dc, 1, 0, 9, 0, 1, 0, 0);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    t.Draw(canvas.dc, 1, 0, 9, 0, 1, 0, 0);
    for (const Point& p : canvas.Changed())
        EXPECT_TRUE(InDot(p, first) || InDot(p, second)) << p.x << "," << p.y;
}

TEST_F(TargetDrawTest, OutsideTheViewNothingIsDrawnInEitherPass) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000003;
    PlaceNear(t, 3.0, 0.0);  // far north of the view
    Moving(t, 10.0f, 5.0f);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    EXPECT_EQ(t.m_HitRect.left, 0);
    EXPECT_EQ(t.m_HitRect.right, 0);
    // Nothing was drawn, so there is nothing to take off. Because an erase inverts pixels, one
    // that ran anyway would paint the figure instead of removing it.
    t.Draw(canvas.dc, 1, 0, 9, 0, 1, 0, 0);
    EXPECT_TRUE(canvas.Changed().empty());
}

TEST_F(TargetDrawTest, ATargetThatLeftTheViewTakesItsOldSymbolWithIt) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000004;
    PlaceNear(t, 0.0, 0.0);
    Moving(t, 10.0f, 5.0f);
    const Point symbol = DevicePixel(t);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    PlaceNear(t, 3.0, 0.0);
    // The erase comes when the target is already out of view. A test for the view that returned
    // before the old picture was removed would leave the symbol on the chart for good.
    t.Draw(canvas.dc, 1, 0, 9, 0, 1, 0, 0);
    for (const Point& p : canvas.Changed()) EXPECT_TRUE(InDot(p, symbol));
}

TEST_F(TargetDrawTest, TheHitRectangleIsThePositionPlusMinusHalfTheHitSize) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000005;
    PlaceNear(t, 0.0, 0.0);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    Point logical = DevicePixel(t);
    // The hit rectangle is kept in logical units, so the device pixel has to go through the dc's
    // mapping first. It is 24 units wide and high, and top is the smaller number even though y
    // points up, which makes it the lower edge on the screen.
    canvas.dc.DPtoLP(&logical);
    EXPECT_EQ(t.m_HitRect.left, logical.x - 12);
    EXPECT_EQ(t.m_HitRect.right, logical.x + 12);
    EXPECT_EQ(t.m_HitRect.top, logical.y - 12);
    EXPECT_EQ(t.m_HitRect.bottom, logical.y + 12);
}

// The compass direction the drawn triangle points to: from the middle of
// its base to its tip, on the y-down device.
double DrawnSymbolBearing(const CTargets& t) {
    // Works only after a normal pass that drew the triangle as the first operation of the figure.
    // Points 0 and 2 are the ends of its base and point 1 is the tip.
    const FigureOp& op = t.m_DrawnPicture->figure.at(0);
    EXPECT_EQ(op.kind, FigureOp::kPolygon);
    const Point tip = op.points[1];
    const double mx = (op.points[0].x + op.points[2].x) / 2.0;
    const double my = (op.points[0].y + op.points[2].y) / 2.0;
    // The arguments of atan2 are swapped against the usual order, to count clockwise from north,
    // and the y difference is reversed because device y grows downwards. A tip 10 pixels to the
    // right of the base gives atan2(10, 0), which is 90 degrees, east. Western bearings come out
    // negative and are shifted by 360 in the return.
    double bearing = std::atan2(tip.x - mx, my - tip.y) * 180.0 / M_PI;
    return bearing < 0 ? bearing + 360.0 : bearing;
}

TEST_F(TargetDrawTest, TheSymbolPointsAlongTheHeadingOrTheCourse) {
    const struct {
        float heading, cog;
        int useCog;
        int rotation;
        double expected;
    } cases[] = {
        {511.0f, 45.0f, 0, 0, 45.0},   // no heading: the course
        {90.0f, 45.0f, 0, 0, 90.0},    // the heading
        {90.0f, 45.0f, 1, 0, 45.0},    // "Only use COG"
        {0.0f, 200.0f, 0, 0, 200.0},   // heading 0 counts as none
        {90.0f, 45.0f, 0, 30, 120.0},  // the chart turned 30 degrees clockwise
    };
    for (const auto& c : cases) {
        Canvas canvas;
        // Both settings are written in every round, so a row does not depend on the one before it.
        g_NavTools.TRGTSusecog = c.useCog;
        ovSetRotAngle(c.rotation);
        CTargets t;
        t.m_Mmsi = 244000006;
        PlaceNear(t, 0.0, 0.0);
        t.m_Heading = c.heading;
        t.m_Cog = c.cog;
        t.m_Sog = 8.0f;
        t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
        // The corners lie on whole pixels, so a small triangle can show its bearing only roughly;
        // hence the tolerance of 3 degrees.
        EXPECT_NEAR(DrawnSymbolBearing(t), c.expected, 3.0) << c.heading << " " << c.cog;
    }
}

TEST_F(TargetDrawTest, ATargetWithNothingAvailableIsASquare) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000007;
    PlaceNear(t, 0.0, 0.0);
    // In AIS a course of 360 and a speed of 102.3 knots mean "not available", and Moving() takes
    // the heading away too. With no direction left to point in, the symbol is a square.
    Moving(t, 360.0f, 102.3f);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    const FigureOp& op = t.m_DrawnPicture->figure.at(0);
    EXPECT_EQ(op.kind, FigureOp::kRectangle);
    EXPECT_EQ(op.points[1].x - op.points[0].x, 18);  // 9 pixels either side
    // A known course gives the vector; an unknown one none.
    for (const FigureOp& f : t.m_DrawnPicture->figure) EXPECT_NE(f.kind, FigureOp::kPolyline);
}

// The rows pin down the thresholds. In style 2 the length is 15 times the natural logarithm of the
// speed, doubled for large symbols, with a least length of 10 (20 when large). At 1.5 knots the
// formula gives about 6.1, so 10 is used. At 0.4 knots the logarithm is negative, and a fixed 15
// takes its place. Style 1 gives a fixed 20 with normal symbols. The head is there at 1.5 knots
// but not at 1.2.
TEST(TargetDrawRules, CourseVectorLengths) {
    const struct {
        float sog;
        bool large;
        int style;
        double length;
        bool head;
    } cases[] = {
        {12.0f, false, 2, 15.0 * std::log(12.0), true},
        {1.5f, false, 2, 10.0, true},
        {1.2f, false, 2, 10.0, false},
        {0.4f, false, 2, 15.0, false},
        {12.0f, true, 1, 30.0 * std::log(12.0), true},
        {1.5f, true, 1, 20.0, true},
        {12.0f, false, 1, 20.0, true},
        {102.3f, false, 2, 15.0, false},  // speed not available
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CourseVectorLength(c.sog, c.large, c.style), c.length, 1e-4) << c.sog;
        EXPECT_EQ(CourseVectorHasHead(c.sog), c.head) << c.sog;
    }
    // 15 times ln 12 is about 37.27, and the cast cuts it to 37 whole pixels.
    EXPECT_EQ(static_cast<int>(CourseVectorLength(12.0f, false, 2)), 37);
}

TEST(TargetDrawRules, FillColours) {
    g_now = 1700000000;
    // This test has no fixture, so it sets the clock itself, and does so before a target is made:
    // the inactive cases subtract from the m_Created that a new target starts with. The clock is
    // handed back at the end.
    SetTargetClock(&Now);
    const struct {
        const char* what;
        void (*make)(CTargets&);
        int dangerous, flash, inactive;
        bool declutter;
        uint32_t colour;
    } cases[] = {
        {"plain", [](CTargets&) {}, 0, 0, 9, false, kYellow},
        {"plain, decluttered", [](CTargets&) {}, 0, 0, 9, true, kWhite},
        {"dangerous, flash 0", [](CTargets&) {}, 1, 0, 9, false, kRed},
        {"dangerous, flash 1", [](CTargets&) {}, 1, 1, 9, false, kBlue},
        {"aid off position",
         [](CTargets& t) {
             t.m_AidType = 1;
             t.m_OffPosition = 1;
         },
         0, 0, 9, false, kRed},
        {"aid on position", [](CTargets& t) { t.m_AidType = 1; }, 0, 0, 9, false, kYellow},
        {"inactive", [](CTargets& t) { t.m_Created -= 9 * 60 + 1; }, 0, 0, 9, false, kInactiveGrey},
        {"exactly the limit", [](CTargets& t) { t.m_Created -= 9 * 60; }, 0, 0, 9, false, kYellow},
        {"inactive colour off", [](CTargets& t) { t.m_Created -= 3600; }, 0, 0, 0, false, kYellow},
        {"friend",
         [](CTargets& t) {
             t.m_IsFriend = 1;
             t.m_FriendColour = 0x123456;
         },
         0, 0, 9, false, 0x123456},
        {"manual", [](CTargets& t) { t.m_Kind = kTargetKindManual; }, 0, 0, 9, false, kBlack},
        {"approximate DSC",
         [](CTargets& t) {
             t.m_Kind = kTargetKindDsc;
             t.m_Accuracy = -1;
         },
         0, 0, 9, false, kBlack},
    };
    for (const auto& c : cases) {
        CTargets t;
        c.make(t);
        // The limit is in minutes and must be exceeded: with 9, a target 541 seconds old is grey
        // and one of exactly 540 is still yellow. A limit of 0 turns the inactive colour off,
        // however old the target is. For a dangerous target the flash phase picks red or blue.
        EXPECT_EQ(FillColour(t, c.dangerous, c.flash, c.inactive, c.declutter), c.colour) << c.what;
    }
    SetTargetClock(nullptr);
}

TEST(TargetDrawRules, LabelLines) {
    // The label settings are global and this test runs without the fixture, so they are saved here
    // before being changed.
    const targettest::SavedDrawSwitches saved;
    g_NavTools.TRGTSshowmmsi = 1;
    g_NavTools.TRGTSshowcallsign = 1;
    g_NavTools.TRGTSshowname = 1;
    CTargets t;
    t.m_Mmsi = 244000008;
    // With no call sign the identity line is the bare MMSI, without the " : " that joins the two.
    EXPECT_EQ(LabelTexts(t, 0), std::vector<std::string>{"244000008"});
    t.m_CallSign = "PD1234";
    t.m_Name = "PUFFIN";
    // The second argument decides whether the ship's name gets a line; with 0 the same target
    // shows its identity line only.
    EXPECT_EQ(LabelTexts(t, 1), (std::vector<std::string>{"244000008 : PD1234", "PUFFIN"}));
    EXPECT_EQ(LabelTexts(t, 0), std::vector<std::string>{"244000008 : PD1234"});
    t.m_IsFriend = 1;
    t.m_FriendName = "PUFFIN";  // the same as the ship's name: no line of its own
    EXPECT_EQ(LabelTexts(t, 1).size(), 2u);
    t.m_FriendName = "Dad";
    EXPECT_EQ(LabelTexts(t, 1).front(), "Dad");
    g_NavTools.TRGTSshowmmsi = 0;
    // With the MMSI off, the call sign stands alone on the identity line and the separator goes
    // too. The friend's name stays first.
    EXPECT_EQ(LabelTexts(t, 1), (std::vector<std::string>{"Dad", "PD1234", "PUFFIN"}));
}

// The CPA arrow heads lie along the CPA line on the screen, however the
// chart is turned.
// Draws `t`, selected, 0.02 degrees north of the view's centre with own
// ship heading north at 6 kn from 0.01 degrees south of it, and gives its
// CPA geometry (empty when there is no approach).
const Figure& DrawSelectedAhead(Canvas& canvas, CTargets& t) {
    // Static because the function returns a reference, which must outlive the call. In the other
    // case the reference points into the target's current picture, so callers should finish with
    // it before they draw that target again.
    static const Figure none;
    t.m_Mmsi = 244000009;
    t.m_Lat = kCentreLat + 0.02;
    t.m_Lon = kCentreLon;
    t.m_Selected = 1;
    double la, lo, run, d;
    // Uses the course and speed already in the target, so Moving() has to run before this
    // function. With the target 1.8 miles ahead and going west at 12 kn, the closest approach is
    // about 3.6 minutes away; with a stopped target it takes 18 minutes at 6 kn.
    t.ComputeCpa(kCentreLat - 0.01, kCentreLon, 0.0f, 6.0f, la, lo, run, d);
    if (t.m_Tcpa <= 0.0) return none;
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    return t.m_DrawnPicture->cpa;
}

TEST_F(TargetDrawTest, TheCpaArrowHeadsTurnWithTheChart) {
    for (int rotation : {0, 30, 90, 200}) {
        Canvas canvas;
        ovSetRotAngle(rotation);
        CTargets t;
        Moving(t, 270.0f, 12.0f);
        const Figure& cpa = DrawSelectedAhead(canvas, t);
        // The size is asserted because the code below picks operations by index: 2 is the CPA
        // line, 3 and 4 are its heads and 5 is the dashed line.
        ASSERT_EQ(cpa.size(), 6u) << "two circles, the line, two heads, the dashed line";
        const Point own = cpa[2].points[0], target = cpa[2].points[1];
        const double line = std::atan2(target.y - own.y, target.x - own.x);
        for (int head : {3, 4}) {
            const FigureOp& h = cpa[static_cast<size_t>(head)];
            const Point tip = h.points[1];
            const double mx = (h.points[0].x + h.points[2].x) / 2.0;
            const double my = (h.points[0].y + h.points[2].y) / 2.0;
            // The head's axis, from its arms to its tip or back, is the line's.
            double axis = std::atan2(tip.y - my, tip.x - mx);
            // The two heads point opposite ways along one line, so the difference is taken modulo
            // half a turn: an axis turned by exactly pi also gives 0. What remains may be 0.06
            // radians, about 3.4 degrees, to allow for corners on whole pixels.
            double diff = std::remainder(axis - line, M_PI);
            EXPECT_NEAR(diff, 0.0, 0.06) << "rotation " << rotation << " head " << head;
        }
    }
}

TEST_F(TargetDrawTest, AStoppedTargetWithoutACourseShowsItsCpaGeometryAtItsPosition) {
    Canvas canvas;
    CTargets t;
    // The unknown course must not stop the calculation, since at speed 0 it has no effect: the
    // target is still where it was when own ship comes closest. That is why its CPA point falls on
    // its symbol.
    Moving(t, kAisCogNotAvailable, 0.0f);
    const Figure& cpa = DrawSelectedAhead(canvas, t);
    ASSERT_EQ(cpa.size(), 6u) << "two circles, the line, two heads, the dashed line";
    // The dashed line from the target's CPA point to its symbol has no length.
    const FigureOp& dashed = cpa[5];
    EXPECT_NEAR(dashed.points[0].x, dashed.points[1].x, 1);
    EXPECT_NEAR(dashed.points[0].y, dashed.points[1].y, 1);
}

TEST_F(TargetDrawTest, BuildingTheHoverTextLeavesAnAidToNavigationAsItWas) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 992441234;
    t.m_ClassLetter = 'N';
    t.m_AidType = 5;
    t.m_OffPosition = 1;
    PlaceNear(t, 0.0, 0.0);
    // Runs before the draw on purpose. If building the text changed m_AidType, the figure drawn
    // afterwards would lose its circle and its red off-position colour, which the last two checks
    // would show.
    t.GetInfoText(kCentreLat - 0.01, kCentreLon, 0.0f, 5.0f, 2, 2);
    EXPECT_EQ(t.m_AidType, 5);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    EXPECT_EQ(t.m_DrawnPicture->figure.at(0).kind, FigureOp::kEllipse) << "its circle";
    EXPECT_EQ(t.m_DrawnState.m_Colour, kRed) << "its off-position colour";
}

TEST_F(TargetDrawTest, ARedrawTouchesNothingWhenThePictureIsTheSameAndMovesItOtherwise) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000011;
    PlaceNear(t, 0.0, 0.0);
    Moving(t, 100.0f, 6.0f);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    // Clears the damage recorded by the first draw, so that whatever Damage() reports next comes
    // from Redraw alone.
    canvas.raster.TakeDamage();
    EXPECT_EQ(t.Redraw(canvas.dc, 9, 0, 1, 0, 0), 0);
    EXPECT_TRUE(canvas.raster.Damage().Empty()) << "no pixel touched";
    // Moved: the same pixels as an erase and a normal pass.
    Canvas separate;
    // The twin goes through the same states on its own chart, but by separate erase and normal
    // passes. It gives the expected pixels for Redraw, including the dot left at the old position.
    CTargets twin;
    twin.m_Mmsi = t.m_Mmsi;
    PlaceNear(twin, 0.0, 0.0);
    Moving(twin, 100.0f, 6.0f);
    twin.Draw(separate.dc, 0, 0, 9, 0, 1, 0, 0);
    t.m_Lon += 0.004;
    twin.m_Lon += 0.004;
    // Redraw returns 1 when it had to change the picture and 0 when it could leave it alone.
    // Position, danger and flash phase all change at once here.
    EXPECT_EQ(t.Redraw(canvas.dc, 9, 1, 1, 0, 1), 1);  // now dangerous too
    twin.Draw(separate.dc, 1, 0, 9, 1, 1, 0, 1);
    twin.Draw(separate.dc, 0, 0, 9, 1, 1, 0, 1);
    EXPECT_TRUE(canvas.raster.SamePixels(separate.raster));
    // Flashing back and forth keeps both pictures exact.
    for (int flash : {0, 1, 0}) {
        t.Redraw(canvas.dc, 9, 1, 1, 0, flash);
        twin.Draw(separate.dc, 1, 0, 9, 1, 1, 0, flash);
        twin.Draw(separate.dc, 0, 0, 9, 1, 1, 0, flash);
        EXPECT_TRUE(canvas.raster.SamePixels(separate.raster)) << flash;
    }
}

TEST_F(TargetDrawTest, AnUnchangedFigureKeepsItsImage) {
    Canvas canvas;
    CTargets t;
    t.m_Mmsi = 244000010;
    PlaceNear(t, 0.0, 0.0);
    Moving(t, 100.0f, 6.0f);
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    // Holding the pointer keeps the first label box alive. Otherwise a newly composed box might
    // land at the same address, and the comparison below would pass by chance.
    const std::shared_ptr<const TextLabelBox> label = t.m_DrawnPicture->labels.at(0).box;
    t.Draw(canvas.dc, 1, 0, 9, 0, 1, 0, 0);
    t.m_Lon += 0.002;
    t.Draw(canvas.dc, 0, 0, 9, 0, 1, 0, 0);
    EXPECT_EQ(t.m_DrawnPicture->labels.at(0).box, label) << "the label is not composed again";
}

}  // namespace

namespace {

// A target whose symbol sits at device pixel (x, y) of the view.
void PlaceAtPixel(CTargets& t, int x, int y) {
    // The result depends on the chart's rotation at the time of the call. The tests that turn the
    // chart therefore set the angle back to 0 before they place a target.
    ScreenToDegree(x, y, &t.m_Lat, &t.m_Lon, 0);
}

// Two copies of the same targets on two copies of the chart: one redrawn by
// Redraw (which leaves a picture that stayed as it is but for its dot), the
// other by an erase and a normal pass each, the two in list order.
struct TwinCharts {
    explicit TwinCharts(int count) : fast(count), plain(count) {}
    void Tick(int dangerous, int flash) {
        // Each target is finished on both charts before the next one starts. Where pictures
        // overlap, a dot painted by one target interacts with the later inversion of another, so
        // erasing all targets first would give other pixels than Redraw does.
        for (size_t i = 0; i < fast.size(); ++i) {
            fast[i].Redraw(redrawn.dc, 9, dangerous, 1, 0, flash);
            plain[i].Draw(separate.dc, 1, 0, 9, dangerous, 1, 0, flash);
            plain[i].Draw(separate.dc, 0, 0, 9, dangerous, 1, 0, flash);
        }
    }
    template <typename Change>
    void Each(Change change) {
        // Applies the same change to both copies with the same index; a change made to one side
        // only would make the charts differ for a reason that has nothing to do with Redraw.
        for (size_t i = 0; i < fast.size(); ++i) {
            change(fast[i], static_cast<int>(i));
            change(plain[i], static_cast<int>(i));
        }
    }
    std::vector<CTargets> fast, plain;
    Canvas redrawn, separate;
};

}  // namespace

TEST_F(TargetDrawTest, ARedrawLeavesThePixelsOfAnEraseAndANormalPass) {
    // Each case: where the targets start and what changes before each tick.
    struct Case {
        const char* what;
        int count;
        void (*start)(CTargets&, int index);
        void (*change)(CTargets&, int index, int tick);
        int dangerous = 0;
    };
    const Case cases[] = {
        {"stays where it is", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 400, 300);
             Moving(t, 100.0f, 6.0f);
         },
         [](CTargets&, int, int) {}},
        {"moves a few pixels each tick", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 300, 300);
             Moving(t, 90.0f, 10.0f);
         },
         [](CTargets& t, int, int) { t.m_Lon += 0.002; }},
        {"turns in place", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 400, 300);
             Moving(t, 10.0f, 6.0f);
         },
         [](CTargets& t, int, int tick) { t.m_Cog = static_cast<float>(10 + 40 * tick); }},
        {"dangerous, flashing in place", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 400, 300);
             Moving(t, 270.0f, 9.0f);
         },
         [](CTargets&, int, int) {}, 1},
        {"selected with CPA geometry, in place", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 400, 250);
             Moving(t, 270.0f, 12.0f);
             t.m_Selected = 1;
             double la, lo, run, d;
             t.ComputeCpa(t.m_Lat - 0.033, t.m_Lon, 0.0f, 6.0f, la, lo, run, d);
         },
         [](CTargets&, int, int) {}},
        {"radar range marker (no dot), in place", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, 400, 300);
             t.m_Mmsi = kRadarMarker1Mmsi;
         },
         [](CTargets&, int, int) {}},
        {"dot cut by the left and the bottom edge", 2,
         [](CTargets& t, int i) {
             // At x = 1 the dot would span columns -1 to 2, so its first column falls off the
             // chart and writing it must be clipped.
             if (i == 0) PlaceAtPixel(t, 1, 300);
             if (i == 1) PlaceAtPixel(t, 400, kHeight - 2);
             Moving(t, 45.0f, 8.0f);
         },
         [](CTargets&, int, int) {}},
        {"label running off the right edge, moving", 1,
         [](CTargets& t, int) {
             PlaceAtPixel(t, kWidth - 30, 200);
             Moving(t, 0.0f, 8.0f);
             t.m_Name = "NORTHERN LIGHTS";
             t.m_StaticReceived = 1;
         },
         [](CTargets& t, int, int) { t.m_Lat += 0.001; }},
        // A later target's picture leaves the dot of one that stays: the
        // dot is written again in its turn, under the later erase.
        {"a ship passing over the dot of one that stays", 2,
         [](CTargets& t, int i) {
             // The second target starts 12 pixels west of the first, at x = 388, and steps east in
             // small amounts, so its picture runs over the dot at x = 400.
             PlaceAtPixel(t, 400 - 12 * i, 300);
             Moving(t, 90.0f, 6.0f + 4.0f * i);
         },
         [](CTargets& t, int i, int) {
             if (i == 1) t.m_Lon += 0.0015;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const targettest::SavedDrawSwitches before;
        TwinCharts twins(c.count);
        twins.Each([&c](CTargets& t, int i) {
            t.m_Mmsi = 244100000 + i;
            t.m_CallSign = "PD" + std::to_string(7100 + i);
            // Comes after the common values so that a case can replace them, as the radar marker
            // does with its MMSI.
            c.start(t, i);
        });
        for (int tick = 0; tick < 5; ++tick) {
            // Tick 0 is the first drawing and must show the starting state, so changes begin with
            // tick 1. At tick 0 Redraw has no earlier picture to remove.
            if (tick > 0) twins.Each([&c, tick](CTargets& t, int i) { c.change(t, i, tick); });
            // The flash phase alternates 0, 1, 0, 1, 0 in all cases, also for targets that are not
            // dangerous.
            twins.Tick(c.dangerous, tick & 1);
            ASSERT_TRUE(twins.redrawn.raster.SamePixels(twins.separate.raster)) << "tick " << tick;
        }
        // Two charts on which nothing was drawn would be equal as well, so this makes sure that
        // the ticks left something behind.
        EXPECT_FALSE(twins.redrawn.raster.SamePixels(twins.redrawn.chart)) << "something drawn";
    }
}

TEST_F(TargetDrawTest, ALabelWhoseTextChangesIsRedrawnAsIfDrawnAnew) {
    // Each case: the target's labels before and after; the redrawn chart
    // must be the one a first drawing of the new labels gives, and stay so.
    struct Case {
        const char* what;
        void (*before)(CTargets&);
        void (*after)(CTargets&);
    };
    const Case cases[] = {
        {"its call sign arrives", [](CTargets& t) { t.m_CallSign.clear(); },
         [](CTargets& t) { t.m_CallSign = "PD7190"; }},
        {"its name arrives, a new line", [](CTargets& t) { t.m_StaticReceived = 0; },
         [](CTargets& t) { t.m_StaticReceived = 1; }},
        {"its name turns into the identity's text: two lines alike",
         [](CTargets& t) { t.m_CallSign.clear(); },
         [](CTargets& t) { t.m_Name = std::to_string(t.m_Mmsi); }},
        {"two lines alike become two others",
         [](CTargets& t) {
             t.m_CallSign.clear();
             t.m_Name = std::to_string(t.m_Mmsi);
         },
         [](CTargets& t) {
             t.m_CallSign = "PD7191";
             t.m_Name = "SEA BREEZE";
         }},
        {"the name is switched off", [](CTargets&) {},
         [](CTargets&) { g_NavTools.TRGTSshowname = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const targettest::SavedDrawSwitches saved;
        auto make = [&c](CTargets& t) {
            t.m_Mmsi = 244100090;
            t.m_CallSign = "PD7190";
            t.m_Name = "NORTHERN LIGHTS";
            t.m_StaticReceived = 1;
            PlaceAtPixel(t, 500, 400);
            Moving(t, 80.0f, 7.0f);
            // Runs last, so that a case can take away or replace part of the common state.
            c.before(t);
        };
        Canvas redrawn, fresh;
        CTargets t, twin;
        make(t);
        make(twin);
        t.Draw(redrawn.dc, 0, 0, 9, 0, 1, 0, 0);
        c.after(t);
        c.after(twin);
        // Drawn once, with the new labels only. The target does not move, so its old dot is
        // covered by the new one and needs no counterpart on this chart.
        twin.Draw(fresh.dc, 0, 0, 9, 0, 1, 0, 0);
        // The first Redraw replaces the label, and the second finds nothing new and must leave the
        // chart as it is.
        for (int tick = 0; tick < 2; ++tick) {
            t.Redraw(redrawn.dc, 9, 0, 1, 0, 0);
            ASSERT_TRUE(redrawn.raster.SamePixels(fresh.raster)) << "tick " << tick;
        }
    }
}

TEST_F(TargetDrawTest, AFlashingFigureComesBackOnlyWhenNothingElseItShowsChanged) {
    // A dangerous target flashes between two figures, the one before kept
    // for the next phase; as the first phase comes back, one more thing
    // changes (and the target moves). The chart must be the one a target
    // never drawn before gives, by Redraw and by an erase and a normal pass.
    struct Case {
        const char* what;
        void (*change)(CTargets&);
    };
    const Case cases[] = {
        {"nothing but the position", [](CTargets&) {}},
        {"its name changes", [](CTargets& t) { t.m_Name = "SEA BREEZE"; }},
        {"its call sign changes", [](CTargets& t) { t.m_CallSign = "PD7191"; }},
        {"becomes a friend with a nick name",
         [](CTargets& t) {
             t.m_IsFriend = 1;
             t.m_FriendName = "MATE";
         }},
        {"turns to another course", [](CTargets& t) { t.m_Cog = 200.0f; }},
        {"selected", [](CTargets& t) { t.m_Selected = 1; }},
        {"labels switched off", [](CTargets&) { g_NavTools.TRGTSdrawlabel = 0; }},
        {"the chart turns", [](CTargets&) { ovSetRotAngle(30); }},
    };
    for (const Case& c : cases) {
        for (const bool redraw : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (redraw ? ", Redraw" : ", erase and normal pass"));
            const targettest::SavedDrawSwitches saved;
            ovSetRotAngle(0);
            auto make = [](CTargets& t, int x) {
                t.m_Mmsi = 244100090;
                t.m_CallSign = "PD7190";
                t.m_Name = "NORTHERN LIGHTS";
                t.m_StaticReceived = 1;
                Moving(t, 80.0f, 7.0f);
                PlaceAtPixel(t, x, 300);
            };
            // Both phases drawn and erased on the fresh chart leave their dots.
            Canvas redrawn, fresh;
            CTargets t, old;
            make(t, 400);
            t.Draw(redrawn.dc, 0, 0, 9, 1, 1, 0, 0);
            for (const int flash : {0, 1}) {
                // Target t leaves a dot at x = 400 from phase 0 and another at 405 from phase 1
                // before it reaches 410. Drawing and erasing here at the same two places puts
                // those dots on the expected chart, so only the last figure can make a difference.
                make(old, 400 + 5 * flash);
                old.Draw(fresh.dc, 0, 0, 9, 1, 1, 0, flash);
                old.Draw(fresh.dc, 1, 0, 9, 1, 1, 0, flash);
            }
            auto pass = [&](int flash) {
                if (redraw) {
                    t.Redraw(redrawn.dc, 9, 1, 1, 0, flash);
                } else {
                    t.Draw(redrawn.dc, 1, 0, 9, 1, 1, 0, flash);
                    t.Draw(redrawn.dc, 0, 0, 9, 1, 1, 0, flash);
                }
            };
            make(t, 405);
            pass(1);
            make(t, 410);
            c.change(t);
            // Phase 0 is back, and the figure kept from the first draw may be used again only if
            // all it shows is the same. For a case that changes a name or course, using it would
            // bring back the old one.
            pass(0);
            CTargets anew;
            make(anew, 410);
            c.change(anew);
            // The case that turns the chart does so after t was placed but before anew is, so the
            // same pixel gives anew another latitude and longitude. Copying t's position makes
            // both stand for one place.
            anew.m_Lat = t.m_Lat;  // where it is on the turned chart too
            anew.m_Lon = t.m_Lon;
            anew.Draw(fresh.dc, 0, 0, 9, 1, 1, 0, 0);
            ASSERT_TRUE(redrawn.raster.SamePixels(fresh.raster));
        }
    }
    ovSetRotAngle(0);
}

TEST_F(TargetDrawTest, AFigureIsComposedAnewWhenAnythingItShowsChanges) {
    // A figure that only moves with its symbol is kept; each case changes one
    // thing the figure shows (and moves the target) between two passes. The
    // chart must be the one a target never drawn before gives, by Redraw and
    // by an erase and a normal pass alike.
    struct Pass {
        int dangerous = 0, flash = 0, large = 0;
    };
    struct Case {
        using Change = void (*)(CTargets&, DC&);
        // The constructor lets most rows stop after the change, with both passes plain and no
        // special start. Its parameter order is the order of the values in the table.
        Case(const char* w, Change c, Pass b = {}, Pass a = {}, Change s = nullptr)
            : what(w), change(c), before(b), after(a), start(s) {}
        const char* what;
        Change change;
        Pass before, after;
        Change start;  // the state both passes share, when not the usual
    };
    // Yellow is also the fill of a plain target. When such a friend loses its mark the colour
    // stays the same, so the figure has to be composed anew for the missing nick name and not
    // because of its fill.
    auto friendInYellow = [](CTargets& t, DC&) {
        t.m_IsFriend = 1;
        t.m_FriendColour = kYellow;
        t.m_FriendName = "MATE";
    };
    const Case cases[] = {
        {"nothing but the position", [](CTargets&, DC&) {}},
        {"turns dangerous", [](CTargets&, DC&) {}, {}, {1, 0, 0}},
        {"its flash phase turns", [](CTargets&, DC&) {}, {1, 0, 0}, {1, 1, 0}},
        {"large symbols", [](CTargets&, DC&) {}, {}, {0, 0, 1}},
        {"grows inactive", [](CTargets&, DC&) { g_now = 1700000000 + 600; }},
        {"becomes a friend with a nick name",
         [](CTargets& t, DC&) {
             t.m_IsFriend = 1;
             t.m_FriendColour = 0x40C040;
             t.m_FriendName = "MATE";
         }},
        {"no longer a friend, its colour the same",
         [](CTargets& t, DC&) { t.m_IsFriend = 0; },
         {},
         {},
         friendInYellow},
        {"another nick name",
         [](CTargets& t, DC&) { t.m_FriendName = "CREW"; },
         {},
         {},
         friendInYellow},
        {"a friend's colour changes",
         [](CTargets& t, DC&) {
             t.m_IsFriend = 1;
             t.m_FriendColour = 0x4040C0;
         }},
        {"turns to another course", [](CTargets& t, DC&) { t.m_Cog = 200.0f; }},
        {"its heading arrives", [](CTargets& t, DC&) { t.m_Heading = 120.0f; }},
        {"speeds up", [](CTargets& t, DC&) { t.m_Sog = 25.0f; }},
        {"stops with nothing known",
         [](CTargets& t, DC&) {
             t.m_Cog = 0.0f;
             t.m_Sog = 0.0f;
             t.m_Heading = 0.0f;
         }},
        {"a manual target's colour", [](CTargets& t, DC&) { t.m_Kind = kTargetKindManual; }},
        {"turns out a base station", [](CTargets& t, DC&) { t.m_ClassLetter = 'P'; }},
        {"an aid to navigation off position",
         [](CTargets& t, DC&) {
             t.m_AidType = 1;
             t.m_OffPosition = 1;
         }},
        {"selected", [](CTargets& t, DC&) { t.m_Selected = 1; }},
        {"its name changes", [](CTargets& t, DC&) { t.m_Name = "SEA BREEZE"; }},
        {"another MMSI", [](CTargets& t, DC&) { t.m_Mmsi = 244100091; }},
        {"only the COG is used",
         [](CTargets&, DC&) { g_NavTools.TRGTSusecog = 1; },
         {},
         {},
         [](CTargets& t, DC&) { t.m_Heading = 120.0f; }},
        {"the vector is switched off", [](CTargets&, DC&) { g_NavTools.TRGTSpointer = 0; }},
        {"another vector style", [](CTargets&, DC&) { g_NavTools.Vector = 1; }},
        {"declutter", [](CTargets&, DC&) { g_NavTools.Declutter = 1; }},
        {"declutter over a dangerous target's colour",
         [](CTargets&, DC&) { g_NavTools.Declutter = 1; },
         {1, 0, 0},
         {1, 0, 0}},
        {"labels switched off", [](CTargets&, DC&) { g_NavTools.TRGTSdrawlabel = 0; }},
        {"the MMSI switched off", [](CTargets&, DC&) { g_NavTools.TRGTSshowmmsi = 0; }},
        {"the call sign switched off", [](CTargets&, DC&) { g_NavTools.TRGTSshowcallsign = 0; }},
        {"the chart turns", [](CTargets&, DC&) { ovSetRotAngle(30); }},
        {"drawn to scale",
         [](CTargets& t, DC&) {
             g_NavTools.ShipShapeScale = 100000000;
             t.m_DimBow = 120;
             t.m_DimStern = 30;
             t.m_DimPort = 10;
             t.m_DimStarboard = 12;
         }},
        {"the view's y axis points down",
         [](CTargets&, DC& dc) { dc.SetMapMode(kvo::raster::MM_TEXT); }},
        {"three pixels to two logical units, moving",
         [](CTargets&, DC&) {},
         {},
         {},
         [](CTargets&, DC& dc) {
             dc.SetMapMode(kvo::raster::MM_ANISOTROPIC);
             // Three pixels to two units means that the 5-pixel step from x = 400 to 405 is 3 1/3
             // logical units. A kept figure therefore cannot simply be shifted by a whole number
             // of units. The origin below keeps pixel 400 at logical 400.
             dc.SetWindowExt(2, -2);
             dc.SetViewportExt(3, 3);
             dc.SetViewportOrg(-200, kHeight + 150);
         }},
        {"two pixels a logical unit",
         [](CTargets&, DC& dc) {
             dc.SetMapMode(kvo::raster::MM_ANISOTROPIC);
             // Here the mapping changes between the passes: the old figure was drawn at one pixel
             // to the unit and must still come off completely. Pixel 405 is logical 402.5, halfway
             // between two units.
             dc.SetWindowExt(1, -1);
             dc.SetViewportExt(2, 2);
             dc.SetViewportOrg(-400, kHeight + 300);
         }},
    };
    for (const Case& c : cases) {
        for (const bool redraw : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (redraw ? ", Redraw" : ", erase and normal pass"));
            const targettest::SavedDrawSwitches saved;
            ovSetRotAngle(0);
            // Set back in each round, because the case that grows inactive moves the clock forward
            // by 600 seconds.
            g_now = 1700000000;
            auto make = [&c](CTargets& t, DC& dc, int x) {
                t.m_Mmsi = 244100090;
                t.m_CallSign = "PD7190";
                t.m_Name = "NORTHERN LIGHTS";
                t.m_StaticReceived = 1;
                t.m_Created = 1700000000;
                Moving(t, 80.0f, 7.0f);
                // After the common values, which it may override, and before the placing. It also
                // gets the dc, since some cases begin with another mapping; make() runs twice on
                // each dc, so a start must be repeatable.
                if (c.start) c.start(t, dc);
                PlaceAtPixel(t, x, 300);
            };
            const Pass& b = c.before;
            const Pass& a = c.after;
            // The same target first drawn with the old state, then with the new.
            Canvas redrawn, fresh;
            CTargets t, old;
            make(t, redrawn.dc, 400);
            make(old, fresh.dc, 400);
            t.Draw(redrawn.dc, 0, 0, 9, b.dangerous, 1, b.large, b.flash);
            old.Draw(fresh.dc, 0, 0, 9, b.dangerous, 1, b.large, b.flash);
            // The old figure is erased before c.change() touches the settings or this dc, so it
            // surely comes off as it was drawn, leaving just its dot at x = 400. Target t has to
            // erase the same figure after the change.
            old.Draw(fresh.dc, 1, 0, 9, b.dangerous, 1, b.large, b.flash);
            make(t, redrawn.dc, 405);
            c.change(t, redrawn.dc);
            CTargets anew;
            make(anew, fresh.dc, 405);
            c.change(anew, fresh.dc);
            // Needed for the case that turns the chart: anew is placed at rotation 30 and t was
            // placed at 0, so the same pixel stands for two positions.
            anew.m_Lat = t.m_Lat;  // where it is on the turned chart too
            anew.m_Lon = t.m_Lon;
            anew.Draw(fresh.dc, 0, 0, 9, a.dangerous, 1, a.large, a.flash);
            if (redraw) {
                t.Redraw(redrawn.dc, 9, a.dangerous, 1, a.large, a.flash);
            } else {
                t.Draw(redrawn.dc, 1, 0, 9, a.dangerous, 1, a.large, a.flash);
                t.Draw(redrawn.dc, 0, 0, 9, a.dangerous, 1, a.large, a.flash);
            }
            // The expected chart holds the dot at the first position and one fresh drawing at the
            // second. Any part of the old figure that was kept wrongly or not fully erased shows
            // up as a differing pixel.
            ASSERT_TRUE(redrawn.raster.SamePixels(fresh.raster));
        }
    }
    // The rotation is global chart state, so it is put back to 0 for whatever runs next.
    ovSetRotAngle(0);
}
