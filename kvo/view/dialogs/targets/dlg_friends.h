#pragma once
// The "Target Friends" window (template 137), modal, bound to its form
// CDlgFriends: the list 1105, the MMSI and nick-name edits 1109 and 1110,
// the colour text 1111 and sample 1113, the check boxes Hide 1114, Show
// Auto Saved Names 1159 and Auto Saved? 1115, the total 1683 and the
// buttons Add 1106, Apply 1107 and Delete 1108, which act at once.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/targets/friends_form.h"

class wxButton;
class wxListCtrl;
class wxTextCtrl;

class CDlgFriendsWindow : public CDlgBase {
  public:
    enum ControlId : int {
        kIdList = 1105,
        kIdAdd = 1106,
        kIdApply = 1107,
        kIdDelete = 1108,
        kIdMmsi = 1109,
        kIdNickName = 1110,
        kIdColourText = 1111,
        kIdColourSample = 1113,
        kIdHide = 1114,
        kIdAutoSaved = 1115,
        kIdShowAutoSaved = 1159,
        kIdTotal = 1683,
    };

    CDlgFriendsWindow(wxWindow* parent, CDlgFriends& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    // The list, the fields and the buttons as the form holds them.
    void ShowForm();
    void OnButton(void (CDlgFriends::*action)());

    CDlgFriends& m_Friends;
    wxListCtrl* m_List = nullptr;
    wxTextCtrl* m_NickName = nullptr;
    wxButton* m_Sample = nullptr;
    wxButton* m_Buttons[3] = {nullptr, nullptr, nullptr};  // Add, Apply, Delete
    bool m_Showing = false;  // the form's values going to the controls: no events of them
};
