// The sun's altitude and the day's sun and twilight times.

#include "chartlib/sun_times.h"

#include <cmath>

#include "chartlib/tide_predict.h"

namespace kvo::chartlib {
namespace {

// Computes the sun's altitude for a position and moment, then searches one local day for the times
// it crosses given altitudes. Altitude is a pure function, and the rest of the file works by
// sampling it. SunTimes must find the transit first, because the searches for rising and setting
// both walk away from it in scan steps. The step that holds a crossing goes to Refine, which
// narrows it by bisection.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

constexpr double kSunriseAltitude = -0.833;
constexpr double kCivilAltitude = -6.0;

// Seconds of the scan between two altitude samples, and of the refinement.
constexpr int64_t kScanStep = 600;
constexpr int64_t kResolution = 1;

double Altitude(double lat, double lon, double utc) {
    // The Unix epoch is Julian day 2440587.5. t counts Julian centuries of 36525 days from J2000,
    // which is day 2451545.0.
    const double jd = utc / 86400.0 + 2440587.5;
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + 0.0003032 * t), 360.0);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double mr = m * kDeg;
    const double c = std::sin(mr) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
                     std::sin(2 * mr) * (0.019993 - 0.000101 * t) + std::sin(3 * mr) * 0.000289;
    const double omega = (125.04 - 1934.136 * t) * kDeg;
    const double lambda = (l0 + c - 0.00569 - 0.00478 * std::sin(omega)) * kDeg;
    const double eps0 =
        23.0 + (26.0 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60.0) / 60.0;
    const double eps = (eps0 + 0.00256 * std::cos(omega)) * kDeg;
    const double decl = std::asin(std::sin(eps) * std::sin(lambda));
    const double y = std::tan(eps / 2) * std::tan(eps / 2);
    const double l0r = l0 * kDeg;
    // 4.0 / kDeg turns radians into minutes of time, as the sun moves one degree in four minutes.
    const double eot = 4.0 / kDeg *
                       (y * std::sin(2 * l0r) - 2 * e * std::sin(mr) +
                        4 * e * y * std::sin(mr) * std::cos(2 * l0r) -
                        0.5 * y * y * std::sin(4 * l0r) - 1.25 * e * e * std::sin(2 * mr));
    const double minutes = std::fmod(utc, 86400.0) / 60.0;
    // Zero when the sun is on the meridian: at longitude -75, with eot 0, 17:00 UTC gives (1020 -
    // 300) / 4 - 180 = 0. Whole turns too many or too few do not matter, since only the cosine is
    // used.
    const double hourAngle = ((minutes + eot + 4.0 * lon) / 4.0 - 180.0) * kDeg;
    const double phi = lat * kDeg;
    const double s =
        std::sin(phi) * std::sin(decl) + std::cos(phi) * std::cos(decl) * std::cos(hourAngle);
    // Rounding can push s just past 1 or -1, where asin would give NaN.
    return std::asin(std::fmax(-1.0, std::fmin(1.0, s))) / kDeg;
}

// The moment within [a, b] where the altitude crosses `h`, the ends on
// either side of it.
double Refine(double lat, double lon, double a, double b, double h) {
    // Remembers which side of h the start lies on, so that one loop serves rising and setting. The
    // crossing stays between a and b throughout; a 600 second step takes ten halvings.
    const bool rising = Altitude(lat, lon, a) < h;
    while (b - a > kResolution) {
        const double mid = (a + b) / 2;
        if ((Altitude(lat, lon, mid) < h) == rising)
            a = mid;
        else
            b = mid;
    }
    return (a + b) / 2;
}

}  // namespace

double SunAltitude(double lat, double lon, int64_t utc) {
    return Altitude(lat, lon, static_cast<double>(utc));
}

SunDay SunTimes(double lat, double lon, int year, int month, int day, double zoneHours) {
    SunDay out;
    // Local midnight in UTC seconds: for zone -5 it is 18000 seconds after UTC midnight.
    const double start = UtcMidnight(year, month, day) - zoneHours * 3600.0;
    const double end = start + 86400.0;
    // The transit: the highest sample of the day, refined by golden steps.
    double noon = start, best = -91;
    for (double t = start; t <= end; t += kScanStep) {
        const double a = Altitude(lat, lon, t);
        if (a > best) best = a, noon = t;
    }
    // Held within the day, so a highest sample at either midnight gives a bracket on one side
    // only.
    double lo = std::fmax(start, noon - kScanStep), hi = std::fmin(end, noon + kScanStep);
    // Each pass drops the third next to the lower of the two inner samples, which relies on a
    // single peak in the bracket.
    while (hi - lo > kResolution) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (Altitude(lat, lon, m1) < Altitude(lat, lon, m2))
            lo = m1;
        else
            hi = m2;
    }
    noon = (lo + hi) / 2;

    auto hoursOf = [start](double t) { return (t - start) / 3600.0; };
    // The rising crossing nearest before the transit, the setting one
    // nearest after it, within the day.
    auto risingBefore = [&](double h) {
        double b = noon;
        for (double a = noon - kScanStep;; a -= kScanStep) {
            // The last step is cut short at midnight, so the remainder of the day is still tested
            // before -1 is returned.
            a = std::fmax(a, start);
            if (Altitude(lat, lon, a) < h && Altitude(lat, lon, b) >= h)
                return hoursOf(Refine(lat, lon, a, b, h));
            if (a <= start) return -1.0;
            b = a;
        }
    };
    auto settingAfter = [&](double h) {
        double a = noon;
        for (double b = noon + kScanStep;; b += kScanStep) {
            b = std::fmin(b, end);
            if (Altitude(lat, lon, a) >= h && Altitude(lat, lon, b) < h)
                return hoursOf(Refine(lat, lon, a, b, h));
            if (b >= end) return -1.0;
            a = b;
        }
    };
    // Each altitude is searched on its own, so a day can have twilight and still no sunrise.
    out.beginTwilight = risingBefore(kCivilAltitude);
    out.sunrise = risingBefore(kSunriseAltitude);
    out.sunset = settingAfter(kSunriseAltitude);
    out.endTwilight = settingAfter(kCivilAltitude);
    return out;
}

}  // namespace kvo::chartlib
