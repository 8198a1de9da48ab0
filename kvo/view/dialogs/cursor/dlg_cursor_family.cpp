// The "Cursor" window as the chart view meets it.

#include "kvo/view/dialogs/cursor/dlg_cursor.h"
#include "kvo/view/dialogs/dlg_family.h"

void RegisterCursorDialogs(DialogFamilyRegistry& registry) {
    registry.AddModeless(FormId::kCursor, [](wxWindow* p) { return new CDlgCursor(p); });
}
