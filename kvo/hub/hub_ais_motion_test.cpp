// What a target keeps of an AIS report's motion: a speed, course or heading
// the ship reports as "not available" replaces the one before, shows as N/A
// and leaves the closest point of approach undefined; a real 0 stays a value.
#include <gtest/gtest.h>

#include <cstdio>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/ais_payload_writer.h"
#include "kvo/targets/targets.h"

namespace {

// One message 1 of MMSI 244000001 at 52 N, 4 E: raw SOG (0.1 kn), raw COG
// (0.1 degree) and heading.
std::string PositionReport(uint32_t sog, uint32_t cog, uint32_t heading, double lat = 52.0) {
    AisPayloadWriter p;
    p.Put(1, 6).Put(0, 2).Put(244000001, 30).Put(0, 4).Put(0, 8).Put(sog, 10).Put(1, 1);
    p.Put(static_cast<uint32_t>(4.0 * 600000), 28).Put(static_cast<uint32_t>(lat * 600000), 27);
    p.Put(cog, 12).Put(heading, 9).Put(10, 6).Put(0, 24);
    int fill = 0;
    const std::string payload = p.Armour(&fill);
    char body[128];
    std::snprintf(body, sizeof body, "AIVDM,1,1,,A,%s,%d", payload.c_str(), fill);
    unsigned sum = 0;
    for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[160];
    std::snprintf(line, sizeof line, "!%s*%02X\r\n", body, sum & 0xFF);
    return line;
}

TEST(AisTargetMotion, NotAvailableReplacesTheEarlierValueAndLeavesNoCpa) {
    hubtest::TestHub t;
    ASSERT_EQ(t.hub.OnAisSentence(PositionReport(65, 450, 44), 1), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    CTargets& ship = *t.hub.m_TargetList[0];
    EXPECT_FLOAT_EQ(ship.m_Sog, 6.5f);
    EXPECT_FLOAT_EQ(ship.m_Cog, 45.0f);

    // The ship stops reporting its motion: speed 1023, course 3600, heading 511.
    ASSERT_EQ(t.hub.OnAisSentence(PositionReport(1023, 3600, 511, 52.001), 1), 1);
    EXPECT_TRUE(IsSogNotAvailable(ship.m_Sog)) << ship.m_Sog;
    EXPECT_TRUE(IsCogNotAvailable(ship.m_Cog)) << ship.m_Cog;
    EXPECT_EQ(ship.m_Heading, kHeadingNotAvailable);
    EXPECT_TRUE(IsSogNotAvailable(ship.m_History.back().m_Sog));

    double lat, lon, run, dcpa;
    EXPECT_EQ(ship.ComputeCpa(52.0, 4.01, 270.0f, 5.0f, lat, lon, run, dcpa), -1.0);
    const std::string info = ship.GetInfoText(52.0, 4.01, 270.0f, 5.0f, 6.0, 1.0);
    EXPECT_NE(info.find("N/A,  N/A"), std::string::npos) << info;  // speed and course
    EXPECT_EQ(info.find("CPA:"), std::string::npos) << info;

    // A stopped ship reports 0 kn, course 0: values, and a CPA again.
    ASSERT_EQ(t.hub.OnAisSentence(PositionReport(0, 0, 0, 52.002), 1), 1);
    EXPECT_EQ(ship.m_Sog, 0.0f);
    EXPECT_EQ(ship.m_Cog, 0.0f);
    EXPECT_EQ(ship.m_Heading, 0.0f);
    EXPECT_GT(ship.ComputeCpa(52.0, 4.01, 270.0f, 5.0f, lat, lon, run, dcpa), 0.0);
}

// The first report of a ship that gives no motion: a target without a
// course, not one heading north at 0 kn.
TEST(AisTargetMotion, NewTargetWithoutMotionHasNone) {
    hubtest::TestHub t;
    ASSERT_EQ(t.hub.OnAisSentence(PositionReport(1023, 3600, 511), 1), 1);
    ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
    const CTargets& ship = *t.hub.m_TargetList[0];
    EXPECT_TRUE(IsSogNotAvailable(ship.m_Sog)) << ship.m_Sog;
    EXPECT_TRUE(IsCogNotAvailable(ship.m_Cog)) << ship.m_Cog;
}

}  // namespace
