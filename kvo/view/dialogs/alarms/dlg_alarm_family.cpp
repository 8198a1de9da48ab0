// The alarms family's windows as the chart view meets them.

#include "kvo/view/dialogs/alarms/dlg_alarm_options.h"
#include "kvo/view/dialogs/alarms/dlg_dampen.h"
#include "kvo/view/dialogs/dlg_family.h"

void RegisterAlarmDialogs(DialogFamilyRegistry& registry) {
    registry.AddModeless(FormId::kAlarms, [&registry](wxWindow* p) {
        return new CDlgAlarmOptions(p, [&registry] { registry.ToggleForm(FormId::kTalkingPilot); });
    });
    // Made at start-up: this loads the dampening and calibration settings
    // and starts the filters' one-second clock.
    registry.AddModeless(FormId::kDampening, [](wxWindow* p) { return new CDlgDampen(p); });
}
