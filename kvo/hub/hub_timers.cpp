// The hub's service timer (the fix watchdog and the depth ageing) and the
// simulation step. Both measure time on the hub's steady clock.

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

namespace {

// A fix older than this is no fix: the receiver has stopped sending.
constexpr int64_t kFixTimeoutMs = 4000;
// The simulated ship moves only after this much time since its last step.
constexpr double kSimulationStepSeconds = 3.0;

}  // namespace

void kvoNMEA::ServiceTick() {
    if (m_bFixValid) {
        if (ClockMs() - m_FixClock > kFixTimeoutMs) {
            m_bFixValid = 0;
            m_bFixLost = 1;
            ClearSatellites();
        } else if (m_Lat == 0.0 && m_Lng == 0.0) {
            m_bFixValid = 0;
        }
    }
    // The depths age out here when no depth sentence keeps them fresh.
    CheckDepthAlarms(kNoDepth, 0);
}

void kvoNMEA::SimulateStep() {
    const int64_t now = ClockMs();
    if (m_SimClock == 0) {
        m_SimClock = now;
        return;
    }
    const double dt = (now - m_SimClock) * 0.001;
    if (dt < kSimulationStepSeconds) return;
    const double hours = dt / 3600.0;
    m_SimClock = now;
    m_GpsTime = m_pWallClock();

    if (m_SimSpeed == 0) m_SimSpeed = m_Sog;
    if (m_SimSpeed == 0) m_SimSpeed = m_Stw;
    const double course = TrueFromMagnetic(m_SimCourse);
    double lat = 0, lng = 0;
    CUtils::GreatCircleDestination(m_Lat, m_Lng, m_SimSpeed * hours, course, &lat, &lng);
    // Past a pole (or onto the "no position" lines) the ship stays put.
    if (!CUtils::IsValidLatLong(lat, lng)) return;
    m_Lat = lat;
    m_Lng = lng;
    m_Cog = static_cast<float>(course);
    m_Sog = m_SimSpeed;
}
