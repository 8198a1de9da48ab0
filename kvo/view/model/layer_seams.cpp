// The layers whose parts of the program are not built yet: each keeps its
// place in the order and its condition, and calls its part's seam
// (view_seams.h).

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_layers.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_seams.h"

void UpdateCursorReadoutLayer(DrawContext& ctx) {
    UpdateCursorReadout(ctx.view);
}

void DrawNavigationLinesLayer(DrawContext& ctx) {
    DrawNavigationLines(ctx.view, ctx.dc);
}

void DrawPrintOverlayLayer(DrawContext& ctx) {
    if (g_PrintUIShown) DrawPrintOverlay(ctx.view, ctx.dc);
}

void DrawFixBoxLayer(DrawContext& ctx) {
    DrawFixBox(ctx.view, ctx.dc);
}
