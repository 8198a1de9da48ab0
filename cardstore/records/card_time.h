#pragma once
// Mark times on the card: the packed time field and the point's year and
// seconds. The card's fields are UTC, both when written and when read.

#include <cstdint>

namespace cardstore::records {

struct CardTime {
    int year, month, day, hour, minute, second;
};

// Seconds since 1970 broken down as UTC.
CardTime BreakDownUtc(uint32_t seconds);
// The time value of UTC fields; out-of-range fields roll over as the
// calendar does (month 13 is January of the next year).
uint32_t TimeValueUtc(const CardTime& t);

// The 4 bytes of the packed time field and back. The packed field keeps
// only 4 bits of the year (from 1990); PackedToTime leaves second 0.
void TimeToPacked(const CardTime& t, uint8_t out[4]);
CardTime PackedToTime(const uint8_t in[4]);

}  // namespace cardstore::records
