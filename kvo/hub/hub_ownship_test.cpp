#include <gtest/gtest.h>

#include <ctime>
#include <functional>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"

namespace {

using hubtest::Sentence;
using hubtest::TestHub;

using Case = hubtest::SentenceCase;

void RunCases(const std::vector<Case>& cases, const std::function<void(TestHub&)>& setup = {}) {
    hubtest::RunSentenceCases(cases, setup, /*every_line_used=*/false);
}

TEST(OwnShipSentences, Headings) {
    RunCases({
        {"HDT takes a heading",
         {"HCHDT,123.4,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 123.4f); }},
        {"HDT of exactly 0 is north, not missing",
         {"HCHDT,90.0,T", "HCHDT,0.0,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 0.0f); }},
        {"HDT with an empty field keeps the heading",
         {"HCHDT,90.0,T", "HCHDT,,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 90.0f); }},
        {"HDT without a number keeps the heading",
         {"HCHDT,90.0,T", "HCHDT,abc,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 90.0f); }},
        {"HDT with a damaged huge number keeps the heading",
         {"HCHDT,90.0,T", "HCHDT,1e39,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 90.0f); }},
        {"HDT 365 wraps into the heading range",
         {"HCHDT,365,T"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 5.0f); }},
        // Without a position the variation is unknown: magnetic passes as is.
        {"HDM without a position",
         {"HCHDM,45.5,M"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 45.5f); }},
        {"HDM of 0 is taken",
         {"HCHDM,90,M", "HCHDM,0,M"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 0.0f); }},
        {"HCC and HCD are magnetic headings too",
         {"HCHCC,12,M", "HCHCD,13,M"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 13.0f); }},
        {"HDG adds easterly deviation and subtracts westerly variation",
         {"HCHDG,100.0,2.0,E,5.0,W"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 97.0f); }},
        {"HDG with other letters leaves the heading as sent",
         {"HCHDG,100.0,2.0,X,5.0,Y"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 100.0f); }},
        {"HDG of 0 is taken",
         {"HCHDG,100.0,,,,", "HCHDG,0.0,,,,"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 0.0f); }},
        {"HDG short: used, nothing changes",
         {"HCHDG"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_Hdg, 0.0f);
             EXPECT_EQ(h.m_nSkipped, 0);
         }},
        {"VHW true heading and speed through water",
         {"IIVHW,45.0,T,40.0,M,6.5,N,12.0,K"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_Hdg, 45.0f);
             EXPECT_FLOAT_EQ(h.m_Stw, 6.5f);
         }},
        {"VHW magnetic heading when the true one is empty",
         {"IIVHW,,T,40.0,M,6.5,N,12.0,K"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Hdg, 40.0f); }},
        {"VHW with an empty log keeps the speed",
         {"IIVHW,,T,,M,6.5,N,,K", "IIVHW,,T,,M,,N,,K"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Stw, 6.5f); }},
    });
}

TEST(OwnShipSentences, PositionsSpeedsAndFix) {
    RunCases({
        {"RMC with status A",
         {"GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"},
         [](const kvoNMEA& h) {
             EXPECT_NEAR(h.m_Lat, 48.1173, 1e-9);
             EXPECT_NEAR(h.m_Lng, 11.516666666666667, 1e-9);
             EXPECT_FLOAT_EQ(h.m_Sog, 22.4f);
             EXPECT_FLOAT_EQ(h.m_Cog, 84.4f);
             EXPECT_EQ(h.m_bFixValid, 1);
             EXPECT_EQ(h.m_GpsTime, 764426119);  // 1994-03-23 12:35:19 UTC
         }},
        {"RMC with status V still moves the ship, fix not valid",
         {"GPRMC,123519,V,4807.038,S,01131.000,W,5.0,10.0,230394,,"},
         [](const kvoNMEA& h) {
             EXPECT_NEAR(h.m_Lat, -48.1173, 1e-9);
             EXPECT_NEAR(h.m_Lng, -11.516666666666667, 1e-9);
             EXPECT_FLOAT_EQ(h.m_Sog, 5.0f);
             EXPECT_EQ(h.m_bFixValid, 0);
         }},
        {"RMC at 81 degrees is dropped, at 80 taken",
         {"GPRMC,1,A,8100.000,N,01000.000,E,0,0,010120,,",
          "GPRMC,1,A,8000.000,N,01000.000,E,0,0,010120,,"},
         [](const kvoNMEA& h) { EXPECT_DOUBLE_EQ(h.m_Lat, 80.0); }},
        {"RMC at 81 degrees keeps the old position, which is no valid fix",
         {"GPRMC,1,A,5000.000,N,01000.000,E,0,0,010120,,",
          "GPRMC,1,A,8100.000,N,01000.000,E,0,0,010120,,"},
         [](const kvoNMEA& h) {
             EXPECT_DOUBLE_EQ(h.m_Lat, 50.0);
             EXPECT_EQ(h.m_bFixValid, 0);
         }},
        {"RMC with one coordinate exactly 0 keeps the old position, which is no valid fix",
         {"GPRMC,1,A,5000.000,N,01000.000,E,0,0,010120,,",
          "GPRMC,1,A,5001.000,N,00000.000,E,0,0,010120,,"},
         [](const kvoNMEA& h) {
             EXPECT_DOUBLE_EQ(h.m_Lat, 50.0);
             EXPECT_EQ(h.m_bFixValid, 0);
         }},
        {"RMC at 0,0 clears the fix and keeps the position",
         {"GPRMC,1,A,5000.000,N,01000.000,E,0,0,010120,,",
          "GPRMC,2,A,0000.000000,N,00000.000000,E,0,0,010120,,"},
         [](const kvoNMEA& h) {
             EXPECT_DOUBLE_EQ(h.m_Lat, 50.0);
             EXPECT_EQ(h.m_bFixValid, 0);
         }},
        {"RMC with a bad hemisphere stores nothing",
         {"GPRMC,1,A,5000.000,X,01000.000,E,3,4,010120,,"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_Lat, 0.0);
             EXPECT_FLOAT_EQ(h.m_Sog, 3.0f);
         }},
        {"RMC with an empty course keeps the course",
         {"GPRMC,1,A,5000.000,N,01000.000,E,3,45,010120,,",
          "GPRMC,2,A,5000.100,N,01000.000,E,0.1,,010120,,"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_Cog, 45.0f);
             EXPECT_FLOAT_EQ(h.m_Sog, 0.1f);
         }},
        {"RMC shorter than ten fields is not used",
         {"GPRMC,1,A,5000.000,N,01000.000,E,3,4"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_nSkipped, 1);
             EXPECT_EQ(h.m_Lat, 0.0);
         }},
        {"A ship steering due north keeps every fix",
         {"GPGLL,5000.000,N,01000.000,E", "GPGLL,5000.010,N,01000.000,E",
          "GPGLL,5000.020,N,01000.000,E"},
         [](const kvoNMEA& h) {
             EXPECT_NEAR(h.m_Lat, 50.000333333, 1e-9);
             EXPECT_EQ(h.m_PositionRepeats, 0);
         }},
        {"VTG: true 0 with magnetic 10 takes the magnetic course",
         {"GPVTG,0,T,10,M,0,N,18.52,K"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_Cog, 10.0f);  // no position: no variation
             EXPECT_NEAR(h.m_Sog, 10.0, 1e-5);
         }},
        {"VTG: true 0 without magnetic is north",
         {"GPVTG,90,T,,M,1,N,,K", "GPVTG,0,T,,M,1,N,,K"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_Cog, 0.0f); }},
        {"VTG: no course at all keeps the course",
         {"GPVTG,90,T,,M,1,N,,K", "GPVTG,,T,,M,0.020,N,0.038,K,A"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_Cog, 90.0f);
             EXPECT_FLOAT_EQ(h.m_Sog, 0.02f);
         }},
        {"GGA with quality 0: no fix, position still taken",
         {"GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_bFixValid, 0);
             EXPECT_NEAR(h.m_Lat, 48.1173, 1e-9);
             EXPECT_FLOAT_EQ(h.m_Altitude, 545.4f);
         }},
        {"GGA with quality 1 sets the fix",
         {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,-6.0,M,46.9,M,,"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_bFixValid, 1);
             EXPECT_FLOAT_EQ(h.m_Altitude, -6.0f);
         }},
        {"GLL with an empty longitude hemisphere changes nothing",
         {"GPGLL,4916.45,N,12311.12,,225444,A"},
         [](const kvoNMEA& h) { EXPECT_EQ(h.m_Lat, 0.0); }},
        {"GLP takes a position and a waypoint number 0",
         {"GPGLP,1,4916.45,N,12311.12,W,0"},
         [](const kvoNMEA& h) {
             EXPECT_NEAR(h.m_Lat, 49.274166667, 1e-8);
             EXPECT_EQ(h.m_WptNumber, "0");
         }},
        {"ZDA: date from the last two digits of the year, zone hours",
         {"GPZDA,160012,11,03,2004,-1,00"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_GpsTime, 1079020812);  // 2004-03-11 16:00:12 UTC
             EXPECT_FLOAT_EQ(h.m_TimeZone, -1.0f);
         }},
        {"ZTG time to go, with or without hundredths",
         {"GPZTG,120000,012345.00,WPT7"},
         [](const kvoNMEA& h) {
             EXPECT_EQ(h.m_WptTtg, "01:23:45");
             EXPECT_EQ(h.m_WptNumber, "WPT7");
         }},
        {"ZTG without hundredths",
         {"GPZTG,120000,012345,WPT7"},
         [](const kvoNMEA& h) { EXPECT_EQ(h.m_WptTtg, "01:23:45"); }},
        {"GSA is used and changes nothing",
         {"GPGSA,A,3,11,32,14,28,22,03,10,08,17,,,,2.02,1.03,1.74"},
         [](const kvoNMEA& h) { EXPECT_EQ(h.m_nSkipped, 0); }},
    });
}

TEST(OwnShipSentences, SimulationIgnoresGpsPositions) {
    RunCases(
        {
            {"GGA, GLL, GLP do nothing while simulating; RMC only sets the time",
             {"GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,",
              "GPGLL,4916.45,N,12311.12,W,225444,A", "GPGLP,1,4916.45,N,12311.12,W,0",
              "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W"},
             [](const kvoNMEA& h) {
                 EXPECT_EQ(h.m_Lat, 0.0);
                 EXPECT_EQ(h.m_Sog, 0.0f);
                 EXPECT_EQ(h.m_GpsTime, 764426119);
             }},
        },
        [](TestHub& t) { t.hub.m_bSimulate = 1; });
}

TEST(OwnShipSentences, RepeatedFixIsTakenEverySixthTime) {
    TestHub t;
    const std::string fix = Sentence("GPGLL,5000.000,N,01000.000,E");
    t.hub.ReceiveText(fix, 1);
    ASSERT_DOUBLE_EQ(t.hub.m_Lat, 50.0);
    for (int i = 1; i <= 5; ++i) {
        t.hub.ReceiveText(fix, 1);
        EXPECT_EQ(t.hub.m_PositionRepeats, i);
    }
    t.hub.ReceiveText(fix, 1);
    EXPECT_EQ(t.hub.m_PositionRepeats, 0);
}

TEST(OwnShipSentences, OnlySerialPositionsFeedTheFixWatchdog) {
    TestHub t;
    const std::string fix = Sentence("GPGLL,5000.000,N,01000.000,E");
    hubtest::g_now_ms += 5000;
    t.hub.ReceiveText(fix, 0);  // replayed
    EXPECT_EQ(t.hub.m_FixClock, 1000000);
    t.hub.ReceiveText(Sentence("GPGLL,5000.000,X,01000.000,E"), 2);  // even when refused
    EXPECT_EQ(t.hub.m_FixClock, 1005000);
}

TEST(OwnShipSentences, SatellitesFromGsvWhileThePageIsShown) {
    TestHub t;
    t.hub.m_pWindow = &t.window;
    const std::vector<std::string> group = {
        Sentence("GPGSV,3,1,12,01,10,100,31,02,20,200,32,03,30,300,33,04,40,040,34"),
        Sentence("GPGSV,3,2,12,05,50,050,35,06,60,060,36,07,70,070,37,08,80,080,38"),
        Sentence("GPGSV,3,3,12,09,09,090,39,10,10,010,40,11,11,011,41,12,12,012,"),
    };
    // Another page shown: the table keeps its contents.
    t.window.page = 0;
    t.Feed(group);
    EXPECT_EQ(t.hub.m_SatelliteTable[0].prn, 0);

    t.window.page = kPageSatellites;
    t.Feed(group);
    EXPECT_EQ(t.hub.m_nSatellites, 12);
    EXPECT_EQ(t.window.redraws, 1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(t.hub.m_SatelliteTable[i].prn, i + 1);
    EXPECT_EQ(t.hub.m_SatelliteTable[3].elevation, 40);
    EXPECT_EQ(t.hub.m_SatelliteTable[3].azimuth, 40);
    EXPECT_EQ(t.hub.m_SatelliteTable[3].snr, 34);
    EXPECT_EQ(t.hub.m_SatelliteTable[11].snr, 0);  // empty last SNR
    // A fourth message with more satellites changes nothing.
    t.Feed({Sentence("GPGSV,4,4,16,13,13,013,43")});
    EXPECT_EQ(t.hub.m_nSatellites, 12);
    EXPECT_EQ(t.hub.m_SatelliteTable[0].prn, 1);

    // Clearing empties the numbers but keeps the signal strengths.
    t.hub.ClearSatellites();
    EXPECT_EQ(t.hub.m_SatelliteTable[0].prn, 0);
    EXPECT_EQ(t.hub.m_SatelliteTable[0].snr, 31);
}

TEST(NmeaLatLonToDegrees, TableOfFields) {
    struct Case {
        const char* text;
        const char* hemisphere;
        double degrees;
    } cases[] = {
        {"5250.53669", "N", 52.842278166666667},
        {"00542.34920", "E", 5.705820000},
        {"4916.45", "S", -49.274166666666667},
        {"12311.12", "W", -123.18533333333333},
        {"4916", "N", 49.266666666666667},  // no "." : ddmm, not minutes
        {"12311", "E", 123.18333333333333},
        {"16.5", "N", 0.275},
        {"", "N", 0.0},
        {"abc", "N", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NmeaLatLonToDegrees(c.text, c.hemisphere), c.degrees, 1e-9) << c.text;
}

TEST(NmeaDateTimeToTime, DatesAndTimes) {
    struct Case {
        const char* date;
        const char* time;
        int64_t t;
    } cases[] = {
        {"010200", "235959", 949449599},   // 1 February 2000 23:59:59 UTC
        {"010171", "000000", 31536000},    // 71 is 1971
        {"010170", "000000", 3155760000},  // 70 is 2070
        {"070420", "213950.00", 1586295590}, {"290220", "120000", 1582977600},  // leap day
    };
    for (const Case& c : cases) {
        kvoNMEA hub;  // a fresh jump filter each time
        EXPECT_EQ(hub.NmeaDateTimeToTime(c.date, c.time, 0), c.t) << c.date << " " << c.time;
    }
}

TEST(NmeaDateTimeToTime, TimeOnlyAndShortTexts) {
    kvoNMEA hub;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    gmtime_r(&now, &today);
    today.tm_hour = 12;
    today.tm_min = 30;
    today.tm_sec = 0;
    const int64_t at_1230 = timegm(&today);
    EXPECT_EQ(hub.NmeaDateTimeToTime("", "1230", 0), at_1230);
    EXPECT_EQ(hub.NmeaDateTimeToTime("", "1230", 1), at_1230);
    EXPECT_EQ(hub.NmeaDateTimeToTime("", "123000", 1), at_1230);
    // Neither the jump filter nor the elapsed count moved.
    EXPECT_EQ(hub.m_LastGpsTime, 0);
    EXPECT_TRUE(hub.m_bRestartElapsed);
    // A six-character time without a date is the current time.
    const int64_t t = hub.NmeaDateTimeToTime("", "123000", 0);
    EXPECT_NEAR(static_cast<double>(t), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(NmeaDateTimeToTime, JumpsAreIgnoredFiveTimes) {
    kvoNMEA hub;
    EXPECT_EQ(hub.NmeaDateTimeToTime("070420", "120000", 0), 1586260800);
    // Two hours later: a jump, held at the last accepted time five times.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(hub.NmeaDateTimeToTime("070420", "140000", 0), 1586260800) << i;
    EXPECT_EQ(hub.NmeaDateTimeToTime("070420", "140000", 0), 1586268000);
    // Garbled fields keep the last good time.
    EXPECT_EQ(hub.NmeaDateTimeToTime("07x420", "140001", 0), 1586268000);
    EXPECT_EQ(hub.NmeaDateTimeToTime("320420", "140001", 0), 1586268000);
    EXPECT_EQ(hub.NmeaDateTimeToTime("070420", "250001", 0), 1586268000);
}

}  // namespace
