#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

namespace {

class TrueWind : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = {g_NMEA.m_Lat,         g_NMEA.m_Lng,      g_NMEA.m_bSimulate,
                  g_NMEA.m_SimCourse,   g_NMEA.m_SimSpeed, g_NMEA.m_Hdg,
                  g_NMEA.m_Cog,         g_NMEA.m_Sog,      g_NMEA.m_WindAppSpeed,
                  g_NMEA.m_WindAppAngle};
        g_NMEA.m_Lat = 50;
        g_NMEA.m_Lng = -4;
        g_NMEA.m_bSimulate = 0;
        g_NMEA.m_Hdg = g_NMEA.m_Cog = g_NMEA.m_Sog = 0;
    }
    void TearDown() override {
        g_NMEA.m_Lat = saved_.lat;
        g_NMEA.m_Lng = saved_.lng;
        g_NMEA.m_bSimulate = saved_.sim;
        g_NMEA.m_SimCourse = saved_.simCourse;
        g_NMEA.m_SimSpeed = saved_.simSpeed;
        g_NMEA.m_Hdg = saved_.hdg;
        g_NMEA.m_Cog = saved_.cog;
        g_NMEA.m_Sog = saved_.sog;
        g_NMEA.m_WindAppSpeed = saved_.appSpeed;
        g_NMEA.m_WindAppAngle = saved_.appAngle;
    }
    struct {
        double lat, lng;
        uint8_t sim;
        float simCourse, simSpeed, hdg, cog, sog, appSpeed, appAngle;
    } saved_{};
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

TEST_F(TrueWind, BeamReachWithHeadingUsesTheVariation) {
    // Heading 90 magnetic, making 5 knots east; apparent 5 knots on the port
    // bow at -45 with the boat's own 5 knots: the true wind blows from the north-ish.
    const double var = ovMagvar(50.0f, -4.0f, 2026.0f);
    g_NMEA.m_Hdg = float(90 - var);  // magnetic heading that is 90 true
    g_NMEA.m_Cog = 90;
    g_NMEA.m_Sog = 5;
    g_NMEA.m_WindAppSpeed = float(5 * std::sqrt(2.0));
    g_NMEA.m_WindAppAngle = -45;
    ComputeTrueWind();
    EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, 5, 0.01);
    // From the north (360 or 0), within the variation's change since the start of the year.
    EXPECT_NEAR(std::fmod(g_NMEA.m_WindTrueAngle + 180.0, 360.0), 180.0, 0.5);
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
