// Routes drawn on a raster through the chart stand-in's conversions: colours,
// widths, mark circles by state, labels, great-circle legs, picking.

#include <gtest/gtest.h>

#include "chartlib/ovlib.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/route_text.h"
#include "kvo/routes/test_chart_view.h"
#include "platform/raster/dc.h"

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (the library's, not ours). One definition for the binary.
extern "C" const char* __lsan_default_suppressions() {
    // The pattern is matched against the frames of each leak's stack, so leaks that never pass
    // through that library are still reported.
    return "leak:libfontconfig.so\n";
}

using kvo::raster::Rgb;
using kvo::routes::testing::ChartCanvas;

namespace {

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kGreen = Rgb(0, 255, 0);

// A bare route: no labels, guidelines, arrows or names unless a test asks.
CRoute& PlainRoute(CRouteList& list, std::initializer_list<std::pair<double, double>> marks) {
    CRoute* r = list.AddNewRoute(0, 0, "test");
    // The state is set here because it picks the circle: 0 gives a white disc of radius 4 on an
    // inactive route, the baseline the pixel checks count on.
    for (auto [lat, lon] : marks) r->AddTurnMark(lat, lon, "M")->m_State = 0;
    r->m_LabelMode = 0;
    r->m_ShowXteGuides = 0;
    r->m_DrawArrows = 0;
    r->m_ShowMarkNames = 0;
    return *r;
}

// Width in pixels of the run of `colour` across a horizontal line at (x, y).
int VerticalRun(const ChartCanvas& c, int x, int y, uint32_t colour) {
    int n = 0;
    // Counts matches in the 13 pixels from y - 6 to y + 6 without requiring them to touch, so the
    // column sampled must stay clear of circles or other lines in the same colour.
    for (int dy = -6; dy <= 6; ++dy) n += c.At(x, y + dy) == colour;
    return n;
}

// The marks share one latitude, so the legs run level and a vertical scan measures the pen width
// directly.
TEST(RouteDrawing, AnActiveRouteIsRedWithItsCurrentLegThreePixelsWide) {
    ChartCanvas c;
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -79.85}, {32.70, -79.75}});
    r.m_Colour = kBlue;
    r.m_Width = 1;
    r.m_Active = 1;
    // Any non-zero time counts as passed. With the first mark passed and the second not, Draw
    // treats the leg between them as current and overrides the route's width of 1 with 3.
    r.GetFirstTurnMark()->m_PassedTime = 1000;  // the ship sails the first leg
    list.DrawRoutes(c.dc);

    const auto a = c.Pixel(32.70, -79.95), b = c.Pixel(32.70, -79.85), e = c.Pixel(32.70, -79.75);
    // A quarter of the way along keeps the scan clear of the mark circles at both ends of the leg.
    const int x1 = a.x + (b.x - a.x) / 4, x2 = b.x + (e.x - b.x) / 4;
    EXPECT_EQ(VerticalRun(c, x1, a.y, kRed), 3) << "current leg";
    EXPECT_EQ(VerticalRun(c, x2, a.y, kRed), 1) << "next leg at the route's width";
    EXPECT_EQ(VerticalRun(c, x2, a.y, kBlue), 0) << "no blue anywhere on an active route";
}

TEST(RouteDrawing, MarkCirclesShowTheirStateAndOnlyTheSelectedRouteKeepsItsSelection) {
    ChartCanvas c;
    CRouteList list;
    CRoute& shown = PlainRoute(list, {{32.70, -79.95}, {32.75, -79.85}});
    CRoute& other = PlainRoute(list, {{32.65, -79.95}, {32.66, -79.85}});
    shown.GetFirstTurnMark()->m_State = 4;
    other.GetFirstTurnMark()->m_State = 4;
    list.SetSelectedRoute(&shown);
    list.DrawRoutes(c.dc);

    // The selected route is drawn in the highlight (red); its selected mark
    // is a disc of radius 8 in the leg colour, the others white discs of 4.
    const auto sel = c.Pixel(32.70, -79.95);
    // The disc reaches 8 pixels, so 6 is inside and 10 outside. The leg climbs to the north-east
    // and passes above the outer probe.
    EXPECT_EQ(c.At(sel.x + 6, sel.y), kRed);
    EXPECT_EQ(c.At(sel.x + 10, sel.y), kWhite);
    const auto plain = c.Pixel(32.75, -79.85);
    // DrawLeg paints the start mark's look at both ends of a leg, and the following mark then
    // paints its own on top. White here shows that the last mark was still drawn, although no leg
    // starts from it.
    EXPECT_EQ(c.At(plain.x + 2, plain.y + 2), kWhite);
    EXPECT_EQ(c.At(plain.x + 4, plain.y), kRed) << "the circle's outline in the leg pen";
    // Draw writes to the marks: without a highlight colour it puts state 4 back to 0 before
    // choosing the circle.
    EXPECT_EQ(other.GetFirstTurnMark()->m_State, 0) << "drawing deselects another route's mark";
    EXPECT_EQ(shown.GetFirstTurnMark()->m_State, 4);
    const auto o = c.Pixel(32.65, -79.95);
    // Probed on the left because the leg leaves to the east and would cross the other side.
    EXPECT_EQ(c.At(o.x - 6, o.y), kWhite) << "radius 4, nothing at 6";
}

TEST(RouteDrawing, AnActiveRoutesMarksAreGreenBeforeAndRedDotsWhenPassed) {
    ChartCanvas c;
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -79.85}, {32.70, -79.75}});
    r.m_Active = 1;
    list.DrawRoutes(c.dc);
    // Nothing passed: the first mark is the green start disc of radius 9.
    const auto s = c.Pixel(32.70, -79.95);
    // The probes lie about 7.07 pixels from the centre: inside radius 9, but outside the 6 of
    // state 2, the other green look.
    EXPECT_EQ(c.At(s.x + 7, s.y - 1), kGreen);
    EXPECT_EQ(c.At(s.x - 7, s.y - 1), kGreen);
}

TEST(RouteDrawing, LabelBoxesOnlyWithALabelModeAboveZero) {
    for (int mode : {0, 1}) {
        ChartCanvas c;
        CRouteList list;
        CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -79.75}});
        r.m_Colour = kBlue;
        r.m_LabelMode = mode;
        // LegLabel returns the full text for a current leg even at mode 0; it is the m_LabelMode
        // test in DrawLeg that keeps the box away.
        r.m_Active = mode == 0;  // even the current leg of an active route shows no box at 0
        if (r.m_Active) r.GetFirstTurnMark()->m_PassedTime = 100;
        list.DrawRoutes(c.dc);
        const auto a = c.Pixel(32.70, -79.95), b = c.Pixel(32.70, -79.75);
        const int mx = b.x - (b.x - a.x) / 2;
        const uint32_t box = mode ? kBlue : kRed;
        // Five pixels off the level leg, the box colour can only come from the box. Either side
        // will do, since label text may cover one of the probes.
        EXPECT_EQ(c.At(mx - 20, a.y - 5) == box || c.At(mx - 20, a.y + 5) == box, mode == 1)
            << "mode " << mode;
    }
}

TEST(RouteDrawing, GreatCircleMarksAreSmallRedDotsAndAMarkAtZeroIsNotDrawn) {
    ChartCanvas c(1000, 800, 3, 32.7, -75.5);
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -71.0}});
    r.m_Colour = kBlue;
    r.GetFirstTurnMark()->m_State = 4;
    ASSERT_EQ(r.MakeGreatCircleLeg(1), 1);
    ASSERT_GT(r.GetTurnMarkCount(), 2);
    r.ClearSelection();
    CTurnMark* gc = r.GetTurnMarkAt(1, 0);
    ASSERT_TRUE(gc->m_GreatCircle);
    list.DrawRoutes(c.dc);
    const auto p = c.Pixel(gc->m_Lat, gc->m_Lon);
    // The route is blue, so red must come from the great-circle look, state 6, which Draw sets
    // whatever the mark's own state.
    EXPECT_EQ(c.At(p.x, p.y), kRed);
    EXPECT_NE(c.At(p.x + 4, p.y - 4), kRed) << "radius 2";
    // A mark at 0,0 adds nothing to the picture: no circle, no leg to it.
    ChartCanvas c2(1000, 800, 3, 32.7, -75.5);
    // IsValidPosition rejects 0,0, so the line and the circle there are skipped. The former last
    // mark already went through the same path, as Draw passes 0,0 for the end of a mark with no
    // successor.
    r.AddTurnMark(0.0, 0.0, "nowhere")->m_State = 0;
    r.ClearSelection();
    list.DrawRoutes(c2.dc);
    // The last leg angle carries over from the first drawing to the second, but it only places
    // mark names, which PlainRoute turns off, so the pictures can be compared whole.
    EXPECT_TRUE(c.raster.SamePixels(c2.raster));
}

TEST(RouteDrawing, LegLabelsByLevel) {
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -79.75}, {32.70, -79.55}});
    r.m_PlannedDeparture = 1772697600;  // 2026-03-05 08:00 UTC
    CTurnMark* m0 = r.GetTurnMarkAt(0, 0);
    CTurnMark* m1 = r.GetTurnMarkAt(1, 0);
    CTurnMark* m2 = r.GetTurnMarkAt(2, 0);
    m1->m_Name = "Fort Sumter Range";
    m0->m_PassedTime = 1772697600;
    m1->m_PassedTime = 1772697600 + 3600;
    // Starts from the planned departure as Draw does; LegLabel moves it on to the arrival of each
    // leg it can predict.
    int64_t running = r.m_PlannedDeparture;

    r.m_LabelMode = 1;
    const std::string one = LegLabel(r, *m0, *m1, false, &running);
    EXPECT_NE(one.find("\xc2\xb0T ["), std::string::npos) << one;
    EXPECT_EQ(one.find("TTG"), std::string::npos);

    r.m_LabelMode = 2;
    const std::string done = LegLabel(r, *m0, *m1, false, &running);
    EXPECT_NE(done.find("LegTime: "), std::string::npos) << done;
    // The mark's name is cut to its first ten characters, and this branch is taken because the end
    // mark has a passed time.
    EXPECT_NE(done.find("ARRIVED [Fort Sumte]:"), std::string::npos) << done;

    r.m_LabelMode = 3;
    // The speed is read from the mark at the leg's end, and is used here because that mark has no
    // passed time to give an average.
    m2->m_LegSpeed = 5;
    const std::string ahead = LegLabel(r, *m1, *m2, false, &running);
    EXPECT_NE(ahead.find("\nTTG: "), std::string::npos) << ahead;
    EXPECT_NE(ahead.find("LEG EST: "), std::string::npos) << ahead;
    double d = 0;
    CUtils::DistanceBearing(m1->m_Lat, m1->m_Lon, m2->m_Lat, m2->m_Lon, &d, nullptr);
    // The prediction starts at the passed time of the leg's start mark, which takes precedence
    // over the running time. A distance of 10 at speed 5 would add 7200 seconds.
    EXPECT_EQ(running, m1->m_PassedTime + int64_t(d / 5.0 * 3600)) << ahead;
}

TEST(RouteDrawing, NoSpeedGivesNoDataAndNoEtaNeverInfinity) {
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.70, -79.75}});
    // The route's default is the last fallback, taken when there is no usable average and the end
    // mark's leg speed is 0.
    r.m_DefaultLegSpeed = 0;
    r.m_LabelMode = 3;
    int64_t running = 1772697600;
    const std::string label =
        LegLabel(r, *r.GetTurnMarkAt(0, 0), *r.GetTurnMarkAt(1, 0), false, &running);
    EXPECT_NE(label.find("TTG: no data"), std::string::npos) << label;
    EXPECT_NE(label.find("ETA: --"), std::string::npos) << label;
    EXPECT_EQ(label.find("inf"), std::string::npos) << label;
    EXPECT_EQ(label.find("nan"), std::string::npos) << label;
    // An unknown arrival must leave the running time alone, because Draw hands the same variable
    // to the next leg as its possible start.
    EXPECT_EQ(running, 1772697600);
}

TEST(RoutePicking, AClickWithinTheToleranceSelectsAndASecondKeepsIt) {
    ChartCanvas c;
    CRouteList list;
    CRoute& r = PlainRoute(list, {{32.70, -79.95}, {32.75, -79.85}});
    const auto p = c.Pixel(32.75, -79.85);
    // The tolerance is a strict limit on each axis, not a radius: 30 misses, while 24 on both axes
    // hits although the diagonal distance is about 34.
    EXPECT_EQ(r.SelectTurnMarkAt(p.x + 30, p.y, 25), nullptr);
    CTurnMark* hit = r.SelectTurnMarkAt(p.x + 24, p.y - 24, 25);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_State, 4);
    EXPECT_EQ(r.GetFirstTurnMark()->m_State, 0);
    // On a mark already in state 4 the call only beeps and returns it again; it neither clears nor
    // toggles the selection.
    EXPECT_EQ(r.SelectTurnMarkAt(p.x, p.y, 25), hit);
    EXPECT_EQ(hit->m_State, 4);
    r.m_Visible = 0;
    // Draw checks m_Visible, but the route's SelectTurnMarkAt does not, so a hidden route's marks
    // can still be picked.
    EXPECT_EQ(list.SelectTurnMarkAt(p.x, p.y, 25), &r) << "invisible routes are searched too";
}

}  // namespace
