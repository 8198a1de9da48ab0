/*
 * Moves friend records between a list owned elsewhere and the texts and flags that the dialog
 * shows. Filling the list builds rows that point into the records, selecting a row copies its
 * record to the edit fields, and Add or Apply parses those fields back into a record. Edits stay
 * in the fields until one of these two runs. Row pointers hold only while their records exist, so
 * a deletion must be followed by a refill. Without a list there are no rows and the commands do
 * nothing.
 */
#include "kvo/view/dialogs/targets/friends_form.h"

#include <algorithm>

#include "kvo/res/string_table.h"
#include "kvo/targets/list_file_fields.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kTotal = 36221,
};

}  // namespace

const CDlgFriends::Column CDlgFriends::kColumns[4] = {
    {"MMSI", 0, 90},
    {"", 36116, 120},  // "Name"
    {"", 36032, 60},   // "Colour"
    {"", 36074, 30},   // "Hide"
};

CDlgFriends::CDlgFriends(FriendsList* list) : nmea_friends_list(list) {}

// The column must be 0 to 3. A string id of 0 selects the fixed text, as for "MMSI".
std::string CDlgFriends::HeaderText(int column) const {
    const Column& c = kColumns[column];
    return c.string_id ? ResString(c.string_id) : c.header;
}

void CDlgFriends::OnInitDialog() {
    FillList();
    // This switches Add off, so the test for preset texts has to come after it.
    EnableButtons();
    // An add from the Acquired Targets form brings both texts.
    if (!m_MmsiText.empty() && !m_NickName.empty()) m_AddEnabled = true;
}

// The colour is shown as a signed decimal number, so pure red, 0x0000FF, reads "255".
CDlgFriends::Row CDlgFriends::RowOf(CAisFriend& f) const {
    return {std::to_string(f.m_Mmsi), f.m_Name, std::to_string(static_cast<int>(f.m_Colour)),
            f.m_Hide ? "Y" : "-", &f};
}

void CDlgFriends::FillList() {
    m_Rows.clear();
    // Row numbers change with the filter, so an old selection could name another record. The edit
    // fields keep their contents.
    m_SelectedRow = -1;
    if (nmea_friends_list) {
        for (const auto& f : *nmea_friends_list) {
            if (f->m_Remembered && !m_ShowAutoSaved) continue;
            m_Rows.push_back(RowOf(*f));
        }
    }
    m_TotalText = ResString(kTotal) + " = " + std::to_string(m_Rows.size());
}

void CDlgFriends::OnShowAutoSavedNames(int checked) {
    m_ShowAutoSaved = checked ? 1 : 0;
    FillList();
    EnableButtons();
}

void CDlgFriends::OnRowSelected(int row) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    // Choosing an existing record gives up an add that was pending.
    m_AddPending = 0;
    m_SelectedRow = row;
    const CAisFriend& f = *m_Rows[static_cast<size_t>(row)].record;
    m_MmsiText = std::to_string(f.m_Mmsi);
    m_NickName = f.m_Name;
    m_Colour = f.m_Colour;
    m_ColourText = std::to_string(static_cast<int>(f.m_Colour));
    m_Hide = f.m_Hide ? 1 : 0;
    m_AutoSaved = f.m_Remembered ? 1 : 0;
    EnableButtons();
}

// Must run after m_SelectedRow is set. Add goes off here and comes back when the MMSI text
// changes.
void CDlgFriends::EnableButtons() {
    const bool selected = m_SelectedRow >= 0;
    m_AddEnabled = false;
    m_DeleteEnabled = selected;
    m_ApplyEnabled = selected;
}

// Compares numbers, not texts. With no row selected nothing can be the same, so Add is on even for
// an MMSI already listed. Delete is left alone, as it acts on the selected row and not on this
// text.
void CDlgFriends::OnMmsiChanged(const std::string& text) {
    m_MmsiText = text;
    const bool same =
        m_SelectedRow >= 0 &&
        kvo::listfile::IntOf(text) == m_Rows[static_cast<size_t>(m_SelectedRow)].record->m_Mmsi;
    m_AddEnabled = !same;
    m_ApplyEnabled = same;
}

void CDlgFriends::OnNickNameChanged(const std::string& typed) {
    m_NickName = NickNameFromEntry(typed);
}

void CDlgFriends::OnColourChosen(uint32_t colour) {
    m_Colour = colour;
    m_ColourText = std::to_string(static_cast<int>(colour));
}

CAisFriend* CDlgFriends::FirstRecordOf(int32_t mmsi) const {
    if (!nmea_friends_list) return nullptr;
    for (const auto& f : *nmea_friends_list)
        if (f->m_Mmsi == mmsi) return f.get();
    return nullptr;
}

void CDlgFriends::OnAdd() {
    if (!nmea_friends_list) return;
    const int32_t mmsi = kvo::listfile::IntOf(m_MmsiText);
    // Only the first record of an MMSI counts: a remembered name there
    // becomes the friend, or it would keep the vessel from being one.
    CAisFriend* first = FirstRecordOf(mmsi);
    // A remembered first record is reused. If there is none, or the first is already a friend, a
    // new record goes to the end of the list.
    CAisFriend* record = first && first->m_Remembered ? first : nullptr;
    if (!record) {
        auto made = std::make_unique<CAisFriend>();
        record = made.get();
        nmea_friends_list->push_back(std::move(made));
    }
    CAisFriend& added = *record;
    added.m_Mmsi = mmsi;
    // Cleaned again here, as a preset nick name has not passed through OnNickNameChanged.
    added.m_Name = NickNameFromEntry(m_NickName);
    added.m_Colour = static_cast<uint32_t>(kvo::listfile::IntOf(m_ColourText));
    added.m_Hide = m_Hide ? 1 : 0;
    added.m_Remembered = 0;
    // A reused record has a row if auto-saved names are shown, and that row is rewritten in place.
    // If they are hidden it had none, so a row is appended and the total grows by one.
    auto shown = std::find_if(m_Rows.begin(), m_Rows.end(),
                              [&added](const Row& row) { return row.record == &added; });
    if (shown != m_Rows.end()) {
        *shown = RowOf(added);
    } else {
        m_Rows.push_back(RowOf(added));
    }
    m_TotalText = ResString(kTotal) + " = " + std::to_string(m_Rows.size());
    // Tells the form that started the add that it went through, and under which name.
    if (m_AddPending) {
        m_FriendAdded = 1;
        m_AddedName = added.m_Name;
    }
    m_AddPending = 0;
}

void CDlgFriends::OnApply() {
    if (!nmea_friends_list) return;
    const std::string name = NickNameFromEntry(m_NickName);
    const uint32_t colour = static_cast<uint32_t>(kvo::listfile::IntOf(m_ColourText));
    const int hide = m_Hide ? 1 : 0;
    // Rows hold copies of the texts, so the visible one is rewritten along with the record.
    if (m_SelectedRow >= 0) {
        Row& row = m_Rows[static_cast<size_t>(m_SelectedRow)];
        row.name = name;
        row.colour = std::to_string(static_cast<int>(colour));
        row.hide = hide ? "Y" : "-";
    }
    const int32_t mmsi = kvo::listfile::IntOf(m_MmsiText);
    CAisFriend* record = FirstRecordOf(mmsi);
    if (!record) {
        auto made = std::make_unique<CAisFriend>();
        made->m_Mmsi = mmsi;
        record = made.get();
        nmea_friends_list->push_back(std::move(made));
    }
    record->m_Name = name;
    record->m_Colour = colour;
    record->m_Hide = hide;
    // Applied by the user, a remembered name becomes a friend.
    record->m_Remembered = 0;
    m_AutoSaved = 0;
}

void CDlgFriends::OnDelete() {
    if (!nmea_friends_list || m_SelectedRow < 0) return;
    // Copied out as a number because the erase below destroys the record it is read from.
    const int32_t mmsi = m_Rows[static_cast<size_t>(m_SelectedRow)].record->m_Mmsi;
    auto at = std::find_if(nmea_friends_list->begin(), nmea_friends_list->end(),
                           [mmsi](const auto& f) { return f->m_Mmsi == mmsi; });
    if (at != nmea_friends_list->end()) nmea_friends_list->erase(at);
    // Rows made afresh point only at the records that are left.
    FillList();
    // The refill has cleared the selection, so Delete and Apply go off until another row is
    // chosen.
    EnableButtons();
}
