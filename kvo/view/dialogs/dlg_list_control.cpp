#include "kvo/view/dialogs/dlg_list_control.h"

#include <wx/listctrl.h>

void FillListControl(wxListCtrl& list, const std::vector<std::vector<std::string>>& rows,
                     int selected) {
    const long count = static_cast<long>(rows.size());
    while (list.GetItemCount() > count) list.DeleteItem(list.GetItemCount() - 1);
    const int columns = list.GetColumnCount();
    for (long r = 0; r < count; ++r) {
        if (r >= list.GetItemCount()) list.InsertItem(r, "");
        for (int c = 0; c < columns && c < static_cast<int>(rows[static_cast<size_t>(r)].size());
             ++c) {
            const wxString text =
                wxString::FromUTF8(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            if (list.GetItemText(r, c) != text) list.SetItem(r, c, text);
        }
        const bool select = r == selected;
        const bool isSelected = list.GetItemState(r, wxLIST_STATE_SELECTED) != 0;
        if (select != isSelected)
            list.SetItemState(r, select ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
}
