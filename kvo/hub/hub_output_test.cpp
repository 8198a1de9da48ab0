#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_test_support.h"
#include "kvo/targets/wan_target.h"

namespace {

using outtest::OutputHub;
using Lines = std::vector<std::string>;

TEST(NmeaOutput, SendSentenceHandsOverWithOneLineEnd) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    EXPECT_EQ(h.SendSentence("$GPXXX,1*00", nullptr), 0);
    o.port(2)->SetOpen(false);
    EXPECT_EQ(h.SendSentence("$GPXXX,1*00", o.port(2)), 0);
    EXPECT_TRUE(o.written(2).empty());

    EXPECT_EQ(h.SendSentence("$GPXXX,1*00", o.port(1)), 1);
    EXPECT_EQ(h.SendSentence("$GPXXX,2*00\r\n", o.port(1)), 1);
    EXPECT_EQ(h.SendSentence("$GPXXX,3*00\n", o.port(1)), 1);  // a lone LF is no line end
    EXPECT_EQ(h.SendSentence("", o.port(1)), 1);
    EXPECT_EQ(o.written(1),
              (Lines{"$GPXXX,1*00\r\n", "$GPXXX,2*00\r\n", "$GPXXX,3*00\n\r\n", "\r\n"}));
}

TEST(NmeaOutput, SendSentenceFromTwoThreadsKeepsSentencesWhole) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    auto send = [&](const std::string& text) {
        for (int i = 0; i < 500; ++i) h.SendSentence(text, o.port(1));
    };
    // The UI thread and an alarm-sound worker on one port.
    std::thread worker(send, "$PKVOA,1,1*00");
    send("$GPRMB,A,0.00,L,,,,,,,,,,V,A*00");
    worker.join();
    const Lines lines = o.written(1);
    ASSERT_EQ(lines.size(), 1000u);
    for (const std::string& l : lines)
        EXPECT_TRUE(l == "$PKVOA,1,1*00\r\n" || l == "$GPRMB,A,0.00,L,,,,,,,,,,V,A*00\r\n") << l;
}

TEST(NmeaOutput, PositionField) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        const char* kind;
        int decimals;
        const char* field;
    } cases[] = {
        {-33.5020567, "lat", 4, "3330.1234,S"},
        {5.075, "lng", 2, "00504.50,E"},
        {-5.075, "long", 3, "00504.500,W"},
        {89.5, "lat", 2, "8930.00,N"},
        {-179.999, "lng", 3, "17959.940,W"},
        {12.9999999, "lat", 2, "1300.00,N"},  // minutes rounding up carry into the degrees
        {0.5, "lat", 0, "0030,N"},
        // No coordinate: both fields stay empty, never "Error".
        {0.0, "lat", 4, ","},
        {-1e-10, "lng", 4, ","},
        {90.5, "lat", 4, ","},
        {180.5, "lng", 4, ","},
        {-99999.0, "lat", 3, ","},
        {nan, "lat", 4, ","},
        {std::numeric_limits<double>::infinity(), "lng", 4, ","},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(kvoNMEA::NmeaLatLonField(c.value, c.kind, c.decimals), c.field);
    }
}

TEST(NmeaOutput, RmcThenRmbWithTheSlotsChecksumSetting) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.SendRMC(o.port(1));
    const Lines plain = o.written(1);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0], "$GPRMC,102030,A,3330.1234,S,15114.0700,E,6.5,45.0,150726,12.7,E,A\r\n");
    EXPECT_EQ(plain[1],
              "$GPRMB,A,0.00,L,SYDNEY,HARBOU,3324.0000,S,15124.0000,E,10.3,53.5,6.4,V,A\r\n");

    o.view.on[1] = true;
    o.port(1)->Clear();
    h.SendRMC(o.port(1));
    const Lines summed = o.written(1);
    ASSERT_EQ(summed.size(), 2u);
    EXPECT_EQ(summed[0], hubtest::Sentence(plain[0].substr(1, plain[0].size() - 3)));
    EXPECT_EQ(summed[1], hubtest::Sentence(plain[1].substr(1, plain[1].size() - 3)));

    // The setting of the slot that carries the sentence, not of another.
    o.port(1)->Clear();
    o.view.on[1] = false;
    o.view.on[3] = true;
    h.SendRMC(o.port(1));
    EXPECT_EQ(o.written(1), plain);
    // A port in no slot of the view sends without checksum.
    kvo::serial::RecordingPort loose;
    h.SendRMC(&loose);
    EXPECT_EQ(loose.Written(), plain);
}

// Status and mode letters of RMC, RMB, XTE, APA and APB for states that are
// no valid fix; the first that holds wins.
TEST(NmeaOutput, NoValidFixSaysSoInEveryStatusField) {
    struct Case {
        const char* what;
        void (*set)(kvoNMEA&, std::vector<std::unique_ptr<CWanTarget>>&);
        char status, mode;
    } cases[] = {
        {"valid fix", [](kvoNMEA&, auto&) {}, 'A', 'A'},
        {"simulating", [](kvoNMEA& h, auto&) { h.m_bSimulate = 1; }, 'V', 'E'},
        {"simulating while replaying",
         [](kvoNMEA& h, auto&) {
             h.m_bSimulate = 1;
             h.m_ReplayState = 2;
         },
         'V', 'E'},
        {"replaying a valid fix", [](kvoNMEA& h, auto&) { h.m_ReplayState = 2; }, 'V', 'S'},
        {"a network connection feeds the own ship",
         [](kvoNMEA& h, auto&) {
             auto w = std::make_unique<CWanTarget>();
             w->m_OwnShip = 1;
             w->m_Connect = 1;
             w->m_ConnectionId = 7;
             h.m_WanList.push_back(std::move(w));
         },
         'V', 'M'},
        {"no fix", [](kvoNMEA& h, auto&) { h.m_bFixValid = 0; }, 'V', 'N'},
        {"no position", [](kvoNMEA& h, auto&) { h.m_Lat = h.m_Lng = 0; }, 'V', 'N'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputHub o;
        kvoNMEA& h = o.hub();
        std::vector<std::unique_ptr<CWanTarget>> unused;
        c.set(h, unused);
        h.SendRMC(o.port(1));
        h.SendXTE(o.port(1));
        h.SendAPA(o.port(1));
        h.SendAPB(o.port(1));
        const Lines l = o.written(1);
        ASSERT_EQ(l.size(), 5u);
        const std::string s(1, c.status), pair = s + "," + s;
        EXPECT_EQ(l[0].substr(14, 1), s) << l[0];
        EXPECT_EQ(l[0].substr(l[0].size() - 3), std::string(1, c.mode) + "\r\n") << l[0];
        EXPECT_EQ(l[1].substr(7, 1), s) << l[1];
        EXPECT_EQ(l[1].substr(l[1].size() - 3), std::string(1, c.mode) + "\r\n") << l[1];
        EXPECT_EQ(l[2].substr(7, 3), pair) << l[2];
        EXPECT_EQ(l[3].substr(7, 3), pair) << l[3];
        EXPECT_EQ(l[4].substr(7, 3), pair) << l[4];
    }
}

TEST(NmeaOutput, UnwritablePositionsLeaveTheirFieldsEmpty) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_Lat = 0;
    h.m_Lng = 0;
    h.m_OutLeg.m_LegDestLat = 95.0;  // beyond the pole
    h.SendRMC(o.port(1));
    h.SendBWR(o.port(1));
    const Lines l = o.written(1);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].substr(0, 22), "$GPRMC,102030,V,,,,,6.") << l[0];
    EXPECT_EQ(l[1].substr(0, 28), "$GPRMB,V,0.00,L,SYDNEY,HARBO") << l[1];
    EXPECT_NE(l[1].find("HARBOU,,,,,"), std::string::npos) << l[1];
    EXPECT_EQ(l[2].substr(0, 18), "$GPBWR,102030,,,,,") << l[2];
    for (const std::string& s : l) EXPECT_EQ(s.find("Error"), std::string::npos) << s;
}

// RMB carries at most 9.99 Nm of cross-track error and 999.9 Nm of range
// (the autopilot steers on the letter); with them the sentence stays within
// 82 characters even with its checksum and a fast closing speed.
TEST(NmeaOutput, RmbLimitsCrossTrackAndRangeAndStaysWithin82Characters) {
    struct Case {
        const char* what;
        double lat, lng, origin_lat, origin_lng, dest_lat, dest_lng;
        const char* xte;
        const char* steer;
        const char* range;
    } cases[] = {
        {"far south of an ocean leg heading west", 10.0, -30.0, 20.0, -30.0, 13.1833, -59.5, "9.99",
         "R", "999.9"},
        {"far north of it", 28.0, -31.0, 20.0, -30.0, 13.1833, -59.5, "9.99", "L", "999.9"},
        {"on the leg, far from its end", 20.0, -30.0, 20.0, -30.0, 13.1833, -59.5, "0.00", "L",
         "999.9"},
        {"close to a short leg", -33.45, 151.25, -33.5020567, 151.2345, -33.40, 151.40, "2.05", "R",
         "8.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputHub o;
        kvoNMEA& h = o.hub();
        o.view.on[1] = true;
        h.m_Lat = c.lat;
        h.m_Lng = c.lng;
        h.m_Sog = 102.3f;
        h.m_Cog = 250.0f;
        h.m_OutLeg.m_LegOriginLat = c.origin_lat;
        h.m_OutLeg.m_LegOriginLng = c.origin_lng;
        h.m_OutLeg.m_LegDestLat = c.dest_lat;
        h.m_OutLeg.m_LegDestLng = c.dest_lng;
        h.m_OutLeg.m_LegOriginName = "ATLANT";
        h.m_OutLeg.m_LegDestName = "BRIDGETOWN";
        h.SendRMB(o.port(1));
        ASSERT_EQ(o.written(1).size(), 1u);
        const std::string rmb = o.written(1)[0];
        EXPECT_LE(rmb.size(), 82u) << rmb;
        std::vector<std::string> f;
        std::stringstream ss(rmb);
        for (std::string field; std::getline(ss, field, ',');) f.push_back(field);
        ASSERT_GE(f.size(), 11u) << rmb;
        EXPECT_EQ(f[2], c.xte) << rmb;
        EXPECT_EQ(f[3], c.steer) << rmb;
        EXPECT_EQ(f[10], c.range) << rmb;
    }
}

// A course or bearing a hair west of north reads 0.0, never 360.0, which
// lies outside a direction field's range.
TEST(NmeaOutput, DirectionsJustWestOfNorthReadZero) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_Lat = -33.5;
    h.m_Lng = 151.2;
    h.m_Cog = 359.96f;
    // One degree north and 0.03 degrees west of due north.
    h.m_OutLeg.m_LegDestLat = -32.5;
    h.m_OutLeg.m_LegDestLng = 151.199376;
    h.SendRMC(o.port(1));
    h.SendBWR(o.port(1));
    h.SendBOD(o.port(1));
    const Lines l = o.written(1);
    ASSERT_EQ(l.size(), 6u);  // RMC, RMB, BWR, BWC, BOD, XTE
    struct Field {
        size_t line, field;
        const char* text;  // in each field's own width
    } directions[] = {
        {0, 8, "00.0"},  // RMC course
        {1, 11, "0.0"},  // RMB bearing
        {2, 6, " 0.0"},  // BWR true bearing
        {3, 6, " 0.0"},  // BWC true bearing
        {4, 1, " 0.0"},  // BOD true bearing
    };
    for (const Field& d : directions) {
        std::vector<std::string> f;
        std::stringstream ss(l[d.line]);
        for (std::string field; std::getline(ss, field, ',');) f.push_back(field);
        ASSERT_GT(f.size(), d.field) << l[d.line];
        EXPECT_EQ(f[d.field], d.text) << l[d.line];
    }
}

TEST(NmeaOutput, NoLegSendsOnlyRmc) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_OutLeg.m_bLegActive = 0;
    h.SendRMC(o.port(1));
    h.SendRMB(o.port(1));
    h.SendBWR(o.port(1));
    h.SendBOD(o.port(1));
    h.SendXTE(o.port(1));
    h.SendAPA(o.port(1));
    h.SendAPB(o.port(1));
    const Lines l = o.written(1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].substr(0, 7), "$GPRMC,");
    EXPECT_EQ(h.m_OutLeg.m_LegOriginLat, -99999.0);  // untouched without a leg
}

TEST(NmeaOutput, BwrThenBwcWithTheWholeName) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.SendBWR(o.port(1));
    EXPECT_EQ(o.written(1),
              (Lines{hubtest::Sentence(
                         "GPBWR,102030,3324.00,S,15124.00,E,53.5,T,40.9,M,10.3,N,HARBOUR ENTRANCE"),
                     hubtest::Sentence("GPBWC,102030,3324.00,S,15124.00,E,53.5,T,40.9,M,10.3,N,"
                                       "HARBOUR ENTRANCE")}));

    // Only the address changes; a name holding "BWR" stays as it is, and a
    // long name is cut where the sentence would pass 82 characters.
    o.port(1)->Clear();
    h.m_OutLeg.m_LegDestName = "BWR MARINA, THE OUTER BERTH BESIDE THE OLD FISH MARKET QUAY";
    h.SendBWR(o.port(1));
    const Lines l = o.written(1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], hubtest::Sentence("GPBWR,102030,3324.00,S,15124.00,E,53.5,T,40.9,M,10.3,N,"
                                      "BWR MARINA THE OUTER "));
    EXPECT_EQ(l[0].size(), 82u);
    EXPECT_EQ(l[1], hubtest::Sentence("GPBWC,102030,3324.00,S,15124.00,E,53.5,T,40.9,M,10.3,N,"
                                      "BWR MARINA THE OUTER "));
}

TEST(NmeaOutput, BodThenXteAndTheOriginNamedStart) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_OutLeg.m_LegOriginName.clear();
    h.SendBOD(o.port(1));
    EXPECT_EQ(o.written(1), (Lines{hubtest::Sentence("GPBOD,53.5,T,40.9,M,HARBOU,START"),
                                   hubtest::Sentence("GPXTE,A,A,0.00,L,N")}));
    EXPECT_EQ(h.m_OutLeg.m_LegOriginName, "START");
    // The origin was taken from the own position once.
    EXPECT_EQ(h.m_OutLeg.m_LegOriginLat, -33.5020567);
    EXPECT_EQ(h.m_OutLeg.m_LegOriginLng, 151.2345);

    // Later sentences keep the name and the origin.
    o.port(1)->Clear();
    h.m_Lat = -33.45;
    h.m_Lng = 151.25;  // the ship has moved off the leg to its left
    h.SendRMB(o.port(1));
    h.SendAPA(o.port(1));
    h.SendAPB(o.port(1));
    h.SendBOD(o.port(1));
    EXPECT_EQ(o.written(1),
              (Lines{"$GPRMB,A,2.05,R,START,HARBOU,3324.0000,S,15124.0000,E,8.1,68.2,6.0,V,A\r\n",
                     hubtest::Sentence("GPAPA,A,A,2.05,R,N,V,V,40.9,M,HARBOU"),
                     hubtest::Sentence("GPAPB,A,A,2.05,R,N,V,V,40.9,M,HARBOU,55.6,M,55.6,M"),
                     hubtest::Sentence("GPBOD,53.5,T,40.9,M,HARBOU,START"),
                     hubtest::Sentence("GPXTE,A,A,2.05,R,N")}));
}

TEST(NmeaOutput, ApaAndApbAtTheLegStart) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.SendAPA(o.port(2));
    h.SendAPB(o.port(2));
    EXPECT_EQ(o.written(2),
              (Lines{hubtest::Sentence("GPAPA,A,A,0.00,L,N,V,V,40.9,M,HARBOU"),
                     hubtest::Sentence("GPAPB,A,A,0.00,L,N,V,V,40.9,M,HARBOU,40.9,M,40.9,M")}));
}

TEST(NmeaOutput, NamesLoseReservedCharactersBeforeTheyAreCut) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.m_OutLeg.m_LegDestName = "$H*A,R\\B^O~U!R\x01\t\x7F\xC3\xA5 X";
    h.m_OutLeg.m_LegOriginName = ",,,,,,ST*ART";
    o.view.on[1] = true;
    h.SendRMB(o.port(1));
    h.SendBOD(o.port(1));
    h.SendAPA(o.port(1));
    h.SendAPB(o.port(1));
    h.SendBWR(o.port(1));
    h.SendWPL(o.port(1), "a,b*c$d!e\\f^g~hij",
              "33\xC2\xB0"
              "30.1234'S",
              "151\xC2\xB0"
              "14.07'E");
    const Lines l = o.written(1);
    ASSERT_EQ(l.size(), 8u);
    EXPECT_NE(l[0].find(",START,HARBOU,"), std::string::npos) << l[0];
    EXPECT_NE(l[1].find(",HARBOU,START*"), std::string::npos) << l[1];
    EXPECT_NE(l[3].find(",M,HARBOU*"), std::string::npos) << l[3];
    EXPECT_NE(l[4].find(",M,HARBOU,"), std::string::npos) << l[4];
    EXPECT_NE(l[5].find(",N,HARBOUR X*"), std::string::npos) << l[5];
    EXPECT_NE(l[6].find(",N,HARBOUR X*"), std::string::npos) << l[6];
    EXPECT_NE(l[7].find(",E,ABCDEFGH*"), std::string::npos) << l[7];
    for (const std::string& s : l) {
        // One "$", one "*", and the field count of a clean sentence.
        EXPECT_EQ(s.find('$', 1), std::string::npos) << s;
        EXPECT_EQ(s.find('*'), s.size() - 5) << s;
    }
}

TEST(NmeaOutput, Wpl) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.SendWPL(o.port(3), "harbour entrance",
              "33\xC2\xB0"
              "30.1234'S",
              "151\xC2\xB0"
              "14.07'E");
    h.SendWPL(o.port(3), "n",
              "5\xC2\xB0"
              "04.5'N",
              "5\xC2\xB0"
              "04.5'W");
    EXPECT_EQ(o.written(3), (Lines{hubtest::Sentence("GPWPL,3330.123,S,15114.070,E,HARBOUR "),
                                   hubtest::Sentence("GPWPL,0504.500,N,00504.500,W,N")}));

    // A position text that does not parse sends nothing.
    o.port(3)->Clear();
    h.SendWPL(o.port(3), "bad", "not a latitude",
              "151\xC2\xB0"
              "14.07'E");
    h.SendWPL(o.port(3), "bad",
              "33\xC2\xB0"
              "30.1234'S",
              "");
    h.SendWPL(o.port(3), "bad",
              "95\xC2\xB0"
              "00.0'N",
              "151\xC2\xB0"
              "14.07'E");
    EXPECT_TRUE(o.written(3).empty());
}

TEST(NmeaOutput, ZdaLineInTheZonesOfThePc) {
    // The offset is the PC's as it is now (CUtcClock), so the zones here
    // keep no daylight saving.
    struct Case {
        const char* zone;
        const char* line;
    } cases[] = {
        {"UTC", "$GPZDA,102030,15,07,2026,+0\r\n"},
        {"Australia/Darwin", "$GPZDA,102030,15,07,2026,+10\r\n"},  // +9.5
        {"Asia/Kolkata", "$GPZDA,102030,15,07,2026,+6\r\n"},       // +5.5: halves go to even
        {"Asia/Kathmandu", "$GPZDA,102030,15,07,2026,+6\r\n"},     // +5.75
        {"America/Phoenix", "$GPZDA,102030,15,07,2026,-7\r\n"},
        {"Pacific/Marquesas", "$GPZDA,102030,15,07,2026,-10\r\n"},  // -9.5
        {"Pacific/Kiritimati", "$GPZDA,102030,15,07,2026,+14\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        OutputHub o;
        outtest::TimeZone zone(c.zone);
        EXPECT_EQ(o.hub().MakeZDA(), c.line);
    }
}

TEST(NmeaOutput, MagellanCommands) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    EXPECT_EQ(h.SendMagellanCommand(2, o.port(3)), 1);
    EXPECT_EQ(o.written(3), (Lines{"$PMGNCMD,WAYPOINT*71\r\n"}));

    o.port(3)->Clear();
    h.m_GpsKind = 1;
    h.m_GpsModel = "M";
    h.m_GpsVersion = "V";
    h.m_GpsInfo = "I";
    EXPECT_EQ(h.SendMagellanCommand(1, o.port(3)), 1);
    EXPECT_EQ(o.written(3), (Lines{"$PMGNCMD,HANDOFF*3E\r\n", "$PMGNCMD,TOFF*69\r\n",
                                   "$PMGNCMD,NMEAON*74\r\n", "$PMGNCMD,VERSION*28\r\n"}));
    EXPECT_EQ(h.m_GpsKind, 0);
    EXPECT_EQ(h.m_GpsModel + h.m_GpsVersion + h.m_GpsInfo, "");

    o.port(3)->Clear();
    EXPECT_EQ(h.SendMagellanCommand(0, o.port(3)), 1);
    EXPECT_EQ(h.SendMagellanCommand(3, o.port(3)), 1);
    EXPECT_EQ(h.SendMagellanCommand(2, nullptr), 1);
    EXPECT_TRUE(o.written(3).empty());
}

TEST(NmeaOutput, AisStaticAndVoyageData) {
    OutputHub o;
    kvoNMEA& h = o.hub();
    h.SendAisStaticData(o.port(4), "VKA1234X", "SOUTHERN CROSS OF THE SEA", 12, 4, 2, 3);
    // ETA 2026-12-24 18:30:00 UTC.
    h.SendAisVoyageData(o.port(4), 37, 2.25f, 4, "LORD HOWE ISLAND, NORTH BAY", 1798137000, 0);
    h.SendAisStaticData(o.port(4), "", "", 0, 0, 0, 0);
    h.SendAisVoyageData(o.port(4), 5, 0.0f, 0, "", 0, 15);
    EXPECT_EQ(o.written(4),
              (Lines{hubtest::Sentence("ECSSD,VKA1234,SOUTHERN CROSS OF TH,12,4,2,3,1,EC"),
                     hubtest::Sentence("ECVSD,37,2.2,4,LORD HOWE ISLAND  NO,183000,24,12,0,0"),
                     hubtest::Sentence("ECSSD,,,0,0,0,0,1,EC"),
                     hubtest::Sentence("ECVSD,05,0.0,0,,000000,01,01,15,0")}));
}

TEST(NmeaOutput, AutopilotSwitch) {
    struct Case {
        int autopilot, apa, apb, rmcrmb, bwrbwc, bodxte, on;
    } cases[] = {
        {0, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 1},
        {1, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        OutputHub o;
        kvoNMEA& h = o.hub();
        h.m_bAutopilot = c.autopilot;
        h.m_bOutAPA = c.apa;
        h.m_bOutAPB = c.apb;
        h.m_bOutRMCRMB = c.rmcrmb;
        h.m_bOutBWRBWC = c.bwrbwc;
        h.m_bOutBODXTE = c.bodxte;
        EXPECT_EQ(h.IsAutopilotOutputOn(), c.on);
        h.AutopilotOutputOff();
        EXPECT_EQ(h.m_bAutopilot, 0);
        EXPECT_EQ(h.IsAutopilotOutputOn(), 0);
        EXPECT_EQ(h.m_bOutAPA + h.m_bOutAPB + h.m_bOutRMCRMB + h.m_bOutBWRBWC + h.m_bOutBODXTE,
                  c.apa + c.apb + c.rmcrmb + c.bwrbwc + c.bodxte);
    }
}

TEST(NmeaOutput, ActiveWanEntryNeedsOwnShipOnAndAThread) {
    struct Case {
        int own, on;
        uint32_t thread;
        bool active;
    } cases[] = {{1, 1, 5, true}, {0, 1, 5, false}, {1, 0, 5, false}, {1, 1, 0, false}};
    for (const Case& c : cases) {
        OutputHub o;
        kvoNMEA& h = o.hub();
        EXPECT_FALSE(h.HasActiveWanEntry());
        h.m_WanList.push_back(std::make_unique<CWanTarget>());  // an idle entry first
        auto w = std::make_unique<CWanTarget>();
        w->m_OwnShip = c.own;
        w->m_Connect = c.on;
        w->m_ConnectionId = c.thread;
        h.m_WanList.push_back(std::move(w));
        EXPECT_EQ(h.HasActiveWanEntry(), c.active);
    }
}

}  // namespace
