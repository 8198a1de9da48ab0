// The loaded routes, each as its own settings say: the active one red, the
// current leg wide, the marks by their state (the print pass frames the
// labels instead of filling them).

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"

void DrawRoutesLayer(DrawContext& ctx) {
    ctx.view.m_Routes.DrawRoutes(ctx.dc, ctx.printing);
    // The paint laid the picture anew: no rubber band figure is on it.
    if (!ctx.printing) ctx.view.m_RouteRubberBand.m_Drawn = false;
}
