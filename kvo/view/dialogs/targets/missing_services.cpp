#include "kvo/view/dialogs/targets/missing_services.h"

#include <string>

#include "kvo/core/util/panel_messages.h"

namespace kvo::targets::missing {

namespace {

constexpr Colour kRed = 0x0000FF;

// Once per service and run: the warning runs every second.
void SayNotBuilt(const std::string& service) {
    if (!OncePerRun("not built: " + service)) return;
    PostMessagesPanel("Not built yet: " + service + ".\n", 9, kRed, true);
    KvoTrace("NOT BUILT: %s", service.c_str());
}

}  // namespace

bool TargetsChannelEnabled() {
    SayNotBuilt("the Talking Pilot's targets channel (spoken target warnings)");
    return false;
}

void RunConversionsDialog() {
    SayNotBuilt("the coordinate conversions dialog");
}

void ShowCursorForm() {
    SayNotBuilt("the Cursor form");
}

void SetBaseStationToolbarImage(int icon) {
    SayNotBuilt("the base-station mode tool-bar image");
    (void)icon;
}

}  // namespace kvo::targets::missing
