// The targets' row of the drawing layers: every target drawn after a fresh
// chart, and erased and drawn anew by the one-second pass without a chart
// redraw (the dangerous-target warning runs on the way).

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/targets/target_layer.h"

// The layer draws in the chart library's screen coordinates: y grows
// upwards from the view's bottom.
void DrawTargetsLayer(DrawContext& ctx) {
    TargetLayer& layer = ctx.view.Targets();
    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(ctx.client.Height());
    if (ctx.view.m_PictureFresh) {
        layer.OnPaint(dc);
    } else if (layer.TargetsShown()) {
        // The picture still holds the targets: drawing them plainly again
        // would take them away (NOT-XOR). They are erased and drawn anew.
        layer.DrawTargetsAndWarn(dc, 1, 0);
    }
    dc.RestoreDC(saved);
}

void MoveTargets(ChartViewModel& view, kvo::raster::DC& dc, const kvo::raster::Rect& client) {
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(client.Height());
    view.Targets().OnSecondTick(dc);
    dc.RestoreDC(saved);
}
