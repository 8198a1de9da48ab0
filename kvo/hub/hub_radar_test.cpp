// Radar and ARPA target sentences into the hub's radar values and targets.
#include <gtest/gtest.h>

#include <cmath>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

namespace {

using hubtest::Sentence;
using hubtest::TestHub;

constexpr double kPi = 3.14159265358979323846;

// Distance (Nm) and bearing (degrees) on a local plane, for the few miles a
// radar sees.
void RangeBearing(double lat0, double lon0, double lat, double lon, double& range,
                  double& bearing) {
    const double x = (lon - lon0) * 60.0 * std::cos(lat0 * kPi / 180.0);
    const double y = (lat - lat0) * 60.0;
    range = std::hypot(x, y);
    bearing = std::fmod(std::atan2(x, y) * 180.0 / kPi + 360.0, 360.0);
}

struct RadarHub : TestHub {
    RadarHub() {
        hub.m_Lat = 50.0;
        hub.m_Lng = -4.0;
    }
    const CTargets* Target(int32_t mmsi) const { return hub.FindTarget(mmsi); }
    void ExpectAt(const CTargets* t, double range, double bearing) const {
        ASSERT_NE(t, nullptr);
        double r, b;
        RangeBearing(hub.m_Lat, hub.m_Lng, t->m_Lat, t->m_Lon, r, b);
        EXPECT_NEAR(r, range, 0.002);
        EXPECT_NEAR(b, bearing, 0.05);
    }
};

TEST(TtmSentence, RangeBearingUnitsAndIdentity) {
    struct Case {
        const char* what;
        const char* body;
        float cog;
        double range, bearing;
        float sog, course;
    } cases[] = {
        {"relative bearing on the course", "RATTM,07,2.0,350,R,10.0,20,R,,,N,TGT,T,,123519,A",
         20.0f, 2.0, 10.0, 10.0f, 40.0f},
        {"kilometres: range and speed", "RATTM,07,1.852,90,T,18.52,180,T,,,K,TGT,T,,123519,A", 0.0f,
         1.0, 90.0, 10.0f, 180.0f},
        {"statute miles", "RATTM,07,1.15078,45,T,11.5078,270,T,,,S,TGT,T,,123519,A", 0.0f, 1.0,
         45.0, 10.0f, 270.0f},
        {"a stopped target", "RATTM,07,0.5,180,T,0.0,0,T,,,N,TGT,T,,123519,A", 0.0f, 0.5, 180.0,
         0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RadarHub t;
        t.hub.m_Cog = c.cog;
        t.hub.ReceiveText(Sentence(c.body), 1);
        const CTargets* target = t.Target(999999907);
        t.ExpectAt(target, c.range, c.bearing);
        EXPECT_EQ(target->m_Name, "ARPA7-TGT");
        EXPECT_EQ(target->m_Kind, kTargetKindArpa);
        EXPECT_EQ(target->m_StaticReceived, 1);
        EXPECT_NEAR(target->m_Sog, c.sog, 1e-4);
        EXPECT_NEAR(target->m_Cog, c.course, 1e-4);
        EXPECT_EQ(target->m_Visible, 1);
    }
}

// A relative bearing is measured from the ship's head: with a heading
// sensor aboard it is made true with the heading, not the course (they differ
// by the drift angle); the course stands in only without a heading.
TEST(TtmSentence, RelativeBearingIsTakenFromTheShipsHead) {
    const struct {
        float hdg, cog;
        double bearing;
    } cases[] = {
        {30.0f, 20.0f, 20.0},  // 350 + 30
        {0.0f, 20.0f, 10.0},   // no heading: 350 + the course
        {355.5f, 20.0f, 345.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.hdg);
        RadarHub t;
        t.hub.m_Hdg = c.hdg;
        t.hub.m_Cog = c.cog;
        t.hub.ReceiveText(Sentence("RATTM,07,2.0,350,R,10.0,20,T,,,N,TGT,T,,123519,A"), 1);
        t.ExpectAt(t.Target(999999907), 2.0, c.bearing);
    }
}

TEST(TtmSentence, NeedsARightChecksumAndUpdatesTheSameTarget) {
    RadarHub t;
    t.hub.ReceiveText("$RATTM,07,2.0,350,T,10.0,20,T,,,N,TGT,T,,123519,A\r\n", 0);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    std::string wrong = Sentence("RATTM,07,2.0,350,T,10.0,20,T,,,N,TGT,T,,123519,A");
    wrong[wrong.size() - 3] = wrong[wrong.size() - 3] == '1' ? '2' : '1';
    t.hub.ReceiveText(wrong, 0);
    EXPECT_TRUE(t.hub.m_TargetList.empty());

    t.hub.ReceiveText(Sentence("RATTM,07,2.0,350,T,10.0,20,T,,,N,TGT,T,,123519,A"), 0);
    t.hub.ReceiveText(Sentence("RATTM,07,1.9,350,T,0.0,20,T,,,N,TGT,L,,123529,A"), 0);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets* target = t.Target(999999907);
    EXPECT_EQ(target->GetHistoryCount(), 2);
    EXPECT_FLOAT_EQ(target->m_Sog, 0.0f);  // a stopped target, not "no speed"
    EXPECT_EQ(target->m_Visible, 0);       // lost
}

TEST(RadarTargetNumbers, OnlyZeroToNinetyNineMakeATarget) {
    for (const char* number : {"-123456789", "100", "2000000000"}) {
        SCOPED_TRACE(number);
        RadarHub t;
        t.hub.ReceiveText(
            Sentence(std::string("RATTM,") + number + ",2.0,90,T,7.5,45,T,,,N,TGT,T,,123519,A"), 0);
        t.hub.ReceiveText(
            Sentence(std::string("RATLL,") + number + ",5001.200,N,00402.000,W,TGT,123520,T,"), 0);
        EXPECT_TRUE(t.hub.m_TargetList.empty());
    }
    RadarHub t;
    t.hub.ReceiveText(Sentence("RATTM,99,2.0,90,T,7.5,45,T,,,N,TGT,T,,123519,A"), 0);
    t.hub.ReceiveText(Sentence("RATLL,00,5001.200,N,00402.000,W,TGT,123520,T,"), 0);
    EXPECT_NE(t.Target(999999999), nullptr);
    EXPECT_NE(t.Target(999999900), nullptr);
}

TEST(TllSentence, PositionLostStatusAndNetworkIdentity) {
    RadarHub t;
    t.hub.ReceiveText(Sentence("RATTM,03,2.0,90,T,7.5,45,T,,,N,BUOY,T,,123519,A"), 0);
    t.hub.ReceiveText(Sentence("RATLL,03,5001.200,N,00402.000,W,BUOY,123520,L,"), 0);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets* target = t.Target(999999903);
    EXPECT_NEAR(target->m_Lat, 50.02, 1e-9);
    EXPECT_NEAR(target->m_Lon, -4.0333333333, 1e-9);
    EXPECT_EQ(target->m_Visible, 0);
    EXPECT_FLOAT_EQ(target->m_Sog, 7.5f);  // TLL has no speed: the TTM's stays
    EXPECT_FLOAT_EQ(target->m_Cog, 45.0f);

    CWanTarget connection;
    connection.m_Name = "Cirrus";
    connection.m_ConnectionId = 12;
    t.hub.ParseSentence(Sentence("RATLL,04,5003.000,N,00401.000,W,X,123520,T,"), &connection, 0);
    const CTargets* remote = nullptr;
    for (const auto& target : t.hub.m_TargetList)
        if (target->m_Kind == kTargetKindRemote) remote = target.get();
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(IsReservedIdentity(remote->m_Mmsi));
    EXPECT_NE(remote->m_Mmsi, connection.m_TargetId) << "the radar target is not the ship";
    EXPECT_EQ(remote->m_Kind, kTargetKindRemote);
    EXPECT_EQ(remote->m_Name, "Cirrus");
    EXPECT_NEAR(connection.m_Lat, 50.05, 1e-9);
    EXPECT_NEAR(connection.m_Lon, -4.0166666667, 1e-9);
}

TEST(RsdSentence, CursorAndMarkers) {
    RadarHub t;
    t.hub.m_Hdg = 0.0f;
    t.hub.m_Cog = 90.6f;
    // Origin 1 at the ship, marker 1 at 1.0 Nm on bearing line 10 (relative
    // to the course, 90); marker 2 reads zeros; cursor 2 Nm at 0.
    t.hub.ReceiveText(Sentence("RARSD,0,0,1.0,10,0,0,0,0,2.0,0,6,N,H"), 0);
    EXPECT_EQ(t.hub.m_Radar.m_bRadarValid, 1);
    EXPECT_DOUBLE_EQ(t.hub.m_Radar.m_RadarRangeScale, 6.0);
    double r, b;
    RangeBearing(50.0, -4.0, t.hub.m_Radar.m_RadarCursorLat, t.hub.m_Radar.m_RadarCursorLng, r, b);
    EXPECT_NEAR(r, 2.0, 0.002);
    EXPECT_NEAR(b, 90.0, 0.05);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets* marker = t.Target(kRadarMarker1Mmsi);
    t.ExpectAt(marker, 1.0, 100.0);
    EXPECT_EQ(marker->m_Name, "RADAR-1");
    EXPECT_EQ(marker->m_Kind, kTargetKindRadar);
    EXPECT_EQ(t.Target(kRadarMarker2Mmsi), nullptr);

    // All markers at zero: only the cursor moves.
    RadarHub quiet;
    quiet.hub.m_Hdg = 45.0f;
    quiet.hub.ReceiveText(Sentence("RARSD,0,0,0,0,0,0,0,0,3.0,0,6,K,H"), 0);
    EXPECT_TRUE(quiet.hub.m_TargetList.empty());
    RangeBearing(50.0, -4.0, quiet.hub.m_Radar.m_RadarCursorLat, quiet.hub.m_Radar.m_RadarCursorLng,
                 r, b);
    EXPECT_NEAR(r, 3.0 / 1.852, 0.002);
    EXPECT_NEAR(b, 45.0, 0.05);
}

TEST(RsdSentence, TooFewFieldsChangeNothing) {
    RadarHub t;
    t.hub.ReceiveText(Sentence("RARSD,0,0,1.0,10,0,0,0,0,2.0,0,6,N"), 0);
    EXPECT_EQ(t.hub.m_Radar.m_RadarTime, 0);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
}

}  // namespace
