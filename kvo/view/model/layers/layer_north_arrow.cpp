// The rotation indicator in the view's lower right corner, shown while the
// chart is not north up or the perspective view is on.

#include "kvo/core/util/drawing_helpers.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"

void DrawNorthArrow(DrawContext& ctx) {
    if (ctx.view.m_Orientation == 0 && !ctx.view.m_Perspective) return;
    // 30 pixels in from the right edge and up from the bottom, in the
    // y-up coordinates the drawing helpers use.
    const int saved = ctx.dc.SaveDC();
    ctx.dc.SetYUpMapping(ctx.client.Height());
    DrawRotatedArrow(ctx.dc, ctx.client.right - 30, 30, 40);
    ctx.dc.RestoreDC(saved);
}
