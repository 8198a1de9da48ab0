// The past-track point: its track line in every form, its times, its hover
// text and its archive form.

#include "kvo/weather/pasttrack/poo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/track_text.h"
#include "testing/test_support.h"

namespace {

std::string Fixture(const std::string& name) {
    return kvo::testing::ReadFileText(kvo::testing::SourceDir() / "kvo/weather/pasttrack/testdata" /
                                      name);
}

// The lines of a text without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1) {
        std::string l = text.substr(from, nl - from);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The program's own coordinate text (UTF-8) in the file's single bytes.
std::string Cp1252(std::string s) {
    for (const char* sign : {"\xC2\xB0", "\xC2\xB1"})
        for (size_t at; (at = s.find(sign)) != std::string::npos;) s.erase(at, 1);
    return s;
}

// The file format's printf forms, column by column: the oracle of the writer.
std::string PrintfLine(const CPoo& p) {
    const float depth = p.m_Depth == -99999.0f ? 0.0f : p.m_Depth;
    return CUtcClock().FormatTimeStyle(p.m_Time, 0) + "\t" +
           Cp1252(CUtils::FormatLatLong(p.m_Lat, 4, "lat")) + "\t" +
           Cp1252(CUtils::FormatLatLong(p.m_Lon, 4, "long")) + "\t" +
           StrPrintf(
               "%i\t%05.2f\t%5.2f\t%5.2f\t%05.2f\t%5.2f\t%05.2f\t%5.2f\t%5.2f\t%5.2f\t%5.2f\t"
               "%5.2f\t%5.2f\t%i\t%i\t%i\n",
               p.m_Mode, p.m_Cog, p.m_Sog, depth, p.m_Awd, p.m_Aws, p.m_Twd, p.m_Tws, p.m_Temp,
               p.m_Alt, p.m_Trip, p.m_Spd, p.m_Hdg, int(p.m_Time), p.m_Zone, p.m_Dst);
}

}  // namespace

TEST(PooLine, WriterMatchesThePrintfFormsOfEveryColumn) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), value(-400, 400);
    for (int i = 0; i < 20000; ++i) {
        CPoo p(1200000000 + int64_t(i) * 7919);
        p.m_Mode = i % 3;
        p.m_Lat = i % 97 == 0 ? 0.0 : lat(rng);
        p.m_Lon = i % 89 == 0 ? 0.0 : lon(rng);
        for (float* f : {&p.m_Sog, &p.m_Cog, &p.m_Spd, &p.m_Hdg, &p.m_Aws, &p.m_Awd, &p.m_Tws,
                         &p.m_Twd, &p.m_Depth, &p.m_Trip, &p.m_Temp, &p.m_Alt})
            *f = float(value(rng));
        // Values on the rounding edge of two decimals, and the unknown mark.
        if (i % 5 == 0) p.m_Cog = float((i % 3600) / 1000.0 + 0.005);
        if (i % 7 == 0) p.m_Depth = -99999.0f;
        p.m_Zone = (i % 27 - 13) * 3600;
        p.m_Dst = i % 2;
        ASSERT_EQ(p.FormatTextLine(), PrintfLine(p)) << i;
    }
}

TEST(PooLine, WriterEdgeCases) {
    CPoo p(1246802602);
    p.m_Cog = 5.5f;
    p.m_Hdg = 5.5f;
    p.m_Depth = -99999.0f;
    const std::string line = p.FormatTextLine();
    auto column = [&](int n) {
        size_t from = 0;
        for (int i = 1; i < n; ++i) from = line.find('\t', from) + 1;
        return line.substr(from, line.find_first_of("\t\n", from) - from);
    };
    EXPECT_EQ(column(1), "Sun Jul 05 14:03.22 2009");
    EXPECT_EQ(column(2),
              "\xB1"
              "00\xB0"
              "00.00");  // latitude 0 is no position
    EXPECT_EQ(column(3),
              "\xB1"
              "00\xB0"
              "00.00");
    EXPECT_EQ(column(5), "05.50");   // COG zero-padded
    EXPECT_EQ(column(7), " 0.00");   // unknown depth as 0, blank-padded
    EXPECT_EQ(column(16), " 5.50");  // HDG blank-padded
    EXPECT_EQ(column(17), "1246802602");
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 18);
    EXPECT_EQ(PastTrackColumnHeader(),
              "#UTC\tLAT\tLNG\tMODE\tCOG\tSOG\tDEPTH\tAWD\tAWS\tTWD\tTWS\tTEMP\tALT\tTRIP\tSPD\t"
              "HDG\tSEC1970\tGMTOFFSET\tDST\n");

    // A point without a time is written with the time of writing, in both
    // columns: a reload dates it as it was shown, never 1970.
    CPoo none(0);
    const int64_t before = CUtcClock::Now();
    const std::string written = none.FormatTextLine();
    const int64_t after = CUtcClock::Now();
    CPoo back(1);
    ASSERT_TRUE(back.ParseTextLine(written));
    EXPECT_GE(back.m_Time, before);
    EXPECT_LE(back.m_Time, after);
    EXPECT_EQ(kvo::pasttrack::UtcFromColumnText(written.substr(0, 24)), back.m_Time);
}

TEST(PooLine, EveryFormReadsAndWritesByteForByte) {
    for (const char* input : {"forms.trk", "forms_utf8_lf.trk"}) {
        SCOPED_TRACE(input);
        std::string rewritten = "# Logging 4 points. All times are UTC.\n";
        for (const std::string& l : Lines(Fixture(input))) {
            if (l[0] == '#') continue;
            CPoo p(1);
            ASSERT_EQ(p.ParseTextLine(l), &p) << l;
            EXPECT_EQ(p.m_Logged, 1);
            rewritten += p.FormatTextLine();
        }
        EXPECT_EQ(CUtils::LfToCrLf(rewritten), Fixture("forms_rewritten.trk"));
    }
    // Each line as written again is the fixture's own line.
    const auto original = Lines(Fixture("forms.trk"));
    CPoo full(1);
    ASSERT_TRUE(full.ParseTextLine(original[1]));
    EXPECT_EQ(full.FormatTextLine(), original[1] + "\n");
}

TEST(PooLine, ReaderCases) {
    const std::string time = "Sun Jul 05 14:03.22 2009\t";
    const int64_t t = 1246802602;
    struct Case {
        const char* what;
        std::string line;
        bool accepted;
        std::function<void(const CPoo&)> check;
    };
    const std::vector<Case> cases = {
        {"24 characters", "Sun Jul 05 14:03.22 2009", false, nullptr},
        {"no TAB after the latitude",
         time + "54\xB0"
                "30.0000'",
         false, nullptr},
        {"no TAB after the longitude",
         time + "54\xB0"
                "30.0000'\t010\xB0"
                "15.0000'",
         false, nullptr},
        {"MODE without a TAB after it",
         time + "54\xB0"
                "30.0000'\t010\xB0"
                "15.0000'\t2",
         true,
         [&](const CPoo& p) {
             EXPECT_EQ(p.m_Mode, 0);
             EXPECT_EQ(p.m_Sog, 0);
             EXPECT_EQ(p.m_Time, t);
             EXPECT_NEAR(p.m_Lat, 54.5, 1e-6);
             EXPECT_EQ(p.m_Zone, -2460);  // 10.25 degrees east
             EXPECT_EQ(p.m_Dst, 0);
         }},
        {"11 columns",
         time + "-10\xB0"
                "30.0000'\t-020\xB0"
                "00.0000'\t1\t10\t 6.5\t-99999\t30\t"
                "8\t270\t12.5",
         true,
         [&](const CPoo& p) {
             EXPECT_EQ(p.m_Mode, 1);
             EXPECT_NEAR(p.m_Lat, -10.5, 1e-6);
             EXPECT_NEAR(p.m_Lon, -20.0, 1e-6);
             EXPECT_FLOAT_EQ(p.m_Cog, 10);
             EXPECT_FLOAT_EQ(p.m_Sog, 6.5);
             EXPECT_FLOAT_EQ(p.m_Depth, 0);  // the unknown mark reads as no depth
             EXPECT_FLOAT_EQ(p.m_Tws, 12.5);
             EXPECT_EQ(p.m_Temp, 0);
             EXPECT_EQ(p.m_Hdg, 0);
             EXPECT_EQ(p.m_Time, t);
             EXPECT_EQ(p.m_Zone, 4800);  // 20 degrees west: UTC minus local is +1 h 20 min
             EXPECT_EQ(p.m_Dst, 0);
         }},
        {"SEC1970 replaces the text time",
         time + "1\xB0"
                "0'\t1\xB0"
                "0'\t0\t0\t0\t0\t0\t0\t0\t"
                "0\t0\t0\t0\t0\t0\t1300000000\t-7200\t1",
         true,
         [&](const CPoo& p) {
             EXPECT_EQ(p.m_Time, 1300000000);
             EXPECT_EQ(p.m_Zone, -7200);
             EXPECT_EQ(p.m_Dst, 1);
         }},
        {"a SEC1970 of 0 keeps the text time",
         time + "1\xB0"
                "0'\t1\xB0"
                "0'\t0\t0\t0\t0\t0\t"
                "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0",
         true, [&](const CPoo& p) { EXPECT_EQ(p.m_Time, t); }},
        {"a hemisphere letter, decimal degrees",
         time + "S 10\xB0"
                "30.0'\t10.25\t0\t 1.5",
         true,
         [&](const CPoo& p) {
             EXPECT_NEAR(p.m_Lat, -10.5, 1e-6);
             EXPECT_NEAR(p.m_Lon, 10.25, 1e-6);
             EXPECT_EQ(p.m_Mode, 0);
         }},
        {"junk in the number columns",
         time + "1\xB0"
                "0'\t1\xB0"
                "0'\tx\tnan\t1e3\t+2.5x\t",
         true,
         [&](const CPoo& p) {
             EXPECT_EQ(p.m_Mode, 0);
             EXPECT_EQ(p.m_Cog, 0);  // "nan" is no number
             EXPECT_FLOAT_EQ(p.m_Sog, 1000);
             EXPECT_FLOAT_EQ(p.m_Depth, 2.5);
         }},
        {"a number beyond the float range",
         time + "1\xB0"
                "0'\t1\xB0"
                "0'\t0\t1e300\t",
         true, [&](const CPoo& p) { EXPECT_EQ(p.m_Cog, std::numeric_limits<float>::max()); }},
        {"CR LF",
         time + "1\xB0"
                "0'\t1\xB0"
                "0'\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t5\t6\t1"
                "\r",
         true, [&](const CPoo& p) { EXPECT_EQ(p.m_Dst, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoo p(1);
        CPoo* result = p.ParseTextLine(c.line);
        EXPECT_EQ(result != nullptr, c.accepted);
        if (result && c.check) c.check(p);
    }
}

TEST(PooLine, CoordinatesReadAsThePositionParserReadsThem) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> any(-180, 180);
    for (int i = 0; i < 5000; ++i) {
        const double v = any(rng);
        const std::string text = CUtils::FormatLatLong(v, 4, i % 2 ? "lat" : "long");
        EXPECT_EQ(kvo::pasttrack::ParseTrackCoordinate(Cp1252(text)),
                  CUtils::ParseLatLongDecimalMinutes(text))
            << text;
        EXPECT_NEAR(kvo::pasttrack::ParseTrackCoordinate(text), v, 1e-6);
    }
}

TEST(PooLine, TimesSurviveTheRoundTrip) {
    for (int64_t t : {int64_t(0) + 86400, int64_t(951782400), int64_t(1582979445),
                      int64_t(2147483647), int64_t(4102444799)}) {
        CPoo p(t);
        p.m_Zone = -34200;
        p.m_Dst = 1;
        CPoo back(1);
        ASSERT_TRUE(back.ParseTextLine(p.FormatTextLine()));
        EXPECT_EQ(back.m_Time, t);
        EXPECT_EQ(back.m_Zone, -34200);
        EXPECT_EQ(back.m_Dst, 1);
        // Column 1 alone reads back to the same instant.
        EXPECT_EQ(kvo::pasttrack::UtcFromColumnText(p.FormatTextLine().substr(0, 24)), t);
    }
}

TEST(PooTime, LocalTimeAddsTheDaylightHourOnlyWhileItIsInForce) {
    pasttracktest::ZoneForTest zone("Europe/Berlin");
    const PcZoneSettings pc = CurrentPcZoneSettings();
    ASSERT_EQ(pc.seconds_west, -3600);
    ASSERT_EQ(pc.has_daylight_rules, 1);
    CPoo summer(1246802602);  // 5 July 2009 14:03:22 UTC: CEST
    EXPECT_EQ(summer.m_Zone, -3600);
    EXPECT_EQ(summer.m_Dst, 1);
    EXPECT_EQ(summer.FormatTime(false, true), "Sun Jul 05 14:03.22 2009z");
    EXPECT_EQ(summer.FormatTime(true, true), "Sun Jul 05 16:03.22 2009 (LT)");
    CPoo winter(1233842602);  // 5 February 2009: CET, although the zone has rules
    EXPECT_EQ(winter.FormatTime(true, false), "Thu Feb 05 15:03.22 2009");
    // A point recorded in another standard zone keeps its standard time.
    CPoo elsewhere(1246802602);
    elsewhere.m_Zone = 18000;
    elsewhere.m_Dst = 1;
    EXPECT_EQ(elsewhere.FormatTime(true, false), "Sun Jul 05 09:03.22 2009");
}

TEST(PooText, HoverTextLines) {
    g_NavTools.Speeds = 1;
    g_NavTools.Coordinates = 1;
    g_NavTools.Depths = 0;
    g_NavTools.Distances = 1;
    CPoo quiet(1246802602);
    quiet.m_Zone = 0;
    quiet.m_Dst = 0;
    quiet.m_Lat = 54.5;
    quiet.m_Lon = 10.25;
    quiet.m_Trip = 1.5f;
    const std::string fix = "FIX: " + CUtils::FormatCoordinate(54.5, "lat", 1, 2) + ",  " +
                            CUtils::FormatCoordinate(10.25, "long", 1, 2) + "\r\n";
    const std::string trip = "TripLog:" + CUtils::FormatDistance(1.5, 1, 1) + "\r\n-----\r\n";
    EXPECT_EQ(quiet.GetHoverText(),
              "PastTrack Point:\r\nUTC: Sun Jul 05 14:03.22 2009\r\n"
              "LT: Sun Jul 05 14:03.22 2009\r\n" +
                  fix + trip);

    CPoo busy = quiet;
    busy.m_Sog = 6.5f;
    busy.m_Cog = 90;
    busy.m_Spd = 6;
    busy.m_Hdg = 85;
    busy.m_Depth = 12.5f;
    busy.m_Twd = 200;
    busy.m_Tws = 14;
    const std::string text = busy.GetHoverText();
    EXPECT_NE(text.find("SOG: " + CUtils::FormatSpeed(6.5f, 1, 1, 1) + ",  COG: "),
              std::string::npos);
    EXPECT_NE(text.find("SPD: "), std::string::npos);
    EXPECT_NE(text.find("Depth: " + CUtils::FormatDepth(12.5, 0, 1) + "\r\n"), std::string::npos);
    EXPECT_NE(text.find(" (" + CUtils::CompassPointText(200) + ")\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - trip.size()), trip);
}

TEST(PooArchive, SixtyPackedBytesInTheirOrder) {
    CPoo p(1300000000);
    p.m_Lat = -12.5;
    p.m_Lon = 170.25;
    p.m_Cog = 1, p.m_Sog = 2, p.m_Spd = 3, p.m_Hdg = 4, p.m_Depth = 5, p.m_Awd = 6;
    p.m_Aws = 7, p.m_Twd = 8, p.m_Tws = 9;
    p.m_Mode = 2;
    p.m_Trip = 99;
    std::string bytes;
    p.Serialize(bytes);
    ASSERT_EQ(bytes.size(), 60u);
    int32_t t;
    std::memcpy(&t, bytes.data(), 4);
    EXPECT_EQ(t, 1300000000);
    float tws;
    std::memcpy(&tws, bytes.data() + 52, 4);
    EXPECT_EQ(tws, 9);

    CPoo back(1);
    size_t at = 0;
    ASSERT_TRUE(back.Serialize(std::string_view(bytes), &at));
    EXPECT_EQ(at, 60u);
    EXPECT_EQ(back.m_Lon, 170.25);
    EXPECT_EQ(back.m_Mode, 2);
    EXPECT_EQ(back.m_Trip, 0);  // not part of the archive form
    at = 1;
    EXPECT_FALSE(back.Serialize(std::string_view(bytes), &at));
}
