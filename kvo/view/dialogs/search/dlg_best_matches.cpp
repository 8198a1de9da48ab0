#include "kvo/view/dialogs/search/dlg_best_matches.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "kvo/view/dialogs/chartinfo/dlg_carto_info.h"
#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/search/service_icons.h"

namespace {

using F = CDlgBestMatchesForm;

constexpr int kClientWidth = 760;
constexpr int kListTop = 52, kListHeight = 300;

}  // namespace

CDlgBestMatches::CDlgBestMatches(wxWindow* parent, CDlgBestMatchesForm& form)
    : CDlgBase(parent, form, "Best Matches", wxDEFAULT_DIALOG_STYLE), m_Matches(form) {}

void CDlgBestMatches::CreateControls() {
    AddServiceIcons();
    SetClientSize(kClientWidth, kListTop + kListHeight + 70);
    new wxStaticBitmap(this, F::kIconId, wxBitmap(32, 32), wxPoint(10, 10), wxSize(32, 32));
    m_List = new wxListCtrl(this, F::kListId, wxPoint(10, kListTop),
                            wxSize(kClientWidth - 20, kListHeight),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    const int buttons = kListTop + kListHeight + 8;
    new wxStaticText(this, wxID_ANY,
                     "*NOTE: Distance & Bearing are measured from the Chart Location in the "
                     "centre of the screen",
                     wxPoint(10, buttons + 36));
    new wxButton(this, F::kCentreId, "&Centre in Chart", wxPoint(10, buttons), wxSize(140, 28));
    new wxButton(this, F::kMoreDetailId, "&More Detail", wxPoint(160, buttons), wxSize(140, 28));
    new wxButton(this, wxID_OK, "OK", wxPoint(kClientWidth - 100, buttons), wxSize(90, 28));
    m_List->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        m_Matches.OnItemChanged(static_cast<int>(event.GetIndex()));
    });
    Bind(wxEVT_BUTTON, &CDlgBestMatches::OnButton, this);
}

void CDlgBestMatches::BeforeRun() {
    m_Matches.OnInitDialog(m_List->GetClientSize().x);
    SetTitle(wxString::FromUTF8(m_Matches.m_Caption));
    static_cast<wxStaticBitmap*>(FindWindow(F::kIconId))->SetBitmap(IconBitmap(m_Matches.m_Icon));
    m_List->ClearAll();
    for (size_t c = 0; c < m_Matches.m_Columns.size(); ++c)
        m_List->InsertColumn(static_cast<long>(c),
                             wxString::FromUTF8(m_Matches.m_Columns[c].heading), wxLIST_FORMAT_LEFT,
                             m_Matches.m_Columns[c].width);
    for (size_t r = 0; r < m_Matches.m_Rows.size(); ++r) {
        const auto& row = m_Matches.m_Rows[r];
        const long item = m_List->InsertItem(static_cast<long>(r), wxString::FromUTF8(row[0]));
        for (size_t c = 1; c < row.size(); ++c)
            m_List->SetItem(item, static_cast<int>(c), wxString::FromUTF8(row[c]));
    }
}

void CDlgBestMatches::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case F::kCentreId:
            if (m_Matches.OnCentreInChart() == 1) EndWith(kvo::view::kResultOk);
            return;
        case F::kMoreDetailId:
            m_Matches.OnMoreDetail([this](CDlgCartoInfoForm& info) {
                CDlgCartoInfo dialog(this, info);
                dialog.RunModal();
            });
            return;
        default:
            event.Skip();
    }
}
