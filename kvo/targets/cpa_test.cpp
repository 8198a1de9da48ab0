// Closest point of approach against an independent relative-motion
// computation on a local plane, and the risk grade.
#include <gtest/gtest.h>

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/targets/targets.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A local east/north plane in Nm around (lat0, lon0), as a chart at that
// latitude would show it.
struct LocalPlane {
    double lat0, lon0;
    void ToPlane(double lat, double lon, double& x, double& y) const {
        x = (lon - lon0) * 60.0 * std::cos(lat0 * kPi / 180.0);
        y = (lat - lat0) * 60.0;
    }
    void ToLatLon(double x, double y, double& lat, double& lon) const {
        lat = lat0 + y / 60.0;
        lon = lon0 + x / (60.0 * std::cos(lat0 * kPi / 180.0));
    }
};

void Velocity(double course, double speed, double& vx, double& vy) {
    vx = speed * std::sin(course * kPi / 180.0);  // east
    vy = speed * std::cos(course * kPi / 180.0);  // north
}

struct Expected {
    double tcpa_minutes;
    double dcpa;
};

// Minimises |r0 + (vt - vo) t| over t.
Expected RelativeMotion(double x, double y, double own_course, double own_speed, double tgt_course,
                        double tgt_speed) {
    double ox, oy, tx, ty;
    Velocity(own_course, own_speed, ox, oy);
    Velocity(tgt_course, tgt_speed, tx, ty);
    const double vx = tx - ox;
    const double vy = ty - oy;
    const double t = -(x * vx + y * vy) / (vx * vx + vy * vy);
    return {t * 60.0, std::hypot(x + vx * t, y + vy * t)};
}

TEST(ClosestPointOfApproach, EncounterTable) {
    const LocalPlane plane{50.0, -4.0};
    struct Case {
        const char* what;
        double x, y;  // target relative to own ship, Nm east and north
        double own_course, own_speed, tgt_course, tgt_speed;
    } cases[] = {
        {"head-on, dead ahead", 0.0, 3.0, 0.0, 10.0, 180.0, 12.0},
        {"head-on, slightly offset", 0.2, 4.0, 0.0, 8.0, 180.0, 8.0},
        {"crossing from starboard", 3.0, 3.0, 0.0, 10.0, 270.0, 10.0},
        {"crossing from port", -2.0, 1.5, 45.0, 6.0, 110.0, 14.0},
        {"overtaking", 0.1, 1.0, 0.0, 15.0, 0.0, 6.0},
        {"being overtaken", -0.3, -2.0, 90.0, 5.0, 60.0, 18.0},
        {"diverging (CPA past)", 1.0, 1.0, 180.0, 10.0, 45.0, 10.0},
        {"stationary target ahead", 0.5, 2.0, 10.0, 7.0, 0.0, 0.0},
        {"own ship stopped", 2.0, -1.0, 0.0, 0.0, 300.0, 9.0},
        {"southern course, eastern target", 1.5, -3.0, 200.0, 11.0, 320.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double lat, lon;
        plane.ToLatLon(c.x, c.y, lat, lon);
        CTargets t;
        t.m_Lat = lat;
        t.m_Lon = lon;
        t.m_Cog = static_cast<float>(c.tgt_course);
        t.m_Sog = static_cast<float>(c.tgt_speed);
        double cpaLat = 0, cpaLon = 0, run = 0, dcpa = 0;
        const double tcpa =
            t.ComputeCpa(plane.lat0, plane.lon0, static_cast<float>(c.own_course),
                         static_cast<float>(c.own_speed), cpaLat, cpaLon, run, dcpa);
        const Expected e =
            RelativeMotion(c.x, c.y, c.own_course, c.own_speed, c.tgt_course, c.tgt_speed);
        // The plane-sailing and the local plane agree to a few thousandths
        // of a mile over these ranges.
        EXPECT_NEAR(tcpa, e.tcpa_minutes, 0.05);
        EXPECT_NEAR(dcpa, e.dcpa, 0.005);
        EXPECT_DOUBLE_EQ(tcpa, t.m_Tcpa);
        EXPECT_DOUBLE_EQ(dcpa, t.m_Dcpa);
        EXPECT_NEAR(run, c.own_speed * e.tcpa_minutes / 60.0, 0.01);
        EXPECT_DOUBLE_EQ(run, t.m_CpaRun);
        // Own ship at the CPA: its run along its course.
        double ox, oy, px, py;
        Velocity(c.own_course, run, ox, oy);
        plane.ToPlane(cpaLat, cpaLon, px, py);
        EXPECT_NEAR(px, ox, 0.005);
        EXPECT_NEAR(py, oy, 0.005);
    }
}

TEST(ClosestPointOfApproach, UndefinedWhenMotionIsAlikeOrUnknown) {
    struct Case {
        const char* what;
        float own_cog, own_sog, tgt_cog, tgt_sog;
    } cases[] = {
        {"parallel at equal speed", 90.0f, 8.0f, 90.0f, 8.0f},
        {"both stopped", 0.0f, 0.0f, 0.0f, 0.0f},
        {"target speed not available (AIS)", 0.0f, 8.0f, 180.0f, 102.3f},
        {"target speed not available (other sources)", 0.0f, 8.0f, 180.0f, -99999.0f},
        {"target course not available", 0.0f, 8.0f, 360.0f, 5.0f},
        {"own speed not available", 0.0f, -99999.0f, 180.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTargets t;
        t.m_Lat = 50.05;
        t.m_Lon = -4.0;
        t.m_Cog = c.tgt_cog;
        t.m_Sog = c.tgt_sog;
        t.m_CpaRun = 7.0;  // kept as it was
        double cpaLat = 1, cpaLon = 1, run = 3, dcpa = 1;
        EXPECT_EQ(t.ComputeCpa(50.0, -4.0, c.own_cog, c.own_sog, cpaLat, cpaLon, run, dcpa), -1.0);
        EXPECT_EQ(t.m_Tcpa, -1.0);
        EXPECT_EQ(t.m_Dcpa, -1.0);
        EXPECT_EQ(dcpa, -1.0);
        EXPECT_EQ(cpaLat, 0.0);
        EXPECT_EQ(cpaLon, 0.0);
        EXPECT_EQ(t.m_CpaLat, 0.0);
        EXPECT_EQ(run, 3.0);
        EXPECT_EQ(t.m_CpaRun, 7.0);
        uint32_t colour = 0;
        EXPECT_EQ(t.GetRiskText(colour, 10, 2), "ZERO");
        EXPECT_EQ(colour, TargetRgb(0, 0, 255));
    }
}

TEST(ClosestPointOfApproach, TargetStoppedWithoutCourseIsStillATarget) {
    // A moored ship may report COG 360 (not available) at 0 kn: it does
    // not move, so its CPA is defined.
    CTargets t;
    t.m_Lat = 50.05;
    t.m_Lon = -4.0;
    t.m_Cog = 360.0f;
    t.m_Sog = 0.0f;
    double cpaLat, cpaLon, run, dcpa;
    EXPECT_NEAR(t.ComputeCpa(50.0, -4.0, 0.0f, 6.0f, cpaLat, cpaLon, run, dcpa), 30.0, 0.05);
    EXPECT_NEAR(dcpa, 0.0, 0.001);
}

TEST(RiskGrade, Table) {
    struct Case {
        double tcpa, dcpa, run;
        double safe_time, safe_dist;
        const char* text;
        uint32_t colour;
    } cases[] = {
        {-3.0, 0.1, 1.0, 10, 2, "ZERO", TargetRgb(0, 0, 255)},
        {3.0, 0.1, -1.0, 10, 2, "ZERO", TargetRgb(0, 0, 255)},
        {1.0, 0.0, 0.2, 4, 2, "VERY HIGH", TargetRgb(255, 0, 0)},
        {1.0, 0.0, 0.2, 1, 2, "HIGH", TargetRgb(255, 0, 0)},
        {12.0, 3.0, 2.0, 10, 2, "LOW", TargetRgb(128, 40, 40)},
        {12.0, 1.0, 2.0, 10, 2, "HIGH", TargetRgb(255, 0, 0)},
        {8.0, 3.0, 2.0, 10, 2, "HIGH", TargetRgb(255, 0, 0)},
        // The halves of the user's limits are not cut to whole numbers:
        // 5 min and 3 Nm give 2.5 min and 1.5 Nm.
        {2.4, 0.9, 0.5, 5, 3, "VERY HIGH", TargetRgb(255, 0, 0)},
        {2.5, 0.9, 0.5, 5, 3, "HIGH", TargetRgb(255, 0, 0)},
        {0.4, 0.2, 0.1, 1, 1, "VERY HIGH", TargetRgb(255, 0, 0)},
        {0.0, 0.0, 0.0, 0, 0, "LOW", TargetRgb(128, 40, 40)},
    };
    for (const Case& c : cases) {
        CTargets t;
        t.m_Tcpa = c.tcpa;
        t.m_Dcpa = c.dcpa;
        t.m_CpaRun = c.run;
        uint32_t colour = 0;
        EXPECT_EQ(t.GetRiskText(colour, c.safe_time, c.safe_dist), c.text)
            << c.tcpa << " min " << c.dcpa << " Nm";
        EXPECT_EQ(colour, c.colour);
    }
}

// The hover text's lines, in knots and nautical miles.
class HoverText : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Saved[0] = g_NavTools.Speeds;
        m_Saved[1] = g_NavTools.Distances;
        m_Saved[2] = g_NavTools.BaseStationMode;
        g_NavTools.Speeds = 1;
        g_NavTools.Distances = 1;
        g_NavTools.BaseStationMode = 0;
    }
    void TearDown() override {
        g_NavTools.Speeds = m_Saved[0];
        g_NavTools.Distances = m_Saved[1];
        g_NavTools.BaseStationMode = m_Saved[2];
    }
    int m_Saved[3] = {};
};

TEST_F(HoverText, HeadOnTargetShowsRiskAndCpaLines) {
    CTargets t;
    t.m_Name = "50% OFF";
    t.m_Mmsi = 244000001;
    t.m_Lat = 50.0 + 0.5 / 60.0;  // 0.5 Nm ahead
    t.m_Lon = -4.0;
    t.m_Cog = 180.0f;
    t.m_Sog = 15.0f;
    const std::string text = t.GetInfoText(50.0, -4.0, 0.0f, 15.0f, 4, 2);
    EXPECT_EQ(text.rfind("50% OFF MMSI:244000001\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\nDest: {not received}\r\n---\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Collision Potential: VERY HIGH\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CPA: "), std::string::npos) << text;
    EXPECT_NE(text.find("TimeToGo to CPA (TCPA) = "), std::string::npos) << text;
    EXPECT_NE(text.find("Distance to CPA (DTG)  = "), std::string::npos) << text;
    EXPECT_NE(text.find("Clearance Distance (DCPA) = "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "-----\r\n");
    EXPECT_NEAR(t.m_Tcpa, 1.0, 0.01);
}

TEST_F(HoverText, NoCpaLinesWithoutAnApproachNorInBaseStationMode) {
    CTargets t;
    t.m_Mmsi = 244000002;
    t.m_Lat = 50.02;
    t.m_Lon = -4.0;
    t.m_Cog = 90.0f;
    t.m_Sog = 8.0f;
    std::string text = t.GetInfoText(50.0, -4.0, 90.0f, 8.0f, 10, 2);
    EXPECT_EQ(text.rfind("MMSI:244000002\r\n", 0), 0u) << text;  // no name received
    EXPECT_NE(text.find("Collision Potential: ZERO\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("CPA: "), std::string::npos) << text;

    g_NavTools.BaseStationMode = 1;
    text = t.GetInfoText(50.0, -4.0, 90.0f, 8.0f, 10, 2);
    EXPECT_EQ(text.find("Collision Potential"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 5), "---\r\n");
}

}  // namespace
