#pragma once
// A report list filled from its form's row texts.

#include <string>
#include <vector>

class wxListCtrl;

// Makes the list hold exactly `rows` (one text per column), keeping the
// rows that did not change; `selected` is the row to select (-1 none).
void FillListControl(wxListCtrl& list, const std::vector<std::vector<std::string>>& rows,
                     int selected);
