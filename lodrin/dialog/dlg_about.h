#pragma once
// Lodrin's About box: the version line and the program's second line, OK.

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"

namespace lodrin {

class CAboutDlg : public CDlgBase {
  public:
    explicit CAboutDlg(wxWindow* parent);

  protected:
    void CreateControls() override;

  private:
    // The answerer knows the box by its title.
    struct Named : DialogForm {
        std::string Name() const override;
    } m_Named;
};

}  // namespace lodrin
