/*
 * Checks the conversions between degrees, Mercator metres and screen pixels against PROJ's values,
 * by round trips, and in views whose pixels can be worked out by hand. The view lives in one
 * shared state, which the fixture resets before each test; tests then change it through the
 * library's own calls. With the fixture's region of 800 by 600 the home position falls on pixel
 * (400, 300). Mind the argument order: ovDegree2Merc, ovMerc2Degree and ovHome take north before
 * east, while the screen conversions take east before north.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "chartlib/chart_state.h"
#include "chartlib/ovlib.h"
#include "testing/test_support.h"

namespace {

class ChartConvert : public ::testing::Test {
  protected:
    // Replacing the whole state drops the level, zoom, rotation and tilt an earlier test left. The
    // region is part of that state, so it must be set after the replacement.
    void SetUp() override {
        kvo::chartlib::State() = kvo::chartlib::ChartState{};
        ovSetChartRegion(0, 0, 800, 600);
    }
};

// EPSG:4326 -> EPSG:3857 by PROJ:
//   printf 'lat lon\n...' | cs2cs -f %.4f EPSG:4326 EPSG:3857
// (PROJ prints easting then northing.)
struct ProjCase {
    double lat, lon, east, north;
};
// Both hemispheres are covered on each axis, and one row lies close to the latitude limit and the
// date line, where errors in clamping or wrapping would show.
constexpr ProjCase kProj[] = {
    {0, 0, 0.0, 0.0},
    {51.5, -0.1, -11131.9491, 6710219.0832},
    {-33.9, 151.2, 16831507.0079, -4015382.3601},
    {60.15, 24.95, 2777421.2953, 8433209.7218},
    {85.0, 179.9, 20026376.3937, 19971868.8804},
    {-70.5, -120.25, -13386168.7679, -11233438.6799},
    {12.345678, -61.123456, -6804231.9974, 1385074.2747},
};

TEST_F(ChartConvert, MercatorMatchesProjWebMercatorToTheMetre) {
    for (const ProjCase& c : kProj) {
        int north = 0, east = 0;
        ASSERT_EQ(ovDegree2Merc(c.lat, c.lon, &north, &east), 1);
        // The library returns whole metres, so up to half a metre of rounding is expected:
        // -11131.9491 becomes -11132, a difference of 0.0509. The tiny extra term allows for
        // floating-point noise at an exact half.
        EXPECT_NEAR(east, c.east, 0.5 + 1e-9) << c.lat << "," << c.lon;
        EXPECT_NEAR(north, c.north, 0.5 + 1e-9) << c.lat << "," << c.lon;
        double lat = 0, lon = 0;
        ovMerc2Degree(north, east, &lat, &lon);
        // One metre of Mercator is at most 1e-5 degree.
        EXPECT_NEAR(lat, c.lat, 1e-5);
        EXPECT_NEAR(lon, c.lon, 1e-5);
    }
}

// The same against PROJ itself on a grid of positions, when it is installed.
TEST_F(ChartConvert, MercatorMatchesProjOnAGrid) {
    // The shell's exit status is zero only if the tool is found; otherwise the test is skipped,
    // not failed, and the fixed table above still covers the projection.
    if (std::system("command -v cs2cs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cs2cs (proj-bin) not installed";
    kvo::testing::TempDir dir;
    const std::string in = (dir / "in.txt").string(), out = (dir / "out.txt").string();
    std::vector<std::pair<double, double>> points;
    {
        // The inner block closes the stream, which flushes the points to disk before cs2cs reads
        // them.
        std::ofstream f(in);
        // The start values and steps are exact in binary, so the loops meet their ends reliably:
        // 14 latitudes by 21 longitudes, 294 points.
        for (double lat = -84.5; lat <= 84.5; lat += 13.0)
            for (double lon = -179.25; lon <= 180.0; lon += 17.5) {
                points.emplace_back(lat, lon);
                f << std::setprecision(10) << lat << ' ' << lon << '\n';
            }
    }
    const std::string cmd = "cs2cs -f %.4f EPSG:4326 EPSG:3857 < '" + in + "' > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(out);
    for (const auto& [lat, lon] : points) {
        double east = 0, north = 0, h = 0;
        // The height is read only to keep the stream in step; left unread, it would be taken as
        // the next point's easting.
        ASSERT_TRUE(f >> east >> north >> h);
        int n = 0, e = 0;
        ovDegree2Merc(lat, lon, &n, &e);
        EXPECT_NEAR(e, east, 0.5 + 1e-9) << lat << "," << lon;
        EXPECT_NEAR(n, north, 0.5 + 1e-9) << lat << "," << lon;
    }
}

TEST_F(ChartConvert, MercatorLimitsAndBadInput) {
    int north = 0, east = 0;
    ovDegree2Merc(90.0, 180.0, &north, &east);
    // Latitude 90 would give an infinite northing, so it is cut to the limit first. Half the world
    // is pi x 6378137 = 20037508.34 m, which rounds to this value.
    EXPECT_EQ(north, 20037508);  // clamped to the projection's limit
    // Longitude 180 lies on the seam where the easting wraps, so either sign is accepted.
    EXPECT_EQ(std::abs(east), 20037508);
    ovDegree2Merc(10.0, 190.0, &north, &east);  // longitudes fold into -180..180
    int n2 = 0, e2 = 0;
    ovDegree2Merc(10.0, -170.0, &n2, &e2);
    EXPECT_EQ(east, e2);
    // NaN is refused with 0, and both outputs are set to zero.
    EXPECT_EQ(ovDegree2Merc(std::nan(""), 0.0, &north, &east), 0);
}

// Degrees -> Mercator -> screen -> Mercator -> degrees comes back to the same
// pixel at every level, with and without rotation and perspective.
TEST_F(ChartConvert, RoundTripWithinAPixelAtEveryLevel) {
    struct View {
        int rotation, perspective;
    };
    const View views[] = {{0, 0}, {37, 0}, {270, 0}, {0, 1}, {123, 1}};
    int hn = 0, he = 0;
    ovDegree2Merc(50.1, -4.3, &hn, &he);
    ovHome(hn, he);
    for (const View& v : views) {
        ovSetRotAngle(v.rotation);
        ovSetPerspectiveView(v.perspective);
        // The level is the loop's own type, short, as is each pixel passed to ovScreen2Merc; the
        // region's coordinates fit it easily.
        for (short level = 0; level <= OV_LEVEL_DUZ; ++level) {
            ASSERT_EQ(ovSetLevel(level), 0);
            for (int px = 0; px <= 800; px += 100) {
                for (int py = 0; py <= 600; py += 75) {
                    int e = 0, n = 0;
                    ovScreen2Merc(static_cast<short>(px), static_cast<short>(py), &e, &n);
                    double lat = 0, lon = 0;
                    ovMerc2Degree(n, e, &lat, &lon);
                    // ovScreen2Merc clamps northings to the edge of the square world, near
                    // latitude 85.05. A pixel beyond that edge comes back as the edge itself and
                    // could not return to where it started.
                    if (std::abs(lat) > 85.0) continue;  // beyond the projection near the poles
                    int n2 = 0, e2 = 0;
                    ovDegree2Merc(lat, lon, &n2, &e2);
                    int x = 0, y = 0;
                    ovMerc2Screen(e2, n2, &x, &y);
                    // One pixel of slack covers the rounding to whole metres on the way out and to
                    // whole pixels on the way back.
                    EXPECT_LE(std::abs(x - px), 1)
                        << "level " << level << " rot " << v.rotation << " persp " << v.perspective;
                    EXPECT_LE(std::abs(y - py), 1)
                        << "level " << level << " rot " << v.rotation << " persp " << v.perspective;
                }
            }
        }
    }
}

TEST_F(ChartConvert, ScreenAxesCentreAndRotation) {
    int hn = 0, he = 0;
    ovDegree2Merc(0.0, 0.0, &hn, &he);
    ovHome(hn, he);
    ovSetLevel(5);
    int x = 0, y = 0;
    ovMerc2Screen(0, 0, &x, &y);
    EXPECT_EQ(x, 400);  // the home position is the region's centre
    EXPECT_EQ(y, 300);
    // North is up (library y grows upward), east is right.
    ovMerc2Screen(0, 100000, &x, &y);
    // At level 5 a pixel is about 661 m, so 100000 m north is some 151 pixels straight up.
    EXPECT_EQ(x, 400);
    EXPECT_GT(y, 300);
    ovMerc2Screen(100000, 0, &x, &y);
    EXPECT_GT(x, 400);
    EXPECT_EQ(y, 300);
    // Turned clockwise by 90 degrees: north points to the right.
    ovSetRotAngle(90);
    // With dx = 0 and a quarter turn, x becomes dy and y becomes dy x cos 90 = 0, so the same 151
    // pixels now run to the right.
    ovMerc2Screen(0, 100000, &x, &y);
    EXPECT_GT(x, 400);
    EXPECT_EQ(y, 300);
    EXPECT_EQ(ovGetRotAngle(), 90);
    // A negative angle is folded into the full circle: -10 reads back as 350.
    ovSetRotAngle(-10);
    EXPECT_EQ(ovGetRotAngle(), 350);
}

TEST_F(ChartConvert, ScaleFollowsLevelZoomAndScreenResolution) {
    ovSetLevel(5);
    const int e0 = 0, n0 = 0;
    // At the equator Mercator metres are true metres, so the expected pixels need no correction
    // for latitude.
    ovHome(n0, e0);
    // 1:2,500,000 on the nominal 96 dpi screen: 1 pixel = 2500000 * 0.0254 / 96 m.
    const double mpp = 2500000.0 * 0.0254 / 96.0;
    int x = 0, y = 0;
    ovMerc2Screen(static_cast<int>(std::lround(100 * mpp)), 0, &x, &y);
    EXPECT_EQ(x, 500);
    // Zooming by 2 halves the metres per pixel: the same point moves from 100 to 200 pixels right
    // of the centre, and the scale from 1:2,500,000 to 1:1,250,000.
    ovSetExpFactor(2.0);
    ovMerc2Screen(static_cast<int>(std::lround(100 * mpp)), 0, &x, &y);
    EXPECT_EQ(x, 600);
    EXPECT_DOUBLE_EQ(ovGetZoomFactor(), 2.0);
    EXPECT_EQ(ovGetZoomedDisplayScale(), 1250000);
    // Twice the nominal pixel density shows the same pixels at half the physical size, which
    // doubles the scale's denominator back to 2,500,000.
    ovgSetScreenRes(2.0 * 96.0 / 0.0254);
    EXPECT_DOUBLE_EQ(ovGetScreenResolutionFac(), 2.0);
    EXPECT_EQ(ovGetZoomedDisplayScale(), 2500000);
}

// Each call answers with the state before it, so the expected values depend on the order of the
// four calls.
TEST_F(ChartConvert, PerspectiveSwitchReturnsPreviousState) {
    EXPECT_EQ(ovSetPerspectiveView(1), 0);
    EXPECT_EQ(ovSetPerspectiveView(1), 1);
    EXPECT_EQ(ovSetPerspectiveView(0), 1);
    EXPECT_EQ(ovSetPerspectiveView(0), 0);
}

TEST_F(ChartConvert, PerspectiveKeepsTheCentreAndNarrowsTheDistance) {
    ovSetLevel(6);
    ovHome(0, 0);
    ovSetPerspectiveView(1);
    ovSetPerspectiveAngle(60);
    int x = 0, y = 0;
    EXPECT_EQ(ovMerc2Screen(0, 0, &x, &y), 1);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    // A row far ahead is compressed toward the horizon; a row near is stretched.
    int xf = 0, yf = 0, xn = 0, yn = 0;
    ovSetPerspectiveView(0);
    int fx = 0, fy = 0;
    ovMerc2Screen(0, 200000, &fx, &fy);
    ovSetPerspectiveView(1);
    ovMerc2Screen(0, 200000, &xf, &yf);
    ovMerc2Screen(0, -200000, &xn, &yn);
    // The tilt first shortens the row by cos 60, to half, and then divides it by a depth greater
    // than the viewer's distance.
    EXPECT_LT(yf - 300, fy - 300);
    // Equal distances ahead and behind differ on screen because the lower half comes nearer to the
    // viewer.
    EXPECT_GT(300 - yn, yf - 300);
    // A row above the horizon has no chart point.
    int e = 0, n = 0;
    // At 60 degrees the horizon lies 0.577 of the viewer's distance above the centre, at most 1039
    // pixels for this region, so y = 30000 is well past it.
    EXPECT_EQ(ovScreen2Merc(400, 30000, &e, &n), 0);
}

TEST_F(ChartConvert, LineBehindTheViewerIsCutWhereItLeavesTheChart) {
    ovSetLevel(3);
    ovHome(0, 0);
    ovSetPerspectiveView(1);
    ovSetPerspectiveAngle(80);
    // Step 0 puts the eye at half the region's height, 300 pixels, so the chart passes behind the
    // viewer about 304 flat pixels below the centre.
    ovSetPerspectiveDistance(0);
    int x1 = 0, y1 = 0, x2 = 0, y2 = -100000000;  // far behind the viewer
    EXPECT_EQ(ovMercLine2Screen(&x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(x1, 400);
    EXPECT_EQ(y1, 300);
    EXPECT_LE(std::abs(x2 - 400), 1);
    EXPECT_LT(y2, 300);
    // The cut end lies where the depth is 1, at a y of about -15500. An uncut end would not stay
    // on the line's true direction.
    EXPECT_GT(y2, -1000000);
}

TEST_F(ChartConvert, DateLineLinesTakeTheShortWay) {
    ovSetLevel(0);
    int hn = 0, he = 0;
    ovDegree2Merc(0.0, 179.0, &hn, &he);
    ovHome(hn, he);
    int n1, e1, n2, e2;
    ovDegree2Merc(0.0, 178.0, &n1, &e1);
    // The plain difference in longitude is -356 degrees; the short way is 4 degrees eastward, so
    // the second end must lie to the right.
    ovDegree2Merc(0.0, -178.0, &n2, &e2);
    int x1 = e1, y1 = n1, x2 = e2, y2 = n2;
    ovMercLine2Screen(&x1, &y1, &x2, &y2);
    EXPECT_GT(x2, x1);
    EXPECT_LT(x2 - x1, 30);
}

TEST_F(ChartConvert, AShortLineOppositeTheCentreStaysShort) {
    // At level 0 four degrees of longitude are about 21 pixels: a short line
    // across the meridian opposite the centre is never drawn round the world.
    struct Case {
        double homeLon, lon1, lon2;
    };
    // The first two cases are one line drawn in both directions. The others move the home, so that
    // the opposite meridian is 170 and -80 and not the date line.
    const Case cases[] = {
        {0.0, 178.0, -178.0}, {0.0, -178.0, 178.0}, {-10.0, 168.0, 172.0}, {100.0, -82.0, -78.0}};
    ovSetLevel(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.homeLon << ": " << c.lon1 << " to " << c.lon2);
        int hn, he, n1, e1, n2, e2;
        ovDegree2Merc(0.0, c.homeLon, &hn, &he);
        ovHome(hn, he);
        ovDegree2Merc(10.0, c.lon1, &n1, &e1);
        ovDegree2Merc(10.0, c.lon2, &n2, &e2);
        int x1 = e1, y1 = n1, x2 = e2, y2 = n2;
        ovMercLine2Screen(&x1, &y1, &x2, &y2);
        // Only the length is fixed: a line across that meridian may be drawn at either edge, and
        // its direction depends on the case.
        EXPECT_NEAR(std::abs(x2 - x1), 21, 1);
        EXPECT_EQ(y1, y2);
    }
}

}  // namespace
