// The port and service search's windows as the chart view meets them.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/search/dlg_best_matches.h"
#include "kvo/view/dialogs/search/dlg_port_services.h"

void RegisterSearchDialogs(DialogFamilyRegistry& registry) {
    registry.AddRunner(&RunIfItsForm<CDlgPortServicesForm, CDlgPortServices>);
    registry.AddRunner(&RunIfItsForm<CDlgBestMatchesForm, CDlgBestMatches>);
}
