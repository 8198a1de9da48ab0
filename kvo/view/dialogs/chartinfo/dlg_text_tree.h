#pragma once
// A TextTree (a form's tree without a window) copied into a tree control.

#include <wx/treectrl.h>

#include <vector>

#include "kvo/view/dialogs/chartinfo/text_tree.h"

// Empties `control` and appends every item of `tree` under a hidden root,
// each with its image; the control's item of each TextTree item, by index.
std::vector<wxTreeItemId> FillTreeControl(wxTreeCtrl& control, const TextTree& tree);
