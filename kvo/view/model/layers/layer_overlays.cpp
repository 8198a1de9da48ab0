// The overlay layers whose drawing belongs to another part of the view: each
// keeps its place in the order and its condition, and calls that part (the
// cursor read-out, the navigation lines, the print overlay, the fix box).

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/layers/own_ship_label.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/mouse/cursor_readout.h"
#include "kvo/view/model/panels/view_navigation.h"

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
