// The chart information family's windows as the chart view meets them.

#include "kvo/view/dialogs/chartinfo/dlg_carto_info.h"
#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"
#include "kvo/view/dialogs/dlg_family.h"

void RegisterChartInfoDialogs(DialogFamilyRegistry& registry) {
    registry.AddRunner(&RunIfItsForm<CDlgCartoInfoForm, CDlgCartoInfo>);
    registry.AddModeless(FormId::kTidalStream, [](wxWindow* parent) {
        return new CDlgTidalStream(parent, g_DlgTidalStream);
    });
}
