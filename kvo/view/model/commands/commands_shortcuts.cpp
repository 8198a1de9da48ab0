// F1: the keyboard and mouse shortcuts card, run modally; its result is
// not used.

#include "kvo/view/dialogs/shortcuts/shortcuts_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"

void ShowShortcutsDialog(ChartViewModel& view) {
    CDlgShortcutsForm card;
    view.Window().RunModal(card);
}
