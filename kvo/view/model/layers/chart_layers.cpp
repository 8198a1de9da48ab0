#include "kvo/view/model/layers/chart_layers.h"

#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/weather_overlay.h"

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
        {"centre cross", S::kWindow, kPassPaint, kCopy, &DrawCentreCross},
        {"routes", S::kWindow, kPaintAndPrint, kCopy, &DrawRoutesLayer},
        {"waypoints", S::kWindow, kPaintAndPrint, kCopy, &DrawWaypoints},
        {"navigation lines", S::kWindow, kPassPaint, kCopy, &DrawNavigationLinesLayer},
        {"cursor information box", S::kWindow, kPassPaint, kCopy, &DrawCursorInfoLayer},
        {"past track", S::kWindow, kPaintAndPrint, kCopy, &DrawPastTrackLayer},
        {"print overlay", S::kWindow, kPassPaint, kCopy, &DrawPrintOverlayLayer},
        {"north arrow", S::kWindow, kPassPaint, kCopy, &DrawNorthArrow},
        {"race start line", S::kWindow, kPassPaint, kCopy, &DrawRaceStartLayer},
        {"fix box", S::kWindow, kPassPaint, kCopy, &DrawFixBoxLayer},
        {"targets", S::kWindow, kPaintAndPrint, kNotXor, &DrawTargetsLayer},
        {"own ship", S::kWindow, kPassPaint, kNotXor, &DrawOwnShipLayer},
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
