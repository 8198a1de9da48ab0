// The small cross at the view's centre, unless the display is decluttered.

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"

// 15 pixels each way, with the DC's default pen (black, one pixel) and the
// plain copy.
void DrawCentreCross(DrawContext& ctx) {
    if (ctx.view.m_Declutter) return;
    const int x = ctx.client.Width() / 2, y = ctx.client.Height() / 2;
    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    dc.SelectPen(kvo::raster::Pen{});
    dc.SetROP2(kvo::raster::R2_COPYPEN);
    dc.MoveTo(x - 15, y);
    dc.LineTo(x + 15, y);
    dc.MoveTo(x, y - 15);
    dc.LineTo(x, y + 15);
    dc.RestoreDC(saved);
}
