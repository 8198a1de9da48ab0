/*
 * Turns clock readings into pane text, bell strikes and alarm triggers, with no state kept between
 * calls: the caller passes in the previous time as well as the present one. Both event checks
 * round down to a boundary with FloorDiv and fire only if it lies after the previous time.
 */
#include "kvo/view/model/frame_clock.h"

#include <cmath>
#include <ctime>

#include "kvo/core/alarms/signals.h"

namespace {

std::string FormatUtc(const char* format, int64_t utc) {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return {};
    char text[64];
    size_t n = std::strftime(text, sizeof text, format, &tm);
    return std::string(text, n);
}

// Plain division truncates toward zero: -1 / 1800 is 0, while this gives -1, so times before 1970
// still round to the earlier boundary.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::string ClockPaneText(int64_t gps_utc, int64_t now_utc) {
    if (gps_utc != 0) return FormatUtc("UTC: %a %d-%m-%y  %H:%M.%S", gps_utc);
    return FormatUtc("GMT: %a %d-%m-%y  %H:%M.%S", now_utc);
}

int64_t LocalOffsetSeconds(int64_t utc) {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

std::optional<int> ShipsBellStrikes(int64_t prev_local, int64_t now_local, int64_t utc_elapsed) {
    if (utc_elapsed <= 0 || utc_elapsed > kMaxCatchUpSeconds) return std::nullopt;
    int64_t boundary = FloorDiv(now_local, 1800) * 1800;
    if (boundary <= prev_local) return std::nullopt;
    int64_t second_of_day = boundary - FloorDiv(boundary, 86400) * 86400;
    int hour = static_cast<int>(second_of_day / 3600);
    int minute = static_cast<int>(second_of_day % 3600 / 60);
    return ShipsBellsAt(hour, minute);
}

bool AlarmClockDue(float hhmm, int64_t prev_shown, int64_t now_shown) {
    if (now_shown <= prev_shown || now_shown - prev_shown > kMaxCatchUpSeconds) return false;
    // The set time is kept as a float; a value such as 629.99997 still means 06:30.
    long set = std::lround(hhmm);
    // Walks back through each whole minute crossed: from 06:28:30 to 06:30:30 it tries 06:30
    // (23400 s, giving 600 + 30 = 630), then 06:29.
    for (int64_t minute = FloorDiv(now_shown, 60) * 60; minute > prev_shown; minute -= 60) {
        int64_t second_of_day = minute - FloorDiv(minute, 86400) * 86400;
        long at = static_cast<long>(second_of_day / 3600 * 100 + second_of_day % 3600 / 60);
        if (at == set) return true;
    }
    return false;
}
