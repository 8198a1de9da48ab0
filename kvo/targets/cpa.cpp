// Closest point of approach by relative motion on a flat plane around own
// ship (vpoint: x east, y north; Nm and knots), and the collision-risk grade.
//
// The plane is the plane-sailing one of DistanceBearing: good for the few
// miles over which a CPA matters, an approximation that grows with range.
#include <cmath>

#include "kvo/core/util/utils.h"
#include "kvo/core/util/vpoint.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kHighText = 36077,
    kLowText = 36104,
    kVeryHigh = 36240,
    kZero = 36249,
};

constexpr double kDegToRad = 0.017453292519943295;
// Below this squared relative speed (kn^2) the two move alike and the CPA
// is undefined.
constexpr double kRelativeSpeedFloor = 1e-8;

// A compass course and a speed (or bearing and distance) as a vector.
vpoint CompassVector(double course, double length) {
    const double a = CUtils::CompassToScreenAngle(course) * kDegToRad;
    return vpoint(2, length * std::cos(a), length * std::sin(a));
}

}  // namespace

double CTargets::ComputeCpa(double ownLat, double ownLon, float own_cog, float own_sog,
                            double& cpaLat, double& cpaLon, double& cpaRun, double& dcpa) {
    // A speed or course that is not known (AIS 102.3 kn, 360 degrees, the
    // other sources' -99999) is no motion to extrapolate: reading 102.3 as
    // knots would invent a fast target. Such a CPA is undefined.
    const bool unknownMotion = IsSogNotAvailable(m_Sog) || IsSogNotAvailable(own_sog) ||
                               (m_Sog != 0.0f && IsCogNotAvailable(m_Cog)) ||
                               (own_sog != 0.0f && IsCogNotAvailable(own_cog));

    const vpoint own = CompassVector(own_cog, own_sog);
    double distance = 0.0;
    double bearing = 0.0;
    CUtils::DistanceBearing(ownLat, ownLon, m_Lat, m_Lon, &distance, &bearing);
    const vpoint position = CompassVector(bearing, distance);
    const vpoint target = CompassVector(m_Cog, m_Sog);

    const vpoint relative = own - target;
    const double s = vpoint::Dot(relative, relative);
    if (unknownMotion || s < kRelativeSpeedFloor) {
        m_Tcpa = -1.0;
        m_Dcpa = -1.0;
        m_CpaLat = 0.0;
        m_CpaLon = 0.0;
        dcpa = -1.0;
        cpaLat = 0.0;
        cpaLon = 0.0;
        return -1.0;
    }

    // Hours until |position + (target - own) t| is least.
    const double t = vpoint::Dot(position, relative) / s;
    const vpoint ownAtCpa = t * own;
    const vpoint targetAtCpa = position + t * target;
    const vpoint gap = ownAtCpa - targetAtCpa;
    m_Dcpa = std::pow(vpoint::Dot(gap, gap), 0.5);
    m_CpaRun = own_sog * t;
    m_Tcpa = t * 60.0;
    // A CPA in the past lies astern: the run is negative.
    if (m_CpaRun >= 0.0) {
        CUtils::GreatCircleDestination(ownLat, ownLon, m_CpaRun, own_cog, &m_CpaLat, &m_CpaLon);
    } else {
        CUtils::GreatCircleDestination(ownLat, ownLon, -m_CpaRun,
                                       CUtils::ReciprocalBearing(own_cog), &m_CpaLat, &m_CpaLon);
    }

    dcpa = m_Dcpa;
    cpaRun = m_CpaRun;
    cpaLat = m_CpaLat;
    cpaLon = m_CpaLon;
    return m_Tcpa;
}

std::string CTargets::GetRiskText(uint32_t& colour, double safeMinutes, double safeNm) const {
    if (m_Tcpa < 0.0 || m_CpaRun < 0.0) {
        colour = TargetRgb(0, 0, 255);
        return ResString(kZero);  // "ZERO"
    }
    // Halves of the user's limits as they are: a safe time of 5 minutes
    // makes 2.5, not 2.
    if (m_Tcpa < safeMinutes / 2.0 && m_Dcpa < safeNm / 2.0) {
        colour = TargetRgb(255, 0, 0);
        return ResString(kVeryHigh);  // "VERY HIGH"
    }
    if (m_Tcpa >= safeMinutes && m_Dcpa >= safeNm) {
        colour = TargetRgb(128, 40, 40);
        return ResString(kLowText);  // "LOW"
    }
    colour = TargetRgb(255, 0, 0);
    return ResString(kHighText);  // "HIGH"
}
