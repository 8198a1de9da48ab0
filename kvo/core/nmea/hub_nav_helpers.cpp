// The hub's calls into the shared navigation helpers.

#include "kvo/core/nmea/hub.h"
#include "kvo/core/util/panel_messages.h"

double kvoNMEA::TrueFromMagnetic(double bearing) const {
    static bool told = false;
    if (!told) {
        told = true;
        PostMessagesPanel(
            "Magnetic variation is not built yet: magnetic headings are used as true.\n", 9,
            0x0000FF, true);
    }
    return bearing;
}

void kvoNMEA::UpdateTrueWind() {
    static bool told = false;
    if (!told) {
        told = true;
        KvoTrace("kvoNMEA::UpdateTrueWind: true wind is not built yet");
    }
}

std::string kvoNMEA::ElapsedText(double hours) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f h", hours);
    return text;
}
