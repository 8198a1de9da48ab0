#pragma once
// CUtcClock: how far the computer's local time is from UTC, conversions
// between the two and the program's fixed time-text styles; beside it the
// free time helpers (current time, setting the clock, a second family of
// time texts, rates over a time span, nautical zone names).
//
// Time values are seconds since 1 January 1970 UTC. Texts are always made
// from the UTC breakdown of a value (gmtime); a value meant to read as local
// time is first shifted by the local offset ("local wall time": the value
// whose UTC breakdown shows the local clock).

#include <cstdint>
#include <ctime>
#include <string>

class CUtcClock {
  public:
    // Reads the zone settings and measures the offset.
    CUtcClock();
    virtual ~CUtcClock() = default;

    // UTC minus local time in seconds (-36000 on UTC+10), from one reading
    // of the clock, so it never comes out a second off.
    int32_t MeasureOffset();
    int32_t GetOffsetSeconds() const { return offset; }
    // Hours east of UTC (10.0 on UTC+10).
    float GetOffsetHours() const { return float(offset) * (-1.0f / 3600.0f); }

    static int64_t Now();
    static int64_t NowAsTime() { return Now(); }
    int64_t LocalToUtc(int64_t t) const { return t + offset; }
    int64_t UtcToLocal(int64_t t) const { return t - offset; }
    // Local wall time now.
    int64_t LocalNow() const;
    int64_t LocalNowTime() const;
    // True when the offset is not the zone's standard one (daylight saving in force).
    bool IsDaylightTime() const;
    // The zone's abbreviation for daylight or standard time as now in force
    // ("CEST", "CET"). Linux has one set of names, so both switch settings
    // give it.
    std::string GetZoneName(int32_t runtimeNames) const;
    // "%Z" (abbreviation) when `abbreviation` is set, else "%z" (+hhmm), for now.
    std::string GetZoneAbbrev(int32_t abbreviation) const;
    // t 0 is now: local wall time, or UTC for a negative style (then taken positive).
    std::string FormatTimeStyle(int64_t t, int32_t style) const;
    std::string FormatTm(const std::tm& local, int32_t style) const;

    int32_t offset = 0;
};

// The clock CUtcClock::Now reads: the computer's, unless a test installs a
// source of its own; nullptr restores the computer's.
using UtcNowSource = int64_t (*)();
void SetUtcNowSource(UtcNowSource source);

int64_t NowTime();
// Now, as local wall time.
int64_t GetLocalWallTime();
// Sets the computer's clock to `utc` (seconds since 1970 UTC, as the hub
// keeps its GPS time); non-zero on success, 0 when the value is negative or
// the system refuses (the reason goes to the trace).
int SetPcClock(int64_t utc);
// t below 0 gives "Mon Jan 01 02:03:04 1980\n".
std::string FormatTimeValue(int64_t t, int style, int toUtc, int toLocal);
// amount / hours between a and b; 0 when they are equal or either is 0.
double RatePerHour(double amount, int64_t a, int64_t b);
// Nautical time-zone name of a longitude (degrees east positive); a
// longitude beyond ±180 is first brought back into it; "" for NaN.
std::string ZoneLetterName(double longitude);
int LongitudeToZoneSeconds(double longitude);
// "hh:mm"
std::string LongitudeToTimeText(double longitude);
// "GMT+hh:mm" of the offset now in force, hours east.
std::string FormatGmtOffset();
// Today's local date at the time of day LongitudeToTimeText gives.
int64_t ZoneTimeToday(double longitude);
