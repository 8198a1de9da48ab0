#include "kvo/view/chart/tessel_view_weather.h"

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/layers/weather_overlay.h"
#include "platform/profile/profile_store.h"

void StartWeatherWindows(CTesselView& view, const std::string& data_root) {
    g_Grib.m_View = &view;
    GribWindowRect placement;
    const bool placed = StartWeatherOverlay(view, kvo::profile::AppProfile(), data_root, placement);
    auto* frame = dynamic_cast<CMainFrame*>(view.GetParent());
    if (!frame) return;
    auto* viewer = dynamic_cast<CDlgGribViewer*>(frame->Forms().Window(FormId::kGribViewer));
    if (!viewer) return;
    viewer->Place(placed, placement);
    // Shown at start-up, it stays behind the main window, as it did when it
    // came up before the window was shown (the start-up's later steps run
    // with the chart already on the screen): the main window is raised
    // over it, keeping the keyboard.
    if (viewer->IsShown() && frame->IsShown()) frame->Raise();
}

void StopWeatherWindows(CTesselView& view) {
    // Only the view the overlay started on (the newest) ends it.
    if (g_Grib.m_View != &view) return;
    g_Grib.m_View = nullptr;
    StopWeatherOverlay();
}
