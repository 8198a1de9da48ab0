#pragma once
// The chart view's drawing layers, in the order the paint draws them. The
// paint, the one-second pass over the moving layers and printing all walk
// this one table; a layer that is not built yet is a row without a draw
// function. Each layer draws on our raster DC through one DrawContext.
//
// Adding a layer: fill in its row's draw function in chart_layers.cpp (or
// add a row at its place in the order), with the function in the
// layer_*.cpp file of its concern; it draws through ctx.dc, converts
// positions with the view conversions (kvo/core/util/view_conversions.h)
// and reads the view's state through ctx.view.

#include <vector>

#include "platform/raster/dc.h"

class ChartViewModel;

// Where a layer draws: on the chart library's surface with the charts,
// before the surface is copied to the window, or on the window's picture.
enum class LayerSurface { kChart, kWindow };

// The walks a layer takes part in (bits).
enum LayerPass : unsigned {
    kPassPaint = 1,   // every paint of the view
    kPassMoving = 2,  // the one-second pass: erased and drawn anew without a chart redraw
    kPassPrint = 4,   // a printed page
};

struct DrawContext {
    ChartViewModel& view;
    kvo::raster::DC& dc;       // the surface of the layer's kind
    kvo::raster::Rect client;  // the view's client rectangle, view pixels
    kvo::raster::Rect clip;    // the part being drawn
    bool printing = false;
    // The moving pass draws each moving layer twice: first with erase set,
    // from the values it was last drawn with (NOT-XOR removes it), then
    // with the new values.
    bool erase = false;
};

using LayerDraw = void (*)(DrawContext& ctx);

struct LayerRow {
    const char* name;
    LayerSurface surface;
    unsigned passes;  // LayerPass bits
    // Drawn with the NOT-XOR pen from the own-ship record m_DrawnShip, so
    // the one-second pass can remove it without a chart redraw.
    bool not_xor;
    LayerDraw draw;  // nullptr: not built yet
};

const std::vector<LayerRow>& ChartLayers();

// Draws the rows of one surface kind that take part in `pass`, in order.
// On the window's picture the DC's state is saved around the walk, and the
// NOT-XOR rows get the NOT-XOR pen (the paint fills m_DrawnShip first).
void DrawLayers(DrawContext& ctx, LayerSurface surface, LayerPass pass);

// The own-ship values of now, as the moving layers draw them: the hub's
// position, heading, speeds and winds; the direction of travel is the
// course over ground.
struct DrawnShipRecord;
void FillDrawnShip(DrawnShipRecord& record);

// The layers built so far (layer_*.cpp).
void DrawCharts(DrawContext& ctx);
void DrawRestrictedAreaIcons(DrawContext& ctx);
void DrawCentreCross(DrawContext& ctx);
void DrawWaypoints(DrawContext& ctx);
