// The route editor's rubber band on the window's picture, drawn by the band's
// own drawer (kvo/core/util/rubber_band.h) straight from the editor's record.

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/routes/view_routes.h"

void DrawRubberBand(ChartViewModel& view, kvo::raster::DC& dc, kvo::raster::Point p,
                    bool eraseOnly) {
    view.m_RouteRubberBand.Draw(dc, p.x, p.y, eraseOnly);
}

// The band as it is on the screen laid once more: inside rows the chart was
// put back over, that draws it back where it was.
void PutBackRubberBand(ChartViewModel& view, kvo::raster::DC& dc) {
    CRubberBand& band = view.m_RouteRubberBand;
    const bool active = band.m_Active;
    band.m_Active = true;
    band.Erase(dc);
    band.m_Active = active;
}

void EraseRubberBand(ChartViewModel& view) {
    CRubberBand& band = view.m_RouteRubberBand;
    kvo::raster::DC* dc = view.Window().PictureDC();
    if (dc && band.m_Drawn) {
        const bool active = band.m_Active;
        band.m_Active = true;
        DrawRubberBand(view, *dc, band.m_LastEndPt, true);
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
