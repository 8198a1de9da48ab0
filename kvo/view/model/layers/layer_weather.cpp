// The weather layers of the chart's surface: the magnetic-variation contours
// and the GRIB overlay with its legend. Both draw in the chart library's
// screen coordinates (y counted upward from the view's bottom edge), which
// the DC maps for the time of the drawing.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/weather_overlay.h"
#include "kvo/weather/grib.h"
#include "kvo/weather/grib_canvas.h"
#include "kvo/weather/grib_chart_layer.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/profile/profile_store.h"

namespace {

// Runs `draw` on a canvas in the library's screen coordinates, leaving the
// DC as it was.
template <typename Draw>
void OnLibraryScreen(DrawContext& ctx, Draw draw) {
    kvo::raster::DC& dc = ctx.dc;
    const int saved = dc.SaveDC();
    dc.SetYUpMapping(ctx.client.Height());
    GribDcCanvas canvas(dc, ctx.client.Width(), ctx.client.Height());
    draw(canvas);
    dc.RestoreDC(saved);
}

}  // namespace

void DrawMagneticVariationLayer(DrawContext& ctx) {
    if (!g_NavTools.ShowMagVarContours) return;
    OnLibraryScreen(ctx, [](GribCanvas& canvas) { g_Grib.DrawMagVarContours(canvas); });
}

void DrawWeatherLayer(DrawContext& ctx) {
    // The forecast asked for is being drawn: the request is taken.
    g_DlgGribViewer.m_RedrawFlag = 0;
    // The view has no top bar over the chart: the legend stands 30 pixels down.
    const GribLayerView view{ctx.view.m_Perspective != 0, false};
    OnLibraryScreen(ctx,
                    [&view](GribCanvas& canvas) { DrawGribLayer(canvas, view, g_DlgGribViewer); });
}

bool StartWeatherOverlay(ChartViewModel& view, const kvo::profile::ProfileStore& profile,
                         const std::string& data_root, GribWindowRect& placement) {
    // The viewer's redraw flag asks for the charts to be rendered anew: the
    // view's full redraw, asked for without erasing.
    g_DlgGribViewer.m_InvalidateView = [&view] { view.FullRedraw(); };
    return g_DlgGribViewer.OnViewInitialUpdate(profile, data_root, placement);
}

void StopWeatherOverlay() {
    g_DlgGribViewer.m_InvalidateView = nullptr;
    const GribFilesForm& files = g_DlgGribViewer.m_Files;
    SaveGribSettings(g_GribDisplay, g_GribDisplay.m_ShowGribs, files.m_SplitHeight,
                     files.m_OutsideFolder);
}
