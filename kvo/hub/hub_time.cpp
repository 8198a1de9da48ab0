// GPS date and time fields to a time value, with the filter that ignores
// single jumps of the GPS clock.

#include <cstdlib>
#include <ctime>

#include "kvo/hub/hub.h"

namespace {

// A GPS time further than this from the last accepted one is a jump.
constexpr int64_t kJumpSeconds = 3600;
// Jumps are ignored this many times in a row; the next is believed.
constexpr int kMaxJumps = 5;

int Digits(const std::string& text, size_t at, size_t count) {
    if (at >= text.size()) return -1;
    const std::string part = text.substr(at, count);
    for (char c : part)
        if (c < '0' || c > '9') return -1;
    return part.empty() ? -1 : std::atoi(part.c_str());
}

std::tm TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return tm;
}

}  // namespace

int64_t kvoNMEA::NmeaDateTimeToTime(const std::string& date, const std::string& time,
                                    uint8_t time_only) {
    // The GPS's fields are UTC; they are converted as UTC (never through the
    // PC's zone), so the daylight-saving change hour has no hole and every
    // text made from the value is formatted as UTC.
    if (date.empty() && time.size() == 4) {
        std::tm tm = TodayUtc();
        tm.tm_hour = Digits(time, 0, 2);
        tm.tm_min = Digits(time, 2, 2);
        tm.tm_sec = 0;
        if (tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59)
            return std::time(nullptr);
        return timegm(&tm);
    }
    if (time.size() < 6 || (!time_only && date.size() < 6)) return std::time(nullptr);

    const int hour = Digits(time, 0, 2);
    const int minute = Digits(time, 2, 2);
    // Seconds are the whole part of the rest: "56.00" is 56.
    const int second = Digits(time, 4, 2);
    bool valid =
        hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 60;

    if (time_only) {
        std::tm tm = TodayUtc();
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        if (!valid) return std::time(nullptr);
        return timegm(&tm);
    }

    const int day = Digits(date, 0, 2);
    const int month = Digits(date, 2, 2);
    const int yy = Digits(date, date.size() - 2, 2);
    valid = valid && day >= 1 && day <= 31 && month >= 1 && month <= 12 && yy >= 0;

    int64_t t = -1;
    if (valid) {
        std::tm tm{};
        tm.tm_year = (yy <= 70 ? 2000 + yy : 1900 + yy) - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        t = timegm(&tm);
    }

    if (t == -1) {
        // Garbled fields: keep the last good time when there is one.
        if (m_LastGpsTime > 0) {
            t = m_LastGpsTime;
        } else {
            m_LastGpsTime = -1;
        }
    } else {
        if (m_bRestartElapsed) {
            m_ElapsedStart = t;
            m_bRestartElapsed = false;
            m_LastGpsTime = t;
        }
        const int64_t jump = t > m_LastGpsTime ? t - m_LastGpsTime : m_LastGpsTime - t;
        if (m_GpsTimeJumps < kMaxJumps && jump > kJumpSeconds) {
            t = m_LastGpsTime;
            ++m_GpsTimeJumps;
        } else {
            m_LastGpsTime = t;
            if (m_GpsTimeJumps >= kMaxJumps) m_bRestartElapsed = true;
            m_GpsTimeJumps = 0;
        }
    }

    if (WindowShown()) {
        const int64_t span = t > m_ElapsedStart ? t - m_ElapsedStart : m_ElapsedStart - t;
        m_Elapsed = ElapsedText(span / 3600.0);
    }
    return t;
}
