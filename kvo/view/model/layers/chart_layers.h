#pragma once
// The chart view's drawing layers, in the order the paint draws them. The
// paint and printing walk this one table. Each layer draws on our raster DC
// through one DrawContext.
//
// Adding a layer: fill in its row's draw function in chart_layers.cpp (or
// add a row at its place in the order), with the function in the
// layer_*.cpp file of its concern; it draws through ctx.dc, converts
// positions with the view conversions (kvo/core/util/view_conversions.h)
// and reads the view's state through ctx.view. The own ship and the
// targets are also moved every second by the 1000 ms timer
// (tick_fast.cpp), drawn with the NOT-XOR pen from the record they were
// last drawn with.

#include <vector>

#include "platform/raster/dc.h"

class ChartViewModel;

// Where a layer draws: on the chart library's surface with the charts,
// before the surface is copied to the window, or on the window's picture.
enum class LayerSurface { kChart, kWindow };

// The walks a layer takes part in (bits).
enum LayerPass : unsigned {
    kPassPaint = 1,  // every paint of the view
    kPassPrint = 2,  // a printed page
    // The one-second pass over the rows copied back from the bare chart:
    // drawn again inside those rows (kPassRestore), or wherever it is now
    // (kPassMove: the targets, which the copy took away).
    kPassRestore = 4,
    kPassMove = 8,
};

struct DrawContext {
    ChartViewModel& view;
    kvo::raster::DC& dc;       // the surface of the layer's kind
    kvo::raster::Rect client;  // the view's client rectangle, view pixels
    kvo::raster::Rect clip;    // the part being drawn
    bool printing = false;
    // The one-second pass over rows copied back from the bare chart (clip).
    bool restored = false;
};

using LayerDraw = void (*)(DrawContext& ctx);

struct LayerRow {
    const char* name;
    LayerSurface surface;
    unsigned passes;  // LayerPass bits
    // Drawn with the NOT-XOR pen from the own-ship record m_DrawnShip, so
    // the one-second timer can remove it without a chart redraw.
    bool not_xor;
    LayerDraw draw;
};

const std::vector<LayerRow>& ChartLayers();

// Draws the rows of one surface kind that take part in `pass`, in order.
// On the window's picture the DC's state is saved around the walk, and the
// NOT-XOR rows get the NOT-XOR pen (the paint fills m_DrawnShip first).
void DrawLayers(DrawContext& ctx, LayerSurface surface, LayerPass pass);

// The one-second pass after the targets' rows were copied back from the
// bare chart (ctx.clip, device pixels; empty: none): the window's
// kPassRestore and kPassMove rows in order, then the rubber band's figure
// inside the rows. The own-ship record is drawn as it stands.
void RedrawOverRestoredRows(DrawContext& ctx);

// The window's kPassRestore rows before the first moving one (the
// targets) drawn again inside `rows` (device pixels), as the one-second
// pass draws them: for rows the targets' bands were to copy back, which
// those layers drew on after all.
void RedrawLayersUnderMovingOnes(DrawContext& ctx, const kvo::raster::Rect& rows);

// The own-ship values of now, as the moving layers draw them: the hub's
// position, heading, speeds, winds and radar cursor; the direction of
// travel is the course over ground, or the compass heading made true when
// the course is exactly 0.
struct DrawnShipRecord;
void FillDrawnShip(DrawnShipRecord& record);

// The layers (layer_*.cpp).
void DrawCharts(DrawContext& ctx);
void DrawRestrictedAreaIcons(DrawContext& ctx);
void DrawMagneticVariationLayer(DrawContext& ctx);  // weather_overlay.h
void DrawWeatherLayer(DrawContext& ctx);
void UpdateCursorReadoutLayer(DrawContext& ctx);
void DrawCentreCross(DrawContext& ctx);
void DrawRoutesLayer(DrawContext& ctx);
void DrawWaypoints(DrawContext& ctx);
void DrawNavigationLinesLayer(DrawContext& ctx);
void DrawCursorInfoLayer(DrawContext& ctx);
void DrawPastTrackLayer(DrawContext& ctx);
void DrawPrintOverlayLayer(DrawContext& ctx);
void DrawNorthArrow(DrawContext& ctx);
void DrawRaceStartLayer(DrawContext& ctx);
void DrawFixBoxLayer(DrawContext& ctx);
// The targets, with the dangerous-target warning on the way (layer_targets.cpp).
void DrawTargetsLayer(DrawContext& ctx);
// The one-second pass: every target erased and drawn anew without a chart redraw.
void MoveTargets(ChartViewModel& view, kvo::raster::DC& dc, const kvo::raster::Rect& client);
void DrawOwnShipLayer(DrawContext& ctx);
