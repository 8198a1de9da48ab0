#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

namespace {

class TrueWind : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Saved = {g_NMEA.m_Lat,         g_NMEA.m_Lng,      g_NMEA.m_bSimulate,
                   g_NMEA.m_SimCourse,   g_NMEA.m_SimSpeed, g_NMEA.m_Hdg,
                   g_NMEA.m_Cog,         g_NMEA.m_Sog,      g_NMEA.m_WindAppSpeed,
                   g_NMEA.m_WindAppAngle};
        g_NMEA.m_Lat = 50;
        g_NMEA.m_Lng = -4;
        g_NMEA.m_bSimulate = 0;
        g_NMEA.m_Hdg = g_NMEA.m_Cog = g_NMEA.m_Sog = 0;
    }
    void TearDown() override {
        g_NMEA.m_Lat = m_Saved.lat;
        g_NMEA.m_Lng = m_Saved.lng;
        g_NMEA.m_bSimulate = m_Saved.sim;
        g_NMEA.m_SimCourse = m_Saved.simCourse;
        g_NMEA.m_SimSpeed = m_Saved.simSpeed;
        g_NMEA.m_Hdg = m_Saved.hdg;
        g_NMEA.m_Cog = m_Saved.cog;
        g_NMEA.m_Sog = m_Saved.sog;
        g_NMEA.m_WindAppSpeed = m_Saved.appSpeed;
        g_NMEA.m_WindAppAngle = m_Saved.appAngle;
    }
    struct {
        double lat, lng;
        uint8_t sim;
        float simCourse, simSpeed, hdg, cog, sog, appSpeed, appAngle;
    } m_Saved{};
};

TEST_F(TrueWind, NoOrImpossibleApparentWindGivesZero) {
    for (float speed : {0.0005f, 301.0f, -301.0f}) {
        g_NMEA.m_WindTrueSpeed = g_NMEA.m_WindTrueAngle = 7;
        g_NMEA.m_WindAppSpeed = speed;
        g_NMEA.m_WindAppAngle = 40;
        ComputeTrueWind();
        EXPECT_EQ(g_NMEA.m_WindTrueSpeed, 0) << speed;
        EXPECT_EQ(g_NMEA.m_WindTrueAngle, 0) << speed;
    }
    g_NMEA.m_WindAppSpeed = 300;
    ComputeTrueWind();
    EXPECT_FLOAT_EQ(g_NMEA.m_WindTrueSpeed, 300);
}

TEST_F(TrueWind, StoppedBoatFeelsTheTrueWind) {
    g_NMEA.m_WindAppSpeed = 10;
    g_NMEA.m_WindAppAngle = 90;
    ComputeTrueWind();
    EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, 10, 1e-5);
    EXPECT_NEAR(g_NMEA.m_WindTrueAngle, 90, 1e-4);
}

TEST_F(TrueWind, HeadwindFromMotionAloneIsNoTrueWind) {
    // Motoring north at 6 knots in calm air: 6 knots apparent on the bow.
    g_NMEA.m_Cog = 0;
    g_NMEA.m_Sog = 6;
    g_NMEA.m_WindAppSpeed = 6;
    g_NMEA.m_WindAppAngle = 0;
    ComputeTrueWind();
    EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, 0, 1e-4);
}

// The hub keeps its heading true (magnetic sentences are turned true as they
// arrive), so no variation is added again, wherever the ship is.
TEST_F(TrueWind, TheHeadingIsTakenAsTrue) {
    g_NMEA.m_Lat = 45;  // Bay of Fundy: a variation of many degrees
    g_NMEA.m_Lng = -65;
    ASSERT_GT(std::fabs(ovMagvar(45.0f, -65.0f, 2026.0f)), 5.0);
    const struct {
        const char* what;
        float hdg, cog, sog, awa, aws;
        double twd, tws;
    } cases[] = {
        {"at rest, wind on the beam", 10, 0, 0, 80, 10, 90, 10},
        // Making 5 knots east with 5 knots on the port bow from the boat's
        // own motion and 5 from the north: the true wind blows from the north.
        {"beam reach", 90, 90, 5, -45, float(5 * std::sqrt(2.0)), 0, 5},
        {"at rest heading south, wind on the port beam", 180, 0, 0, -90, 12, 90, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_NMEA.m_Hdg = c.hdg;
        g_NMEA.m_Cog = c.cog;
        g_NMEA.m_Sog = c.sog;
        g_NMEA.m_WindAppAngle = c.awa;
        g_NMEA.m_WindAppSpeed = c.aws;
        ComputeTrueWind();
        EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, c.tws, 0.01);
        // 0 and 360 are both north.
        EXPECT_NEAR(std::fmod(g_NMEA.m_WindTrueAngle + 360.0 - c.twd + 180.0, 360.0), 180.0, 0.01);
    }
}

TEST_F(TrueWind, SimulationTakesTheSimulatedCourseAndSpeed) {
    g_NMEA.m_bSimulate = 1;
    g_NMEA.m_SimCourse = 0;
    g_NMEA.m_SimSpeed = 4;
    g_NMEA.m_Sog = 99;  // not used while simulating
    g_NMEA.m_WindAppSpeed = 4;
    g_NMEA.m_WindAppAngle = 0;
    ComputeTrueWind();
    EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, 0, 1e-4);
}

}  // namespace
