#include "kvo/view/dialogs/chartinfo/dlg_text_tree.h"

std::vector<wxTreeItemId> FillTreeControl(wxTreeCtrl& control, const TextTree& tree) {
    control.DeleteAllItems();
    std::vector<wxTreeItemId> items;
    items.reserve(static_cast<size_t>(tree.Count()));
    const wxTreeItemId root = control.AddRoot("");
    for (int i = 0; i < tree.Count(); ++i) {
        const TextTree::Item& item = tree.At(i);
        // A form appends a child after its parent, so the parent's item is made.
        const wxTreeItemId parent =
            item.parent < 0 ? root : items[static_cast<size_t>(item.parent)];
        items.push_back(
            control.AppendItem(parent, wxString::FromUTF8(item.text), item.image, item.image));
    }
    return items;
}
