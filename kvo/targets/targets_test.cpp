#include "kvo/targets/targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int64_t g_now = 1700000000;
int64_t FixedNow() {
    return g_now;
}

class TargetRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_now = 1700000000;
        SetTargetClock(&FixedNow);
    }
    void TearDown() override { SetTargetClock(nullptr); }
};

CTargets* Report(double lat, double lon, float cog, float sog, CTargets* into) {
    into->m_Lat = lat;
    into->m_Lon = lon;
    into->m_Cog = cog;
    into->m_Sog = sog;
    return into;
}

TEST_F(TargetRecordTest, FreshRecordHasTheNotReceivedDefaults) {
    CTargets t;
    EXPECT_EQ(t.m_Name, "{not received}");
    EXPECT_EQ(t.m_CallSign, "{not received}");
    EXPECT_EQ(t.m_Destination, "{not received}");
    EXPECT_EQ(t.m_Eta, "???");
    EXPECT_EQ(t.m_Heading, 511.0f);
    EXPECT_EQ(t.m_Rot, 128);
    EXPECT_EQ(t.m_NavStatus, -1);
    EXPECT_EQ(t.m_AidType, -1);
    EXPECT_EQ(t.m_OffPosition, -1);
    EXPECT_EQ(t.m_ClassLetter, 'A');
    EXPECT_EQ(t.m_Kind, kTargetKindNone);
    EXPECT_EQ(t.m_Visible, 1);
    EXPECT_EQ(t.m_IsFriend, 0);
    EXPECT_EQ(t.m_StaticReceived, 0);
    EXPECT_EQ(t.m_DteReady, 1);
    EXPECT_EQ(t.m_FriendColour, TargetRgb(100, 100, 100));
    EXPECT_EQ(t.m_Created, g_now);
    EXPECT_EQ(t.m_LastUpdate, g_now);
    EXPECT_EQ(t.GetHistoryCount(), 0);
    EXPECT_EQ(t.GetLastPointTime(), 0);
}

TEST_F(TargetRecordTest, IdenticalReportsAddOnePoint) {
    CTargets t, u1, u2;
    Report(54.1, 10.2, 45.0f, 6.5f, &t);
    EXPECT_EQ(t.AddHistoryPoint(t), 1);
    EXPECT_EQ(t.m_FirstLat, 54.1);
    EXPECT_EQ(t.m_FirstLon, 10.2);
    u1.m_LastUpdate = g_now + 180;
    EXPECT_EQ(t.AddHistoryPoint(*Report(54.1, 10.2, 45.0f, 6.5f, &u1)), -1);
    // Still there: the repeat refreshes the newest point's time.
    EXPECT_EQ(t.GetLastPointTime(), g_now + 180);
    EXPECT_EQ(t.m_LastUpdate, g_now + 180);
    EXPECT_EQ(t.AddHistoryPoint(*Report(54.2, 10.2, 45.0f, 6.5f, &u2)), 2);
    EXPECT_EQ(t.m_FirstLat, 54.1);
    EXPECT_EQ(t.m_Lat, 54.2);
}

TEST_F(TargetRecordTest, AHeadingOfItsOwnAtTheSamePlaceIsStillTheNewestHeading) {
    CTargets t, compass;
    Report(54.1, 10.2, 45.0f, 6.5f, &t);
    t.AddHistoryPoint(t);
    // A compass sentence of another installation: a heading, nothing else.
    compass.m_Lat = compass.m_Lon = 0.0;
    compass.m_Heading = 50.0f;
    EXPECT_EQ(t.AddHistoryPoint(compass), -1) << "no new point";
    EXPECT_FLOAT_EQ(t.m_Heading, 50.0f);
}

// A real 0 kn or 000° is a value. From a source that always carries the
// motion (AIS, TTM) a "not available" code is stored as such: the ship no
// longer reports that motion, so the old value must not stand in for it.
TEST_F(TargetRecordTest, ZeroSpeedAndCourseAreValuesNotMissing) {
    CTargets t;
    Report(54.1, 10.2, 45.0f, 6.5f, &t);
    t.m_Heading = 40.0f;
    t.AddHistoryPoint(t);

    struct Case {
        int given;
        float cog, sog, heading;
        float want_cog, want_sog, want_heading;
    } cases[] = {
        {1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {1, 360.0f, 102.3f, 511.0f, 360.0f, 102.3f, 511.0f},  // all not available
        {1, 90.0f, 3.0f, 91.0f, 90.0f, 3.0f, 91.0f},
        {1, 360.0f, -99999.0f, 511.0f, 360.0f, -99999.0f, 511.0f},
        {1, 90.0f, 3.0f, 91.0f, 90.0f, 3.0f, 91.0f},
        // A source that may leave fields out: its zeros are "not given".
        {0, 0.0f, 0.0f, 0.0f, 90.0f, 3.0f, 91.0f},
        {0, 0.0f, 0.0f, 511.0f, 90.0f, 3.0f, 91.0f},
        {0, 120.0f, 4.0f, 0.0f, 120.0f, 4.0f, 91.0f},
    };
    double lat = 54.1;
    for (const Case& c : cases) {
        CTargets u;
        lat += 0.01;  // a new position each time, so every report is recorded
        Report(lat, 10.2, c.cog, c.sog, &u);
        u.m_Heading = c.heading;
        u.m_KinematicsGiven = c.given;
        ASSERT_GT(t.AddHistoryPoint(u), 0);
        EXPECT_EQ(t.m_Cog, c.want_cog);
        EXPECT_EQ(t.m_Sog, c.want_sog);
        EXPECT_EQ(t.m_Heading, c.want_heading);
        EXPECT_EQ(t.m_History.back().m_Cog, c.want_cog);
        EXPECT_EQ(t.m_History.back().m_Sog, c.want_sog);
    }
}

TEST_F(TargetRecordTest, MissingPositionKeepsThePreviousOneAndRotIsAlwaysCopied) {
    CTargets t, u;
    Report(54.1, 10.2, 45.0f, 6.5f, &t);
    t.m_Rot = 20;
    t.AddHistoryPoint(t);
    Report(0.0, 0.0, 50.0f, 6.5f, &u);  // the decoder's "not available" position
    u.m_LastUpdate = g_now + 10;
    EXPECT_EQ(t.AddHistoryPoint(u), 2);
    EXPECT_EQ(t.m_Lat, 54.1);
    EXPECT_EQ(t.m_Lon, 10.2);
    EXPECT_EQ(t.m_Rot, 128);
    EXPECT_EQ(t.m_History.back().m_Rot, 128.0f);
    EXPECT_EQ(t.m_LastUpdate, g_now + 10);
    EXPECT_EQ(t.GetLastPointTime(), g_now + 10);
}

TEST_F(TargetRecordTest, MergeKeepsAReceivedNameAgainstBracedNames) {
    CTargets t, partA, partB;
    partA.m_Name = "SEA FOX ";
    partA.m_StaticReceived = 1;
    t.MergeStaticData(partA);
    EXPECT_EQ(t.m_Name, "SEA FOX ");
    partB.m_Name = "{";
    partB.m_ShipType = 36;
    partB.m_CallSign = "DK1234";
    partB.m_DimBow = 8;
    partB.m_StaticReceived = 1;
    t.MergeStaticData(partB);
    EXPECT_EQ(t.m_Name, "SEA FOX ");
    EXPECT_EQ(t.m_ShipType, 36);
    EXPECT_EQ(t.m_CallSign, "DK1234");
    EXPECT_EQ(t.m_DimBow, 8);
    CTargets fresh;  // defaults: {not received} name, status -1, zeros
    t.m_NavStatus = 5;
    t.MergeStaticData(fresh);
    EXPECT_EQ(t.m_Name, "SEA FOX ");
    EXPECT_EQ(t.m_NavStatus, 5);
    EXPECT_EQ(t.m_ShipType, 36);
    EXPECT_EQ(t.m_StaticReceived, 1);  // a report without static data keeps it
}

// A class B ship alternates message 24 parts A and B and sends message 19:
// none but part B carries a call sign, and none carries a destination or
// an ETA. Their defaults must not wipe what a message did carry.
TEST_F(TargetRecordTest, MergeKeepsReceivedTextsAgainstDefaults) {
    CTargets t, voyage;
    voyage.m_CallSign = "DK1234";
    voyage.m_Destination = "FALMOUTH";
    voyage.m_Eta = "14-07, 18:30";
    t.MergeStaticData(voyage);

    CTargets partA;  // only a name
    partA.m_Name = "SEA FOX ";
    partA.m_StaticReceived = 1;
    t.MergeStaticData(partA);
    EXPECT_EQ(t.m_Name, "SEA FOX ");
    EXPECT_EQ(t.m_CallSign, "DK1234");
    EXPECT_EQ(t.m_Destination, "FALMOUTH");
    EXPECT_EQ(t.m_Eta, "14-07, 18:30");

    CTargets renamed;  // a received text still replaces the one before
    renamed.m_CallSign = "DK9999";
    renamed.m_Destination = "BREST";
    renamed.m_Eta = "00-00, 24:60";  // "not available", as the ship sent it
    t.MergeStaticData(renamed);
    EXPECT_EQ(t.m_CallSign, "DK9999");
    EXPECT_EQ(t.m_Destination, "BREST");
    EXPECT_EQ(t.m_Eta, "00-00, 24:60");
}

TEST_F(TargetRecordTest, PruningKeepsTheNewestPoint) {
    CTargets t;
    for (int i = 0; i < 5; ++i) {
        CTargets u;
        Report(54.0 + i * 0.01, 10.0, 10.0f, 5.0f, &u);
        u.m_LastUpdate = 1000 + i * 100;
        t.AddHistoryPoint(u);
    }
    t.PruneHistory(1250);
    ASSERT_EQ(t.GetHistoryCount(), 2);
    EXPECT_EQ(t.m_History[0].m_Time, 1300);
    t.PruneHistory(999999);
    ASSERT_EQ(t.GetHistoryCount(), 1);
    EXPECT_EQ(t.m_History[0].m_Time, 1400);
    g_now = 1500;
    EXPECT_EQ(t.GetAgeSeconds(), 100);
}

TEST_F(TargetRecordTest, NotAvailableMarkers) {
    for (float sog : {102.3f, -99999.0f}) EXPECT_TRUE(IsSogNotAvailable(sog)) << sog;
    for (float sog : {0.0f, 6.5f, 102.2f, 102.4f}) EXPECT_FALSE(IsSogNotAvailable(sog)) << sog;
    for (float cog : {360.0f, 409.5f, 511.0f, -99999.0f, -1.0f}) {
        EXPECT_TRUE(IsCogNotAvailable(cog)) << cog;
    }
    for (float cog : {0.0f, 225.0f, 359.9f}) EXPECT_FALSE(IsCogNotAvailable(cog)) << cog;
}

TEST_F(TargetRecordTest, SourceAndMmsiTexts) {
    CTargets t;
    t.m_Mmsi = 2111240;
    EXPECT_EQ(t.GetMmsiText(), "002111240");
    struct {
        int kind;
        char letter;
        const char* text;
    } cases[] = {{1, 'B', "[Class B] AIS"}, {1, 'N', "[NavAid] AIS"}, {1, 'A', "[Class A] AIS"},
                 {1, 'S', "[SAR] AIS"},     {1, 'P', "[BASE] AIS"},   {1, 'M', "Manual"},
                 {1, 'X', "AIS"},           {2, 'A', "ARPA"},         {3, 'A', "RADAR"},
                 {4, 'A', "Manual"},        {5, 'A', "Remote"},       {6, 'A', "GpsGate"},
                 {7, 'A', "DSC"},           {0, 'A', "Unknown"}};
    for (const auto& c : cases) {
        t.m_Kind = c.kind;
        t.m_ClassLetter = c.letter;
        EXPECT_EQ(t.GetSourceText(), c.text) << c.kind << c.letter;
    }
}

TEST_F(TargetRecordTest, AisLogLineFields) {
    CTargets t;
    t.m_Mmsi = 244000001;
    t.m_Name = "50% %s OFF";  // received text is never a format
    t.m_CallSign = "PD1234";
    t.m_Destination = "IJMUIDEN";
    t.m_ShipType = 36;
    CTargets u;
    Report(52.0, 4.0, 0.0f, 6.0f, &u);
    u.m_LastUpdate = g_now;
    t.AddHistoryPoint(u);
    CTargets v;
    Report(52.1, 4.0, 0.0f, 6.0f, &v);
    v.m_LastUpdate = g_now + 3600;
    t.AddHistoryPoint(v);

    std::vector<std::string> fields;
    std::string line = t.GetAisLogLine();
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[0], "244000001");
    EXPECT_EQ(fields[1], "50% %s OFF");
    EXPECT_EQ(fields[2], "PD1234");
    EXPECT_EQ(fields[9], "6.00");  // 6 Nm in one hour
    EXPECT_EQ(fields[10], "0.0");
    EXPECT_EQ(fields[11], "IJMUIDEN");
    EXPECT_EQ(fields[12], "Vessel");
    EXPECT_NE(fields[3], fields[6]);  // acquired and lost an hour apart
}

TEST_F(TargetRecordTest, AisLogLineAcquiredAndLostInTheSameSecond) {
    CTargets t;
    t.m_Mmsi = 244000002;
    CTargets u;
    Report(52.0, 4.0, 0.0f, 6.0f, &u);
    t.AddHistoryPoint(u);
    t.m_Lat = 52.01;  // moved since, without a newer point
    EXPECT_NE(t.GetAisLogLine().find("\t1.00\t"), std::string::npos) << t.GetAisLogLine();
    CTargets still;
    still.m_Mmsi = 244000003;
    EXPECT_NE(still.GetAisLogLine().find("\t0.00\t"), std::string::npos) << still.GetAisLogLine();
}

}  // namespace
