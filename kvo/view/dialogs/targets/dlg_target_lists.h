#pragma once
// What the targets' windows share: a report list filled from its form's
// row texts, and the program's colour values (red in the low byte) as the
// toolkit's colours (dlg_colours.h).

#include <string>
#include <vector>

#include "kvo/view/dialogs/dlg_colours.h"

class wxListCtrl;

// Makes the list hold exactly `rows` (one text per column), keeping the
// rows that did not change; `selected` is the row to select (-1 none).
void FillListControl(wxListCtrl& list, const std::vector<std::vector<std::string>>& rows,
                     int selected);
