// Plane and great-circle sailing, bearings, magnetic variation, Beaufort
// scale and the screen-line helpers of the range-and-bearing line.
#include <cmath>
#include <ctime>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kNmPerRadian = 3437.746770784939;  // 10800 / pi
constexpr double kPi = 3.14159265358979323846;
// Valid positions stay below this: a departure and a northing of 10800 Nm each make about 15274
// Nm.
constexpr double kDistanceCap = 30000.0;

// The calendar year of the local time now, for "this year" (0) in the variation calls.
int ThisYear() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// Corrects by a single turn, so the input must lie within one turn of the circle: -10 gives 350
// and 370 gives 10. Exactly 360 stays 360.
double FoldBearing(double t) {
    if (t < 0) t = 360.0 - std::fabs(t);
    if (t > 360.0) t -= 360.0;
    return t;
}

}  // namespace

// Plane sailing: the longitude difference, shrunk by the cosine of the mean latitude, is the
// east-west leg and the latitude difference the north-south leg. From 10°N 179.5°E to 10°N 179.5°W
// the difference is 1° east, so the departure is 60 cos 10°, about 59.09 Nm, and the bearing 90.
// Either output pointer may be null.
void CUtils::DistanceBearing(double lat1, double lon1, double lat2, double lon2, double* distance,
                             double* bearing) {
    double mid = -1.0;  // -1 asks for the difference only
    const double d = LongitudeDifference(lon1, lon2, &mid) * EastWestSign(lon1, lon2);
    // -180 and 180 are one meridian: the sign is NaN there and the departure 0.
    const double departure =
        std::isnan(d) ? 0.0 : d * 60.0 * std::cos(MeanOf(lat1, lat2) * kDegToRad);
    const double northing = (lat2 - lat1) * 60.0;

    double dist = std::hypot(departure, northing);
    if (dist > kDistanceCap) dist = kDistanceCap;

    double brg;
    // On one meridian the course is due north or south; two equal positions give 0.
    if (departure == 0.0) {
        brg = lat2 < lat1 ? 180.0 : 0.0;
    } else {
        // atan2 measures counterclockwise from east, while a bearing runs clockwise from north;
        // 450 - a converts one to the other, and the loop below brings the result under 360.
        double a = std::atan2(northing, departure) * kRadToDeg;
        if (northing < 0) a += 360.0;
        brg = 450.0 - a;
        while (brg >= 360.0) brg -= 360.0;
    }
    if (distance) *distance = dist;
    if (bearing) *bearing = brg;
}

// Spherical law of cosines. The longitudes need no folding across 180°, because the cosine of
// their difference repeats every 360°.
double CUtils::GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
    const double phi1 = lat1 * kDegToRad;
    const double phi2 = lat2 * kDegToRad;
    double c = std::cos((lon1 - lon2) * kDegToRad) * std::cos(phi2) * std::cos(phi1) +
               std::sin(phi2) * std::sin(phi1);
    // Rounding lifts the sum just past 1 for nearly equal positions; acos would give NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return std::acos(c) * kNmPerRadian;
}

// Solves the spherical triangle from start, bearing and arc length. A start that IsValidLatLong
// refuses yields 0, 0, which that same check refuses in turn.
void CUtils::GreatCircleDestination(double lat, double lon, double distance, double bearing,
                                    double* lat2, double* lon2) {
    if (!IsValidLatLong(lat, lon)) {
        if (lat2) *lat2 = 0.0;
        if (lon2) *lon2 = 0.0;
        return;
    }
    bearing = ReduceAngle(bearing);
    // A minute of arc is one nautical mile, so 60 Nm become 1°. The sign of the distance is
    // dropped: -60 runs along the bearing just as 60 does.
    const double delta = std::fabs(distance) / 60.0 * kDegToRad;
    const double b = bearing * kDegToRad;
    const double phi1 = lat * kDegToRad;
    double phi2 = std::asin(std::cos(b) * std::cos(phi1) * std::sin(delta) +
                            std::sin(phi1) * std::cos(delta));
    phi2 = std::fmod(phi2 + kPi / 2, 2 * kPi) - kPi / 2;
    double lambda2 =
        lon * kDegToRad + std::atan2(std::sin(b) * std::sin(delta) * std::cos(phi1),
                                     std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    // fmod keeps the sign of a negative sum, which would leave a westward
    // crossing of the 180° meridian below -180; fold it into [-180, 180).
    double wrapped = std::fmod(lambda2 + kPi, 2 * kPi);
    // From -179.5 about 1° west the sum is -180.5; adding 180 leaves -0.5, this step makes it
    // 359.5, and taking off 180 gives 179.5.
    if (wrapped < 0) wrapped += 2 * kPi;
    lambda2 = wrapped - kPi;
    if (lat2) *lat2 = phi2 * kRadToDeg;
    if (lon2) *lon2 = lambda2 * kRadToDeg;
}

// Takes the line from the position to the end of the leg and projects it across the leg's course.
// On a leg due north, a position to the west bears slightly east of north to the end, so the sine
// is positive: left of the leg is positive, right is negative. The start matters only through the
// course.
double CUtils::CrossTrackDistance(double lat, double lon, double start_lat, double start_lon,
                                  double end_lat, double end_lon) {
    double legDist = 0, legBearing = 0, d = 0, b = 0;
    DistanceBearing(start_lat, start_lon, end_lat, end_lon, &legDist, &legBearing);
    DistanceBearing(lat, lon, end_lat, end_lon, &d, &b);
    return d * std::sin((b - legBearing) * kDegToRad);
}

// The speed component along the bearing: 6 knots at 60° off make 3. It turns negative beyond 90°
// off.
double CUtils::VelocityMadeGood(float speed, double course, double bearing) {
    return speed * std::cos((course - bearing) * kDegToRad);
}

// Adds the vectors by their north and east parts. For 3 towards 0° and 4 towards 90°, x is 3 and y
// is 4, which gives length 5 and direction 53.13°.
void CUtils::AddPolarVectors(double dir1, double len1, double dir2, double len2, double* dir,
                             double* len) {
    double x = len1 * std::cos(dir1 * kDegToRad) + len2 * std::cos(dir2 * kDegToRad);  // north
    const double y = len1 * std::sin(dir1 * kDegToRad) + len2 * std::sin(dir2 * kDegToRad);  // east
    // Must come before x is replaced below, or the replacement would end up in the length.
    const double length = std::hypot(x, y);
    if (x == 0.0) x = 100000.0;
    const double a = std::atan(y / x) * kRadToDeg;
    double d;
    // atan yields only -90 to 90. A southward sum needs half a turn added, a north-westward one a
    // full turn to become positive.
    if (x < 0)
        d = a + 180.0;
    else if (y < 0)
        d = a + 360.0;
    else
        d = a;
    // A tiny negative angle plus 360 can round to 360 itself, which becomes 0 here.
    if (d >= 360.0) d -= 360.0;
    if (len) *len = length;
    if (dir) *dir = d;
}

// Bearings beyond 1000 in size mark missing data and come back unchanged, as does a bearing at an
// invalid position. Exactly 1000 is still converted.
double CUtils::MagneticToTrue(float bearing, float lat, float lon, float year) {
    if (!IsValidLatLong(lat, lon) || std::fabs(bearing) > 1000.0f) return bearing;
    if (year == 0.0f) year = float(ThisYear());
    return FoldBearing(double(bearing) + ovMagvar(lat, lon, year));
}

// Takes off the variation that MagneticToTrue adds, but without that method's pass-through for
// marks and invalid positions.
double CUtils::TrueToMagnetic(double bearing, double lat, double lon, int year) {
    if (year == 0) year = ThisYear();
    return FoldBearing(bearing - ovMagvar(float(lat), float(lon), float(year)));
}

// The limits 90 and 180 are themselves valid. A coordinate of exactly 0 counts as unset, and so
// does a pair within 0.00001 of 0, 0.
bool CUtils::IsValidLatLong(double lat, double lon) {
    if (std::fabs(lat) > 90.0 || std::fabs(lon) > 180.0) return false;
    if (std::fabs(lat) < 0.00001 && std::fabs(lon) < 0.00001) return false;
    if (lat == 0.0 || lon == 0.0) return false;
    // NaN fails every comparison above; it is no position either.
    return !std::isnan(lat) && !std::isnan(lon);
}

// Expects 0 to 360. The result for 180 is 360, not 0.
double CUtils::ReciprocalBearing(double bearing) {
    double r = bearing + 180.0;
    if (r > 360.0) r -= 360.0;
    return r;
}

// A boundary belongs to the lower quadrant: 90 gives 1 and 90.1 gives 2. Zero, negative values and
// NaN give 0.
int CUtils::CompassQuadrant(double bearing) {
    if (bearing > 270.0) return 4;
    if (bearing > 180.0) return 3;
    if (bearing > 90.0) return 2;
    if (bearing > 0.0) return 1;
    return 0;
}

int CUtils::CompassQuadrantF(float bearing) {
    return CompassQuadrant(bearing);
}

// Turns a clockwise angle from north into a counterclockwise one from east, in the range above 0
// up to 360: 0 gives 90, and 90 gives 360.
double CUtils::CompassToScreenAngle(double bearing) {
    if (!std::isfinite(bearing)) return bearing;
    const double a = ReduceAngle(450.0 - bearing);
    return a == 0.0 ? 360.0 : a;
}

// Result in [0, 360), for any number of turns: 1080 gives 0 and -90 gives 270. NaN and infinity
// come back as they are.
double CUtils::ReduceAngle(double degrees) {
    if (!std::isfinite(degrees)) return degrees;
    const double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign; a tiny negative rest can round up to 360 itself.
    const double up = r < 0.0 ? r + 360.0 : r;
    return up >= 360.0 ? 0.0 : up;
}

// Shorter way round, 0 to 180. mid is input as well as output: -1 on entry leaves it untouched
// unless the longitudes are equal. For 175 and -165 the raw 340 becomes 20, and the middle 175 +
// 10 = 185 folds to -175.
double CUtils::LongitudeDifference(double lon1, double lon2, double* mid) {
    if (lon1 == lon2) {
        if (mid) *mid = lon1;
        return 0.0;
    }
    double d = std::fabs(lon1 - lon2);
    if (d > 180.0) d = 360.0 - d;
    if (!mid || *mid == -1.0) return d;
    double m = lon1 + (EastWestSign(lon1, lon2) > 0 ? d / 2 : -d / 2);
    if (m > 180.0) m -= 360.0;
    if (m < -180.0) m += 360.0;
    *mid = m;
    return d;
}

double CUtils::MidLongitude(double lon1, double lon2) {
    // Any start value but -1 will do; -1 would suppress the middle.
    double mid = 0.0;
    LongitudeDifference(lon1, lon2, &mid);
    return mid;
}

// Gives 1 when lon2 lies east of lon1 the shorter way, else -1. From 179 to -179 the raw -358
// turns into +2, so east. Between -180 and 180 nothing is left and the result is NaN, which
// DistanceBearing tests for.
double CUtils::EastWestSign(double lon1, double lon2) {
    double diff = lon2 - lon1;
    if (diff == 0.0) return 1.0;
    if (SignOf(lon1) != SignOf(lon2) && std::fabs(diff) > 180.0)
        diff = -(SignOf(diff) * (360.0 - std::fabs(diff)));
    return SignOf(diff);
}

double CUtils::MeanOf(double a, double b) {
    return (a + b) * 0.5;
}

// Zero gives NaN, not 0, so callers must handle it.
double CUtils::SignOf(double x) {
    return x / std::fabs(x);
}

int CUtils::NearlyEqual(double a, double b) {
    return std::fabs(a - b) < 1e-9 ? 1 : 0;
}

namespace {
// Lower limits (knots, "at least") of forces 1 to 12.
constexpr float kBeaufortLimits[] = {1, 4, 7, 11, 17, 22, 28, 34, 41, 48, 56, 64};
// Indexed by force, so it needs one entry more than the limits: calm has a name but no lower
// limit.
constexpr int kBeaufortNameIds[] = {61216, 61217, 61218, 61219, 61220, 61221, 61222,
                                    61223, 61224, 61225, 61226, 61227, 61228};
}  // namespace

// The force is the number of limits reached, hence always 0 to 12: 60 knots reach eleven. NaN
// reaches none and gives 0.
int CUtils::BeaufortForce(float knots) {
    int force = 0;
    for (float limit : kBeaufortLimits)
        if (knots >= limit) ++force;
    return force;
}

std::string CUtils::BeaufortName(float knots, int* force) {
    const int f = BeaufortForce(knots);
    if (force) *force = f;
    return ResString(kBeaufortNameIds[f]);
}

// Returns the distance between the points. The line is y = slope * x - offset, so the offset has
// the opposite sign of the usual intercept: (0,1) and (4,4) give 0.75, -1 and 5. Points with equal
// x give zeros throughout, the distance included.
double CUtils::LineThroughPoints(ScreenPoint p1, ScreenPoint p2, double* slope, double* offset) {
    if (p1.x == p2.x) {
        if (slope) *slope = 0;
        if (offset) *offset = 0;
        return 0.0;
    }
    const double m = double(p2.y - p1.y) / double(p2.x - p1.x);
    if (slope) *slope = m;
    if (offset) *offset = m * p1.x - p1.y;
    return std::hypot(double(p2.x - p1.x), double(p2.y - p1.y));
}

// Uses the same offset sign as LineThroughPoints. A slope of 0 has no finite perpendicular slope,
// so it returns 0 with zeroed outputs instead of 1.
double CUtils::PerpendicularThrough(double slope, double /*offset*/, ScreenPoint p,
                                    double* outSlope, double* outOffset) {
    if (slope == 0.0) {
        if (outSlope) *outSlope = 0;
        if (outOffset) *outOffset = 0;
        return 0.0;
    }
    const double m = -1.0 / slope;
    if (outSlope) *outSlope = m;
    if (outOffset) *outOffset = m * p.x - p.y;
    return 1.0;
}

// The quarter turn and the sine for x, cosine for y cancel out: the ends lie along the slope
// passed in, length to either side of p. Pass the slope of the line to be drawn, such as the one
// from PerpendicularThrough.
void CUtils::PerpendicularEndPoints(double length, ScreenPoint p, double slope, double /*offset*/,
                                    ScreenPoint* p1, ScreenPoint* p2) {
    // 1.5707963259 rather than pi/2: the drawn ends sit where the chart view always drew them.
    const double a = std::atan(slope);
    const double angles[2] = {a + 1.5707963259, a - 1.5707963259};
    ScreenPoint* out[2] = {p1, p2};
    for (int k = 0; k < 2; ++k) {
        if (!out[k]) continue;
        out[k]->x = p.x + int(std::trunc(length * std::sin(angles[k])));
        out[k]->y = p.y - int(std::trunc(length * std::cos(angles[k])));
    }
}

// ---- helpers of spherical trigonometry and lines --------------------------

int CUtils::QuadrantAngle(double* angle, double a, double b) {
    // Only the size of the angle counts; the signs of a and b choose how many quarter turns are
    // added. An angle of -30 with both negative becomes 210, quadrant 3.
    double v = std::fabs(*angle);
    int q;
    if (a >= 0 && b >= 0) {
        q = 1;
    } else if (a >= 0) {
        v += 90.0;
        q = 2;
    } else if (b < 0) {
        v += 180.0;
        q = 3;
    } else {
        v += 270.0;
        q = 4;
    }
    *angle = v;
    return q;
}

double CUtils::WindChillF(double temperature, const std::string& unit, double speed,
                          int speedKind) {
    double t = temperature;
    // Any other unit is taken as Fahrenheit, and the result is in Fahrenheit whichever unit came
    // in.
    if (unit == "C" || unit == "c") t = t * 1.8 + 32.0;
    double v = speed;
    if (speedKind == 0)
        v = speed * 0.86897624;
    else if (speedKind == 1)
        v = speed * 1.609344;
    return 91.4 + (t - 91.4) * 0.0817 * (3.71 * std::sqrt(v) + 5.81 - 0.25 * v);
}

double CUtils::ScaledSquareRoot(double x, int kind) {
    double r = 1.3 * std::sqrt(x);
    if (kind == 2) r *= 0.9523809523809524;
    if (kind == 3) r *= 1.15;
    return r;
}

// Goes the shorter way round, limit included: 355 and 5 differ by 350, hence 10. Both angles must
// lie in the same circle.
int CUtils::AnglesWithin(float a, float b, float tolerance) {
    float d = std::fabs(a - b);
    if (d > 180.0f) d = 360.0f - d;
    return d <= tolerance ? 1 : 0;
}

// Asks whether lon2 lies east of lon1, not the reverse. Equal longitudes count as east.
bool CUtils::IsEastOf(double lon1, double lon2) {
    return EastWestSign(lon1, lon2) > 0;
}
bool CUtils::IsWestOf(double lon1, double lon2) {
    return !IsEastOf(lon1, lon2);
}
double CUtils::Hav(double x) {
    return (1.0 - std::cos(x)) / 2.0;
}

// A value outside 0 to 1 is no haversine and gives 1.0, so a result of 1.0 can also mean bad
// input.
double CUtils::ArcHav(double h) {
    if (std::fabs(1.0 - 2.0 * h) > 1.0) return 1.0;
    return ArcCos(1.0 - 2.0 * h);
}

double CUtils::Sec(double x) {
    return 1.0 / std::cos(x);
}
double CUtils::Cosec(double x) {
    return 1.0 / std::sin(x);
}
double CUtils::Cot(double x) {
    return 1.0 / std::tan(x);
}
double CUtils::ArcSin(double x) {
    return std::atan(x / std::sqrt(1.0 - x * x));
}
// Angles here are in radians. At x = 1 the quotient is minus infinity under IEEE arithmetic, its
// arctangent -pi/2, and the sum 0, so the ends of the range work; beyond them the result is NaN.
double CUtils::ArcCos(double x) {
    return std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0);
}
double CUtils::ArcCot(double x) {
    return x == 0.0 ? 0.0 : std::atan(1.0 / x);
}

double CUtils::SphericalHavSide(double a, double b, double c) {
    return ArcHav(Hav(a) * std::cos(b) * std::cos(c));
}

double CUtils::SphericalHavAngle(double a, double b, double c, double d) {
    return ArcHav(Cosec(b) * Sec(a) * (Hav(c) - Hav(d)));
}

double CUtils::NapierArcCos(double a, double b) {
    return ArcCos(std::cos(a) * std::sin(b));
}
double CUtils::NapierArcSin(double a, double b) {
    return ArcSin(std::cos(a) * std::sin(b));
}
double CUtils::NapierArcTan(double a, double b) {
    return std::atan(std::cos(a) * std::tan(b));
}
double CUtils::NapierArcSinCosec(double a, double b) {
    return ArcSin(Cosec(b) * std::cos(a));
}

// Uses the size of b and takes off at most one turn: 3 and 1 give 4 - 2 pi, about -2.28.
double CUtils::AddAngleWrapPi(double a, double b) {
    double s = std::fabs(b) + a;
    if (s > kPi) s -= 2.0 * kPi;
    return s;
}

int CUtils::NearlyEqualF(float a, float b) {
    return std::fabs(a - b) < 0.0001f ? 1 : 0;
}

int CUtils::LineValueAt(double a, double b, double c) {
    return RoundToInt(std::trunc(a * b + c));
}
// Undoes LineValueAt when b is the reciprocal of the slope, since it multiplies by b. Truncation
// goes towards zero: (10 - 3) * 0.5 = 3.5 gives 3.
int CUtils::LineInverseAt(double a, double b, double c) {
    return RoundToInt(std::trunc((a - c) * b));
}
