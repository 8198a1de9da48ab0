#include "kvo/core/settings/utc_clock.h"

#include <cmath>
#include <cstdio>

#include "kvo/core/util/panel_messages.h"
#include "kvo/res/string_table.h"
#include "platform/clock/system_clock.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAnd = 36332,
    kSecondsText = 36274,
};

// strftime of the UTC breakdown of t.
std::string FormatGmt(int64_t t, const std::string& format) {
    const time_t tt = static_cast<time_t>(t);
    std::tm utc{};
    if (!gmtime_r(&tt, &utc)) return "";
    char text[256];
    const size_t n = std::strftime(text, sizeof text, format.c_str(), &utc);
    return std::string(text, n);
}

// Seconds east of UTC in force at t.
long LocalOffsetAt(int64_t t) {
    const time_t tt = static_cast<time_t>(t);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return 0;
    return local.tm_gmtoff;
}

const char* StyleFormat(int style) {
    switch (style) {
        case 1:
            return "%H%M";
        case 2:
            return "%a %d-%m-%y %H:%M.%S";
        case 3:
            return "%d%b%y %H%M";
        case 4:
            return "%c";
        case 5:
            return "%a %d %b %H:%M";
        case 6:
            return "%a %d%b %H:%M";
        case 7:
            return "%a %H:%M";
        case 8:
            return "%a %d, %H:%M";
        case 10:
            return "%d-%b-%Y";
        case 11:
            return "%a %d-%b-%Y";
        case 12:
            return "%Y-%m-%dT%H:%M:%SZ";
        case 13:
            return "%H:%M";
        default:
            return "%a %b %d %H:%M.%S %Y";
    }
}

}  // namespace

CUtcClock::CUtcClock() {
    tzset();
    MeasureOffset();
}

int32_t CUtcClock::MeasureOffset() {
    offset = int32_t(-LocalOffsetAt(Now()));
    return offset;
}

namespace {
UtcNowSource g_nowSource = nullptr;
}  // namespace

void SetUtcNowSource(UtcNowSource source) {
    g_nowSource = source;
}

int64_t CUtcClock::Now() {
    return g_nowSource ? g_nowSource() : int64_t(std::time(nullptr));
}

int64_t CUtcClock::LocalNow() const {
    const time_t v = static_cast<time_t>(UtcToLocal(Now()));
    std::tm local{};
    localtime_r(&v, &local);
    return int64_t(std::mktime(&local));
}

int64_t CUtcClock::LocalNowTime() const {
    const time_t v = static_cast<time_t>(UtcToLocal(Now()));
    std::tm local{};
    localtime_r(&v, &local);
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}

bool CUtcClock::IsDaylightTime() const {
    tzset();
    // `timezone`: seconds west of UTC in the zone's standard time.
    return long(offset) != timezone;
}

std::string CUtcClock::GetZoneName(int32_t /*runtimeNames*/) const {
    tzset();
    return tzname[IsDaylightTime() ? 1 : 0];
}

std::string CUtcClock::GetZoneAbbrev(int32_t abbreviation) const {
    const time_t now = static_cast<time_t>(Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    const size_t n = std::strftime(text, sizeof text, abbreviation ? "%Z" : "%z", &local);
    return std::string(text, n);
}

std::string CUtcClock::FormatTimeStyle(int64_t t, int32_t style) const {
    if (t == 0) {
        if (style < 0) {
            t = Now();
            style = -style;
        } else {
            t = LocalNow();
        }
    }
    if (style == 9)
        return FormatGmt(t, "%H%M, " + ResString(kAnd) + " %S " + ResString(kSecondsText));
    return FormatGmt(t, StyleFormat(style));
}

std::string CUtcClock::FormatTm(const std::tm& local, int32_t style) const {
    std::tm copy = local;
    return FormatTimeStyle(int64_t(std::mktime(&copy)), style);
}

int64_t NowTime() {
    return CUtcClock::Now();
}

int64_t GetLocalWallTime() {
    // The offset in force now (daylight saving included), not merely
    // whether the zone has daylight saving at all.
    tzset();
    const int64_t now = NowTime();
    return now + LocalOffsetAt(now);
}

int SetPcClock(int64_t utc) {
    // The hub keeps its GPS time as true UTC: the value is set as it is, so
    // the zone (and daylight saving) cannot put the clock off.
    if (utc < 0) return 0;
    std::string reason;
    if (kvo::clock::Clock().SetUtc(utc, &reason)) return 1;
    KvoTrace("SetPcClock: the system refused to set the clock to %s: %s",
             FormatGmt(utc, "%Y-%m-%dT%H:%M:%SZ").c_str(), reason.c_str());
    return 0;
}

std::string FormatTimeValue(int64_t t, int style, int toUtc, int toLocal) {
    if (t < 0) return "Mon Jan 01 02:03:04 1980\n";
    // Shift by the zone's offset in force at that time (daylight saving included).
    if (toLocal && !toUtc) t += LocalOffsetAt(t);
    if (toUtc && !toLocal) t -= LocalOffsetAt(t);
    switch (style) {
        case 2:
            return FormatGmt(t, "%a %d-%m-%y %H:%M.%S");
        case 3:
            return FormatGmt(t, "%d%b%y %H%M");
        case 4:
            return FormatGmt(t, "%c");
        case 5:
            return FormatGmt(t, "%d-%b-%y");
        case 6:
            return FormatGmt(t, "%a").substr(0, 1) + FormatGmt(t, "%d/%H%M");
        case 8:
            return FormatGmt(t, "%a %d, %H:%M");
        default:
            return FormatGmt(t, "%a %b %d %H:%M:%S %Y");
    }
}

double RatePerHour(double amount, int64_t a, int64_t b) {
    if (a == b || a == 0 || b == 0) return 0.0;
    const double hours = std::fabs(std::difftime(time_t(a), time_t(b))) / 3600.0;
    return amount / hours;
}

std::string ZoneLetterName(double longitude) {
    static const char* const kNames[31] = {
        "Zulu",    "Alpha",  "Bravo",   "Charlie", "Delta ",   "Echo ",     "Foxtrot ", "Golf ",
        "Hotel ",  "India ", "Kilo ",   "Lima ",   "Mike ",    "November ", "Oscar ",   "Papa ",
        "Quebec ", "Romeo ", "Sierra ", "Tango ",  "Uniform ", "Victor",    "Whiskey ", "X-ray ",
        "Yankee ", "Zulu",   "z+1",     "z+2",     "z+3",      "z+4",       "z+5"};
    if (!std::isfinite(longitude)) return "";
    // Beyond ±180 the longitude is brought back into the globe first, so the
    // index stays within the table.
    if (std::fabs(longitude) > 180.0) {
        longitude = std::fmod(longitude + 180.0, 360.0);
        if (longitude < 0) longitude += 360.0;
        longitude -= 180.0;
    }
    int i = int(std::fabs(longitude)) / 15;
    if (longitude < 0 && i >= 1) i += 12;
    return kNames[i];
}

namespace {
double ZoneX(double longitude) {
    return longitude < 0 ? 180.0 - longitude : longitude;
}
}  // namespace

int LongitudeToZoneSeconds(double longitude) {
    if (!(std::fabs(longitude) <= 1e6)) return 0;  // NaN, or beyond any int of seconds
    return int(ZoneX(longitude) / 15.0 * 3600.0);
}

std::string LongitudeToTimeText(double longitude) {
    if (!(std::fabs(longitude) <= 1e6)) return "00:00";
    const double x = ZoneX(longitude);
    const int d = int(x);
    const int m = int((x - d) * 60.0);
    char text[32];
    std::snprintf(text, sizeof text, "%02i:%02i", d / 15, (d % 15) * 4 + m / 15);
    return text;
}

std::string FormatGmtOffset() {
    tzset();
    const long east = LocalOffsetAt(NowTime());
    char text[32];
    std::snprintf(text, sizeof text, "GMT%+02i:%02i", int(east / 3600),
                  int(std::labs(east) % 3600 / 60));
    return text;
}

int64_t ZoneTimeToday(double longitude) {
    const std::string hhmm = LongitudeToTimeText(longitude);
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = std::atoi(hhmm.substr(0, 2).c_str());
    local.tm_min = std::atoi(hhmm.substr(3, 2).c_str());
    local.tm_sec = 0;
    local.tm_isdst = -1;
    return int64_t(std::mktime(&local));
}
