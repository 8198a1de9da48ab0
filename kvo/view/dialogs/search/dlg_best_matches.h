#pragma once
// The result list of "Find a Port or Service" (template 111): the nearest
// objects of the chosen service with area, name, distance, bearing and
// position; "Centre in Chart" and "More Detail" (the Cartographic Info
// dialog at the selected result). Rows, columns and actions are
// CDlgBestMatchesForm's.

#include <wx/listctrl.h>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/search/port_services_form.h"

class CDlgBestMatches : public CDlgBase {
  public:
    CDlgBestMatches(wxWindow* parent, CDlgBestMatchesForm& form);

    wxListCtrl* List() const { return m_List; }

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    void OnButton(wxCommandEvent& event);

    CDlgBestMatchesForm& m_Matches;
    wxListCtrl* m_List = nullptr;
};
