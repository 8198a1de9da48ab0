// "Goto Absolute Position" as the chart view meets it.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/goto/dlg_goto_position.h"

void RegisterGotoDialogs(DialogFamilyRegistry& registry) {
    registry.AddRunner(&RunIfItsForm<GotoPositionForm, CDlgGotoPosition>);
}
