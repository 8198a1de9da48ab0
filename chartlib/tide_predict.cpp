// The harmonic sum.

#include "chartlib/tide_predict.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace kvo::chartlib {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
// Returned for "no prediction"; it passes through the later arithmetic, so TideHeightCm can
// multiply it by a unit factor without a check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// timegm reads the broken-down time as UTC, where mktime would apply the local zone and shift each
// tide.
int64_t UtcMidnight(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return static_cast<int64_t>(timegm(&t));
}

double StationValue(const HarmonicsData& h, const TideStation& s, int64_t utc) {
    if (s.constituents.empty()) return kNaN;
    const time_t tt = static_cast<time_t>(utc);
    std::tm t{};
    if (!gmtime_r(&tt, &t)) return kNaN;
    const int year = t.tm_year + 1900;
    if (!h.Covers(year)) return kNaN;
    // Covers must come first: a year before startYear would wrap to a huge index here.
    const size_t y = static_cast<size_t>(year - h.startYear);
    // Dividing by 3600.0 keeps fractions: 5400 s into the year with meridianHours -5 gives 1.5 - 5
    // = -3.5 hours.
    const double hours = (utc - UtcMidnight(year, 1, 1)) / 3600.0 + s.meridianHours;
    double sum = s.datumOffset;
    for (const StationConstituent& c : s.constituents) {
        // The index is used unchecked, so it must lie within all three tables.
        const size_t i = static_cast<size_t>(c.index);
        const double phase = h.speeds[i] * hours + h.equilibrium[i][y] - c.epoch;
        sum += c.amplitude * h.nodeFactor[i][y] * std::cos(std::fmod(phase, 360.0) * kDeg);
    }
    return sum;
}

double TideHeightCm(const HarmonicsData& h, const TideStation& s, int64_t utc) {
    if (s.current) return kNaN;
    double perUnit;
    if (s.units == "feet")
        perUnit = 30.48;
    else if (s.units == "meters")
        perUnit = 100.0;
    else
        return kNaN;
    return StationValue(h, s, utc) * perUnit;
}

StreamValue StreamAt(const HarmonicsData& h, const TideStation& s, int64_t utc) {
    StreamValue out;
    if (!s.current) return out;
    double v = StationValue(h, s, utc);
    if (!std::isfinite(v)) return out;
    // The root is taken of the magnitude and the sign put back: -4 becomes -2 knots, still ebb.
    if (s.units == "knots^2") v = std::copysign(std::sqrt(std::fabs(v)), v);
    out.ok = true;
    out.knots = std::fabs(v);
    // Flood sets toward the flood direction, ebb toward the ebb direction; a
    // station that gives only one of them ebbs the opposite way.
    int flood = s.floodDirection, ebb = s.ebbDirection;
    // A negative direction means not given. An ebb of 270 alone yields a flood of (270 + 180) %
    // 360 = 90; with neither given, direction ends as 0.
    if (flood < 0 && ebb >= 0) flood = (ebb + 180) % 360;
    if (ebb < 0 && flood >= 0) ebb = (flood + 180) % 360;
    out.direction = v >= 0 ? std::max(flood, 0) : std::max(ebb, 0);
    return out;
}

}  // namespace kvo::chartlib
