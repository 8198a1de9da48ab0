// The shortcuts card as the chart view meets it.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/shortcuts/dlg_shortcuts.h"

void RegisterShortcutsDialogs(DialogFamilyRegistry& registry) {
    registry.AddRunner(&RunIfItsForm<CDlgShortcutsForm, CDlgShortcuts>);
}
