// The Talking Pilot's window as the chart view meets it.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"

void RegisterTalkingPilotDialogs(DialogFamilyRegistry& registry) {
    // Made at start-up and never destroyed before the end: its timer steps
    // the speech channels whether it is shown or not.
    registry.AddModeless(FormId::kTalkingPilot,
                         [](wxWindow* p) { return new CDlgTalkingPilot(p); });
}
