// Replays a real receiver log line by line and compares the own ship with
// what gpsd decoded from the same lines (its output is kept beside the log:
// each input line is followed by the reports it produced).

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "testing/test_support.h"

namespace {

constexpr double kKnotsPerMs = 1.0 / 0.514444;

// The number after "key": in a JSON report; false when the report has none.
bool JsonNumber(const std::string& json, const std::string& key, double* value) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = json.find(tag);
    if (at == std::string::npos) return false;
    *value = std::strtod(json.c_str() + at + tag.size(), nullptr);
    return true;
}

// "2020-04-07T21:39:50.000Z" to seconds since 1970 UTC.
int64_t JsonTime(const std::string& json) {
    const size_t at = json.find("\"time\":\"");
    if (at == std::string::npos) return -1;
    std::tm tm{};
    if (!strptime(json.c_str() + at + 8, "%Y-%m-%dT%H:%M:%S", &tm)) return -1;
    return timegm(&tm);
}

TEST(ReplayLog, OwnShipMatchesGpsdFixByFix) {
    std::ifstream chk(kvo::testing::TestDataFile("ais/ais-nmea.log.chk"));
    ASSERT_TRUE(chk.is_open());
    hubtest::TestHub t;
    t.view.on[1] = true;  // every line of the log carries a right checksum
    std::string line, last_fed;
    int compared = 0;
    long dollar_lines = 0;
    while (std::getline(chk, line)) {
        if (line.empty()) continue;
        if (line[0] == '$' || line[0] == '!') {
            if (line[0] == '$') ++dollar_lines;
            last_fed = line;
            t.hub.ReceiveText(line + "\r\n", 1);
            continue;
        }
        // A fix report of gpsd: position, time and speed after the lines so far.
        if (line.find("\"class\":\"TPV\"") == std::string::npos) continue;
        double lat, lon, speed;
        if (!JsonNumber(line, "lat", &lat) || !JsonNumber(line, "lon", &lon)) continue;
        SCOPED_TRACE(last_fed);
        EXPECT_NEAR(t.hub.m_Lat, lat, 2e-6);
        EXPECT_NEAR(t.hub.m_Lng, lon, 2e-6);
        EXPECT_EQ(t.hub.m_GpsTime, JsonTime(line));
        ASSERT_TRUE(JsonNumber(line, "speed", &speed));
        EXPECT_NEAR(t.hub.m_Sog, speed * kKnotsPerMs, 0.002);
        EXPECT_EQ(t.hub.m_bFixValid, 1);
        ++compared;
    }
    EXPECT_GE(compared, 160);
    // gpsd reports no course for this log (the receiver sends none): the
    // hub keeps none either, rather than a course of north.
    EXPECT_EQ(t.hub.m_Cog, 0.0f);
    // Every "$" line was taken (only AIS lines may be left to their intake).
    EXPECT_LE(t.hub.m_nSkipped, t.hub.m_nSentences - dollar_lines);
    EXPECT_EQ(t.hub.m_SentenceCounts["$GPRMC"], 164);
    EXPECT_EQ(t.hub.m_SentenceCounts["$GPGSV"], 492);
}

TEST(ReplayLog, FinalStateFromThePlainLog) {
    // The log itself, as the replay feeds it: comments skipped, "\r\n" added.
    std::ifstream log(kvo::testing::TestDataFile("ais/ais-nmea.log"));
    ASSERT_TRUE(log.is_open());
    hubtest::TestHub t;
    std::string line;
    while (std::getline(log, line))
        if (!line.empty() && line[0] != '#') t.hub.ReceiveText(line + "\r\n", 0);
    // Last fix of the log, as gpsd reads it.
    EXPECT_NEAR(t.hub.m_Lat, 52.842294500, 2e-6);
    EXPECT_NEAR(t.hub.m_Lng, 5.705833000, 2e-6);
    EXPECT_EQ(t.hub.m_GpsTime, 1586295753);  // 2020-04-07 21:42:33 UTC
    EXPECT_NEAR(t.hub.m_Sog, 0.126 * kKnotsPerMs, 0.002);
    EXPECT_FLOAT_EQ(t.hub.m_Altitude, 0.1f);
    EXPECT_EQ(t.hub.m_bFixValid, 1);
}

}  // namespace
