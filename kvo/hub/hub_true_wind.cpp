// The true wind from the apparent wind and the boat's motion, on g_NMEA.
// The navigation helpers it uses live below the hub (kvo/core/util).
#include <cmath>

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

void ComputeTrueWind() {
    kvoNMEA& n = g_NMEA;
    // Below a thousandth of a knot there is no wind; above 300 the reading is garbage.
    if (std::fabs(n.m_WindAppSpeed) < 0.001f || std::fabs(n.m_WindAppSpeed) > 300.0f) {
        n.m_WindTrueSpeed = 0;
        n.m_WindTrueAngle = 0;
        return;
    }
    double windDir, boatDir, boatSpeed;
    if (n.m_bSimulate) {
        const double heading =
            CUtils::MagneticToTrue(n.m_SimCourse, float(n.m_Lat), float(n.m_Lng), 0);
        windDir = heading + n.m_WindAppAngle + 180.0;
        boatDir = heading;
        boatSpeed = n.m_SimSpeed;
    } else if (std::fabs(n.m_Hdg) < 0.001f) {
        // No heading: the wind is taken relative to the course over ground.
        windDir = CUtils::ReciprocalBearing(double(n.m_Cog) + n.m_WindAppAngle);
        boatDir = n.m_Cog;
        boatSpeed = n.m_Sog;
    } else {
        // The hub's heading is true already: magnetic headings are turned
        // true as they arrive.
        windDir = double(n.m_Hdg) + n.m_WindAppAngle + 180.0;
        boatDir = n.m_Cog;
        boatSpeed = n.m_Sog;
    }
    windDir = CUtils::ReduceAngle(windDir);

    // Apparent wind (where the air goes) plus the boat's motion: the true wind.
    double dir = 0, speed = 0;
    CUtils::AddPolarVectors(windDir, n.m_WindAppSpeed, boatDir, boatSpeed, &dir, &speed);
    n.m_WindTrueSpeed = float(speed);
    double from = CUtils::ReciprocalBearing(dir);
    if (from < 0) from += 360.0;
    n.m_WindTrueAngle = float(from);
}
