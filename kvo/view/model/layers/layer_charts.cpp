// The layers the chart library draws on its own surface: the charts
// themselves and the restricted-area icons.

#include <cstdint>

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/chartinfo/tidal_stream_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/scale/chart_scale_ctl.h"

// The library draws the charts only when a redraw is due: a flag set by
// whatever changed what it shows, or a paint of part of the window. Every
// other paint reuses the surface.
void DrawCharts(DrawContext& ctx) {
    ChartViewModel& v = ctx.view;
    if (!v.m_RedrawChart && !v.m_PartialPaint) return;
    // The moment of the tidal-stream arrows: the Tidal Stream Predictions
    // form's time, 0 meaning now.
    CChartScaleCtl().SetStreamTime(v.m_ShowTidesCurrents, g_DlgTidalStream.m_Time);
    if (v.m_LightAnimate) ovLightAnimationTick(1);
    ovUpdateScreen();
    v.m_RedrawChart = false;
    // Nothing drawn with NOT-XOR survives a chart redraw.
    v.m_DrawnShip = {};
}

void DrawRestrictedAreaIcons(DrawContext& ctx) {
    if (!ctx.view.m_RestrictedAreas) return;
    // The library keeps its icon table for the whole run: one table for the
    // process, 50 entries.
    static uint8_t table[4000];
    ovDrawResAreasIcon(table, 50);
}
