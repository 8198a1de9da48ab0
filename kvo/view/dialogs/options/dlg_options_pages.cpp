#include "kvo/view/dialogs/options/dlg_options_pages.h"

#include "kvo/view/dialogs/options/options_sheet.h"

COptionsPageWindow* MakeOptionsPage(int page, wxWindow* parent, CDlgOptionsForm& sheet) {
    using Maker = COptionsPageWindow* (*)(wxWindow*, CDlgOptionsForm&);
    // In the form's page order.
    static constexpr Maker kPages[CDlgOptionsForm::kPageCount] = {
        &MakeShipPositionPage, &MakeShipDisplayPage, &MakeCustomSettingsPage, &MakeAisPage,
        &MakeCalculatorsPage,  &MakeConversionsPage, &MakeFuelPage,
    };
    return kPages[page](parent, sheet);
}
