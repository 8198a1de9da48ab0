#pragma once
// The "ORVANE UserCard" dialog (template 426), modal, on its form
// CDlgUserCardForm: where a card file is copied. Each target button ends the
// dialog with its code (-1 to -7); the buttons a file of its type does not
// offer are disabled, and the other-slot button names the other card.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/routes/user_card_form.h"

class wxStaticBox;

class CDlgUserCard : public CDlgBase {
  public:
    CDlgUserCard(wxWindow* parent, CDlgUserCardForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    CDlgUserCardForm& m_Card;
    wxStaticBox* m_Group = nullptr;
};
