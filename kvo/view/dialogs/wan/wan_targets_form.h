#pragma once
// The plain half of the modal "WAN Target List" dialog (CDlgWanTargets,
// template 135): one row per connection entry of the hub's WAN list, the
// edit fields of the chosen row, the own-ship source and the switches, the
// buttons' rules and the status line, and the connections that Open/Refresh
// starts and stops. While the dialog is open the rows are the master copy:
// Apply, Set As Primary Ship and Toggle Connect change rows only, and the
// entries take them at Add and at the close; Delete, Connect All,
// Disconnect All and Open/Refresh act on the entries at once. Each row
// keeps its own entry, so a connection running under the dialog keeps its
// entry, its remote target and its id.

#include <string>
#include <vector>

#include "kvo/view/dialogs/dialog_form.h"

class CWanTarget;
class kvoNMEA;

class CDlgWanTargets : public DialogForm {
  public:
    struct Column {
        const char* header;  // fixed text, or empty for the string below
        int string_id;
        int width;  // pixels
        bool centred;
    };
    // Name, URL, Port, OS, ON, Lat, Lng, SOG, COG, TID, TimeOut.
    static const Column kColumns[11];

    struct Row {
        std::string name, url, port, os, on, lat, lng, sog, cog, tid, timeout;
        CWanTarget* entry = nullptr;  // null until the entries take the row
    };

    explicit CDlgWanTargets(kvoNMEA& hub);
    std::string Name() const override { return "WAN Target List"; }

    void OnInitDialog();
    // The list's selection changed; `focused` is the row just selected and
    // focused, -1 when the change was something else.
    void OnSelectionChanged(const std::vector<int>& selected, int focused);
    // The texts as typed; "~" and line breaks are taken out (the list file
    // separates its fields with "~").
    void OnNameChanged(const std::string& typed);
    void OnUrlChanged(const std::string& typed);
    void OnAdd();
    void OnApply();
    void OnDelete();
    void OnSetAsPrimaryShip();
    void OnToggleConnect();
    void OnConnectAll();
    void OnDisconnectAll();
    void OnOpenRefreshConnections();
    // The buttons and the status line; a row whose connection has ended
    // reads ON "-" and TID "0" again.
    void RefreshButtons();
    // The dialog goes: the entries take the rows, the account is kept (the
    // user name in the profile, the password in the user's secret store).
    void OnClose();

    std::string HeaderText(int column) const;
    // The row's URL names the position-sharing service.
    bool IsServiceRow(int row) const;

    kvoNMEA& m_Hub;
    std::vector<Row> m_Rows;
    std::vector<int> m_Selected;
    // Control data.
    std::string m_DisplayName;  // 1101
    std::string m_Url;          // 1096
    std::string m_Port;         // 1097
    std::string m_TimeOut;      // 1110
    std::string m_User;         // 1548
    std::string m_Password;     // 1549, masked
    std::string m_Status;       // 1210
    bool m_AddEnabled = true;
    bool m_ApplyEnabled = false;
    bool m_DeleteEnabled = false;
    bool m_PrimaryEnabled = false;
    bool m_ToggleEnabled = false;
    bool m_OpenEnabled = false;
    bool m_NameUrlPortEnabled = true;
    bool m_ServiceShown = false;  // the account's labels and fields
    // The password was found in the profile, where no password belongs.
    bool m_PlainPasswordFound = false;

  private:
    Row RowOf(const CWanTarget& entry) const;
    void UpdateEntry(Row& row);
    void FillEditFields(int row);
    int SelectedRow() const;
};
