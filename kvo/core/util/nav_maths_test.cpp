/*
 * Checks the sailing formulas, bearing helpers, Beaufort scale and screen-line helpers of CUtils.
 * The oracle tests build position pairs, send them in one batch through the external GeodSolve
 * program and compare its answers, in the same order, with the formulas under test; they fail when
 * that program cannot run. The remaining tests use fixed cases with hand-worked values, above all
 * at the edges: the 180° meridian, equal points, range limits and missing-data marks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "testing/test_support.h"

namespace {

// One minute of arc is one nautical mile: the sphere of the sailing formulas
// has a radius of 10800 / pi Nm = 6366707.0195 m.
constexpr double kSphereMetres = 3437.746770784939 * 1852.0;

// Start and end of a leg in degrees, south and west negative.
struct Pair {
    double lat1, lon1, lat2, lon2;
};

// Initial azimuth in degrees from 0 to 360, and length in nautical miles.
struct Geodesic {
    double azi1, s12_nm;
};

// GreatCircle's oracle: GeographicLib's GeodSolve (geographiclib-tools) on
// the same sphere, run once for the whole grid.
std::vector<Geodesic> SolveWithGeodSolve(const std::vector<Pair>& pairs) {
    // Returns one result per pair in the order given, or an empty list when the program fails;
    // callers compare the sizes before they index.
    kvo::testing::TempDir dir;
    std::ostringstream in;
    // The default six digits would cut 179.123456 to 179.123, an error of up to 0.03 Nm, far above
    // the 1e-6 Nm that the destination test allows.
    in.precision(12);
    for (const auto& p : pairs)
        in << p.lat1 << ' ' << p.lon1 << ' ' << p.lat2 << ' ' << p.lon2 << '\n';
    kvo::testing::WriteFileText(dir / "in.txt", in.str());
    char cmd[512];
    // -i asks for the inverse problem, from two positions to azimuths and distance. The 0 after
    // the radius is the flattening, which makes the ellipsoid a sphere.
    std::snprintf(cmd, sizeof cmd, "GeodSolve -i -e %.6f 0 -p 9 < '%s' > '%s'", kSphereMetres,
                  (dir / "in.txt").c_str(), (dir / "out.txt").c_str());
    // The shell also returns a nonzero status when the program is not installed.
    if (std::system(cmd) != 0) return {};
    std::istringstream out(kvo::testing::ReadFileText(dir / "out.txt"));
    std::vector<Geodesic> result;
    double azi1, azi2, s12;
    // Each answer holds both azimuths and the length in metres. The second azimuth is read only to
    // reach the length, and a negative first one is folded to match the bearings under test.
    while (out >> azi1 >> azi2 >> s12)
        result.push_back({azi1 < 0 ? azi1 + 360 : azi1, s12 / 1852.0});
    return result;
}

// Start points from the tropics to high latitudes, both sides of 180°, and
// offsets from a cable to a few hundred miles.
std::vector<Pair> Grid() {
    // Seven latitudes, five longitudes and five offsets each way make 875 pairs. No offset is
    // zero, so each leg has a length to divide by.
    std::vector<Pair> pairs;
    for (double lat : {-65.0, -40.0, -12.0, 3.0, 25.0, 50.0, 68.0})
        for (double lon : {-179.7, -70.0, 1.5, 100.0, 179.6})
            for (double dlat : {-3.0, -0.4, 0.05, 0.7, 4.0})
                for (double dlon : {-5.0, -0.6, 0.08, 1.1, 6.0}) {
                    double lon2 = lon + dlon;
                    // Keeps the end within ±180: 179.6 + 6 = 185.6 becomes -174.4, a leg that
                    // crosses the meridian.
                    if (lon2 > 180) lon2 -= 360;
                    if (lon2 < -180) lon2 += 360;
                    pairs.push_back({lat, lon, lat + dlat, lon2});
                }
    return pairs;
}

// Shorter way round, for angles from 0 to 360: 359.99 and 0.01 differ by 0.02, not 359.98.
double AngleDiff(double a, double b) {
    double d = std::fabs(a - b);
    return d > 180 ? 360 - d : d;
}

TEST(NavMathsOracle, GreatCircleDistanceMatchesGeodSolveOnTheSphere) {
    const auto pairs = Grid();
    const auto geo = SolveWithGeodSolve(pairs);
    // Stops the test here when the oracle gave nothing; the loop below would otherwise index an
    // empty list.
    ASSERT_EQ(geo.size(), pairs.size()) << "GeodSolve (geographiclib-tools) is needed";
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        // The fixed part of the tolerance matters on short legs, where the arccosine of a sum
        // close to 1 loses digits; the relative part grows with the leg.
        EXPECT_NEAR(CUtils::GreatCircleDistance(p.lat1, p.lon1, p.lat2, p.lon2), geo[i].s12_nm,
                    1e-4 + 1e-9 * geo[i].s12_nm)
            << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
    }
}

// Plane (mid-latitude) sailing against the geodesic on the same sphere, on
// this grid (latitudes to 72°, legs to about 400 Nm). Measured envelope:
//   distance: within 0.15 % of the great circle plus 0.001 Nm (worst seen
//   0.11 %, 68°N to 72°N over 6° of longitude);
//   bearing: the plane-sailing course is the mean course of the leg, the
//   geodesic's the initial one; they part by half the convergence of the
//   meridians, |dlon| sin(mid latitude) / 2, which the check allows for,
//   plus 0.05° (worst seen 0.034°).
TEST(NavMathsOracle, PlaneSailingStaysWithinItsEnvelopeOfTheGeodesic) {
    const auto pairs = Grid();
    const auto geo = SolveWithGeodSolve(pairs);
    ASSERT_EQ(geo.size(), pairs.size()) << "GeodSolve (geographiclib-tools) is needed";
    double worstDistance = 0, worstBearing = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& p = pairs[i];
        double d = 0, b = 0;
        CUtils::DistanceBearing(p.lat1, p.lon1, p.lat2, p.lon2, &d, &b);
        // The bearing range is half open: due north must come out as 0, not 360.
        EXPECT_GE(b, 0.0);
        EXPECT_LT(b, 360.0);
        const double distErr = std::fabs(d - geo[i].s12_nm);
        worstDistance = std::max(worstDistance, distErr / geo[i].s12_nm);
        EXPECT_LE(distErr, 0.0015 * geo[i].s12_nm + 0.001)
            << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
        double mid = -1.0;
        // Takes the shorter way across 180°, as the sailing formula does, so 179.6 to -174.4
        // counts as 6 and not 354.
        const double dlon = CUtils::LongitudeDifference(p.lon1, p.lon2, &mid);
        // For 6° of longitude at a middle latitude of 70° this allows 0.5 * 6 * sin 70°, about
        // 2.8°.
        const double convergence =
            0.5 * dlon * std::fabs(std::sin(CUtils::MeanOf(p.lat1, p.lat2) * M_PI / 180));
        // Negative when the courses differ by less than the allowance; the worst value starts at
        // 0, so only an excess is recorded.
        const double bearingErr = AngleDiff(b, geo[i].azi1) - convergence;
        worstBearing = std::max(worstBearing, bearingErr);
        EXPECT_LE(bearingErr, 0.05) << p.lat1 << "," << p.lon1 << " -> " << p.lat2 << "," << p.lon2;
    }
    // Prints the measured worst cases even when the test passes, so the figures quoted above the
    // test can be compared after a change.
    std::printf(
        "plane sailing vs geodesic: worst distance %.5f %%, bearing beyond half the "
        "convergence %.4f deg\n",
        worstDistance * 100, worstBearing);
}

TEST(NavMathsOracle, DestinationLandsWhereGeodSolveSays) {
    // Forward problem: destination then inverse back through the oracle.
    std::vector<Pair> pairs;
    for (double lat : {-60.0, -20.0, 10.0, 45.0})
        for (double lon : {-179.0, -30.0, 120.0, 179.0})
            for (double brg : {10.0, 95.0, 200.0, 280.0}) {
                double lat2 = 0, lon2 = 0;
                CUtils::GreatCircleDestination(lat, lon, 150.0, brg, &lat2, &lon2);
                // Checks the fold across 180° directly, since starts at ±179 with 150 Nm legs
                // cross it in both directions.
                ASSERT_GE(lon2, -180.0);
                ASSERT_LE(lon2, 180.0);
                pairs.push_back({lat, lon, lat2, lon2});
            }
    const auto geo = SolveWithGeodSolve(pairs);
    ASSERT_EQ(geo.size(), pairs.size());
    size_t i = 0;
    // Repeats the loops above in the same order, so that i pairs each answer with the bearing that
    // produced it.
    for (double lat : {-60.0, -20.0, 10.0, 45.0})
        for (double lon : {-179.0, -30.0, 120.0, 179.0})
            for (double brg : {10.0, 95.0, 200.0, 280.0}) {
                (void)lat;
                (void)lon;
                // Distance and initial bearing together fix the destination, so agreement in both
                // places the point without comparing coordinates.
                EXPECT_NEAR(geo[i].s12_nm, 150.0, 1e-6);
                EXPECT_NEAR(AngleDiff(geo[i].azi1, brg), 0.0, 1e-7);
                ++i;
            }
}

// ---- the Part's own cases --------------------------------------------------

TEST(NavMaths, DistanceBearingCases) {
    struct Case {
        double lat1, lon1, lat2, lon2, dist, brg;
    } cases[] = {
        {50, -4, 50, -4, 0, 0},                                       // to itself
        {50, -4, 49, -4, 60, 180},                                    // due south
        {50, -4, 51, -4, 60, 0},                                      // due north
        {10, 179.5, 10, -179.5, 60 * std::cos(10 * M_PI / 180), 90},  // east across 180
        {10, -179.5, 10, 179.5, 60 * std::cos(10 * M_PI / 180), 270},
        {10, -180, 12, 180, 120, 0},  // one meridian: pure north
        {12, 180, 10, -180, 120, 180},
        {0.5, 10, 600, 10, 30000, 0},  // capped (only outside the globe)
    };
    for (const auto& c : cases) {
        // -1 is neither a distance nor a bearing, so an output left unwritten would show.
        double d = -1, b = -1;
        CUtils::DistanceBearing(c.lat1, c.lon1, c.lat2, c.lon2, &d, &b);
        EXPECT_NEAR(d, c.dist, 1e-9)
            << c.lat1 << "," << c.lon1 << " -> " << c.lat2 << "," << c.lon2;
        // A negative brg in a row would leave the bearing unchecked.
        if (c.brg >= 0) {
            EXPECT_NEAR(b, c.brg, 1e-9);
        }
    }
}

TEST(NavMaths, GreatCircleDistanceOfNearlyEqualPointsIsNotNaN) {
    // cos sums that round past 1 gave NaN before the clamp.
    for (double lat : {0.1, 33.3, 51.123456789, 89.9}) {
        const double d = CUtils::GreatCircleDistance(lat, 7.77, lat, 7.77);
        EXPECT_FALSE(std::isnan(d));
        // The tolerance covers the last digit of the cosine sum: one step below 1 (1.1e-16)
        // already gives an arc of 1.5e-8 radians, about 5e-5 Nm.
        EXPECT_NEAR(d, 0.0, 1e-3);
    }
    // Antipodes: the sum rounds below -1.
    EXPECT_NEAR(CUtils::GreatCircleDistance(0.5, 0.5, -0.5, -179.5), 10800, 1e-6);
}

TEST(NavMaths, GreatCircleDestinationCases) {
    // Starting from 1 shows that the zeros expected below are written by the call and not left
    // over.
    double lat = 1, lon = 1;
    CUtils::GreatCircleDestination(0.0, 10.0, 50, 45, &lat, &lon);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    CUtils::GreatCircleDestination(10.0, 0.0, 50, 45, &lat, &lon);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(lon, 0.0);
    // 60 Nm north is one degree; a negative distance runs the same way.
    CUtils::GreatCircleDestination(10.0, 20.0, -60, 360 + 720, &lat, &lon);
    // The bearing 360 + 720 reduces to 0, and -60 Nm count as 60, so the latitude rises from 10 to
    // 11.
    EXPECT_NEAR(lat, 11.0, 1e-9);
    EXPECT_NEAR(lon, 20.0, 1e-9);
    // Westward across 180 comes out near +180, not below -180.
    CUtils::GreatCircleDestination(1.0, -179.5, 60, 270, &lat, &lon);
    // At latitude 1°, 60 Nm span 1 / cos 1°, about 1.00015° of longitude, which is why the
    // tolerance is 1e-3 and not tighter.
    EXPECT_NEAR(lon, 179.5, 1e-3);
    CUtils::GreatCircleDestination(1.0, 179.5, 60, 90, &lat, &lon);
    EXPECT_NEAR(lon, -179.5, 1e-3);
}

TEST(NavMaths, CrossTrackIsPositiveToPort) {
    // Leg due north along 10°E; a ship 1' of longitude west (port) of it.
    const double xtePort = CUtils::CrossTrackDistance(5, 9.99, 0.5, 10, 10, 10);
    const double xteStbd = CUtils::CrossTrackDistance(5, 10.01, 0.5, 10, 10, 10);
    EXPECT_GT(xtePort, 0);
    EXPECT_LT(xteStbd, 0);
    // 0.01° of longitude is 0.6 Nm at the equator and about 0.598 at 5°N. The plane-sailing result
    // uses the mean latitude 7.5° and gives about 0.595, well within the 0.01 allowed.
    EXPECT_NEAR(xtePort, 0.6 * std::cos(5 * M_PI / 180) * 1.0, 0.01);
    EXPECT_NEAR(CUtils::VelocityMadeGood(6.0f, 60, 0), 3.0, 1e-9);
}

TEST(NavMaths, AddPolarVectorsCases) {
    // The rows cover two null vectors, right angles in two quadrants, opposed vectors where the
    // longer one sets the direction, and a sum in the north-west.
    struct Case {
        double d1, l1, d2, l2, dir, len;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},
        {0, 3, 90, 4, 53.130102354, 5},
        {180, 3, 270, 4, 233.130102354, 5},
        {90, 5, 270, 2, 90, 3},
        {0, 2, 180, 5, 180, 3},
        {350, 1, 340, 1, 345, 2 * std::cos(5 * M_PI / 180)},
    };
    for (const auto& c : cases) {
        double dir = -1, len = -1;
        CUtils::AddPolarVectors(c.d1, c.l1, c.d2, c.l2, &dir, &len);
        EXPECT_NEAR(len, c.len, 1e-9);
        EXPECT_NEAR(dir, c.dir, 1e-6) << c.d1 << "/" << c.l1 << " + " << c.d2 << "/" << c.l2;
        EXPECT_GE(dir, 0);
        EXPECT_LT(dir, 360);
    }
}

TEST(NavMaths, MagneticConversionsUseTheModel) {
    // The expected values come from the model itself, so these checks cover sign, folding and the
    // passing of arguments, not the model's figures.
    const float var = ovMagvar(50.0f, -4.0f, 2026.0f);
    EXPECT_NEAR(CUtils::MagneticToTrue(100.0f, 50.0f, -4.0f, 2026.0f), 100.0 + var, 1e-4);
    EXPECT_NEAR(CUtils::TrueToMagnetic(100.0 + var, 50.0, -4.0, 2026), 100.0, 1e-4);
    // Missing-data marks and positions that are no position pass through.
    EXPECT_EQ(CUtils::MagneticToTrue(-99999.0f, 50, -4, 0), -99999.0);
    EXPECT_EQ(CUtils::MagneticToTrue(1000.5f, 50, -4, 0), 1000.5);
    EXPECT_EQ(CUtils::MagneticToTrue(123.0f, 0.0f, -4, 0), 123.0);
    // 1000 is the last value still converted, while 1000.5 above already passes through.
    EXPECT_NE(CUtils::MagneticToTrue(1000.0f, 50, -4, 0), 1000.0);
    // Folding: a result below 0 or above 360 comes back into the circle.
    const double t = CUtils::MagneticToTrue(0.5f, -80.0f, -120.0f, 2025.0f);  // variation ~ +68.8
    EXPECT_NEAR(t, 0.5 + ovMagvar(-80.0f, -120.0f, 2025.0f), 1e-4);
    // With a variation near 68.8 the raw result is about -58.8, which folds to about 301.2.
    const double m = CUtils::TrueToMagnetic(10.0, -80.0, -120.0, 2025);
    EXPECT_NEAR(m, 360 - std::fabs(10.0 - ovMagvar(-80.0f, -120.0f, 2025.0f)), 1e-4);
    EXPECT_GE(m, 0);
}

TEST(NavMaths, IsValidLatLongCases) {
    // Covers a zero in either coordinate, both limits and a step beyond each, a pair close to 0,
    // 0, and NaN.
    struct Case {
        double lat, lon;
        bool valid;
    } cases[] = {
        {0.0, 10.0, false},          {10.0, 0.0, false}, {90, 180, true},
        {90.0001, 10, false},        {-90, -180, true},  {10, 180.001, false},
        {0.000001, 0.000001, false}, {51.5, -0.1, true}, {NAN, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CUtils::IsValidLatLong(c.lat, c.lon), c.valid) << c.lat << "," << c.lon;
}

TEST(NavMaths, BearingHelpers) {
    // 450 - 90 reduces to 0, which this helper reports as 360.
    EXPECT_EQ(CUtils::CompassToScreenAngle(90), 360);
    EXPECT_EQ(CUtils::CompassToScreenAngle(0), 90);
    EXPECT_EQ(CUtils::CompassToScreenAngle(180), 270);
    EXPECT_EQ(CUtils::ReciprocalBearing(90), 270);
    EXPECT_EQ(CUtils::ReciprocalBearing(270), 90);
    EXPECT_EQ(CUtils::ReciprocalBearing(180), 360);
    struct {
        double b;
        int q;
    } quadrants[] = {{0, 0},   {-5, 0},  {0.1, 1}, {90, 1}, {90.1, 2},
                     {180, 2}, {181, 3}, {270, 3}, {271, 4}};
    for (auto q : quadrants) {
        EXPECT_EQ(CUtils::CompassQuadrant(q.b), q.q) << q.b;
        EXPECT_EQ(CUtils::CompassQuadrantF(float(q.b)), q.q) << q.b;
    }
}

TEST(NavMaths, LongitudesAcross180) {
    // 180 and -180 name the same meridian, so the sign is left open.
    EXPECT_NEAR(std::fabs(CUtils::MidLongitude(170, -170)), 180.0, 1e-9);
    // From 100 west to -10 is 110, half of it 55, and 100 - 55 = 45.
    EXPECT_DOUBLE_EQ(CUtils::MidLongitude(100, -10), 45);
    EXPECT_DOUBLE_EQ(CUtils::MidLongitude(10, 30), 20);
    EXPECT_DOUBLE_EQ(CUtils::MidLongitude(-10, -30), -20);
    EXPECT_DOUBLE_EQ(CUtils::MidLongitude(175, -165), -175);
    double mid = -1.0;
    EXPECT_DOUBLE_EQ(CUtils::LongitudeDifference(175, -165, &mid), 20);
    // The -1 passed in must survive, as it asks for the difference alone.
    EXPECT_EQ(mid, -1.0);
    EXPECT_EQ(CUtils::EastWestSign(179, -179), 1.0);
    EXPECT_EQ(CUtils::EastWestSign(-179, 179), -1.0);
    EXPECT_EQ(CUtils::EastWestSign(10, 10), 1.0);
    // DistanceBearing relies on this NaN to treat the two as one meridian, so a change here would
    // alter its results.
    EXPECT_TRUE(std::isnan(CUtils::EastWestSign(-180, 180)));
    EXPECT_TRUE(CUtils::IsEastOf(10, 20));
    EXPECT_TRUE(CUtils::IsWestOf(20, 10));
}

TEST(NavMaths, BeaufortScale) {
    // Each limit counts as reached at its exact value: 63.99 is still force 11, and 64 is 12.
    struct {
        float kn;
        int force;
    } cases[] = {{0.99f, 0}, {1.0f, 1},    {3.99f, 1}, {4, 2},   {33.9f, 7},
                 {34, 8},    {63.99f, 11}, {64, 12},   {150, 12}};
    for (auto c : cases) EXPECT_EQ(CUtils::BeaufortForce(c.kn), c.force) << c.kn;
    int force = -1;
    EXPECT_EQ(CUtils::BeaufortName(60, &force), "Violent Storm");
    EXPECT_EQ(force, 11);
    EXPECT_EQ(CUtils::BeaufortName(0, &force), "Calm");
    EXPECT_EQ(CUtils::BeaufortName(70, &force), "Hurricane");
    // One name for each force from 0 to 12, thirteen in all, must be in the string table.
    for (int id = 61216; id <= 61228; ++id) EXPECT_TRUE(HasResString(id)) << id;
}

TEST(NavMaths, ScreenLines) {
    double m = -1, c = -1;
    // Equal x values return 0 even though the points lie 8 apart.
    EXPECT_EQ(CUtils::LineThroughPoints({5, 1}, {5, 9}, &m, &c), 0.0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(c, 0);
    EXPECT_DOUBLE_EQ(CUtils::LineThroughPoints({0, 1}, {4, 4}, &m, &c), 5.0);
    EXPECT_DOUBLE_EQ(m, 0.75);
    EXPECT_DOUBLE_EQ(c, -1.0);  // y = 0.75 x - (-1)
    double pm = 0, pc = 0;
    EXPECT_EQ(CUtils::PerpendicularThrough(0, 3, {1, 1}, &pm, &pc), 0.0);
    // The offset 3 plays no part; the result depends on slope and point alone.
    EXPECT_EQ(CUtils::PerpendicularThrough(2, 3, {4, 1}, &pm, &pc), 1.0);
    EXPECT_DOUBLE_EQ(pm, -0.5);
    EXPECT_DOUBLE_EQ(pc, -0.5 * 4 - 1);
    ScreenPoint a, b;
    // With slope 0 the ends lie 10 to the right and left of the point, and y does not move because
    // the tiny cosine truncates to 0.
    CUtils::PerpendicularEndPoints(10, {100, 100}, 0, 0, &a, &b);
    EXPECT_EQ(a.x, 110);
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(b.x, 90);
    EXPECT_EQ(b.y, 100);
}

TEST(NavMaths, SmallHelpers) {
    EXPECT_EQ(CUtils::NearlyEqual(1.0, 1.0 + 1e-10), 1);
    EXPECT_EQ(CUtils::NearlyEqual(1.0, 1.0 + 1e-8), 0);
    EXPECT_EQ(CUtils::NearlyEqualF(1.0f, 1.00005f), 1);
    EXPECT_EQ(CUtils::MeanOf(2, 5), 3.5);
    EXPECT_EQ(CUtils::SignOf(-3), -1);
    // The difference of 350 folds to 10, which equals the tolerance and still passes.
    EXPECT_EQ(CUtils::AnglesWithin(355, 5, 10), 1);
    EXPECT_EQ(CUtils::AnglesWithin(355, 6, 10), 0);
    double angle = -30;
    // The sign of -30 is dropped and two quarter turns are added: 30 + 180 = 210.
    EXPECT_EQ(CUtils::QuadrantAngle(&angle, -1, -1), 3);
    EXPECT_EQ(angle, 210);
    EXPECT_NEAR(CUtils::ArcCos(0.5), std::acos(0.5), 1e-12);
    EXPECT_NEAR(CUtils::ArcSin(0.5), std::asin(0.5), 1e-12);
    EXPECT_NEAR(CUtils::ArcHav(CUtils::Hav(0.7)), 0.7, 1e-12);
    // 2.0 is outside the range of a haversine, so the fixed result 1.0 comes back.
    EXPECT_EQ(CUtils::ArcHav(2.0), 1.0);
    EXPECT_EQ(CUtils::ArcCot(0), 0);
    EXPECT_NEAR(CUtils::AddAngleWrapPi(3.0, 1.0), 4.0 - 2 * M_PI, 1e-12);
    EXPECT_NEAR(CUtils::ScaledSquareRoot(4, 3), 2.6 * 1.15, 1e-12);
    // 0 °C in a 10 km/h (kind 1 is mph -> km/h) wind, the formula's own arithmetic.
    EXPECT_NEAR(CUtils::WindChillF(32, "F", 10, 2),
                91.4 + (32 - 91.4) * 0.0817 * (3.71 * std::sqrt(10.0) + 5.81 - 2.5), 1e-9);
    // 0 °C converts to 32 °F, so both calls must agree; the lower-case unit is accepted too.
    EXPECT_NEAR(CUtils::WindChillF(0, "c", 10, 2), CUtils::WindChillF(32, "F", 10, 2), 1e-9);
    // 2 * 3.5 + 0.9 = 7.9 truncates to 7; rounding would give 8.
    EXPECT_EQ(CUtils::LineValueAt(2, 3.5, 0.9), 7);
    EXPECT_EQ(CUtils::LineInverseAt(10, 0.5, 3), 3);
}

}  // namespace
