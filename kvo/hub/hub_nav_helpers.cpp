// The hub's calls into the shared navigation helpers.

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"

double kvoNMEA::TrueFromMagnetic(double bearing) const {
    // Unchanged where the position is no position (the variation is unknown).
    return CUtils::MagneticToTrue(static_cast<float>(bearing), static_cast<float>(m_Lat),
                                  static_cast<float>(m_Lng), 0);
}

void kvoNMEA::UpdateTrueWind() {
    // The true wind helper works on the program's one hub; a hub built by a
    // test or a tool keeps its true wind fields as they are.
    if (this == &g_NMEA) ComputeTrueWind();
}

std::string kvoNMEA::ElapsedText(double hours) {
    return CUtils::FormatDuration(hours, 0);
}
