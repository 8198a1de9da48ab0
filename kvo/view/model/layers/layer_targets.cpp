// The targets' row of the drawing layers: every target drawn after a fresh
// chart, which is kept bare; the one-second pass copies the bare chart back
// over the rows the targets drew on and lays them anew, without a chart
// redraw (the dangerous-target warning runs on the way). Rows the layers
// under the targets draw on get the bare chart before those layers draw;
// the others get it with the dots on, from the targets' bands.

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/targets/target_layer.h"

// The layer draws in the chart library's screen coordinates: y grows
// upwards from the view's bottom.
void DrawTargetsLayer(DrawContext& ctx) {
    TargetLayer& layer = ctx.view.Targets();
    kvo::raster::DC& dc = ctx.dc;
    // The picture as the targets find it is the bare chart the one-second
    // pass copies back over their rows.
    if (!ctx.restored && ctx.view.m_PictureFresh && !ctx.printing)
        layer.KeepCleanChart(dc.Target());
    // Rows the layers under the targets drew on that the targets' bands
    // were to copy back: copied back now, and those layers drawn on them
    // again.
    if (ctx.restored)
        for (const kvo::raster::Rect& rows : layer.CopyBackRowsDrawnOn(dc.Target()))
            RedrawLayersUnderMovingOnes(ctx, rows);
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(ctx.client.Height());
    if (ctx.restored) {
        layer.DrawOverRestoredRows(dc);
    } else if (ctx.view.m_PictureFresh) {
        layer.OnPaint(dc);
    } else if (layer.TargetsShown()) {
        // The picture still holds the targets: drawing them plainly again
        // would take them away (NOT-XOR). They are erased and drawn anew.
        layer.DrawTargetsAndWarn(dc, 1, 0);
    }
    dc.RestoreDC(saved);
}

void MoveTargets(ChartViewModel& view, kvo::raster::DC& dc, const kvo::raster::Rect& client) {
    TargetLayer& layer = view.Targets();
    if (layer.HasCleanChart(dc.Target())) {
        // The targets' rows copied back from the bare chart, whatever else
        // the picture got there since drawn again, and the targets laid once.
        layer.FlipFlashPhase();
        DrawContext ctx{view, dc, client, layer.RestoreDrawnRows(dc.Target()), false, true};
        RedrawOverRestoredRows(ctx);
        return;
    }
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(client.Height());
    view.Targets().OnSecondTick(dc);
    dc.RestoreDC(saved);
}
