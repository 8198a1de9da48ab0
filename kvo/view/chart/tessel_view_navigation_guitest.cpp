// The measuring aids on the running chart view: the navigation-line box
// beside its point with its marker and the line from the ship, and the
// range-and-bearing chain of five legs (never a sixth), found in the
// window's picture (kept as a PNG beside the test).
#include <gtest/gtest.h>
#include <wx/image.h>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/tessel_doc.h"
#include "testing/gui_fixture.h"

namespace {

// The picture's pixels read as colour values.
constexpr uint32_t Px(int r, int g, int b) {
    return kvo::raster::Rgb(r, g, b);
}

class NavigationLinesTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void TearDown() override {
        View().m_RBLPoints[0].kind = 0;
        g_NavTools.NavLine = 0;
        ChartFrameGuiTest::TearDown();
    }
    kvo::raster::Raster PaintAndShoot(const std::string& name) {
        ovSetLevel(9);
        int north = 0, east = 0;
        ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
        View().CentreChartAt(north, east);
        View().FullRedraw();
        View().Update();
        Pump(5);
        const kvo::raster::Raster& p = View().Picture();
        SavePicture(p, name);
        return p;
    }
    static kvo::raster::Point At(double lat, double lon) {
        kvo::raster::Point p;
        DegreeToScreen(lat, lon, &p.x, &p.y, 0);
        return p;
    }
    // Pixels of `colour` in the rectangle around a point.
    static int CountNear(const kvo::raster::Raster& r, kvo::raster::Point c, int half,
                         uint32_t colour) {
        int n = 0;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                if (x >= 0 && y >= 0 && x < r.Width() && y < r.Height() && r.Pixel(x, y) == colour)
                    ++n;
        return n;
    }
};

TEST_F(NavigationLinesTest, TheBoxStandsBesideItsPointWithTheLineFromTheShip) {
    g_NMEA.m_Lat = 32.70;
    g_NMEA.m_Lng = -79.80;
    g_NavTools.NavLine = 1;
    // North-east of the ship: the reciprocal is south-west, the box goes right.
    View().m_NavLineLat = 32.74;
    View().m_NavLineLon = -79.76;
    const kvo::raster::Raster p = PaintAndShoot("navigation_line_box.png");
    const kvo::raster::Point q = At(32.74, -79.76);
    const kvo::raster::Point ship = At(32.70, -79.80);
    const uint32_t fill = Px(230, 250, 230);
    EXPECT_GT(CountNear(p, {q.x + 80, q.y}, 10, fill), 100) << "the box right of the point";
    EXPECT_EQ(CountNear(p, {q.x - 80, q.y}, 10, fill), 0);
    EXPECT_GT(CountNear(p, q, 5, Px(160, 20, 40)), 5) << "the marker";
    EXPECT_GT(CountNear(p, {q.x + 80, q.y - 20}, 40, Px(230, 60, 60)), 50) << "the box's text";
    const kvo::raster::Point mid{(q.x + ship.x) / 2, (q.y + ship.y) / 2};
    EXPECT_GT(CountNear(p, mid, 2, Px(160, 20, 40)), 0) << "the line from the ship";
}

TEST_F(NavigationLinesTest, FiveRangeAndBearingLegsNeverASixth) {
    g_NMEA.m_Lat = 32.70;
    g_NMEA.m_Lng = -79.80;
    View().m_NavLineLat = 10.0;  // the box far away
    View().m_NavLineLon = 10.0;
    // A free chain zig-zagging eastward through all six points.
    for (int i = 0; i < kRangeBearingPoints; ++i)
        View().m_RBLPoints[i] = {i == 0 ? 2 : 1, 32.66 + 0.02 * (i % 2), -79.90 + 0.04 * i};
    const kvo::raster::Raster p = PaintAndShoot("range_bearing_legs.png");
    const uint32_t red = Px(255, 0, 0);
    for (int k = 1; k <= 5; ++k) {
        const RangeBearingPoint& a = View().m_RBLPoints[k - 1];
        const RangeBearingPoint& b = View().m_RBLPoints[k];
        // The label sits on the middle of its leg, on the line's colour.
        const kvo::raster::Point mid = At((a.lat + b.lat) / 2, (a.lon + b.lon) / 2);
        EXPECT_GT(CountNear(p, mid, 4, red), 10) << "leg " << k;
    }
    const kvo::raster::Point last = At(View().m_RBLPoints[5].lat, View().m_RBLPoints[5].lon);
    int beyond = 0;
    for (int x = last.x + 8; x < p.Width(); ++x)
        for (int y = last.y - 60; y <= last.y + 60; ++y)
            if (y >= 0 && y < p.Height() && p.Pixel(x, y) == red) ++beyond;
    EXPECT_EQ(beyond, 0) << "nothing past the sixth point";
    // Mode 2 has no line from the ship: nothing blue from the ship to point 0.
    const kvo::raster::Point ship = At(32.70, -79.80);
    const kvo::raster::Point p0 = At(32.66, -79.90);
    EXPECT_EQ(CountNear(p, {(ship.x + p0.x) / 2, (ship.y + p0.y) / 2}, 3, Px(0, 0, 255)), 0);
}

}  // namespace
