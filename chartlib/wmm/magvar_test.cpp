/*
 * Checks the magnetic model against published values, through FieldAt for the full field and
 * through ovMagvar for sea level declination. One table drives both comparisons. The other tests
 * pin the compiled-in model's identity, compare the source coefficient file with a reference copy,
 * and try the poles and a NaN latitude.
 */
#include "chartlib/wmm/magvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "testing/test_support.h"

namespace {

// The test values published with WMM2025 (NOAA NCEI / BGS, "WMM2025 test
// values"): year, height above the ellipsoid (km), geodetic latitude and
// longitude, X, Y, Z (nT), inclination and declination (degrees, given to 0.01).
struct Published {
    // The rows below fill these by position, so the order must match the table's columns.
    double year, heightKm, lat, lon, x, y, z, incl, decl;
};
constexpr Published kPublished[] = {
    {2025.0, 0.0, 80.0, 0.0, 6521.6, 145.9, 54791.5, 83.21, 1.28},
    {2025.0, 0.0, 0.0, 120.0, 39677.8, -109.6, -10580.2, -14.93, -0.16},
    {2025.0, 0.0, -80.0, 240.0, 6117.5, 15751.9, -52022.5, -72.00, 68.78},
    {2025.0, 100.0, 80.0, 0.0, 6216.0, 92.4, 52598.8, 83.26, 0.85},
    {2025.0, 100.0, 0.0, 120.0, 37688.6, -96.2, -10152.1, -15.08, -0.15},
    {2025.0, 100.0, -80.0, 240.0, 5907.6, 14780.3, -49540.7, -72.19, 68.21},
    {2027.5, 0.0, 80.0, 0.0, 6500.8, 294.5, 54869.4, 83.24, 2.59},
    {2027.5, 0.0, 0.0, 120.0, 39701.6, -167.4, -10381.8, -14.65, -0.24},
    {2027.5, 0.0, -80.0, 240.0, 6200.7, 15730.3, -51783.7, -71.92, 68.49},
    {2027.5, 100.0, 80.0, 0.0, 6196.7, 233.8, 52670.5, 83.29, 2.16},
    {2027.5, 100.0, 0.0, 120.0, 37711.5, -148.7, -9969.8, -14.81, -0.23},
    {2027.5, 100.0, -80.0, 240.0, 5984.0, 14760.1, -49317.7, -72.10, 67.93},
};

// A short or misread coefficient file shows up here directly, rather than as wrong field values in
// the tests below.
TEST(Wmm, ModelIsTheShippedWmm2025) {
    EXPECT_EQ(kvo::wmm::ModelName(), "WMM-2025");
    EXPECT_DOUBLE_EQ(kvo::wmm::ModelEpoch(), 2025.0);
    EXPECT_TRUE(kvo::wmm::ModelComplete());
}

TEST(Wmm, AgreesWithThePublishedTestValues) {
    for (const auto& t : kPublished) {
        SCOPED_TRACE(testing::Message()
                     << t.year << " " << t.heightKm << " km " << t.lat << ", " << t.lon);
        const auto f = kvo::wmm::FieldAt(t.lat, t.lon, t.heightKm, t.year);
        // Published to 0.01 degree and 0.1 nT.
        EXPECT_NEAR(f.declination, t.decl, 0.01);
        EXPECT_NEAR(f.inclination, t.incl, 0.01);
        EXPECT_NEAR(f.x, t.x, 0.1);
        EXPECT_NEAR(f.y, t.y, 0.1);
        EXPECT_NEAR(f.z, t.z, 0.1);
    }
}

TEST(Wmm, OvMagvarIsTheSeaLevelDeclination) {
    for (const auto& t : kPublished) {
        // ovMagvar always uses height 0, so the 100 km rows do not apply.
        if (t.heightKm != 0.0) continue;
        // 240 east is 120 west, as the chart library's callers pass it.
        const double lon = t.lon > 180 ? t.lon - 360 : t.lon;
        // The table's positions and years, such as 2027.5, are exact in float, so the narrowing
        // adds no error.
        EXPECT_NEAR(ovMagvar(float(t.lat), float(lon), float(t.year)), t.decl, 0.01)
            << t.lat << ", " << lon;
    }
}

TEST(Wmm, ShippedCoefficientsAreTheReferenceFile) {
    const auto shipped = kvo::testing::SourceDir() / "chartlib/wmm/WMM.COF";
    const auto reference = kvo::testing::TestDataFile("wmm/WMM.COF");
    // ASSERT ends the test here if the reference is absent, before it is read.
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    EXPECT_EQ(kvo::testing::ReadFileText(shipped), kvo::testing::ReadFileText(reference));
}

TEST(Wmm, PolesAndNonsenseGiveFiniteOrZeroValues) {
    // At exactly 90 degrees this relies on FieldAt holding the latitude off the pole.
    EXPECT_TRUE(std::isfinite(ovMagvar(90.0f, 0.0f, 2026.0f)));
    EXPECT_TRUE(std::isfinite(ovMagvar(-90.0f, 45.0f, 2026.0f)));
    // Exact equality is sound because FieldAt returns its default Field for a NaN.
    EXPECT_EQ(ovMagvar(NAN, 0.0f, 2026.0f), 0.0);
}

}  // namespace
