#include "kvo/weather/pasttrack/restart_schedule.h"

#include <cmath>
#include <ctime>

RestartSchedule::RestartSchedule(int64_t startUtc) : m_LocalDay(LocalDay(startUtc)) {}

int64_t RestartSchedule::MinutesFor(double restartHours) {
    if (!(restartHours > 0)) return 0;
    // Beyond a century of minutes nothing would ever restart anyway.
    if (restartHours > 1e6) return int64_t(6e7);
    const int64_t minutes = std::llround(restartHours * 60.0);
    return minutes < 1 ? 1 : minutes;
}

int64_t RestartSchedule::LocalDay(int64_t utc) {
    const time_t t = static_cast<time_t>(utc);
    std::tm local{};
    const int64_t east = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    const int64_t wall = utc + east;
    return wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
}

bool RestartSchedule::MinuteTick(double restartHours, bool atMidnight, int64_t nowUtc) {
    ++m_RestartMinuteCount;
    const int64_t minutes = MinutesFor(restartHours);
    bool due = minutes > 0 && m_RestartMinuteCount >= minutes;
    const int64_t today = LocalDay(nowUtc);
    // A clock set back (a corrected GPS time) starts no new day.
    if (atMidnight && today > m_LocalDay) due = true;
    m_LocalDay = today;
    if (due) m_RestartMinuteCount = 0;
    return due;
}
