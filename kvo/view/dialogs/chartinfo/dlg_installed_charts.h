#pragma once
// The "Installed Orvane Charts" dialog (template 209): every chart the chart
// library has loaded, under its category, and "Run ORVANE Pickwell", the
// chart maker's chart-selection program. The tree and the button's action
// are CDlgInstalledChartsForm's; the tree is filled once as the dialog
// opens. Opened from the About box.

#include <wx/treectrl.h>

#include <string>

#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"
#include "kvo/view/dialogs/dlg_base.h"

class CDlgInstalledCharts : public CDlgBase {
  public:
    // `pickwellPath`: the chart-selection program the button opens (empty:
    // the button does nothing).
    CDlgInstalledCharts(wxWindow* parent, CDlgInstalledChartsForm& form,
                        const std::string& pickwellPath);

    wxTreeCtrl* Tree() const { return m_TreeCtrl; }

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    // One branch open at a time: the newly selected item opens, and what
    // held the old selection closes unless it leads to the new one.
    void OnSelectionChanged(wxTreeEvent& event);

    CDlgInstalledChartsForm& m_Charts;
    std::string m_PickwellPath;
    wxTreeCtrl* m_TreeCtrl = nullptr;
};

// Runs the dialog modally over `parent` on a fresh form.
void RunInstalledChartsDialog(wxWindow* parent, const std::string& pickwellPath);
