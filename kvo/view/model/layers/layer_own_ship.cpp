// The own ship and its vectors at each paint, from the record the paint
// has just filled (the one-second timer moves them from there).

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/layers/own_ship_draw.h"

void DrawOwnShipLayer(DrawContext& ctx) {
    ChartViewModel& view = ctx.view;
    DrawOwnShipAndVectors(ctx.dc, view.m_DrawnShip, OwnShipSceneOf(view, ctx.client), false);
    view.m_DrawnShip.drawn = true;
}
