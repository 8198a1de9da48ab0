// The chart view's paint: the chart library's drawing bracket around the
// layers of its surface, then the layers of the window's picture
// (chart_layers.h), in the order of the layer table.

#include "chartlib/ovlib.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/layers/print_ui.h"

void ChartViewModel::OnDraw(kvo::raster::DC& dc, const kvo::raster::Rect& client,
                            const kvo::raster::Rect& clip, bool printing) {
    // A timer pass or a drag of the chart is under way: nothing is painted.
    if (m_InTimer || m_Dragging) return;
    m_InDraw = true;
    // The new picture replaces the rubber band's figure.
    m_RubberBand.m_Drawn = false;

    ovgiSetDC(&dc);
    if (client != m_LastClientRect) {
        // The print outlines follow the view, shown or not: the standard
        // bar's print frames the chart without the overlay.
        g_PrintUI.SetClientSize(client);
        // The chart region is set on the flat chart.
        if (m_Perspective) ovSetPerspectiveView(0);
        ovSetChartRegion(client.left, client.top, client.right, client.bottom);
        if (m_Perspective) ovSetPerspectiveView(1);
        ovgiVirtualScreenCreate();
        m_LastClientRect = client;
        m_RedrawChart = true;
    }
    ApplyCoverageBorders();
    ApplyChartRotation();
    // Printing never uses the off-screen surface.
    const bool surface = m_VirtualScreen && !printing;
    if (surface) ovgiVirtualScreenPrepare();
    kvo::raster::DC* chart_dc = ovgiGetDC();
    if (m_Palette == OV_PALETTE_NIGHT)
        ovgiSetUserPaletteExt(OV_PALETTE_NIGHT, m_NightLevel);
    else
        ovgiSetUserPalette(static_cast<short>(m_Palette));
    // A paint of part of the window makes the library draw again.
    if (!clip.Empty() && clip != client) m_PartialPaint = 1;

    // The window's picture holds no NOT-XOR drawing after this paint's
    // chart: drawn anew, or the kept surface copied over it.
    m_PictureFresh = surface || m_RedrawChart || m_PartialPaint || printing;
    const LayerPass pass = printing ? kPassPrint : kPassPaint;
    DrawContext chart{*this, chart_dc ? *chart_dc : dc, client, clip, printing};
    DrawLayers(chart, LayerSurface::kChart, pass);
    m_PartialPaint = 0;

    ovgiRestorePalette();
    if (surface) ovgiVirtualScreenFlush();
    ovgiLeaveDC();

    m_LastShipPos[0] = g_NMEA.m_Lat;
    m_LastShipPos[1] = g_NMEA.m_Lng;
    DrawContext window{*this, dc, client, clip, printing};
    DrawLayers(window, LayerSurface::kWindow, pass);
    // A paint while the pointer drags the range and bearing band (each move
    // of the cursor information box brings one) keeps the band on the new
    // picture, where the next move takes it from.
    if (!printing && m_RubberBand.m_Active && CursorInfoShown())
        m_RubberBand.Draw(dc, m_CursorPt.x, m_CursorPt.y, false);
    m_InDraw = false;
}
