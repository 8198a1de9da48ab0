#pragma once
// The "Log/Clear Messages" dialog (CDlgLogMessages), opened by the Messages
// panel's "Clear" button: save the panel's text to the log, clear it, or
// both; see the log's size, open it in an editor or restart it. Its values
// and decisions are the LogMessagesForm; this is its window.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/panels/log_messages_form.h"

class wxStaticText;

class CDlgLogMessages : public CDlgBase {
  public:
    CDlgLogMessages(wxWindow* parent, LogMessagesForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void ShowNotice(const LogMessagesForm::Notice& notice);

    LogMessagesForm& m_Log;
    wxStaticText* m_SizeLabel = nullptr;
};
