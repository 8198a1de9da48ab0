#include "kvo/view/dialogs/chartinfo/dlg_installed_charts.h"

#include <wx/button.h>
#include <wx/sizer.h>

#include "kvo/view/dialogs/chartinfo/dlg_text_tree.h"

namespace {

using F = CDlgInstalledChartsForm;

bool LeadsTo(const wxTreeCtrl& tree, wxTreeItemId branch, wxTreeItemId item) {
    for (; item.IsOk(); item = tree.GetItemParent(item))
        if (item == branch) return true;
    return false;
}

}  // namespace

CDlgInstalledCharts::CDlgInstalledCharts(wxWindow* parent, CDlgInstalledChartsForm& form,
                                         const std::string& pickwellPath)
    : CDlgBase(parent, form, F::kCaption), m_Charts(form), m_PickwellPath(pickwellPath) {}

void CDlgInstalledCharts::CreateControls() {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_TreeCtrl = new wxTreeCtrl(this, F::kTreeId, wxDefaultPosition, wxSize(520, 340),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT |
                                    wxTR_SINGLE | wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_SUNKEN);
    m_TreeCtrl->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgInstalledCharts::OnSelectionChanged, this);
    row->Add(m_TreeCtrl, 1, wxALL | wxEXPAND, 8);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxSize(110, -1));
    auto* pickwell = new wxButton(this, F::kRunPickwellId, "Run ORVANE \nPickwell",
                                  wxDefaultPosition, wxSize(110, -1));
    pickwell->Bind(wxEVT_BUTTON,
                   [this](wxCommandEvent&) { m_Charts.OnRunPickwell(m_PickwellPath); });
    buttons->Add(ok, 0, wxBOTTOM, 8);
    buttons->Add(pickwell);
    row->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(row);
    ok->SetDefault();
    SetEscapeId(wxID_OK);
}

void CDlgInstalledCharts::BeforeRun() {
    m_Charts.OnInitDialog();
    FillTreeControl(*m_TreeCtrl, m_Charts.m_Tree);
}

void CDlgInstalledCharts::OnSelectionChanged(wxTreeEvent& event) {
    const wxTreeItemId selected = event.GetItem();
    for (wxTreeItemId old = event.GetOldItem(); old.IsOk() && old != m_TreeCtrl->GetRootItem();
         old = m_TreeCtrl->GetItemParent(old))
        if (!LeadsTo(*m_TreeCtrl, old, selected) && m_TreeCtrl->IsExpanded(old))
            m_TreeCtrl->Collapse(old);
    if (selected.IsOk() && m_TreeCtrl->ItemHasChildren(selected)) m_TreeCtrl->Expand(selected);
}

void RunInstalledChartsDialog(wxWindow* parent, const std::string& pickwellPath) {
    CDlgInstalledChartsForm form;
    CDlgInstalledCharts(parent, form, pickwellPath).RunModal();
}
