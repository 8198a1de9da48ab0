/*
 * Converts mark times between seconds since 1970, UTC calendar fields and the card's 4 packed
 * bytes, passing through the plain CardTime struct and keeping no state between calls.
 */
#include "cardstore/records/card_time.h"

#include <ctime>

namespace cardstore::records {

CardTime BreakDownUtc(uint32_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return CardTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

uint32_t TimeValueUtc(const CardTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return static_cast<uint32_t>(timegm(&tm));
}

void TimeToPacked(const CardTime& t, uint8_t out[4]) {
    const unsigned packed = static_cast<unsigned>(t.hour * 2048 + t.minute * 32 + t.day);
    // The second % 16 keeps the result in 0 to 15 for years before 1990 as well: 1989 gives -1,
    // then 15.
    const int yearBits = ((t.year - 1990) % 16 + 16) % 16;
    out[0] = static_cast<uint8_t>(packed);
    out[1] = static_cast<uint8_t>(t.month * 16 + yearBits);
    out[2] = static_cast<uint8_t>(packed >> 8);
    out[3] = static_cast<uint8_t>(packed);
}

// Byte 0 repeats the low byte of the hour, minute and day word, so the day is taken from there: CF
// 62 73 CF is 15 June 1992, 14:30.
CardTime PackedToTime(const uint8_t in[4]) {
    const unsigned u = static_cast<unsigned>(in[2] * 256 + in[3]);
    return CardTime{1990 + in[1] % 16,
                    in[1] / 16,
                    in[0] % 32,
                    static_cast<int>((u / 2048) % 32),
                    static_cast<int>((u / 32) % 64),
                    0};
}

}  // namespace cardstore::records
