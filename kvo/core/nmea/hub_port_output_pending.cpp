// Forwarding received lines to the multiplexer and autopilot outputs comes
// with the serial-port panel. Until it does, the user is told once.
// This file goes when the port output lands.

#include "kvo/core/nmea/hub.h"
#include "kvo/core/util/panel_messages.h"

namespace {
void TellOnce(bool& told, const char* what) {
    if (told) return;
    told = true;
    PostMessagesPanel(std::string(what) + " is not built yet: received lines are not forwarded.\n",
                      9, 0x0000FF, true);
}
}  // namespace

void kvoNMEA::ForwardToMultiplexer(const std::string&) {
    static bool told = false;
    TellOnce(told, "The multiplexer output");
}

void kvoNMEA::ForwardWindToAutopilot(const std::string&) {
    static bool told = false;
    TellOnce(told, "Wind forwarding to the autopilot");
}
