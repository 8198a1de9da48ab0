#include "kvo/core/util/view_conversions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/ovlib.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class ViewConversions : public ::testing::Test {
  protected:
    void SetUp() override {
        SetActiveChartViewBottom([] { return kHeight; });
        ovSetChartRegion(0, 0, kWidth, kHeight);
        ovSetPerspectiveView(0);
        ovSetRotAngle(0);
        ovSetExpFactor(1.0);
        Centre(54.0, 10.0);
    }
    void TearDown() override {
        ovSetPerspectiveView(0);
        SetActiveChartViewBottom(nullptr);
    }
    static void Centre(double lat, double lon) {
        int north = 0, east = 0;
        ovDegree2Merc(lat, lon, &north, &east);
        ovHome(north, east);
    }
};

TEST_F(ViewConversions, TheCentreIsTheMiddleOfTheViewWithYDown) {
    for (short level = 0; level <= OV_LEVEL_DUZ; ++level) {
        ovSetLevel(level);
        int x = 0, y = 0;
        DegreeToScreen(54.0, 10.0, &x, &y, 0);
        EXPECT_NEAR(x, kWidth / 2, 1) << level;
        EXPECT_NEAR(y, kHeight / 2, 1) << level;
        // North is up on the screen: a point north of the centre has a smaller view y.
        int xn = 0, yn = 0;
        DegreeToScreen(54.0 + 100.0 / (1 << level) / 60.0, 10.0, &xn, &yn, 0);
        EXPECT_LT(yn, y) << level;
    }
}

TEST_F(ViewConversions, DegreesToScreenAndBackWithinAPixelAtEveryLevel) {
    for (short level = 0; level <= OV_LEVEL_DUZ; ++level) {
        ovSetLevel(level);
        // Walk the view's pixels: view pixel -> degrees -> view pixel must land
        // on the same pixel, and degrees -> pixel -> degrees within one pixel.
        for (int x : {0, 1, 123, 400, 799}) {
            for (int y : {0, 7, 300, 599}) {
                double lat = 0, lon = 0;
                ScreenToDegree(x, y, &lat, &lon, 0);
                int bx = 0, by = 0;
                DegreeToScreen(lat, lon, &bx, &by, 0);
                EXPECT_NEAR(bx, x, 1) << "level " << level << " at " << x << "," << y;
                EXPECT_NEAR(by, y, 1) << "level " << level << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(ViewConversions, ScreenToMercMatchesTheLibraryWithTheYAxisTurned) {
    ovSetLevel(6);
    int north = 0, east = 0;
    ScreenToMerc(100, 0, &north, &east);  // top of the view = library y 600
    int e = 0, n = 0;
    ovScreen2Merc(100, kHeight, &e, &n);
    EXPECT_EQ(north, n);
    EXPECT_EQ(east, e);
    // Library y 0 is view y 600.
    int sx = 0, sy = 0;
    ovMerc2Screen(e, n, &sx, &sy);
    ovScreen2Merc(static_cast<short>(sx), 0, &e, &n);
    double lat = 0, lon = 0;
    ovMerc2Degree(n, e, &lat, &lon);
    int vx = 0, vy = 0;
    DegreeToScreen(lat, lon, &vx, &vy, 0);
    EXPECT_NEAR(vy, kHeight, 1);
}

TEST_F(ViewConversions, FlatConversionsLeaveThePerspectiveAsTheyFoundIt) {
    ovSetLevel(5);
    ovSetPerspectiveAngle(60);
    int fx = 0, fy = 0;
    DegreeToScreen(54.5, 10.5, &fx, &fy, 1);  // perspective off: flat point
    ovSetPerspectiveView(1);
    int px = 0, py = 0, qx = 0, qy = 0;
    DegreeToScreen(54.5, 10.5, &px, &py, 1);
    EXPECT_EQ(ovSetPerspectiveView(1), 1) << "flat conversion must switch the perspective back on";
    EXPECT_EQ(px, fx);
    EXPECT_EQ(py, fy);
    DegreeToScreen(54.5, 10.5, &qx, &qy, 0);  // in perspective: elsewhere
    EXPECT_TRUE(qx != fx || qy != fy);

    double lat = 0, lon = 0;
    ScreenToDegree(fx, fy, &lat, &lon, 1);
    EXPECT_EQ(ovSetPerspectiveView(1), 1);
    EXPECT_NEAR(lat, 54.5, 0.01);
    EXPECT_NEAR(lon, 10.5, 0.01);

    ovSetPerspectiveView(0);
    DegreeToScreen(54.5, 10.5, &px, &py, 1);
    EXPECT_EQ(ovSetPerspectiveView(0), 0) << "a perspective that was off stays off";
}

TEST_F(ViewConversions, ReprojectionIntoThePerspectiveView) {
    ovSetLevel(5);
    ViewPoint same = ScreenToScreenFlat(123, 456, 0);
    EXPECT_EQ(same.x, 123);
    EXPECT_EQ(same.y, 456);

    // A flat point (library pixels) goes where the perspective view draws its position.
    ovSetPerspectiveAngle(50);
    int fx = 0, fy = 0;
    DegreeToScreen(54.2, 10.3, &fx, &fy, 1);
    ovSetPerspectiveView(1);
    ViewPoint p = ScreenToScreenFlat(fx, kHeight - fy, 1);
    int px = 0, py = 0;
    DegreeToScreen(54.2, 10.3, &px, &py, 0);
    EXPECT_NEAR(p.x, px, 1);
    EXPECT_NEAR(p.y, py, 1);

    int x1 = fx, y1 = kHeight - fy, x2 = kWidth / 2, y2 = kHeight / 2;
    ViewPoint end2 = ScreenToScreenFlat(x2, y2, 1);
    MercLineToScreen(&x1, &y1, &x2, &y2, 1);
    EXPECT_NEAR(x1, px, 1);
    EXPECT_NEAR(y1, py, 1);
    EXPECT_NEAR(x2, end2.x, 1);
    EXPECT_NEAR(y2, end2.y, 1);

    double dx = fx + 0.7, dy = kHeight - fy + 0.2;
    FlatPointToPerspective(&dx, &dy, 1);
    EXPECT_NEAR(dx, px, 1);
    EXPECT_NEAR(dy, py, 1);
    double ux = 1.5, uy = 2.5;
    FlatPointToPerspective(&ux, &uy, 0);
    EXPECT_EQ(ux, 1.5);
    EXPECT_EQ(uy, 2.5);
}

TEST_F(ViewConversions, FarPointsAreHeldAtThe16BitEdgeNotWrappedOntoTheView) {
    ovSetLevel(OV_LEVEL_DUZ);
    double lat_far = 0, lon_far = 0, lat_edge = 0, lon_edge = 0;
    ScreenToDegree(70000, 300, &lat_far, &lon_far, 0);
    ScreenToDegree(32767, 300, &lat_edge, &lon_edge, 0);
    EXPECT_DOUBLE_EQ(lon_far, lon_edge);
    EXPECT_GT(lon_far, 10.0);  // east of the centre, where a wrap would put it west
}

}  // namespace

namespace {

// Above the horizon of a steep perspective view a pixel has no position:
// every conversion back says so and leaves its outputs as they were; the
// flat conversion still finds the point on the flat chart.
TEST_F(ViewConversions, APixelAboveTheHorizonHasNoPosition) {
    ovSetLevel(5);
    ovSetPerspectiveDistance(0);
    ovSetPerspectiveAngle(80);
    ovSetPerspectiveView(1);
    const struct {
        int x, y;
        bool found;
    } cases[] = {{400, 20, false}, {10, 200, false}, {400, 450, true}};
    for (const auto& c : cases) {
        double lat = 99, lon = 999;
        int north = 7, east = 8;
        EXPECT_EQ(ScreenToDegree(c.x, c.y, &lat, &lon, 0), c.found) << c.y;
        EXPECT_EQ(ScreenToMerc(c.x, c.y, &north, &east), c.found) << c.y;
        EXPECT_EQ(LibraryPointToDegree(c.x, kHeight - c.y, &lat, &lon), c.found) << c.y;
        EXPECT_EQ(lat == 99 && lon == 999 && north == 7 && east == 8, !c.found) << c.y;
        EXPECT_TRUE(ScreenToDegree(c.x, c.y, &lat, &lon, 1)) << c.y;
        EXPECT_EQ(ovSetPerspectiveView(1), 1) << "the perspective is back on";
    }
    ovSetPerspectiveAngle(45);  // the library's own defaults
    ovSetPerspectiveDistance(5);
}

// Helpers converting while the UI thread waits must not ask the view, which
// answers on its own thread: the bottom is asked once, and the view's
// provider comes back afterwards.
TEST_F(ViewConversions, AHeldBottomAsksTheViewOnceAndGivesItsProviderBack) {
    int asked = 0, bottom = kHeight;
    SetActiveChartViewBottom([&] {
        ++asked;
        return bottom;
    });
    int x = 0, y = 0, heldY = 0;
    {
        const HeldChartViewBottom held;
        EXPECT_EQ(asked, 1);
        bottom = kHeight - 100;  // the view resized meanwhile
        for (int i = 0; i < 3; ++i) DegreeToScreen(54.0, 10.0, &x, &heldY, 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(heldY, kHeight / 2);
    }
    DegreeToScreen(54.0, 10.0, &x, &y, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(y, heldY - 100);
}

}  // namespace
