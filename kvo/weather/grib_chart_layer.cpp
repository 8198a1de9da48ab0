// The weather overlay's layer, timer step and pop-up text for the chart view.

#include "kvo/weather/grib_chart_layer.h"

#include "chartlib/ovlib.h"
#include "kvo/weather/grib_overlay.h"

namespace {

constexpr int kObjectsOnTop = 81;  // the chart objects drawn over the weather

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}

}  // namespace

void DrawGribLayer(GribCanvas& canvas, const GribLayerView& view, const GribViewerForm& viewer) {
    if (view.m_Perspective || !viewer.m_Settings.m_ShowGribs) return;
    g_Grib.Draw(canvas);
    ovSetExist(kObjectsOnTop, 3);
    ovSetOneObjectToDraw(kObjectsOnTop);
    ovUpdateScreenWithOneObject(0);
    ovSetExist(kObjectsOnTop, 1);
    if (viewer.m_Settings.m_ShowLegend) DrawGribLegend(canvas, 15, view.m_TopBar ? 70 : 30);
}

int GribAnimationTimer(GribViewerForm& viewer) {
    if (!viewer.m_Settings.m_ShowGribs || !viewer.m_Settings.m_Animate) return 0;
    if (GribAnimationStep() != 1) return 0;
    if (viewer.m_ShowLists) viewer.m_ShowLists();
    // The next paint must render the charts anew, or it would show the
    // stored picture with the forecast before.
    viewer.m_RedrawFlag = 1;
    if (viewer.m_InvalidateView) viewer.m_InvalidateView();
    return 1;
}

int GribAnimationTimer() {
    return GribAnimationTimer(g_DlgGribViewer);
}

std::string GribPopupText(const std::string& readout) {
    if (readout.empty()) return readout;
    std::string text = readout + "^";
    for (const char* mark : {", ^", ",^", "^", ", "}) ReplaceAll(text, mark, "\n");
    return text + "-----\r\n";
}
