// The rubber band on a picture: NOT-XOR, so each figure drawn a second time
// is gone again; an anchor at latitude 0 is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::Point;
using kvo::raster::Raster;
using kvo::viewtest::ViewModelTest;

bool Same(const Raster& a, const Raster& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + a.Width() * a.Height(), b.Data());
}

class RubberBand : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        StartLibrary();
        ovSetChartRegion(0, 0, 800, 600);
        SetActiveChartViewBottom([] { return 600; });
        // A picture with something on it: a gradient, so every pixel counts.
        for (int y = 0; y < m_Picture.Height(); ++y)
            for (int x = 0; x < m_Picture.Width(); ++x)
                m_Picture.SetPixel(x, y, kvo::raster::Rgb(x % 256, y % 256, (x + y) % 256));
        m_Original = m_Picture;
        // The anchor at the view's centre, over the demo harbour.
        int north = 0, east = 0;
        ovDegree2Merc(32.78, -79.92, &north, &east);
        ovHome(north, east);
        ScreenToDegree(400, 300, &m_Lat, &m_Lon, 0);
    }
    void TearDown() override {
        SetActiveChartViewBottom(nullptr);
        ViewModelTest::TearDown();
    }
    // Whether any pixel outside `keep` differs from the original.
    bool ChangedOutside(const kvo::raster::Rect& keep) const {
        for (int y = 0; y < m_Picture.Height(); ++y)
            for (int x = 0; x < m_Picture.Width(); ++x) {
                const bool inside =
                    x >= keep.left && x <= keep.right && y >= keep.top && y <= keep.bottom;
                if (!inside && m_Picture.Pixel(x, y) != m_Original.Pixel(x, y)) return true;
            }
        return false;
    }
    double m_Lat = 0, m_Lon = 0;
    Raster m_Picture{800, 600};
    Raster m_Original;
    kvo::raster::DC m_Dc{m_Picture};
};

TEST_F(RubberBand, EveryFigureDrawnTwiceLeavesThePictureAsItWas) {
    struct Case {
        const char* what;
        bool extend, circle, wind, box, second;
    } cases[] = {
        {"plain line with its end box", false, false, false, true, false},
        {"range and bearing: extension and circle", true, true, false, false, false},
        {"with wind lines", true, true, true, false, false},
        {"two legs: an inserted turn mark", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        CRubberBand band;
        band.SetAnchor(m_Lat, m_Lon);
        if (c.second) band.SetSecond(m_Lat + 0.01, m_Lon + 0.01);
        band.m_Extend = c.extend;
        band.m_RangeCircle = c.circle;
        band.m_WindLines = c.wind;
        band.m_EndBox = c.box;
        band.m_WindAngleRad = 0.3;
        band.m_Active = true;
        band.Draw(m_Dc, 500, 200, false);
        EXPECT_TRUE(band.m_Drawn) << c.what;
        EXPECT_FALSE(Same(m_Picture, m_Original)) << c.what << ": something is drawn";
        band.Draw(m_Dc, 520, 240, false);  // the mouse moves on
        band.Draw(m_Dc, 520, 240, true);   // and the band goes
        EXPECT_TRUE(Same(m_Picture, m_Original)) << c.what;
        band.Draw(m_Dc, 300, 400, false);
        band.Erase(m_Dc);
        EXPECT_TRUE(Same(m_Picture, m_Original)) << c.what << " (Erase)";
    }
}

TEST_F(RubberBand, AnAnchorNearLatitudeZeroIsNoneAndOnlyTheEndBoxIsDrawn) {
    CRubberBand band;
    band.SetAnchor(0.00005, m_Lon);
    band.m_Active = true;
    band.Draw(m_Dc, 500, 200, false);
    EXPECT_EQ(band.m_AnchorPt, (Point{0, 0}));
    EXPECT_FALSE(Same(m_Picture, m_Original));
    EXPECT_FALSE(ChangedOutside({480, 180, 520, 220}));
}

TEST_F(RubberBand, IdleOrAtARowOrColumnZeroNothingHappensAndResetKeepsTheActiveFlag) {
    CRubberBand band;
    band.SetAnchor(m_Lat, m_Lon);
    band.Draw(m_Dc, 500, 200, false);
    EXPECT_TRUE(Same(m_Picture, m_Original)) << "not active";
    band.m_Active = true;
    band.Draw(m_Dc, 0, 200, false);
    band.Draw(m_Dc, 500, 0, false);
    EXPECT_TRUE(Same(m_Picture, m_Original));
    // The cursor on the anchor: radius 0, nothing to fail on.
    int x = 0, y = 0;
    DegreeToScreen(m_Lat, m_Lon, &x, &y, 0);
    band.m_RangeCircle = band.m_WindLines = band.m_Extend = true;
    band.Draw(m_Dc, x, y, false);
    band.Draw(m_Dc, x, y, true);
    EXPECT_TRUE(Same(m_Picture, m_Original));
    band.Reset();
    EXPECT_TRUE(band.m_Active);
    EXPECT_TRUE(band.m_EndBox);
    EXPECT_FALSE(band.m_RangeCircle || band.m_WindLines || band.m_Extend || band.m_Drawn);
    EXPECT_EQ(band.m_AnchorLat, 0.0);
}

// The figure goes as it was drawn: an anchor taken away while the band is on
// the screen leaves no line behind.
TEST_F(RubberBand, AnAnchorTakenAwayWhileDrawnStillGoesWithTheFigure) {
    for (bool second : {false, true}) {
        CRubberBand band;
        band.SetAnchor(m_Lat, m_Lon);
        if (second) band.SetSecond(m_Lat + 0.01, m_Lon + 0.01);
        band.m_Active = true;
        band.Draw(m_Dc, 500, 200, false);
        band.SetAnchor(0, 0);
        band.SetSecond(0, 0);
        band.Draw(m_Dc, 520, 240, false);
        band.Draw(m_Dc, 520, 240, true);
        EXPECT_TRUE(Same(m_Picture, m_Original)) << (second ? "two legs" : "one leg");
    }
}

// Both bands keep their figures' pixels: the lines and box drawn with a black
// pen in NOT-XOR, the band's box 40 pixels across, the route editor's through
// 20 pixels on either side of the mouse.
TEST_F(RubberBand, TheViewsBandAndTheRouteEditorsDrawTheirOwnFigures) {
    const Point end{520, 240};
    int ax = 0, ay = 0, sx = 0, sy = 0;
    DegreeToScreen(m_Lat, m_Lon, &ax, &ay, 0);
    DegreeToScreen(m_Lat + 0.01, m_Lon + 0.01, &sx, &sy, 0);
    // The references, drawn by hand on copies of the picture.
    Raster band_ref = m_Original, route_ref = m_Original;
    for (Raster* ref : {&band_ref, &route_ref}) {
        kvo::raster::DC dc(*ref);
        dc.SetROP2(kvo::raster::R2_NOTXORPEN);
        dc.MoveTo(ax, ay);
        dc.LineTo(end.x, end.y);
        dc.LineTo(sx, sy);
        if (ref == &band_ref) {
            dc.SelectBrush(kvo::raster::Brush::None());
            dc.Rectangle(end.x - 20, end.y - 20, end.x + 20, end.y + 20);
        } else {
            const Point box[] = {{end.x - 20, end.y - 20},
                                 {end.x + 20, end.y - 20},
                                 {end.x + 20, end.y + 20},
                                 {end.x - 20, end.y + 20},
                                 {end.x - 20, end.y - 20}};
            dc.Polyline(box, 5);
        }
    }
    CRubberBand band;
    band.SetAnchor(m_Lat, m_Lon);
    band.SetSecond(m_Lat + 0.01, m_Lon + 0.01);
    band.m_Active = true;
    band.Draw(m_Dc, end.x, end.y, false);
    EXPECT_TRUE(Same(m_Picture, band_ref)) << "the view's band";
    band.Erase(m_Dc);
    ASSERT_TRUE(Same(m_Picture, m_Original));

    CRubberBand& route = m_View.m_RouteRubberBand;
    route.Reset();
    route.SetAnchor(m_Lat, m_Lon);
    route.SetSecond(m_Lat + 0.01, m_Lon + 0.01);
    route.m_Active = true;
    DrawRubberBand(m_View, m_Dc, end);
    EXPECT_TRUE(Same(m_Picture, route_ref)) << "the route editor's band";
    DrawRubberBand(m_View, m_Dc, end, true);
    EXPECT_TRUE(Same(m_Picture, m_Original));
    route.m_Active = false;
}

}  // namespace
