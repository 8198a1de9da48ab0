#include "kvo/routes/route_text.h"

#include <cmath>
#include <ctime>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"

LegTime TimeToGo(double distance, float speed, int64_t start) {
    LegTime leg;
    leg.arrival = start;
    if (!std::isfinite(distance) || !std::isfinite(speed)) {
        CUtils::FormatTimeToGo(0.0f, 0.0f, &leg.text, nullptr);
        return leg;
    }
    int64_t t = start;
    const double hours = CUtils::FormatTimeToGo(float(distance), speed, &leg.text, &t);
    if (std::fabs(speed) < 0.00001f || std::fabs(speed) > 5000.0f || !std::isfinite(hours))
        return leg;
    if (start != 0 && t == 0) return leg;  // an arrival beyond any clock
    leg.known = true;
    leg.hours = hours;
    leg.arrival = t;
    return leg;
}

int64_t LocalWallTimeAt(int64_t utc) {
    const time_t t = time_t(utc);
    std::tm local{};
    if (!localtime_r(&t, &local)) return utc;
    return utc + local.tm_gmtoff;
}

std::string PlanTimeText(int64_t utc, bool local, int style, const std::string& localSuffix) {
    static const CUtcClock clock;  // styles of a given time need no zone offset
    if (local) return clock.FormatTimeStyle(LocalWallTimeAt(utc), style) + localSuffix;
    return clock.FormatTimeStyle(utc, style) + "z";
}

std::string SpeedCell(double knots) {
    if (!std::isfinite(knots)) return kNoTime;
    return StrPrintf("%4.1f", knots);
}

bool ParseCoordinateText(const std::string& text, double limit, double* degrees) {
    bool digit = false;
    for (char c : text) digit |= c >= '0' && c <= '9';
    if (!digit) return false;
    const double v = CUtils::ParseLatLong(text);
    if (!std::isfinite(v) || std::fabs(v) > limit) return false;
    *degrees = v;
    return true;
}
