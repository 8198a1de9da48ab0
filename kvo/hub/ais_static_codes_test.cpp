/*
 * Checks the conversions with tables of inputs and expected results, chosen mostly at the edges
 * where a value turns into a blank or a "not available" code. The text and code tests need no
 * setup, while the ETA test fixes the time zone and passes its own `now`, so the computer's clock
 * plays no part.
 */
#include "kvo/hub/ais_static_codes.h"

#include <gtest/gtest.h>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_test_support.h"
#include "kvo/core/settings/nav_tools.h"

namespace {

TEST(AisStaticCodes, TextsInTheSixBitCharacterSet) {
    struct Case {
        const char* in;
        size_t length;
        const char* out;
    };
    // In the Lord Howe row the comma becomes a blank beside the existing one, and both count
    // towards the 20 characters, so the text ends at "NO".
    for (const Case& c : {
             Case{"vk2abc", 7, "VK2ABC"},
             Case{"VKA1234X", 7, "VKA1234"},
             Case{"Lord Howe Island, North Bay", 20, "LORD HOWE ISLAND  NO"},
             Case{"A*B$C!D\\E^F~G", 20, "A B C D E F G"},
             Case{"Åland Ø", 20, "ALAND O"},
             Case{"Café Ünïcode ß", 20, "CAFE UNICODE S"},
             Case{"€uro", 20, " URO"},                  // one blank per character
             Case{"tab\there", 20, "TAB HERE"},         // control characters
             Case{"\xff\xfe broken", 20, "   BROKEN"},  // broken UTF-8: one blank a byte
             Case{"@[]_?", 20, "@[]_?"},
             Case{"", 20, ""},
         })
        EXPECT_EQ(kvo::ais::SixBitText(c.in, c.length), c.out) << c.in;
}

TEST(AisStaticCodes, ShipTypeAndStatusAsTheStandardNumbersThem) {
    struct Case {
        int list;
        int code;
    };
    // 10 and 89 are the ends of the range that is shifted by 10; 4 and 90 lie outside it and give
    // 0.
    for (const Case& c : {Case{26, 36}, Case{37, 47}, Case{10, 20}, Case{89, 99}, Case{0, 0},
                          Case{4, 0}, Case{90, 0}, Case{-5, 0}})
        EXPECT_EQ(kvo::ais::ShipTypeCode(c.list), c.code) << c.list;
    for (int p = 0; p <= 11; ++p) EXPECT_EQ(kvo::ais::NavStatusCode(p), p);
    EXPECT_EQ(kvo::ais::NavStatusCode(12), 15);
    EXPECT_EQ(kvo::ais::NavStatusCode(-1), 15);
}

TEST(AisStaticCodes, EtaIsARealTimeOrNotAvailable) {
    // EtaTime reads and builds local time, so the expected seconds below hold only with the zone
    // set to UTC.
    outtest::TimeZone zone("UTC");
    const int64_t in2024 = 1704067200;  // 2024-01-01 00:00 UTC, a leap year
    const int64_t in2026 = 1767225600;  // 2026-01-01 00:00 UTC
    struct Case {
        int month, day, hour, minute;
        int64_t now;
        int64_t eta;
    };
    const int64_t na = kAisEtaNotAvailable;
    for (const Case& c : {
             // 29 February at noon is 59.5 days after 1 January: 1704067200 + 5140800 =
             // 1709208000. The next row differs only in the year of `now`, which shows that the
             // leap day is judged by that year.
             Case{2, 29, 12, 0, in2024, 1709208000},  // 2024-02-29 12:00
             Case{2, 29, 12, 0, in2026, na},          // 2026 has no 29 February
             Case{4, 31, 8, 0, in2026, na},
             Case{12, 31, 23, 59, in2026, 1798761540},
             Case{6, 1, 24, 0, in2026, na},   // hour 24: not available
             Case{6, 1, 10, 60, in2026, na},  // minute 60: not available
             Case{0, 10, 10, 0, in2026, na},
             Case{6, 0, 10, 0, in2026, na},
         }) {
        ShipStaticDataRecord ship;
        ship.EtaMonth = c.month;
        ship.EtaDay = c.day;
        ship.EtaHour = c.hour;
        ship.EtaMinute = c.minute;
        EXPECT_EQ(kvo::ais::EtaTime(ship, c.now), c.eta)
            << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
    }
}

}  // namespace
