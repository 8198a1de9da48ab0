// Forwarding received lines to the multiplexer and autopilot outputs comes
// with the serial-port panel. Until it does, the user is told once.
// This file goes when the port output lands.

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"

void kvoNMEA::ForwardToMultiplexer(const std::string&) {
    NotBuilt("the multiplexer output (received lines are not forwarded)");
}

void kvoNMEA::ForwardWindToAutopilot(const std::string&) {
    NotBuilt("wind forwarding to the autopilot");
}
