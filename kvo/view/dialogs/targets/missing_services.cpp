#include "kvo/view/dialogs/targets/missing_services.h"

#include <string>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"

namespace kvo::targets::missing {

bool TargetsChannelEnabled() {
    return g_TalkingPilot.m_Targets.m_bEnabled != 0;
}

}  // namespace kvo::targets::missing
