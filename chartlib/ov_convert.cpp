// Degrees <-> Mercator metres <-> library screen pixels.

#include <algorithm>
#include <cmath>

#include "chartlib/chart_state.h"

namespace kvo::chartlib {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

int RoundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

// Viewer distance in pixels for the perspective: the distance step 0..10
// moves the eye from half to three times the region height away.
double ViewerDistance(const ChartState& s) {
    const double h = s.regionHeight > 0 ? s.regionHeight : 600;
    const double step = std::min<unsigned short>(s.perspectiveDistance, 10);
    return h * (0.5 + 0.25 * step);
}

double Tilt(const ChartState& s) {
    return std::min<unsigned short>(s.perspectiveAngle, 80) * kDeg;
}

}  // namespace

double WrapEasting(double dEast) {
    const double world = 2.0 * kMercHalfWorld;
    dEast = std::fmod(dEast + kMercHalfWorld, world);
    if (dEast < 0) dEast += world;
    return dEast - kMercHalfWorld;
}

double MetresPerPixel() {
    const ChartState& s = State();
    double mpp =
        kLevels[static_cast<size_t>(s.level)].scale / (s.expFactor * kNominalPixelsPerMetre);
    if (s.trueScaleMode != 0) {
        // The level's scale holds at the chart centre's latitude, not at the equator.
        const double lat = 2.0 * std::atan(std::exp(s.homeNorth / kEarthRadius)) - kPi / 2.0;
        mpp /= std::max(std::cos(lat), 0.05);
    }
    return mpp;
}

ScreenPoint OffsetToScreen(double dEast, double dNorth) {
    const ChartState& s = State();
    const double mpp = MetresPerPixel();
    const double dx = dEast / mpp;
    const double dy = dNorth / mpp;
    const double r = s.rotation * kDeg;
    double x = dx * std::cos(r) + dy * std::sin(r);
    double y = -dx * std::sin(r) + dy * std::cos(r);
    bool valid = true;
    if (s.perspective) {
        // The flat chart tilted back about the region's centre line, seen
        // from a viewer in front of the centre: the lower half comes nearer.
        const double d = ViewerDistance(s);
        const double t = Tilt(s);
        double depth = d + y * std::sin(t);
        if (depth < 1.0) {
            valid = false;
            depth = 1.0;
        }
        x = x * d / depth;
        y = y * std::cos(t) * d / depth;
    }
    return {s.regionWidth / 2.0 + x, s.regionHeight / 2.0 + y, valid};
}

ScreenPoint MercToScreenExact(double east, double north) {
    return OffsetToScreen(WrapEasting(east - State().homeEast), north - State().homeNorth);
}

bool ScreenToMercExact(double sx, double sy, double* east, double* north) {
    const ChartState& s = State();
    double x = sx - s.regionWidth / 2.0;
    double y = sy - s.regionHeight / 2.0;
    bool valid = true;
    if (s.perspective) {
        const double d = ViewerDistance(s);
        const double t = Tilt(s);
        // Rows at or above the horizon have no point on the chart: they are
        // taken just below it.
        double below = d * std::cos(t) - y * std::sin(t);
        if (below < 1e-3 * d) {
            valid = false;
            below = 1e-3 * d;
        }
        const double flatY = y * d / below;
        x = x * (d + flatY * std::sin(t)) / d;
        y = flatY;
    }
    const double r = s.rotation * kDeg;
    const double dx = x * std::cos(r) - y * std::sin(r);
    const double dy = x * std::sin(r) + y * std::cos(r);
    const double mpp = MetresPerPixel();
    *east = WrapEasting(s.homeEast + dx * mpp);
    *north = std::clamp(s.homeNorth + dy * mpp, -kMercHalfWorld, kMercHalfWorld);
    return valid;
}

ScreenPoint ChartToScreenExact(double east, double north) {
    const ChartState& s = State();
    return MercToScreenExact(east + s.datumEast, north + s.datumNorth);
}

}  // namespace kvo::chartlib

using namespace kvo::chartlib;

int ovDegree2Merc(double lat, double lon, int* north, int* east) {
    Record("ovDegree2Merc", lat, lon);
    if (!std::isfinite(lat) || !std::isfinite(lon)) {
        *north = 0;
        *east = 0;
        return 0;
    }
    lat = std::clamp(lat, -kMercLatLimit, kMercLatLimit);
    const double n = kEarthRadius * std::log(std::tan(kPi / 4.0 + lat * kDeg / 2.0));
    const double e = WrapEasting(kEarthRadius * lon * kDeg);
    *north = RoundToInt(std::clamp(n, -kMercHalfWorld, kMercHalfWorld));
    *east = RoundToInt(e);
    return 1;
}

int ovMerc2Degree(int north, int east, double* lat, double* lon) {
    Record("ovMerc2Degree", north, east);
    *lat = (2.0 * std::atan(std::exp(north / kEarthRadius)) - kPi / 2.0) / kDeg;
    *lon = WrapEasting(east) / kEarthRadius / kDeg;
    return 1;
}

int ovMerc2Screen(int east, int north, int* x, int* y) {
    Record("ovMerc2Screen", east, north);
    const ScreenPoint p = MercToScreenExact(east, north);
    // Far-off points stay far off without overflowing the caller's ints.
    *x = RoundToInt(std::clamp(p.x, -1.0e9, 1.0e9));
    *y = RoundToInt(std::clamp(p.y, -1.0e9, 1.0e9));
    return p.valid ? 1 : 0;
}

int ovScreen2Merc(short x, short y, int* east, int* north) {
    Record("ovScreen2Merc", x, y);
    double e = 0, n = 0;
    const bool valid = ScreenToMercExact(x, y, &e, &n);
    *east = RoundToInt(e);
    *north = RoundToInt(n);
    return valid ? 1 : 0;
}

int ovMercLine2Screen(int* x1, int* y1, int* x2, int* y2) {
    Record("ovMercLine2Screen", *x1, *y1, *x2, *y2);
    // Offsets from the centre: the first end's nearest copy, the second end
    // the shorter way round from it, so a line across the date line or the
    // meridian opposite the centre stays as short as it is.
    const ChartState& s = State();
    const double e1 = WrapEasting(double(*x1) - s.homeEast), n1 = double(*y1) - s.homeNorth;
    const double e2 = e1 + WrapEasting(double(*x2) - *x1), n2 = double(*y2) - s.homeNorth;
    ScreenPoint a = OffsetToScreen(e1, n1);
    ScreenPoint b = OffsetToScreen(e2, n2);
    int visible = 1;
    if (a.valid != b.valid) {
        // Cut the line where it passes behind the viewer (bisection on the
        // flat line), so the visible part keeps its true direction.
        double lo = 0.0, hi = 1.0;  // lo valid side, hi invalid side
        const bool aValid = a.valid;
        for (int i = 0; i < 40; ++i) {
            const double m = (lo + hi) / 2.0;
            const double t = aValid ? m : 1.0 - m;
            const ScreenPoint p = OffsetToScreen(e1 + (e2 - e1) * t, n1 + (n2 - n1) * t);
            (p.valid ? lo : hi) = m;
        }
        const double t = aValid ? lo : 1.0 - lo;
        const ScreenPoint cut = OffsetToScreen(e1 + (e2 - e1) * t, n1 + (n2 - n1) * t);
        (aValid ? b : a) = cut;
    } else if (!a.valid) {
        visible = 0;
    }
    *x1 = RoundToInt(std::clamp(a.x, -1.0e9, 1.0e9));
    *y1 = RoundToInt(std::clamp(a.y, -1.0e9, 1.0e9));
    *x2 = RoundToInt(std::clamp(b.x, -1.0e9, 1.0e9));
    *y2 = RoundToInt(std::clamp(b.y, -1.0e9, 1.0e9));
    return visible;
}

double ovGeomDistMerc(int north1, int east1, int north2, int east2) {
    Record("ovGeomDistMerc", north1, east1, north2, east2);
    double lat1, lon1, lat2, lon2;
    const bool rec = State().recording;
    State().recording = false;  // the inner conversions are not the caller's calls
    ovMerc2Degree(north1, east1, &lat1, &lon1);
    ovMerc2Degree(north2, east2, &lat2, &lon2);
    State().recording = rec;
    // Haversine on the sphere of the projection's radius.
    const double p1 = lat1 * kDeg, p2 = lat2 * kDeg;
    const double dp = p2 - p1, dl = (lon2 - lon1) * kDeg;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2.0 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

int ovgiWinPix2LibPix(int* x, int* y) {
    Record("ovgiWinPix2LibPix", *x, *y);
    *y = State().regionHeight - *y;
    return 1;
}
