#include "kvo/core/settings/utc_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <regex>
#include <string>

#include "platform/clock/system_clock.h"
#include "testing/test_support.h"

namespace {

using ZoneScope = kvo::testing::ScopedTimeZone;

// 2026-12-17 14:23:05 UTC, a Thursday.
constexpr int64_t kThursday = 1797517385;

TEST(UtcClock, OffsetOfAZoneWithoutDaylightSaving) {
    ZoneScope zone("AEST-10");
    CUtcClock clock;
    EXPECT_EQ(clock.GetOffsetSeconds(), -36000);
    EXPECT_FLOAT_EQ(clock.GetOffsetHours(), 10.0f);
    EXPECT_FALSE(clock.IsDaylightTime());
    EXPECT_EQ(clock.GetZoneName(1), "AEST");
    EXPECT_EQ(clock.LocalToUtc(clock.UtcToLocal(kThursday)), kThursday);
    EXPECT_EQ(clock.UtcToLocal(kThursday), kThursday + 36000);
    EXPECT_EQ(FormatGmtOffset(), "GMT+10:00");
}

// The instant CUtcClock reads, for one test: pinned, or stepping on by a
// second every time it is read (the second ticking over between readings).
class PinnedNow {
  public:
    explicit PinnedNow(int64_t t, int64_t step = 0) {
        m_Now = t;
        m_Step = step;
        SetUtcNowSource(&Read);
    }
    ~PinnedNow() { SetUtcNowSource(nullptr); }

  private:
    static int64_t Read() {
        const int64_t t = m_Now;
        m_Now += m_Step;
        return t;
    }
    static inline int64_t m_Now = 0;
    static inline int64_t m_Step = 0;
};

// Sydney leaves daylight saving at 03:00 AEDT on Sunday 5 April 2026
// (16:00 UTC the day before) and starts it at 02:00 AEST on Sunday 4 October
// 2026 (16:00 UTC the day before).
constexpr int64_t kSydneySummerEnds = 1775318400;    // 2026-04-04T16:00:00Z
constexpr int64_t kSydneySummerStarts = 1791043200;  // 2026-10-03T16:00:00Z

TEST(UtcClock, DaylightSavingIsSeenFromTheOffset) {
    ZoneScope zone("AEST-10AEDT,M10.1.0,M4.1.0/3");
    const struct {
        int64_t instant;
        int32_t offset;
        bool daylight;
        const char* name;
    } cases[] = {
        {kSydneySummerEnds - 1, -39600, true, "AEDT"},
        {kSydneySummerEnds, -36000, false, "AEST"},
        {kSydneySummerStarts - 1, -36000, false, "AEST"},
        {kSydneySummerStarts, -39600, true, "AEDT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instant);
        PinnedNow now(c.instant);
        CUtcClock clock;
        EXPECT_EQ(clock.GetOffsetSeconds(), c.offset);
        EXPECT_EQ(clock.IsDaylightTime(), c.daylight);
        EXPECT_EQ(clock.GetZoneName(0), c.name);
        // The wall time carries the offset in force, daylight saving included.
        EXPECT_EQ(GetLocalWallTime(), c.instant - c.offset);
    }
}

TEST(UtcClock, OffsetIsMeasuredFromOneReading) {
    // New York starts daylight saving at 02:00 EST on Sunday 8 March 2026
    // (07:00 UTC). The clock steps a second on every reading: an offset made
    // of two readings would come out a second off.
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    constexpr int64_t kSpringForward = 1772953200;  // 2026-03-08T07:00:00Z
    for (int64_t start : {kSpringForward - 100, kSpringForward + 100}) {
        PinnedNow now(start, 1);
        const int32_t expected = start < kSpringForward ? 18000 : 14400;
        for (int i = 0; i < 50; ++i) {
            CUtcClock clock;
            ASSERT_EQ(clock.GetOffsetSeconds(), expected) << start;
            ASSERT_EQ(clock.IsDaylightTime(), expected == 14400) << start;
        }
    }
}

TEST(UtcClock, TimeStyles) {
    ZoneScope zone("UTC0");
    CUtcClock clock;
    const struct {
        int style;
        const char* text;
    } cases[] = {
        {1, "1423"},
        {2, "Thu 17-12-26 14:23.05"},
        {3, "17Dec26 1423"},
        {5, "Thu 17 Dec 14:23"},
        {6, "Thu 17Dec 14:23"},
        {7, "Thu 14:23"},
        {8, "Thu 17, 14:23"},
        {9, "1423, and 05 seconds"},
        {10, "17-Dec-2026"},
        {11, "Thu 17-Dec-2026"},
        {12, "2026-12-17T14:23:05Z"},
        {13, "14:23"},
        {0, "Thu Dec 17 14:23.05 2026"},
        {14, "Thu Dec 17 14:23.05 2026"},
        {-12, "Thu Dec 17 14:23.05 2026"},
    };
    for (auto c : cases) EXPECT_EQ(clock.FormatTimeStyle(kThursday, c.style), c.text) << c.style;
    EXPECT_FALSE(clock.FormatTimeStyle(kThursday, 4).empty());
}

TEST(UtcClock, NowInUtcOrAsLocalWallTime) {
    ZoneScope zone("AEST-10");
    CUtcClock clock;
    const std::regex iso("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ");
    const std::string utc = clock.FormatTimeStyle(0, -12);
    const std::string local = clock.FormatTimeStyle(0, 12);
    EXPECT_TRUE(std::regex_match(utc, iso)) << utc;
    EXPECT_TRUE(std::regex_match(local, iso)) << local;
    // Ten hours apart (allow the clock to tick over between the two).
    std::tm a{}, b{};
    strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &a);
    strptime(local.c_str(), "%Y-%m-%dT%H:%M:%SZ", &b);
    EXPECT_NEAR(std::difftime(timegm(&b), timegm(&a)), 36000, 2);
}

TEST(UtcClock, TimeValueTexts) {
    ZoneScope zone("UTC0");
    EXPECT_EQ(FormatTimeValue(-1, 2, 0, 0), "Mon Jan 01 02:03:04 1980\n");
    EXPECT_EQ(FormatTimeValue(kThursday, 2, 0, 0), "Thu 17-12-26 14:23.05");
    EXPECT_EQ(FormatTimeValue(kThursday, 3, 0, 0), "17Dec26 1423");
    EXPECT_EQ(FormatTimeValue(kThursday, 5, 0, 0), "17-Dec-26");
    EXPECT_EQ(FormatTimeValue(kThursday, 6, 0, 0), "T17/1423");
    EXPECT_EQ(FormatTimeValue(kThursday, 8, 0, 0), "Thu 17, 14:23");
    EXPECT_EQ(FormatTimeValue(kThursday, 1, 0, 0), "Thu Dec 17 14:23:05 2026");
    EXPECT_EQ(FormatTimeValue(kThursday, 7, 1, 1), "Thu Dec 17 14:23:05 2026");
}

TEST(UtcClock, TimeValueShiftsByTheOffsetInForce) {
    ZoneScope zone("EST5EDT,M3.2.0,M11.1.0");
    // 17 Dec (standard, UTC-5) and 17 Jun 2026 14:23:05 UTC (daylight, UTC-4).
    EXPECT_EQ(FormatTimeValue(kThursday, 6, 0, 1), "T17/0923");
    EXPECT_EQ(FormatTimeValue(kThursday, 6, 1, 0), "T17/1923");
    const int64_t june = 1781706185;
    EXPECT_EQ(FormatTimeValue(june, 6, 0, 1), "W17/1023");
}

TEST(UtcClock, SettingTheComputerClock) {
    ZoneScope zone("AEST-10");
    kvo::clock::RecordingSystemClock recorder;
    kvo::clock::SetClock(&recorder);
    EXPECT_EQ(SetPcClock(-5), 0);
    EXPECT_TRUE(recorder.requests.empty());
    // The value is UTC, as the hub keeps its GPS time: the zone plays no part.
    EXPECT_EQ(SetPcClock(kThursday), 1);
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0], kThursday);
    recorder.result = false;
    EXPECT_EQ(SetPcClock(kThursday), 0);
    kvo::clock::SetClock(nullptr);
}

TEST(UtcClock, RatePerHour) {
    const int64_t t = kThursday;
    EXPECT_DOUBLE_EQ(RatePerHour(10, t, t + 7200), 5);
    EXPECT_DOUBLE_EQ(RatePerHour(10, t + 7200, t), 5);
    EXPECT_EQ(RatePerHour(10, 0, t), 0);
    EXPECT_EQ(RatePerHour(10, t, 0), 0);
    EXPECT_EQ(RatePerHour(10, t, t), 0);
}

TEST(UtcClock, ZoneLetters) {
    const struct {
        double lon;
        const char* name;
    } cases[] = {
        {0.0, "Zulu"},
        {-0.5, "Zulu"},
        {7, "Zulu"},
        {-7, "Zulu"},
        {-15, "November "},
        {-20, "November "},
        {179.9, "Lima "},
        {180, "Mike "},
        {-180, "Yankee "},
        {15, "Alpha"},
        {-14.99, "Zulu"},
        // Outside the globe: brought back first, never past the table.
        {200, "Whiskey "},
        {-540, "Yankee "},
        {1e9, "Romeo "},
    };
    for (auto c : cases) EXPECT_EQ(ZoneLetterName(c.lon), c.name) << c.lon;
    EXPECT_EQ(ZoneLetterName(NAN), "");
}

TEST(UtcClock, ZoneTimeOfALongitude) {
    EXPECT_EQ(LongitudeToTimeText(-30), "14:00");
    EXPECT_EQ(LongitudeToTimeText(151.2), "10:04");
    EXPECT_EQ(LongitudeToTimeText(0), "00:00");
    EXPECT_EQ(LongitudeToTimeText(NAN), "00:00");
    EXPECT_EQ(LongitudeToZoneSeconds(1e300), 0);
    EXPECT_EQ(LongitudeToZoneSeconds(151.2), int(151.2 / 15 * 3600));
    EXPECT_EQ(LongitudeToZoneSeconds(-30), 14 * 3600);
    ZoneScope zone("UTC0");
    const int64_t t = ZoneTimeToday(151.2);
    EXPECT_EQ(CUtcClock().FormatTimeStyle(t, 13), "10:04");
}

}  // namespace
