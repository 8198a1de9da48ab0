#include "kvo/view/dialogs/targets/missing_services.h"

#include <string>

#include "kvo/core/util/panel_messages.h"

namespace kvo::targets::missing {

bool TargetsChannelEnabled() {
    NotBuilt("the Talking Pilot's targets channel (spoken target warnings)");
    return false;
}

}  // namespace kvo::targets::missing
