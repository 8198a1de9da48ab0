#include "platform/clock/system_clock.h"

#include <cerrno>
#include <cstring>
#include <ctime>

namespace kvo::clock {
namespace {
SystemClock* g_clock = nullptr;
}

bool RealSystemClock::SetUtc(int64_t utcSeconds, std::string* reason) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(utcSeconds);
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return true;
    if (reason) *reason = std::strerror(errno);
    return false;
}

SystemClock& Clock() {
    static RealSystemClock real;
    return g_clock ? *g_clock : real;
}

void SetClock(SystemClock* clock) {
    g_clock = clock;
}

}  // namespace kvo::clock
