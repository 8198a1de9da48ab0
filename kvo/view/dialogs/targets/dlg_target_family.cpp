// The targets family's windows as the chart view meets them.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/targets/dlg_radar.h"

void RegisterTargetDialogs(DialogFamilyRegistry& registry) {
    registry.AddModeless(FormId::kTargets,
                         [](wxWindow* p) { return new CDlgRadarWindow(p, g_Radar); });
}
