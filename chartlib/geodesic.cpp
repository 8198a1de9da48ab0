/*
 * Computes the distance in metres between two positions given in degrees. The latitudes are first
 * reduced to an auxiliary sphere, where the longitude difference is refined round by round until
 * it stops changing. A series then turns the resulting arc into a length on the ellipsoid. If 200
 * rounds aren't enough, a plain spherical distance is returned instead.
 */
#include "chartlib/geodesic.h"

#include <cmath>

namespace kvo::chartlib {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kA = 6378137.0;
constexpr double kF = 1 / 298.257223563;
constexpr double kB = kA * (1 - kF);
constexpr double kMeanRadius = 6371008.8;

// Haversine form, with all angles in radians. The fmin keeps rounding from pushing the asin
// argument above 1, which would give NaN.
double GreatCircle(double p1, double l1, double p2, double l2) {
    const double h =
        std::sin((p2 - p1) / 2) * std::sin((p2 - p1) / 2) +
        std::cos(p1) * std::cos(p2) * std::sin((l2 - l1) / 2) * std::sin((l2 - l1) / 2);
    return 2 * kMeanRadius * std::asin(std::fmin(1.0, std::sqrt(h)));
}

}  // namespace

double GeodesicMetres(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * kDeg, p2 = lat2 * kDeg;
    // Folds the difference to the short way round: from 179 to -179 the raw -358 becomes 2
    // degrees.
    const double l = std::remainder(lon2 - lon1, 360.0) * kDeg;
    const double u1 = std::atan((1 - kF) * std::tan(p1));
    const double u2 = std::atan((1 - kF) * std::tan(p2));
    const double su1 = std::sin(u1), cu1 = std::cos(u1), su2 = std::sin(u2), cu2 = std::cos(u2);
    double lambda = l;
    for (int i = 0; i < 200; ++i) {
        const double sl = std::sin(lambda), cl = std::cos(lambda);
        const double sinSigma = std::hypot(cu2 * sl, cu1 * su2 - su1 * cu2 * cl);
        // Also keeps the division by sinSigma below from being 0/0.
        if (sinSigma == 0) return 0;  // the same point
        const double cosSigma = su1 * su2 + cu1 * cu2 * cl;
        const double sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cu1 * cu2 * sl / sinSigma;
        const double cos2Alpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos2Alpha is 0 and the term below drops out.
        const double cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * su1 * su2 / cos2Alpha : 0;
        const double c = kF / 16 * cos2Alpha * (4 + kF * (4 - 3 * cos2Alpha));
        const double previous = lambda;
        lambda =
            l + (1 - c) * kF * sinAlpha *
                    (sigma + c * sinSigma *
                                 (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // The tolerance is in radians, about 6 micrometres along the equator.
        if (std::fabs(lambda - previous) < 1e-12) {
            const double uu = cos2Alpha * (kA * kA - kB * kB) / (kB * kB);
            const double a = 1 + uu / 16384 * (4096 + uu * (-768 + uu * (320 - 175 * uu)));
            const double b = uu / 1024 * (256 + uu * (-128 + uu * (74 - 47 * uu)));
            const double dSigma =
                b * sinSigma *
                (cos2SigmaM + b / 4 *
                                  (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                   b / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                       (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            return kB * a * (sigma - dSigma);
        }
    }
    // The longitudes can go in unfolded, because the squared sine of half their difference repeats
    // every 360 degrees.
    return GreatCircle(p1, lon1 * kDeg, p2, lon2 * kDeg);
}

}  // namespace kvo::chartlib
