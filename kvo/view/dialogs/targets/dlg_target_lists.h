#pragma once
// What the targets' windows share: a report list filled from its form's
// row texts (dlg_list_control.h), and the program's colour values (red in
// the low byte) as the toolkit's colours (dlg_colours.h).

#include "kvo/view/dialogs/dlg_colours.h"
#include "kvo/view/dialogs/dlg_list_control.h"
