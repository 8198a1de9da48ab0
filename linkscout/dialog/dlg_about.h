#pragma once
// Linkscout's About box: the program's icon, its name and what it does, OK.
// The dialog opens it from its "About Linkscout..." item.

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"

namespace linkscout {

inline constexpr int kIdAboutName = 1001;
inline constexpr int kIdAboutPurpose = 1002;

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

}  // namespace linkscout
