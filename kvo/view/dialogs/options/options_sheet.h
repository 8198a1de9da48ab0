#pragma once
// The plain half of the "Ship's Form" options sheet (CDlgOptions) and of
// CTesselView::ShowOptions: the seven pages in their tab order, the copy of
// the settings into them (repairing what is out of range, and writing the
// repair back at once, also when the user cancels), and, after OK, the take
// back into g_NavTools, g_NMEA and the chart view with the chart library's
// calls. The sheet never touches the profile. UI thread only.
//
// The window runs it so: construct with the view, CopyIn(), show the sheet
// (each page's window binds its page form and calls OnPageActivated when the
// user opens it), then Finish(result). Pages the user never opened change
// nothing and are not applied.

#include <functional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/options/ais_page.h"
#include "kvo/view/dialogs/options/calculators_page.h"
#include "kvo/view/dialogs/options/conversions_page.h"
#include "kvo/view/dialogs/options/custom_settings_page.h"
#include "kvo/view/dialogs/options/fuel_page.h"
#include "kvo/view/dialogs/options/ship_display_page.h"
#include "kvo/view/dialogs/options/ship_position_page.h"

class OptionsViewLink;

class CDlgOptionsForm {
  public:
    static constexpr const char* kCaption = "Ship's Form";
    // Result codes of the sheet's run.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 2;
    static constexpr int kResultManagePastTracks = CFrmShipForm::kManagePastTracks;

    enum Page : int {
        kShipsPosition,
        kShipDisplay,
        kCustomSettings,
        kAisStaticData,
        kCalculators,
        kConversions,
        kFuelEngine,
        kPageCount
    };
    // The tab texts, by page.
    static const std::vector<const char*>& Tabs();

    // Restart note of a changed monitor width, and the refusal of a width
    // that is no size of a screen.
    static constexpr const char* kWidthCaption = "Screen Dimension Changed";
    static constexpr const char* kWidthRestartText =
        "New screen settings will apply when KVO is restarted.";

    explicit CDlgOptionsForm(OptionsViewLink& view);

    // Step 2 of ShowOptions: the settings into the pages, repaired.
    void CopyIn();

    // The user opened a page (its first activation counts).
    void OnPageActivated(int page);
    bool PageOpened(int page) const;

    // What the window does before each opened page is applied: reads the
    // page's controls into its form (its data exchange's save, the AIS
    // page's lists and pickers, the scale list's position).
    std::function<void(int page)> m_ReadPageControls;

    // The end of the run with its result: OK and "Manage PastTracks ..."
    // apply every opened page in tab order and take the pages back (the
    // latter showing the past-track window first); anything else takes
    // nothing.
    void Finish(int result);

    // The chart view the sheet works on (the Ship Display page's preview).
    OptionsViewLink& View() { return m_View; }

    CFrmShipForm m_ShipPage;
    CDlgOptions_ToolsForm m_ToolsPage;
    CDlgOptions_DisplayForm m_DisplayPage;
    CDlgOptions_AISForm m_AisPage;
    CDlgOptions_CalcForm m_CalcPage;
    CDlgConversionsForm m_ConversionsPage;
    CDlgOptions_FuelForm m_FuelPage;

    // The monitor width's text as the sheet opened.
    std::string m_OldWidthText;

  private:
    void ApplyOpenedPages();
    void TakeBack();
    void TakeBackMonitorWidth();
    // A limit outside the loader's range is refused with a message and the
    // setting kept.
    void TakeBackAutoCentreLimits();
    void PassDisplayChoicesToLibrary();

    OptionsViewLink& m_View;
    bool m_Opened[kPageCount] = {};
};
