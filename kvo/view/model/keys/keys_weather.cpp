// The chart view's keys of the weather overlays.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/weather/grib.h"
#include "kvo/weather/grib_selection.h"
#include "kvo/weather/grib_viewer_form.h"

// [*]: large GRIB symbols and texts, redrawn at once while the overlay shows.
void KeyLargeGribTexts(ChartViewModel& view, const KeyRow&) {
    GribDisplaySettings& s = g_GribDisplay;
    s.m_Large = s.m_Large ? 0 : 1;
    if (g_GribDisplay.m_ShowGribs) view.FullRedraw();
}

// [J] a year back, [K] a year on: the magnetic-variation contours of
// another year, while they are shown.
void KeyMagVarYear(ChartViewModel& view, const KeyRow& row) {
    if (!g_NavTools.ShowMagVarContours) return;
    g_Grib.m_CurrentYear += row.key == 'J' ? -1 : 1;
    view.FullRedraw();
}

// Numeric-pad + and -: the next forecast (after the last the first comes
// again) or the previous one (none before the first). False, and nothing
// done, unless the overlay shows with a list of forecasts.
bool StepGribForecast(int direction) {
    if (!g_GribDisplay.m_ShowGribs) return false;
    std::vector<GribListEntry>& list = g_DlgGribViewer.m_Lists.m_Forecasts;
    if (list.empty()) return false;
    const int s = GribListSelection(list);
    if (s < 0) return true;
    const int n = static_cast<int>(list.size());
    if (direction > 0)
        SelectGribListEntry(list, s < n - 1 ? s + 1 : 0);
    else if (s > 0)
        SelectGribListEntry(list, s - 1);
    if (g_DlgGribViewer.m_ShowLists) g_DlgGribViewer.m_ShowLists();
    return true;
}

// [Ctrl+Y]: the magnetic-variation contours on or off.
void KeyMagVarContours(ChartViewModel& view, const KeyRow&) {
    if (!view.Window().CtrlHeld()) return;
    g_NavTools.ShowMagVarContours = g_NavTools.ShowMagVarContours ? 0 : 1;
    view.FullRedraw();
}

// [B]: while the overlay shows, the large GRIB texts on or off at once;
// otherwise the coverage borders.
void KeyB(ChartViewModel& view, const KeyRow& row) {
    if (!g_GribDisplay.m_ShowGribs) {
        RunCommand(view, {row.command, CommandSource::kKey});
        return;
    }
    GribDisplaySettings& s = g_GribDisplay;
    s.m_Large = s.m_Large ? 0 : 1;
    view.FullRedraw();
}
