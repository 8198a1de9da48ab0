// Printing the chart: the command that shows and hides the print overlay,
// the overlay's buttons and the framework's print commands.

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/layers/print_ui.h"

// Routes the print commands to the shared g_PrintUI object and keeps the rest of the view in step
// with it. The show/hide command and the overlay's quit button both pass the result of Toggle() to
// ApplyOverlayShown, which sets this flag and g_NavTools.PrintMode together. UpdatePrintTheChart
// then reports the flag as the command's state.
bool g_PrintUIShown = false;

namespace {

// The chart's light animation pauses while the overlay is shown.
void ApplyOverlayShown(ChartViewModel& view, bool shown) {
    g_PrintUIShown = shown;
    g_NavTools.PrintMode = shown ? 1 : 0;
    // Guarded by the view's own setting, so hiding the overlay does not start the animation on a
    // chart that has it turned off.
    if (view.m_LightAnimate) ovSetLightAnimation(shown ? 0 : 1);
    if (!shown) view.FullRedraw();
}

}  // namespace

void CreatePrintButtons(ChartViewModel&) {
    g_PrintUI.CreateButtons();
}

void DrawPrintOverlay(ChartViewModel&, kvo::raster::DC& dc) {
    g_PrintUI.SetClientSize(dc.Target().Bounds());
    const int saved = dc.SaveDC();
    g_PrintUI.DrawPrintAreas(dc);
    dc.RestoreDC(saved);
}

void OnPrintTheChart(ChartViewModel& view, const CommandCall&) {
    ApplyOverlayShown(view, g_PrintUI.Toggle());
}

CommandState UpdatePrintTheChart(const ChartViewModel&, int) {
    return {true, g_PrintUIShown};
}

void OnPrintOverlayButton(ChartViewModel& view, const CommandCall& call) {
    switch (call.id) {
        case kCmdPrintLandscape:
            g_PrintUI.Choose(CPrintUI::kLandscape);
            view.Window().Invalidate();
            break;
        case kCmdPrintPortrait:
            g_PrintUI.Choose(CPrintUI::kPortrait);
            view.Window().Invalidate();
            break;
        case kCmdPrintQuit:
            // Toggle() works in both directions, so without this test a quit arriving while the
            // buttons are hidden would bring the overlay up.
            if (g_PrintUI.ButtonsShown()) ApplyOverlayShown(view, g_PrintUI.Toggle());
            break;
        default:
            break;
    }
}

void OnFilePrint(ChartViewModel&, const CommandCall& call) {
    PrintOverlayWindow* window = g_PrintUI.Window();
    if (!window) return;
    if (call.id == kCmdFilePrintPreview)
        window->StartPrintPreview();
    else
        window->StartPrint();
}

CommandState UpdateFilePrintPreview(const ChartViewModel&, int) {
    return {g_PrintUI.PrintEnabled(), false};
}
