#pragma once
// The shortcuts card's window (template 108), bound to CDlgShortcutsForm:
// the three texts, "&OK", "&Keyboard" (32783 in the template, 1783 here),
// "&QuickStart Card" (1308), "User Manual" (1309), "&Release Notes" (1310).

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/shortcuts/shortcuts_form.h"

class CDlgShortcuts : public CDlgBase {
  public:
    enum ControlId : int {
        kIdKeyboard = 1783,
        kIdQuickStart = 1308,
        kIdManual = 1309,
        kIdReleaseNotes = 1310,
    };
    CDlgShortcuts(wxWindow* parent, CDlgShortcutsForm& form);

  protected:
    void CreateControls() override;

  private:
    CDlgShortcutsForm& m_Card;
};
