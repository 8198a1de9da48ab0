#include "kvo/view/dialogs/options/dlg_options_pages.h"

#include "kvo/view/dialogs/options/options_sheet.h"

COptionsPageWindow* MakeOptionsPage(int page, wxWindow* parent, CDlgOptionsForm& sheet) {
    using Maker = COptionsPageWindow* (*)(wxWindow*, CDlgOptionsForm&);
    struct Row {
        int page;
        Maker make;
    };
    static constexpr Row kPages[] = {
        {CDlgOptionsForm::kShipsPosition, &MakeShipPositionPage},
        {CDlgOptionsForm::kShipDisplay, &MakeShipDisplayPage},
        {CDlgOptionsForm::kCustomSettings, &MakeCustomSettingsPage},
        {CDlgOptionsForm::kAisStaticData, &MakeAisPage},
        {CDlgOptionsForm::kCalculators, &MakeCalculatorsPage},
        {CDlgOptionsForm::kConversions, &MakeConversionsPage},
    };
    for (const Row& row : kPages)
        if (row.page == page) return row.make(parent, sheet);
    return nullptr;
}
