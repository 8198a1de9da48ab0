// The layers the chart library draws on its own surface: the charts
// themselves and the restricted-area icons.

#include <cstdint>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/view/model/chart_layers.h"
#include "kvo/view/model/chart_view_model.h"

// The library draws the charts only when a redraw is due: a flag set by
// whatever changed what it shows, or a paint of part of the window. Every
// other paint reuses the surface.
void DrawCharts(DrawContext& ctx) {
    ChartViewModel& v = ctx.view;
    if (!v.m_RedrawChart && !v.m_PartialPaint) return;
    // The tide and stream time goes to the library through the chart scale
    // controller.
    NotBuilt("the chart scale controller");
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
