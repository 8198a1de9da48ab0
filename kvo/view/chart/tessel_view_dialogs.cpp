// The chart view's modal dialogs, by their forms, and the quick-info pop-up.

#include <optional>

#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/chartinfo/dlg_carto_info.h"
#include "kvo/view/dialogs/search/dlg_best_matches.h"
#include "kvo/view/dialogs/search/dlg_port_services.h"

namespace {

using DialogRunner = std::optional<int> (*)(wxWindow* parent, DialogForm& form);

// Runs `Dialog` when the form is its; nullopt for another form.
template <class Form, class Dialog>
std::optional<int> RunIfItsForm(wxWindow* parent, DialogForm& form) {
    auto* its = dynamic_cast<Form*>(&form);
    if (!its) return std::nullopt;
    Dialog dialog(parent, *its);
    return dialog.RunModal();
}

// The dialogs the view's model runs, each with its form.
constexpr DialogRunner kDialogs[] = {
    &RunIfItsForm<CDlgCartoInfoForm, CDlgCartoInfo>,
    &RunIfItsForm<CDlgPortServicesForm, CDlgPortServices>,
    &RunIfItsForm<CDlgBestMatchesForm, CDlgBestMatches>,
};

}  // namespace

int CTesselView::RunModal(DialogForm& form) {
    for (DialogRunner run : kDialogs)
        if (const std::optional<int> result = run(this, form)) return *result;
    return ViewWindow::RunModal(form);
}

void CTesselView::ShowQuickInfo(const std::string& caption, kvo::raster::Point anchor) {
    if (!m_WindowDC) return;
    // Made on first use, owned by the main window as the view's pop-up.
    if (!m_QuickInfoWindow)
        m_QuickInfoWindow = new cQuickInfo(wxGetTopLevelParent(this), m_QuickInfo);
    m_QuickInfoWindow->ShowNear(caption, *m_WindowDC, this, anchor);
}

void CTesselView::HideQuickInfo() {
    if (m_QuickInfoWindow) m_QuickInfoWindow->Hide();
}

bool CTesselView::QuickInfoShown() const {
    return m_QuickInfoWindow && m_QuickInfoWindow->IsShown();
}
