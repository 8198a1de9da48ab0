// The GRIB windows as the chart view meets them.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"

void RegisterGribDialogs(DialogFamilyRegistry& registry) {
    registry.AddModeless(FormId::kGribViewer, [](wxWindow* p) { return new CDlgGribViewer(p); });
}
