#pragma once
// The plain half of the modal "Target Friends" dialog (CDlgFriends,
// template 137): the list of friends and remembered AIS names with its
// columns and total, the edit fields of the selected record, the rules
// that enable Add, Apply and Delete, and what those buttons do to the
// list, at once (Cancel undoes nothing). The window binds its controls to
// these members and forwards its events.

#include <cstdint>
#include <string>
#include <vector>

#include "kvo/targets/friends_list_file.h"
#include "kvo/view/dialogs/dialog_form.h"

class CDlgFriends : public DialogForm {
  public:
    struct Column {
        const char* header;  // fixed text, or empty for the string below
        int string_id;       // string-table text of the header, 0 for none
        int width;           // pixels
    };
    // "MMSI" 90, "Name" 120, "Colour" 60, "Hide" 30.
    static const Column kColumns[4];

    struct Row {
        std::string mmsi, name, colour, hide;
        CAisFriend* record = nullptr;  // owned by the list
    };

    explicit CDlgFriends(FriendsList* list);
    std::string Name() const override { return "Target Friends"; }

    // Initialisation: fills the list and enables the buttons; an add from
    // the Acquired Targets form (MMSI text and nick name preset) enables Add.
    void OnInitDialog();
    // Rows for every record in list order; auto-saved names only while
    // "Show Auto Saved Names" is on. The total counts the rows.
    void FillList();
    void OnShowAutoSavedNames(int checked);
    // A row became selected and focused: its record fills the fields.
    void OnRowSelected(int row);
    // The MMSI text changed: a different MMSI means a new friend (Add), the
    // same means changing this one (Apply).
    void OnMmsiChanged(const std::string& text);
    // The nick name as typed; "~" and line breaks are refused.
    void OnNickNameChanged(const std::string& typed);
    // The colour chooser returned `colour` (0x00BBGGRR).
    void OnColourChosen(uint32_t colour);
    void OnAdd();
    void OnApply();
    void OnDelete();

    std::string HeaderText(int column) const;

    FriendsList* nmea_friends_list;
    uint32_t m_Colour = 0;  // the sample's colour; 0 (black) until one is chosen
    int m_FriendAdded = 0;  // Add ran while an add was pending
    int m_AddPending = 0;   // set by the Acquired Targets form's "Add to Friends"
    std::string m_AddedName;

    std::vector<Row> m_Rows;
    int m_SelectedRow = -1;
    // Control data.
    std::string m_ColourText;  // 1111, read-only
    std::string m_MmsiText;    // 1109
    std::string m_NickName;    // 1110
    int m_Hide = 0;            // 1114
    int m_ShowAutoSaved = 0;   // 1159
    int m_AutoSaved = 0;       // 1115, disabled
    std::string m_TotalText;   // label 1683
    bool m_AddEnabled = false;
    bool m_ApplyEnabled = false;
    bool m_DeleteEnabled = false;

  private:
    void EnableButtons();
    CAisFriend* FirstRecordOf(int32_t mmsi) const;
    Row RowOf(CAisFriend& record) const;
};
