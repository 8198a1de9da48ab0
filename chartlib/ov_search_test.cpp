// Point searches and the nearest-service search of the demo harbour; the
// service distances against GeographicLib's GeodSolve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "chartlib/chart_objects.h"
#include "chartlib/demo_harbour_fixture.h"
#include "chartlib/geodesic.h"
#include "testing/test_support.h"

namespace {

using namespace kvo::chartlib;
using kvo::chartlib::testing::DemoHarbour;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;

class DemoSearch : public DemoHarbour {
  protected:
    // The library screen point of a position, with the chart centred on it.
    void Centre(double lat, double lon, short level, int* x, int* y) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        ovSetChartRegion(0, 0, 800, 600);
        ovMerc2Screen(e, n, x, y);
    }
    std::vector<ovNearObject> FindNear(int mask, int x, int y) {
        ovNearObject found[50];
        const int n = ovFindNear(mask, x, y, found);
        return {found, found + n};
    }
};

TEST_F(DemoSearch, AComplexObjectComesWholeWithItsPartsNestedByLevel) {
    int x, y;
    Centre(32.7581, -79.8431, 10, &x, &y);
    const std::vector<ovNearObject> found = FindNear(0x1ffff, x, y);
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(found[0].code, 74);
    EXPECT_EQ(found[1].code, 75);
    EXPECT_EQ(found[2].code, 58);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(found[size_t(i)].kind, OV_KIND_COMPLEX_PART);
    EXPECT_EQ(found[0].level, 1);
    EXPECT_EQ(found[1].level, 2);
    EXPECT_EQ(found[2].level, 2);
}

TEST_F(DemoSearch, NearestFirstWithinTheClassMaskAndTheStationFlaggedForSelection) {
    // At level 7 the tide station and the port near it both lie under the
    // cursor half-way between them.
    int x, y;
    Centre(kTideLat, kTideLon, 13, &x, &y);
    std::vector<ovNearObject> found = FindNear(0x1ffff, x + 3, y);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].code, OV_CODE_TIDE_STATION);
    EXPECT_EQ(found[0].level, OV_SELECT_FLAG);
    for (size_t i = 1; i < found.size(); ++i) EXPECT_GE(found[i].distance, found[i - 1].distance);
    // Ports only: no tide station.
    for (const ovNearObject& o : FindNear(OV_CLASS_PORTS, x, y))
        EXPECT_NE(o.code, OV_CODE_TIDE_STATION);

    // Two buoys at a distance either side: nearest first.
    Centre(32.6965, -79.7500, 9, &x, &y);
    int bx, by, n, e;
    ovDegree2Merc(32.6990, -79.7480, &n, &e);
    ovMerc2Screen(e, n, &bx, &by);
    found = FindNear(OV_CLASS_NAVAIDS, bx, by);
    ASSERT_GE(found.size(), 1u);
    EXPECT_LE(found[0].distance, 1u);  // a pixel's rounding
}

TEST_F(DemoSearch, HiddenObjectsAreNotFound) {
    int x, y;
    Centre(32.6990, -79.7480, 9, &x, &y);
    EXPECT_FALSE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    ovSetBuoys(0);
    EXPECT_TRUE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    ovSetBuoys(1);
    ovSetExist(17, 0);
    EXPECT_TRUE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    ovSetExist(17, 1);
    // Buoys show from level 8.
    Centre(32.6990, -79.7480, 7, &x, &y);
    EXPECT_TRUE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    Centre(kTideLat, kTideLon, 9, &x, &y);
    ovSetTidesCurrents(0);
    EXPECT_TRUE(FindNear(OV_CLASS_TIDES, x, y).empty());
}

TEST_F(DemoSearch, TheDatumOffsetMovesTheObjectsWithTheChart) {
    // At level 9 a pixel is 26.46 metres: 60 pixels east and 40 south.
    int x, y;
    Centre(32.6990, -79.7480, 9, &x, &y);
    ASSERT_FALSE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    ASSERT_EQ(ovSetDatumOffset(-1058, 1588), 0);
    EXPECT_TRUE(FindNear(OV_CLASS_NAVAIDS, x, y).empty());
    const std::vector<ovNearObject> moved = FindNear(OV_CLASS_NAVAIDS, x + 60, y - 40);
    ASSERT_FALSE(moved.empty());
    EXPECT_LE(moved[0].distance, 1u);
    // The extended search looks where the buoy is drawn too.
    ovNearObject found[50];
    int count = 50, radius = 12;
    while (ovFindNearExt(OV_CLASS_NAVAIDS, x + 60, y - 40, found, &count, &radius)) {
    }
    ASSERT_GE(count, 1);
    EXPECT_EQ(found[0].id, moved[0].id);
}

TEST_F(DemoSearch, TheExtendedSearchWidensItsRadiusUntilItFindsSomething) {
    int x, y;
    Centre(kTideLat, kTideLon, 13, &x, &y);
    ovNearObject found[300];
    int count = 300, radius = 17;
    int calls = 1;
    while (ovFindNearExt(OV_CLASS_TIDES, x + 30, y, found, &count, &radius)) ++calls;
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(radius, 34);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(found[0].code, OV_CODE_TIDE_STATION);
    // Nowhere near anything: the radius stops growing.
    count = 300;
    radius = 17;
    calls = 1;
    while (ovFindNearExt(OV_CLASS_TIDES, x + 400, y + 400, found, &count, &radius)) ++calls;
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(count, 0);
}

// GeodSolve's distance in metres for "lat1 lon1 lat2 lon2".
double GeodSolve(double lat1, double lon1, double lat2, double lon2) {
    char command[256];
    std::snprintf(command, sizeof command,
                  "echo %.9f %.9f %.9f %.9f | GeodSolve -i -p 6 2>/dev/null", lat1, lon1, lat2,
                  lon2);
    FILE* pipe = popen(command, "r");
    if (!pipe) return -1;
    double azi1, azi2, s12 = -1;
    if (std::fscanf(pipe, "%lf %lf %lf", &azi1, &azi2, &s12) != 3) s12 = -1;
    pclose(pipe);
    return s12;
}

TEST_F(DemoSearch, ServicesComeNearestFirstAtTheirGeodesicDistance) {
    double lat = 32.7600, lon = -79.9000;  // the chart centre, between the two ports
    int n, e;
    ovDegree2Merc(lat, lon, &n, &e);
    for (int code : {244, 266, 269, 275}) {
        SCOPED_TRACE(code);
        ovPortResult r[20];
        int count = 19;
        ASSERT_EQ(ovGetNearestPorts(e, n, code, r, &count), 0);
        ASSERT_EQ(count, 2);  // one in each port
        EXPECT_LE(r[0].metres, r[1].metres);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(r[i].object.code, OV_CODE_PORT);
            EXPECT_EQ(r[i].service.code, code);
            const ChartObject& s = *Objects().Find(r[i].service.id);
            EXPECT_EQ(r[i].north, s.north);
            EXPECT_EQ(r[i].east, s.east);
            double slat, slon, clat, clon;
            ovMerc2Degree(r[i].north, r[i].east, &slat, &slon);
            ovMerc2Degree(n, e, &clat, &clon);
            const double geod = GeodSolve(clat, clon, slat, slon);
            if (geod < 0) GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
            EXPECT_NEAR(ovGeomDistMerc(r[i].north, r[i].east, n, e, 1, 1) * 1852.0, geod, 0.001);
            EXPECT_NEAR(r[i].metres, geod, 0.5);
        }
    }
    // Shem Creek is nearer this centre than Ashley Point.
    ovPortResult r[20];
    int count = 19;
    ovGetNearestPorts(e, n, 266, r, &count);
    ovExpandedObject x;
    ovAttribute a;
    ASSERT_NE(ovExpandObject(&r[0].object, &x), 0);
    ASSERT_NE(ovExpandSelectedAttribute(&x, 80, &a), 0);
    EXPECT_STREQ(a.text, "Shem Creek Yacht Haven");
    // A capacity of one gives the nearest only; code 0 searches nothing.
    count = 1;
    ovGetNearestPorts(e, n, 266, r, &count);
    EXPECT_EQ(count, 1);
    count = 19;
    ovGetNearestPorts(e, n, 0, r, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(DemoSearch, NearestObjectsKeepToTheSearchLevel) {
    int n, e;
    ovDegree2Merc(32.70, -79.80, &n, &e);
    ovPortResult r[20];
    int count = 19;
    ovSetNearestSearchLevel(7);
    ovGetNearestObjects(e, n, OV_CODE_TIDE_STATION, r, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(r[0].object.code, OV_CODE_TIDE_STATION);
    EXPECT_EQ(r[0].service.code, 0);
    count = 19;
    ovSetNearestSearchLevel(4);  // the station shows from level 5
    ovGetNearestObjects(e, n, OV_CODE_TIDE_STATION, r, &count);
    EXPECT_EQ(count, 0);
}

TEST(Geodesic, MatchesGeodSolveFromHarbourToOceanDistances) {
    const double cases[][4] = {{32.78, -79.92, 32.79, -79.87},
                               {0, 0, 0, 1},
                               {51.5, 0, 40.7, -74.0},
                               {-33.9, 151.2, 35.7, 139.7},
                               {10, 20, 10, 20}};
    for (const auto& c : cases) {
        const double geod = GeodSolve(c[0], c[1], c[2], c[3]);
        if (geod < 0) GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
        EXPECT_NEAR(GeodesicMetres(c[0], c[1], c[2], c[3]), geod, std::max(0.001, geod * 1e-9))
            << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
    }
    // Nearly antipodal, where the iteration does not settle: the great
    // circle, within 0.1 %.
    const double geod = GeodSolve(89.9, 10, -89.9, -170);
    EXPECT_NEAR(GeodesicMetres(89.9, 10, -89.9, -170), geod, geod * 0.001);
}

}  // namespace

namespace {

TEST(WideSearch, AtTheWidestLevelTheOccupiedCellsAreSearched) {
    kvo::chartlib::ResetForTests();
    kvo::testing::TempDir tmp;
    // Two objects far apart, each in its own index cell.
    kvo::testing::WriteFileText(tmp / "w.kvc",
                                "object 147 10.0 20.0\nobject 147 10.05 20.05\n"
                                "object 147 -40.0 100.0\n");
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    int n, e, x, y;
    ovDegree2Merc(10.0, 20.0, &n, &e);
    ovHome(n, e);
    ovSetLevel(0);
    ovSetChartRegion(0, 0, 800, 600);
    ovMerc2Screen(e, n, &x, &y);
    ovNearObject found[50];
    EXPECT_EQ(ovFindNear(0x1ffff, x, y, found), 2);
    EXPECT_EQ(found[0].id, 1u);
    kvo::chartlib::ResetForTests();
}

}  // namespace
