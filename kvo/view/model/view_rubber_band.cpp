// The rubber band on the window's picture: drawn in NOT-XOR, so drawing the
// same figure again removes it and the chart never has to be redrawn while
// the mouse moves.

#include "kvo/core/util/view_conversions.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_routes.h"

namespace {

using kvo::raster::DC;

// A position of the band, as view pixels; false for none (latitude 0).
bool BandPoint(double lat, double lon, int* x, int* y) {
    if (!(lat > 0.0001 || lat < -0.0001)) return false;
    DegreeToScreen(lat, lon, x, y, 0);
    return true;
}

void Figure(DC& dc, bool anchor, int ax, int ay, bool second, int sx, int sy, int ex, int ey,
            bool box) {
    if (anchor) {
        dc.MoveTo(ax, ay);
        dc.LineTo(ex, ey);
    } else {
        dc.MoveTo(ex, ey);
    }
    if (second) dc.LineTo(sx, sy);
    if (box) {
        dc.MoveTo(ex - 20, ey - 20);
        dc.LineTo(ex + 20, ey - 20);
        dc.LineTo(ex + 20, ey + 20);
        dc.LineTo(ex - 20, ey + 20);
        dc.LineTo(ex - 20, ey - 20);
    }
}

}  // namespace

void DrawRubberBand(ChartViewModel& view, DC& dc, kvo::raster::Point p, bool eraseOnly) {
    CRubberBand& band = view.m_RouteRubberBand;
    if (!band.m_Active || p.x == 0 || p.y == 0) return;
    int ax = 0, ay = 0, sx = 0, sy = 0;
    const bool anchor = BandPoint(band.m_Lat1, band.m_Lon1, &ax, &ay);
    const bool second = BandPoint(band.m_Lat2, band.m_Lon2, &sx, &sy);
    const int saved = dc.SaveDC();
    // A black pen in NOT-XOR inverts what it crosses, on any chart colour.
    dc.SelectPen({kvo::raster::PS_SOLID, 1, kvo::raster::Rgb(0, 0, 0)});
    dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    // The figure on screen goes as it was drawn, whatever the anchors are now.
    if (band.m_Drawn)
        Figure(dc, band.m_LastAnchorX != 0, band.m_LastAnchorX, band.m_LastAnchorY,
               band.m_LastSecondX != 0, band.m_LastSecondX, band.m_LastSecondY, band.m_LastEndX,
               band.m_LastEndY, band.m_Box);
    band.m_Drawn = false;
    if (!eraseOnly) {
        Figure(dc, anchor, ax, ay, second, sx, sy, p.x, p.y, band.m_Box);
        band.m_LastAnchorX = anchor ? ax : 0, band.m_LastAnchorY = ay;
        band.m_LastSecondX = second ? sx : 0, band.m_LastSecondY = sy;
        band.m_LastEndX = p.x, band.m_LastEndY = p.y;
        band.m_Drawn = true;
    }
    dc.RestoreDC(saved);
}

void EraseRubberBand(ChartViewModel& view) {
    CRubberBand& band = view.m_RouteRubberBand;
    kvo::raster::DC* dc = view.Window().PictureDC();
    if (dc && band.m_Drawn) {
        const bool active = band.m_Active;
        band.m_Active = true;
        DrawRubberBand(view, *dc, {band.m_LastEndX, band.m_LastEndY}, true);
        band.m_Active = active;
        view.Window().ShowPictureChanges();
    }
    band.m_Drawn = false;
}

void TrackRubberBand(ChartViewModel& view, kvo::raster::Point p) {
    if (!view.m_RouteRubberBand.m_Active || view.m_InDraw) return;
    kvo::raster::DC* dc = view.Window().PictureDC();
    if (!dc) return;
    DrawRubberBand(view, *dc, p);
    view.Window().ShowPictureChanges();
}
