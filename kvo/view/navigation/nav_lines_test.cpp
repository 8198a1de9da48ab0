// The navigation-line box's distances and the cross-track error against
// GeographicLib (GeodSolve and RhumbSolve of geographiclib-tools, on the
// sphere of one minute of arc per mile), the box's one or two distance
// lines and its variation, the range-and-bearing chain (five legs, never a
// sixth; the ship's lines only in mode 1) and the destination's choice.

#include "kvo/view/navigation/nav_lines.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "chartlib/ovlib.h"
#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/navigation/nav_test_support.h"
#include "platform/raster/raster.h"

namespace {

using navtest::NavFixture;

constexpr double kSphereMetres = 3437.746770784939 * 1852.0;

// Each line "lat1 lon1 lat2 lon2" through `tool` -i on the sphere; the
// columns it prints.
std::vector<std::vector<double>> Solve(const std::string& tool, const std::string& input) {
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "in.txt", input);
    char cmd[600];
    std::snprintf(cmd, sizeof cmd, "%s -i -e %.6f 0 -p 9 < '%s' > '%s'", tool.c_str(),
                  kSphereMetres, (dir / "in.txt").c_str(), (dir / "out.txt").c_str());
    if (std::system(cmd) != 0) return {};
    std::vector<std::vector<double>> rows;
    std::istringstream out(kvo::testing::ReadFileText(dir / "out.txt"));
    for (std::string line; std::getline(out, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

std::string Pair(double lat1, double lon1, double lat2, double lon2) {
    std::ostringstream s;
    s.precision(12);
    s << lat1 << ' ' << lon1 << ' ' << lat2 << ' ' << lon2 << '\n';
    return s.str();
}

// The number after "label: " in the box text.
double Field(const std::string& text, const std::string& label) {
    const size_t at = text.find(label + ": ");
    if (at == std::string::npos) return -1;
    return std::strtod(text.c_str() + at + label.size() + 2, nullptr);
}

TEST(NavigationOracle, CrossTrackErrorAgreesWithTheGeodesicOnTheSphere) {
    // Legs of 10 to 60 Nm at several latitudes and headings, the ship a
    // few miles short of the end, either side.
    struct Case {
        double start_lat, start_lon, end_lat, end_lon, ship_lat, ship_lon;
    };
    std::vector<Case> cases;
    for (double lat : {-40.0, 0.5, 32.0, 50.0, 60.0})
        for (double leg : {10.0, 60.0})
            for (double heading : {0.0, 45.0, 100.0, 230.0})
                for (double side : {-0.4, 0.7}) {
                    Case k{lat, -4.0, 0, 0, 0, 0};
                    CUtils::GreatCircleDestination(lat, -4.0, leg, heading, &k.end_lat, &k.end_lon);
                    double along = 0, alongLon = 0;
                    CUtils::GreatCircleDestination(lat, -4.0, leg - 3.0, heading, &along,
                                                   &alongLon);
                    CUtils::GreatCircleDestination(along, alongLon, std::fabs(side),
                                                   heading + (side > 0 ? 90 : -90), &k.ship_lat,
                                                   &k.ship_lon);
                    cases.push_back(k);
                }
    std::string toShip, toEnd;
    for (const Case& k : cases) {
        toShip += Pair(k.start_lat, k.start_lon, k.ship_lat, k.ship_lon);
        toEnd += Pair(k.start_lat, k.start_lon, k.end_lat, k.end_lon);
    }
    const auto ship = Solve("GeodSolve", toShip), end = Solve("GeodSolve", toEnd);
    ASSERT_EQ(ship.size(), cases.size()) << "GeodSolve (geographiclib-tools) is needed";
    ASSERT_EQ(end.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        const double d13 = ship[i][2] / kSphereMetres;
        const double xteOracle =
            -std::asin(std::sin(d13) * std::sin((ship[i][0] - end[i][0]) * M_PI / 180)) *
            kSphereMetres / 1852.0;  // positive to port
        const double xte = CUtils::CrossTrackDistance(k.ship_lat, k.ship_lon, k.start_lat,
                                                      k.start_lon, k.end_lat, k.end_lon);
        // Plane sailing's envelope: 0.15 % of the distance to the end, plus
        // the bearing's half convergence of the meridians and 0.05 degree.
        double d = 0;
        CUtils::DistanceBearing(k.ship_lat, k.ship_lon, k.end_lat, k.end_lon, &d, nullptr);
        double mid = -1.0;
        const double dlon = CUtils::LongitudeDifference(k.start_lon, k.end_lon, &mid);
        const double convergence =
            0.5 * dlon * std::fabs(std::sin((k.start_lat + k.end_lat) / 2 * M_PI / 180)) + 0.05;
        const double envelope = 0.0015 * d + d * convergence * M_PI / 180 + 0.001;
        EXPECT_NEAR(xte, xteOracle, envelope)
            << k.start_lat << " leg to " << k.end_lat << "," << k.end_lon;
        EXPECT_EQ(xte > 0, xteOracle > 0) << "the side";
    }
}

TEST(NavigationOracle, TheBoxDistancesAgreeWithGeodSolveAndRhumbSolve) {
    CNavTools nav;
    nav.Distances = 1;
    nav.Coordinates = 1;
    g_NMEA.m_Lat = 60.0;
    g_NMEA.m_Lng = 0.0;
    g_NMEA.m_Sog = 6.0f;
    g_NMEA.m_Cog = 90.0f;
    const struct {
        double lat, lon;
        bool both;
    } cases[] = {
        // 100 Nm east: the great circle is 0.01 Nm shorter, one line.
        {60.0, 100.0 / 30.0, false},
        {60.0 + 10.0 / 60.0, 0.0, false},
        // 1000 Nm east: 10.7 Nm shorter, both lines.
        {60.0, 1000.0 / 30.0, true},
        // 594 Nm to the north-east: 2.3 Nm apart, still one line.
        {62.0, 20.0, false},
    };
    std::string input;
    for (const auto& k : cases) input += Pair(60.0, 0.0, k.lat, k.lon);
    const auto geo = Solve("GeodSolve", input), rhumb = Solve("RhumbSolve", input);
    ASSERT_EQ(geo.size(), std::size(cases)) << "GeodSolve (geographiclib-tools) is needed";
    ASSERT_EQ(rhumb.size(), std::size(cases)) << "RhumbSolve (geographiclib-tools) is needed";
    for (size_t i = 0; i < std::size(cases); ++i) {
        NavLineScene s{g_NMEA, nav};
        s.point_lat = cases[i].lat;
        s.point_lon = cases[i].lon;
        const std::string text = NavigationLineText(s);
        const double g = geo[i][2] / 1852.0, r = rhumb[i][1] / 1852.0;
        // Whole miles from 20 Nm, tenths below; plane sailing within 0.15 %.
        const double shown = r < 20 ? 0.05 : 0.5;
        if (cases[i].both) {
            EXPECT_NEAR(Field(text, "GreatCircle"), g, shown) << text;
            EXPECT_NEAR(Field(text, "RhumbLine"), r, shown + 0.0015 * r) << text;
            EXPECT_EQ(text.find("Distance: "), std::string::npos);
        } else {
            EXPECT_NEAR(Field(text, "Distance"), r, shown + 0.0015 * r) << text;
            EXPECT_EQ(text.find("GreatCircle"), std::string::npos) << text;
        }
        EXPECT_NE(text.find("Bearing: "), std::string::npos);
        EXPECT_NE(text.find("Reciprocal: "), std::string::npos);
        EXPECT_NE(text.find("Meridian Time "), std::string::npos);
    }
}

TEST(NavigationLineBox, TheVariationKeepsItsSignAndLetter) {
    CNavTools nav;
    g_NMEA.m_Sog = 0.0f;
    NavLineScene s{g_NMEA, nav};
    struct {
        double lat, lon;
    } places[] = {{50.0, -30.0}, {35.0, 140.0}};
    for (auto p : places) {
        s.point_lat = p.lat;
        s.point_lon = p.lon;
        const double v = ovMagvar(p.lat, p.lon, 2026);
        char expected[64];
        std::snprintf(expected, sizeof expected, "Mag Variation:  %3.1f %c ", v, v < 0 ? 'W' : 'E');
        const std::string text = NavigationLineText(s);
        EXPECT_NE(text.find(expected), std::string::npos) << text;
        EXPECT_NE(text.find("Time To Go: no data "), std::string::npos) << "no speed";
    }
}

struct Chain : NavFixture {
    Chain() : raster(400, 300), dc(raster) {
        kvo::chartlib::ResetForTests();
        ovSetChartRegion(0, 0, 400, 300);
        for (int i = 0; i < kRangeBearingPoints; ++i)
            points[i] = {1, 50.0 + 0.01 * i, -4.0 + 0.01 * (i % 2)};
    }
    kvo::raster::Raster raster;
    kvo::raster::DC dc;
    RangeBearingPoint points[kRangeBearingPoints];
};

TEST_F(Chain, FiveLegsNeverASixth) {
    NavLineScene s{g_NMEA, nav};
    s.points = points;
    s.range_bearing_mode = 2;
    EXPECT_EQ(DrawRangeBearingLines(dc, s), 5) << "every point continues";
    points[3].kind = 0;
    EXPECT_EQ(DrawRangeBearingLines(dc, s), 2);
    points[1].kind = 0;
    EXPECT_EQ(DrawRangeBearingLines(dc, s), 0);
    s.range_bearing_mode = 0;
    points[1].kind = 1;
    EXPECT_EQ(DrawRangeBearingLines(dc, s), 0) << "switched off";
}

TEST_F(Chain, TheDestinationIsTheManOverboardPointEvenWithARoute) {
    CRoute* route = AddRoute({{50.0, -4.0}, {50.2, -4.0}});
    routes.SetActiveRoute(route, 0);
    route->ClearPassedTimes();
    CWaypoint* mob = waypoints.AddWaypoint(49.9, -4.1, "MOB");
    double lat = 0, lon = 0;
    CWaypoint* current = nullptr;
    ASSERT_TRUE(FindDestination(mob, waypoints, routes, &lat, &lon, &current));
    EXPECT_EQ(current, mob);
    EXPECT_DOUBLE_EQ(lat, 49.9);
    ASSERT_TRUE(FindDestination(nullptr, waypoints, routes, &lat, &lon, &current));
    EXPECT_EQ(current, nullptr);
    EXPECT_DOUBLE_EQ(lat, 50.0) << "the route's next mark";
    CWaypoint* harbour = waypoints.AddWaypoint(50.3, -4.0, "Harbour");
    harbour->destination = 1;
    ASSERT_TRUE(FindDestination(nullptr, waypoints, routes, &lat, &lon, &current));
    EXPECT_EQ(current, harbour);
    routes.SetActiveRoute(route, 1);
    harbour->destination = 0;
    EXPECT_FALSE(FindDestination(nullptr, waypoints, routes, &lat, &lon, &current));
}

}  // namespace
