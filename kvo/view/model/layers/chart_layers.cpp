#include "kvo/view/model/layers/chart_layers.h"

#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/weather_overlay.h"
#include "kvo/view/model/routes/view_routes.h"

void FillDrawnShip(DrawnShipRecord& r) {
    const kvoNMEA& n = g_NMEA;
    r = {};
    r.lng = n.m_Lng;
    r.lat = n.m_Lat;
    r.heading = n.m_Hdg;
    r.stw = n.m_Stw;
    r.sog = n.m_Sog;
    // A course of exactly 0 (none received) takes the heading, which the hub
    // holds true already (magnetic headings are made true as they arrive).
    r.direction = n.m_Cog != 0.0f ? n.m_Cog : n.m_Hdg;
    r.app_wind_speed = n.m_WindAppSpeed;
    r.app_wind_angle = n.m_WindAppAngle;
    r.true_wind_speed = n.m_WindTrueSpeed;
    r.true_wind_angle = n.m_WindTrueAngle;
    r.radar_cursor_lat = n.m_Radar.m_RadarCursorLat;
    r.radar_cursor_lng = n.m_Radar.m_RadarCursorLng;
}

namespace {

constexpr unsigned kPaintAndPrint = kPassPaint | kPassPrint;
// Drawn again over the targets' rows copied back from the bare chart.
constexpr unsigned kPaintAgain = kPassPaint | kPassRestore;
constexpr unsigned kPaintPrintAgain = kPaintAndPrint | kPassRestore;
constexpr bool kNotXor = true;
constexpr bool kCopy = false;

}  // namespace

const std::vector<LayerRow>& ChartLayers() {
    using S = LayerSurface;
    static const std::vector<LayerRow> rows = {
        // On the chart library's surface.
        {"charts", S::kChart, kPaintAndPrint, kCopy, &DrawCharts},
        {"restricted-area icons", S::kChart, kPaintAndPrint, kCopy, &DrawRestrictedAreaIcons},
        {"magnetic-variation contours", S::kChart, kPassPaint, kCopy, &DrawMagneticVariationLayer},
        {"GRIB weather overlay and legend", S::kChart, kPassPaint, kCopy, &DrawWeatherLayer},
        // On the window's picture.
        {"cursor read-out", S::kWindow, kPassPaint, kCopy, &UpdateCursorReadoutLayer},
        {"centre cross", S::kWindow, kPaintAgain, kCopy, &DrawCentreCross},
        {"routes", S::kWindow, kPaintPrintAgain, kCopy, &DrawRoutesLayer},
        {"waypoints", S::kWindow, kPaintPrintAgain, kCopy, &DrawWaypoints},
        {"navigation lines", S::kWindow, kPaintAgain, kCopy, &DrawNavigationLinesLayer},
        {"cursor information box", S::kWindow, kPaintAgain, kCopy, &DrawCursorInfoLayer},
        {"past track", S::kWindow, kPaintPrintAgain, kCopy, &DrawPastTrackLayer},
        {"print overlay", S::kWindow, kPaintAgain, kCopy, &DrawPrintOverlayLayer},
        {"north arrow", S::kWindow, kPaintAgain, kCopy, &DrawNorthArrow},
        {"race start line", S::kWindow, kPaintAgain, kCopy, &DrawRaceStartLayer},
        {"fix box", S::kWindow, kPaintAgain, kCopy, &DrawFixBoxLayer},
        {"targets", S::kWindow, kPaintAndPrint | kPassMove, kNotXor, &DrawTargetsLayer},
        {"own ship", S::kWindow, kPaintAgain, kNotXor, &DrawOwnShipLayer},
    };
    return rows;
}

void DrawLayers(DrawContext& ctx, LayerSurface surface, LayerPass pass) {
    const bool window = surface == LayerSurface::kWindow;
    const int saved = window ? ctx.dc.SaveDC() : 0;
    int rop_before_xor = 0;
    bool in_xor = false;
    for (const LayerRow& row : ChartLayers()) {
        if (row.surface != surface || !(row.passes & pass)) continue;
        if (row.not_xor != in_xor) {
            if (row.not_xor) {
                // The moving layers are drawn from the hub's values of now,
                // kept for the one-second timer's erasing pass.
                FillDrawnShip(ctx.view.m_DrawnShip);
                rop_before_xor = ctx.dc.SetROP2(kvo::raster::R2_NOTXORPEN);
            } else {
                ctx.dc.SetROP2(rop_before_xor);
            }
            in_xor = row.not_xor;
        }
        row.draw(ctx);
    }
    if (in_xor) ctx.dc.SetROP2(rop_before_xor);
    if (window) ctx.dc.RestoreDC(saved);
}

namespace {

// A row of the one-second pass drawn, inside the rows copied back unless it
// moves (kPassMove).
void DrawRowAgain(DrawContext& ctx, const LayerRow& row) {
    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    if (!(row.passes & kPassMove)) dc.SelectClipRect(ctx.clip);
    if (row.not_xor) dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    row.draw(ctx);
    dc.RestoreDC(saved);
}

}  // namespace

void RedrawOverRestoredRows(DrawContext& ctx) {
    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    for (const LayerRow& row : ChartLayers()) {
        if (row.surface != LayerSurface::kWindow) continue;
        const bool again = (row.passes & kPassRestore) && !ctx.clip.Empty();
        if (again || (row.passes & kPassMove)) DrawRowAgain(ctx, row);
    }
    // The bands are drawn on the picture by the mouse, outside the table;
    // a figure drawn again is that figure back inside the rows.
    if (!ctx.clip.Empty()) {
        dc.SelectClipRect(ctx.clip);
        ctx.view.m_RubberBand.Erase(dc);
        PutBackRubberBand(ctx.view, dc);
    }
    dc.RestoreDC(saved);
}

void RedrawLayersUnderMovingOnes(DrawContext& ctx, const kvo::raster::Rect& rows) {
    if (rows.Empty()) return;
    DrawContext part = ctx;
    part.clip = rows;
    for (const LayerRow& row : ChartLayers()) {
        if (row.surface != LayerSurface::kWindow) continue;
        if (row.passes & kPassMove) return;
        if (row.passes & kPassRestore) DrawRowAgain(part, row);
    }
}
