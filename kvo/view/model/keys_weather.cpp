// The chart view's keys of the weather overlays.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/key_table.h"
#include "kvo/weather/grib_viewer_form.h"

// [*]: large GRIB symbols and texts, redrawn at once while the overlay shows.
void KeyLargeGribTexts(ChartViewModel& view, const KeyRow&) {
    GribDisplaySettings& s = g_DlgGribViewer.m_Settings;
    s.m_Large = s.m_Large ? 0 : 1;
    if (g_DlgGribViewer.m_ShowGribs) view.FullRedraw();
}

// [J] a year back, [K] a year on: the magnetic-variation contours of
// another year, while they are shown.
void KeyMagVarYear(ChartViewModel& view, const KeyRow& row) {
    if (!g_NavTools.ShowMagVarContours) return;
    g_Grib.m_CurrentYear += row.key == 'J' ? -1 : 1;
    view.FullRedraw();
}
