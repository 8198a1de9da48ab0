#pragma once
// "Choose the Port Service for the Nearest Search" (template 110): 40 icon
// buttons, one per port service, and "Tides". A button chooses its service
// and ends the dialog; what each button means is CDlgPortServicesForm's.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/search/port_services_form.h"

class CDlgPortServices : public CDlgBase {
  public:
    CDlgPortServices(wxWindow* parent, CDlgPortServicesForm& form);

  protected:
    void CreateControls() override;

  private:
    void OnButton(wxCommandEvent& event);

    CDlgPortServicesForm& m_Chooser;
};
