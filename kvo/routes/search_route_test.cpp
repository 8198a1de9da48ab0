// Search patterns: the default grid and square's marks and names, the stop
// at 80°, longitudes across the 180° meridian, tracks that lie the
// separation apart on the water (GeodSolve on the sphere of the program's
// nautical mile), no separation, and names never taken twice.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/test_data_root.h"
#include "testing/test_support.h"

namespace {

using kvo::routes::testing::TempDataRoot;

std::vector<const CTurnMark*> Marks(const CRoute& r) {
    std::vector<const CTurnMark*> out;
    for (const auto& m : r.TurnMarks()) out.push_back(m.get());
    return out;
}

// Metres between two positions on the sphere where a minute of arc is a
// nautical mile, by GeographicLib's GeodSolve; -1 without it.
double GeodMetres(double lat1, double lon1, double lat2, double lon2) {
    char cmd[256];
    std::snprintf(cmd, sizeof cmd,
                  "echo '%.10f %.10f %.10f %.10f' | GeodSolve -i -e 6366707.0195 0 -p 4 "
                  "2>/dev/null",
                  lat1, lon1, lat2, lon2);
    FILE* p = popen(cmd, "r");
    if (!p) return -1;
    double a1 = 0, a2 = 0, s = -1;
    if (std::fscanf(p, "%lf %lf %lf", &a1, &a2, &s) != 3) s = -1;
    pclose(p);
    return s;
}

TEST(SearchRoute, DefaultGridAndSquareHaveThePatternsMarksAndNames) {
    TempDataRoot data;
    CRouteList list;
    struct Case {
        int circular, variant;
        const char* name;
        int marks;  // after Start, the last one named End
    } cases[] = {{0, 0, "Search Grid (2026-03-05)", 62},
                 {0, 1, "Search Grid (2026-03-05) 2", 62},
                 {1, 0, "Search Circle (2026-03-05)", 36},
                 {1, 1, "Search Circle (2026-03-05) 2", 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRoute* r = list.CreateSearchRoute(c.circular, c.variant, 0, 50.0, -1.0, 200.0, 10.0);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->m_Name, c.name);
        EXPECT_EQ(r->m_Colour, 0u);
        EXPECT_EQ(r->m_LabelMode, 0);
        const auto m = Marks(*r);
        ASSERT_EQ(int(m.size()), c.marks + 1);
        EXPECT_EQ(m.front()->m_Name, "Start");
        EXPECT_EQ(m[1]->m_Name, "T0");
        EXPECT_EQ(m[size_t(c.marks) - 1]->m_Name, "T" + std::to_string(c.marks - 2));
        EXPECT_EQ(m.back()->m_Name, "End");
    }
    // The grid starts at the north-east corner and steps west; the square
    // runs east, south, west, north (clockwise) or west first.
    const auto grid = Marks(*list.Routes()[0]);
    EXPECT_GT(grid[1]->m_Lat, 50.0);
    EXPECT_GT(grid[1]->m_Lon, -1.0);
    EXPECT_LT(grid[2]->m_Lat, 50.0);
    EXPECT_LT(grid[3]->m_Lon, grid[1]->m_Lon);
    const auto cw = Marks(*list.Routes()[2]);
    const auto ccw = Marks(*list.Routes()[3]);
    EXPECT_GT(cw[1]->m_Lon, -1.0);
    EXPECT_LT(ccw[1]->m_Lon, -1.0);
    EXPECT_LT(cw[2]->m_Lat, 50.0);
}

TEST(SearchRoute, NamesOfRouteFilesAreNotTakenAgain) {
    TempDataRoot data;
    kvo::testing::WriteFileText(data.Path("Routes/Search Grid (2026-03-05).rte"), "kvo.4\n");
    CRouteList list;
    CRoute* r = list.CreateSearchRoute(0, 0, 0, 50.0, -1.0, 200.0, 10.0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Name, "Search Grid (2026-03-05) 2");
}

TEST(SearchRoute, NoSeparationIsRefused) {
    TempDataRoot data;
    CRouteList list;
    EXPECT_EQ(list.CreateSearchRoute(0, 0, 0, 50.0, -1.0, 0.0, 10.0), nullptr);
    EXPECT_EQ(list.CreateSearchRoute(1, 0, 0, 50.0, -1.0, -5.0, 10.0), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SearchRoute, AnEastWestGridStopsPast80South) {
    TempDataRoot data;
    CRouteList list;
    CRoute* r = list.CreateSearchRoute(0, 1, 0, -79.9, 10.0, 200.0, 400.0);
    ASSERT_NE(r, nullptr);
    const auto m = Marks(*r);
    EXPECT_LT(m.back()->m_Lat, -80.0);
    EXPECT_EQ(m.back()->m_Name, "End");
    EXPECT_GE(m[m.size() - 2]->m_Lat, -80.0);
    EXPECT_EQ(m.size() % 2, 0u) << "Start, whole tracks, and the lone first mark";
}

TEST(SearchRoute, LongitudesStayWithin180Degrees) {
    TempDataRoot data;
    CRouteList list;
    for (int circular : {0, 1}) {
        for (int variant : {0, 1}) {
            CRoute* r = list.CreateSearchRoute(circular, variant, 0, 10.0, 179.99, 200.0, 10.0);
            ASSERT_NE(r, nullptr);
            bool far = false;
            for (const CTurnMark* m : Marks(*r)) {
                EXPECT_LE(m->m_Lon, 180.0);
                EXPECT_GE(m->m_Lon, -180.0);
                far = far || m->m_Lon < -179.9;
            }
            if (circular || variant) {
                EXPECT_TRUE(far) << circular << variant;
            }
        }
    }
}

TEST(SearchRoute, NeighbouringTracksLieTheSeparationApart) {
    if (GeodMetres(0, 0, 0, 0.001) < 0) GTEST_SKIP() << "GeodSolve (geographiclib-tools) is needed";
    TempDataRoot data;
    CRouteList list;
    for (double lat : {0.0, 60.0}) {
        SCOPED_TRACE(lat);
        const auto ns = Marks(*list.CreateSearchRoute(0, 0, 0, lat, 20.0, 200.0, 10.0));
        // T1 and T2 end and start two neighbouring tracks at one latitude.
        EXPECT_NEAR(GeodMetres(ns[2]->m_Lat, ns[2]->m_Lon, ns[3]->m_Lat, ns[3]->m_Lon), 200.0, 1.0);
        const auto ew = Marks(*list.CreateSearchRoute(0, 1, 0, lat, 20.0, 200.0, 10.0));
        EXPECT_NEAR(GeodMetres(ew[2]->m_Lat, ew[2]->m_Lon, ew[3]->m_Lat, ew[3]->m_Lon), 200.0, 1.0);
        // The square's sides grow by a separation each way per loop.
        const auto sq = Marks(*list.CreateSearchRoute(1, 0, 0, lat, 20.0, 200.0, 10.0));
        EXPECT_NEAR(GeodMetres(sq[2]->m_Lat, sq[2]->m_Lon, sq[3]->m_Lat, sq[3]->m_Lon), 400.0, 1.0);
    }
}

}  // namespace
