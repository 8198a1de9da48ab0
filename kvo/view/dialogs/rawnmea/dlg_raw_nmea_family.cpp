// The "Raw NMEA Data" window as the chart view meets it.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"

void RegisterRawNmeaDialogs(DialogFamilyRegistry& registry) {
    registry.AddModeless(FormId::kRawNmeaData, [](wxWindow* p) { return new CDlgRawNmea(p); });
}
