#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "kvo/core/util/utils.h"

namespace {

struct TextCase {
    std::string got, want;
};

TEST(UnitText, Distances) {
    const TextCase cases[] = {
        {CUtils::FormatDistance(0.5, 1, 1), "  926m"},
        {CUtils::FormatDistance(0.5, 2, 1), "   3038'"},
        {CUtils::FormatDistance(0.5, 0, 0), "  926metres"},
        {CUtils::FormatDistance(0.5, 2, 0), "   3038feet"},
        {CUtils::FormatDistance(12.34, 1, 1), " 12.3nm"},
        {CUtils::FormatDistance(12.34, 0, 0), " 22.9kilometers"},
        {CUtils::FormatDistance(12.34, 2, 0), " 12.3nautical miles"},
        {CUtils::FormatDistance(1234.4, 1, 1), " 1234nm"},
        {CUtils::FormatDistance(345.6, 1, 1), " 346nm"},
        {CUtils::FormatDistance(100000, 1, 1), " (99,999+) "},
        {CUtils::FormatDistance(60000, 0, 1), " (99,999+) "},
        {CUtils::FormatDistance(-0.5, 1, 1), "  926m"},
        {CUtils::FormatDistance(-3.0, 1, 1), "- 3.0nm"},
        {CUtils::FormatDistance(7, 99, 1), " 7.0nm"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitText, Depths) {
    const TextCase cases[] = {
        {CUtils::FormatDepth(4.567, 0, 1), "4.57m"},
        {CUtils::FormatDepth(12.34, 0, 1), "12.3m"},
        {CUtils::FormatDepth(-2.0, 0, 0), "-2.00"},
        {CUtils::FormatDepth(0.0, 0, 1), "0.00m"},
        {CUtils::FormatDepth(1.234, 0, 2), "123cm"},
        {CUtils::FormatDepth(7.25, 0, 2), " 7.2 mtrs"},
        {CUtils::FormatDepth(-3, 0, 3), "m"},
        {CUtils::FormatDepth(3, 0, 5), "metre"},
        {CUtils::FormatDepth(3, 0, 6), "cm"},
        {CUtils::FormatDepth(3, 0, 9), "3.00 mtrs"},
        {CUtils::FormatDepth(1.7, 1, 2), "5'6\""},
        {CUtils::FormatDepth(0.2, 1, 2), "7\""},
        {CUtils::FormatDepth(20, 1, 2), "65.6 feet"},
        {CUtils::FormatDepth(0.2, 1, 1), "8 in"},
        {CUtils::FormatDepth(2, 1, 1), "6.6 ft"},
        {CUtils::FormatDepth(2, 1, 0), "6.6"},
        {CUtils::FormatDepth(2, 1, 3), "ft"},
        {CUtils::FormatDepth(10, 2, 0), "   5.5 fathom"},
        {CUtils::FormatDepth(10, 2, 3), "fthm"},
        {CUtils::FormatDepth(10, 2, 5), "fathom"},
        {CUtils::FormatDepth(-10, 2, 1), "-   5.5 fathom"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitText, Speeds) {
    const TextCase cases[] = {
        {CUtils::FormatSpeed(-999, 1, 1, 1), "N/A"},
        {CUtils::FormatSpeed(-99999, 1, 1, 1), "N/A"},
        {CUtils::FormatSpeed(102.3f, 1, 1, 1), "N/A"},
        {CUtils::FormatSpeed(102.35f, 1, 1, 1), "N/A"},
        {CUtils::FormatSpeed(102.5f, 1, 1, 1), "102.5 kn"},
        {CUtils::FormatSpeed(1.0f, 1, 1, 0), " 1.0 knot"},
        {CUtils::FormatSpeed(1.01f, 1, 1, 0), " 1.0 knots"},
        {CUtils::FormatSpeed(6.5f, 1, 0, 0), " 6.5"},
        {CUtils::FormatSpeed(10, 0, 1, 1), "   5.1 m/s"},
        {CUtils::FormatSpeed(10, 2, 1, 1), "18.5 km/h"},
        {CUtils::FormatSpeed(10, 3, 1, 1), "11.5 mph"},
        {CUtils::FormatSpeed(10, 3, 0, 1), "11.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitText, Durations) {
    const TextCase cases[] = {
        {CUtils::FormatDuration(1500, 1), "2months 1days"},
        {CUtils::FormatDuration(800, 0), "1mth 2days"},
        {CUtils::FormatDuration(30.5, 1), "1day 06h30m"},
        {CUtils::FormatDuration(50.25, 0), "2days 02h15m"},
        {CUtils::FormatDuration(2.5, 0), "2 hrs 30 mins"},
        {CUtils::FormatDuration(2.5, 1), "2 hours 30 minutes"},
        {CUtils::FormatDuration(1.9999, 0), "2 hr 00 mins"},
        {CUtils::FormatDuration(1.25, 1), "1 hour 15 minutes"},
        {CUtils::FormatDuration(0.5, 0), "30 min"},
        {CUtils::FormatDuration(0.1, 0), "6 min 00 sec"},
        {CUtils::FormatDuration(0.105, 0), "6 min 18 sec"},
        {CUtils::FormatDuration(0.0, 1), "0 minutes 00 seconds"},
        // 4 min 59.7 s: the seconds carry instead of showing 60.
        {CUtils::FormatDuration(299.7 / 3600, 0), "5 min 00 sec"},
        {CUtils::FormatDuration(-1, 0), "N/A"},
        {CUtils::FormatDuration(NAN, 0), "N/A"},
        {CUtils::FormatDuration(1e12, 0), "1369863013mths 21days"},
        // Beyond the month count the text holds (a speed of next to nothing).
        {CUtils::FormatDuration(2e12, 0), "N/A"},
        {CUtils::FormatDuration(1e300, 0), "N/A"},
        {CUtils::FormatDuration(INFINITY, 0), "N/A"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitText, TimeToGo) {
    std::string text;
    int64_t t = 1000;
    EXPECT_EQ(CUtils::FormatTimeToGo(10, 0, &text, &t), 0.0);
    EXPECT_EQ(text, "no data");
    EXPECT_EQ(t, 0);
    EXPECT_EQ(CUtils::FormatTimeToGo(10, 6000, &text, &t), 0.0);

    t = 1000;
    EXPECT_DOUBLE_EQ(CUtils::FormatTimeToGo(15, 6, &text, &t), 2.5);
    EXPECT_EQ(text, "2 hrs 30 mins");
    EXPECT_EQ(t, 1000 + 9000);

    int64_t none = 0;
    CUtils::FormatTimeToGo(15, 6, &text, &none);
    EXPECT_EQ(none, 0);
    // A crawl over an absurd distance: no arrival time rather than an overflow.
    t = 1000;
    CUtils::FormatTimeToGo(3e38f, 0.0001f, &text, &t);
    EXPECT_EQ(t, 0);
}

TEST(UnitText, NumbersAndRounding) {
    EXPECT_EQ(CUtils::IntToText(-42), "-42");
    EXPECT_EQ(CUtils::FormatInt(7), "7");
    EXPECT_EQ(CUtils::FloatToText(2.345f, 1), "2.3");
    EXPECT_EQ(CUtils::FloatToText(2.0f, 0), "2");
    EXPECT_EQ(CUtils::DoubleToText(3.14159, 3), "3.142");
    EXPECT_EQ(CUtils::DoubleToText(3.14159, -2), "3");
    const struct {
        double v;
        int r;
    } cases[] = {{2.5, 3}, {-2.5, -3},      {2.49, 2},        {-2.3, -2}, {-2.7, -3},
                 {0, 0},   {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}};
    for (auto c : cases) {
        EXPECT_EQ(CUtils::RoundToInt(c.v), c.r) << c.v;
        if (std::fabs(c.v) < 1e6) {
            EXPECT_EQ(CUtils::RoundToIntF(float(c.v)), c.r) << c.v;
        }
    }
}

}  // namespace

// A speed that is no number or beyond any speed (a damaged field) reads N/A:
// it is never converted to an integer it does not fit.
TEST(UnitText, SpeedsThatAreNoSpeedReadNotAvailable) {
    for (float knots : {1e30f, -1e30f, NAN, INFINITY, -INFINITY, 3e9f}) {
        for (int unit : {0, 1, 2, 3}) {
            EXPECT_EQ(CUtils::FormatSpeed(knots, unit, 1, 0), "N/A") << knots << " unit " << unit;
        }
    }
    EXPECT_EQ(CUtils::FormatSpeed(1.0f, 1, 1, 0), " 1.0 knot");
}
