// The route editor's rubber band on the window's picture, drawn by the view's
// one band drawer (rubber_band.h) from the editor's window-free record.

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/rubber_band.h"
#include "kvo/view/model/view_routes.h"

namespace {

// The route editor's box reaches 20 pixels on either side of the mouse.
constexpr int kRouteEndBoxWidth = 41;

// The view's one band drawer, holding the route editor's band as it is now
// and the figure it has on the screen.
kvo::view::CRubberBand DrawerOf(const CRubberBand& band) {
    kvo::view::CRubberBand drawer;
    drawer.SetAnchor(band.m_Lat1, band.m_Lon1);
    drawer.SetSecond(band.m_Lat2, band.m_Lon2);
    drawer.m_EndBox = band.m_Box;
    drawer.m_EndBoxWidth = kRouteEndBoxWidth;
    drawer.m_Active = band.m_Active;
    drawer.m_Drawn = band.m_Drawn;
    drawer.m_LastAnchorPt = {band.m_LastAnchorX, band.m_LastAnchorY};
    drawer.m_LastSecondPt = {band.m_LastSecondX, band.m_LastSecondY};
    drawer.m_LastEndPt = {band.m_LastEndX, band.m_LastEndY};
    return drawer;
}

}  // namespace

void DrawRubberBand(ChartViewModel& view, kvo::raster::DC& dc, kvo::raster::Point p,
                    bool eraseOnly) {
    CRubberBand& band = view.m_RouteRubberBand;
    kvo::view::CRubberBand drawer = DrawerOf(band);
    drawer.Draw(dc, p.x, p.y, eraseOnly);
    band.m_Drawn = drawer.m_Drawn;
    band.m_LastAnchorX = drawer.m_LastAnchorPt.x, band.m_LastAnchorY = drawer.m_LastAnchorPt.y;
    band.m_LastSecondX = drawer.m_LastSecondPt.x, band.m_LastSecondY = drawer.m_LastSecondPt.y;
    band.m_LastEndX = drawer.m_LastEndPt.x, band.m_LastEndY = drawer.m_LastEndPt.y;
}

void PutBackRubberBand(ChartViewModel& view, kvo::raster::DC& dc) {
    kvo::view::CRubberBand drawer = DrawerOf(view.m_RouteRubberBand);
    drawer.m_Active = true;
    drawer.Erase(dc);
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
