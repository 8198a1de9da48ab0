// The view's waypoints, in list order, each as its own settings say, with
// the program-wide wind switch and the view's declutter flag.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"

void DrawWaypoints(DrawContext& ctx) {
    ctx.view.m_Waypoints.DrawWaypoints(ctx.dc, g_NavTools.Wind, ctx.view.m_Declutter, ctx.printing);
}
