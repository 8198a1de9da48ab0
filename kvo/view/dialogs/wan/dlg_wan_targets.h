#pragma once
// The "WAN Target List" window (template 135), modal, bound to its form
// CDlgWanTargets: the list 1103 (whole rows, several may be selected), the
// edits Display Name 1101, URL or IP 1096, Port 1097 and TimeOut 1110, the
// service account's user name 1548 and masked password 1549 with their
// labels 1547 and 1550, the status line 1210, and the buttons. A double
// click on a row toggles it, a right click makes it the own-ship source.
// Once a second the rows show what the connections have received.

#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/wan/wan_targets_form.h"

class wxButton;
class wxListCtrl;
class wxTextCtrl;

class CDlgWanTargetsWindow : public CDlgBase {
  public:
    enum ControlId : int {
        kIdUrl = 1096,
        kIdPort = 1097,
        kIdAdd = 1099,
        kIdDelete = 1100,
        kIdName = 1101,
        kIdList = 1103,
        kIdApply = 1104,
        kIdPrimary = 1105,
        kIdToggle = 1106,
        kIdOpenRefresh = 1107,
        kIdConnectAll = 1108,
        kIdDisconnectAll = 1109,
        kIdTimeOut = 1110,
        kIdStatus = 1210,
        kIdUserLabel = 1547,
        kIdUser = 1548,
        kIdPassword = 1549,
        kIdPasswordLabel = 1550,
    };

    CDlgWanTargetsWindow(wxWindow* parent, CDlgWanTargets& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    void ShowForm();
    void OnButton(void (CDlgWanTargets::*action)());
    std::vector<int> ListSelection() const;
    // The text as the form kept it, the caret where the typing was.
    void TakeBackRefused(wxTextCtrl* text, const std::string& kept);

    CDlgWanTargets& m_Targets;
    wxListCtrl* m_List = nullptr;
    wxTimer m_Refresh;
    bool m_Showing = false;  // the form's values going to the controls: no events of them
};

// Runs the dialog on the program's hub, its window's child.
void RunWanTargetsDialog(wxWindow* parent);
