// Received values no instrument can give: angles of any size are reduced at
// once (never stepped down by 360s on the UI thread), and speeds, depths and
// temperatures beyond what can be measured are not available, counted and
// never stored. Each case is one line as a damaged receiver sent it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/targets.h"

namespace {

using hubtest::Sentence;
using hubtest::TestHub;

// Own ship as the cases find it: a sane state each value would overwrite.
void SaneShip(kvoNMEA& h) {
    h.m_Lat = 50.0;
    h.m_Lng = -4.0;
    h.m_Sog = 6.0f;
    h.m_Stw = 5.5f;
    h.m_Cog = 90.0f;
    h.m_Hdg = 92.0f;
    h.m_WindAppSpeed = 12.0f;
    h.m_WindAppAngle = 40.0f;
    h.m_DepthWater = h.m_DepthTransducer = h.m_DepthKeel = 14.0f;
    h.m_WaterTemp = 17.0f;
}

TEST(ReceivedValues, HugeAnglesAreReducedAtOnce) {
    const struct {
        const char* body;
        float kvoNMEA::*field;
        double want;
    } cases[] = {
        {"GPRMC,120000,A,5000.000,N,00400.000,W,6.0,10000000000090.0,010126,,", &kvoNMEA::m_Cog,
         std::fmod(10000000000090.0, 360.0)},
        {"HCHDT,-10000000000000,T", &kvoNMEA::m_Hdg, 360.0 - std::fmod(1e13, 360.0)},
        {"IIVHW,7200000000045,T,,M,5.5,N,,K", &kvoNMEA::m_Hdg, 45.0},
        {"IIMWV,1e13,R,12.0,N,A", &kvoNMEA::m_WindAppAngle, -80.0},  // 1e13 = 280 (mod 360)
        {"IIVWR,-3600000000050,L,12.0,N,,,,", &kvoNMEA::m_WindAppAngle, 50.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TestHub t;
        SaneShip(t.hub);
        const auto start = std::chrono::steady_clock::now();
        t.hub.ReceiveText(Sentence(c.body), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_NEAR(t.hub.*c.field, c.want, 0.01);
    }
}

TEST(ReceivedValues, RadarBearingsOfAnySizeTakeNoTime) {
    TestHub t;
    SaneShip(t.hub);
    const auto start = std::chrono::steady_clock::now();
    t.hub.ReceiveText(Sentence("RARSD,0,0,1.0,1e13,0,0,0,0,2.0,1e13,6,N,H"), 1);
    t.hub.ReceiveText(Sentence("RATTM,07,2.0,1e13,R,10.0,1e13,R,,,N,TGT,T,,123519,A"), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(t.hub.m_Radar.m_bRadarValid, 1);
    const CTargets* arpa = t.hub.FindTarget(kArpaMmsiBase + 7);
    ASSERT_NE(arpa, nullptr);
    EXPECT_GE(arpa->m_Cog, 0.0f);
    EXPECT_LT(arpa->m_Cog, 360.0f);

    // The CPA with an own course of that size: computed at once.
    double lat, lon, run, dcpa;
    const auto cpaStart = std::chrono::steady_clock::now();
    CTargets target;
    target.m_Lat = 50.01;
    target.m_Lon = -4.0;
    target.m_Sog = 5.0f;
    target.m_Cog = 180.0f;
    target.ComputeCpa(50.0, -4.0, 1e13f, 6.0f, lat, lon, run, dcpa);
    EXPECT_LT(std::chrono::steady_clock::now() - cpaStart, std::chrono::seconds(10));
}

// Own-ship angles that are no number or beyond a turn still give the radar
// a defined base bearing (whole degrees of such a value are undefined).
TEST(ReceivedValues, RadarBaseFromAnyOwnHeading) {
    for (float hdg : {NAN, INFINITY, 1e30f, -1e30f}) {
        SCOPED_TRACE(hdg);
        TestHub t;
        SaneShip(t.hub);
        t.hub.m_Hdg = hdg;
        t.hub.m_Cog = NAN;
        t.hub.ReceiveText(Sentence("RARSD,0,0,1.0,10,0,0,0,0,2.0,0,6,N,H"), 1);
        EXPECT_TRUE(std::isfinite(t.hub.m_Radar.m_RadarCursorLat));
    }
}

TEST(ReceivedValues, ImpossibleSpeedsDepthsAndTemperaturesAreNotStored) {
    const struct {
        const char* body;
        float kvoNMEA::*field;
    } cases[] = {
        {"GPRMC,120000,A,5000.000,N,00400.000,W,5000.0,90.0,010126,,", &kvoNMEA::m_Sog},
        {"GPRMC,120000,A,5000.000,N,00400.000,W,-3.0,90.0,010126,,", &kvoNMEA::m_Sog},
        {"GPVTG,90.0,T,,M,1e9,N,,K,A", &kvoNMEA::m_Sog},
        {"IIVHW,92.0,T,,M,-2.0,N,,K", &kvoNMEA::m_Stw},
        {"IIVHW,92.0,T,,M,1200.0,N,,K", &kvoNMEA::m_Stw},
        {"IIMWV,40,R,1500.0,N,A", &kvoNMEA::m_WindAppSpeed},
        {"IIMWV,40,R,-12.0,N,A", &kvoNMEA::m_WindAppSpeed},
        {"SDDBT,,f,20000.0,M,,F", &kvoNMEA::m_DepthTransducer},
        {"SDDBT,,f,-4.0,M,,F", &kvoNMEA::m_DepthTransducer},
        {"SDDBS,,f,99999.0,M,,F", &kvoNMEA::m_DepthWater},
        {"SDDBK,,f,-1.0,M,,F", &kvoNMEA::m_DepthKeel},
        {"SDDPT,15000.0,0.5", &kvoNMEA::m_DepthTransducer},
        {"YXMTW,500.0,C", &kvoNMEA::m_WaterTemp},
        {"YXMTW,-80.0,C", &kvoNMEA::m_WaterTemp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        TestHub t;
        SaneShip(t.hub);
        const float before = t.hub.*c.field;
        t.hub.ReceiveText(Sentence(c.body), 1);
        EXPECT_EQ(t.hub.*c.field, before);
        EXPECT_EQ(t.hub.m_nBadFields, 1);
    }
    // Values an instrument does give are taken and count as nothing bad.
    TestHub t;
    SaneShip(t.hub);
    t.hub.ReceiveText(Sentence("GPRMC,120000,A,5000.000,N,00400.000,W,0.0,90.0,010126,,"), 1);
    t.hub.ReceiveText(Sentence("SDDBT,,f,11000.0,M,,F"), 1);
    t.hub.ReceiveText(Sentence("YXMTW,-1.8,C"), 1);
    EXPECT_EQ(t.hub.m_Sog, 0.0f);
    EXPECT_EQ(t.hub.m_DepthTransducer, 11000.0f);
    EXPECT_FLOAT_EQ(t.hub.m_WaterTemp, -1.8f);
    EXPECT_EQ(t.hub.m_nBadFields, 0);
}

// A radar target's speed that no vessel makes is not available.
TEST(ReceivedValues, ImpossibleRadarTargetSpeedIsNotAvailable) {
    TestHub t;
    SaneShip(t.hub);
    t.hub.ReceiveText(Sentence("RATTM,07,2.0,10,T,5000.0,20,T,,,N,TGT,T,,123519,A"), 1);
    const CTargets* arpa = t.hub.FindTarget(kArpaMmsiBase + 7);
    ASSERT_NE(arpa, nullptr);
    EXPECT_TRUE(IsSogNotAvailable(arpa->m_Sog)) << arpa->m_Sog;
    EXPECT_EQ(t.hub.m_nBadFields, 1);
}

}  // namespace
