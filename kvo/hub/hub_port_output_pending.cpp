// Forwarding received lines to the multiplexer and autopilot outputs comes
// with the serial-port panel. Until it does, the user is told once.
// This file goes when the port output lands.

#include "kvo/hub/hub.h"
#include "kvo/core/util/panel_messages.h"

namespace {
void TellOnce(const char* what) {
    if (!OncePerRun(what)) return;
    PostMessagesPanel(std::string(what) + " is not built yet: received lines are not forwarded.\n",
                      9, 0x0000FF, true);
}
}  // namespace

void kvoNMEA::ForwardToMultiplexer(const std::string&) {
    TellOnce("The multiplexer output");
}

void kvoNMEA::ForwardWindToAutopilot(const std::string&) {
    TellOnce("Wind forwarding to the autopilot");
}
