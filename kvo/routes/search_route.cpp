// Search patterns as routes: a lawn-mower grid of north-south or east-west
// tracks, or an expanding square, over a square area around a centre.
// Offsets east and west are stretched by the meridians' convergence at the
// centre's latitude, so the tracks lie the chosen separation apart on the
// water and not only in degrees.

#include <cmath>
#include <ctime>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"

namespace {

constexpr int kStrSearch = 36179;
constexpr int kStrGrid = 36072;
constexpr int kStrCircle = 36028;
constexpr int kStrStart = 36201;
constexpr int kStrEnd = 36060;
constexpr double kLatitudeLimit = 80.0;
constexpr double kDegreesToRadians = 0.017453292519943295;

double FoldLongitude(double lon) {
    lon = std::fmod(lon, 360.0);
    if (lon > 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    return lon;
}

std::string SearchRouteName(int circular, const CRouteList& list) {
    const time_t now = time_t(CUtcClock::Now());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string base =
        ResString(kStrSearch) + " " + ResString(circular == 1 ? kStrCircle : kStrGrid) +
        StrPrintf(" (%04i-%02i-%02i)", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // A second search of the day must not take the first one's file.
    std::string name = base;
    for (int n = 2; list.IsRouteNameTaken(name) && n < 10000; ++n)
        name = base + " " + std::to_string(n);
    return name;
}

}  // namespace

CRoute* CRouteList::CreateSearchRoute(int circular, int variant, float, double latitude,
                                      double longitude, double separation, double area) {
    if (!(separation > 0.0) || !std::isfinite(separation) || !std::isfinite(area)) return nullptr;
    CRoute* route = AddNewRoute(latitude, longitude, SearchRouteName(circular, *this));
    if (!route) return nullptr;
    route->m_LabelMode = 0;
    route->m_Colour = 0;
    route->AddTurnMark(latitude, FoldLongitude(longitude), ResString(kStrStart));

    const double s = separation / 1852.0;            // Nm
    const double side = std::sqrt(std::fabs(area));  // Nm
    double h = side / 120.0;                         // half the side, degrees of latitude
    const double d = s / 60.0;                       // the separation, degrees of latitude
    // Beyond the latitude limit the pattern stops anyway; the stretch is
    // held there so a centre near a pole cannot divide by nothing.
    const double stretch =
        1.0 / std::cos(std::fmin(std::fabs(latitude), kLatitudeLimit) * kDegreesToRadians);
    auto mark = [&](int n, double lat, double lon) {
        route->AddTurnMark(lat, FoldLongitude(lon), "T" + std::to_string(n));
    };

    if (circular == 0) {
        const double rows = side / s + 2.0;
        double lat = latitude + h;
        double lon = longitude + h * stretch;
        for (int k = 1; k <= rows && 2 * k - 1 < 9999; ++k) {
            if (variant == 0) {
                mark(2 * k - 2, latitude + h, lon);
                mark(2 * k - 1, latitude - h, lon);
                lon -= d * stretch;
            } else {
                mark(2 * k - 2, lat, longitude + h * stretch);
                if (std::fabs(lat) > kLatitudeLimit) break;
                mark(2 * k - 1, lat, longitude - h * stretch);
                lat -= d;
            }
            h = -h;
        }
    } else if (circular == 1) {
        const double loops = std::ceil((side / s + 4.0) * 0.25);
        const double east = variant == 0 ? 1.0 : -1.0;
        for (int k = 1; k <= loops && 4 * k - 3 < 19981; ++k) {
            const double a = k * d;
            const double out = a * stretch * east;
            const double first = latitude + (k - 1) * d;
            if (std::fabs(first) > kLatitudeLimit) break;
            mark(4 * k - 4, first, longitude + out);
            if (std::fabs(latitude - a) > kLatitudeLimit) break;
            mark(4 * k - 3, latitude - a, longitude + out);
            mark(4 * k - 2, latitude - a, longitude - out);
            if (std::fabs(latitude + a) > kLatitudeLimit) break;
            mark(4 * k - 1, latitude + a, longitude - out);
        }
    }
    route->GetLastTurnMark()->m_Name = ResString(kStrEnd);
    return route;
}
