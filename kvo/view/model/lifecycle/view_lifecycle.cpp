/*
 * Places the hidden cursor form, runs the view's shut-down and stores its window rectangle. The
 * shut-down first stops the timers, then walks a fixed table of member pointers and calls each on
 * the host passed in. The order is kept here and the work in the host, so a reordered row changes
 * what is still alive when a save runs.
 */
#include "kvo/view/model/lifecycle/view_lifecycle.h"

#include "kvo/core/util/str_printf.h"
#include "kvo/view/model/chart_view_model.h"
#include "platform/profile/profile_store.h"

bool CursorFormPlace(int x, int y, const kvo::raster::Rect& view, bool form_shown, int form_width,
                     int form_height, kvo::raster::Rect* place) {
    // With bottom 850 only y 848 passes. On false, place is left untouched.
    if (form_shown || x - view.left >= 100 || view.bottom - y != 2) return false;
    *place = {view.left, view.bottom - form_height, view.left + form_width, view.bottom};
    return true;
}

const std::array<ShutdownStep, 11>& ViewShutdownSteps() {
    using H = ViewShutdownHost;
    static const std::array<ShutdownStep, 11> kSteps = {{
        {"restore the user's window colours", &H::RestoreSystemColours},
        {"log the past track's last points", &H::LogPastTrackOnExit},
        {"save the last track", &H::SaveLastTrack},
        {"flush the past track", &H::FlushPastTrack},
        {"save the waypoints", &H::SaveWaypoints},
        {"free the waypoints", &H::DeleteAllWaypoints},
        {"destroy the panels", &H::DestroyPanels},
        {"destroy the panel menu", &H::DestroyPanelMenu},
        {"keep the view's window rectangle", &H::SaveCanvasWindow},
        {"save the weather display settings", &H::SaveGribSettings},
        {"save and remove the routes", &H::RemoveAllRoutes},
    }};
    return kSteps;
}

void RunViewShutdown(ViewShutdownHost& host) {
    // All six, the light animation's 100 ms and the saving 60000 ms among
    // them: a tick of either would find the panels or the lists gone.
    for (int id : ChartViewModel::kTimerIds) host.KillTimer(id);
    for (const ShutdownStep& step : ViewShutdownSteps()) (host.*step.run)();
}

void SaveCanvasWindow(kvo::profile::ProfileStore& profile, const kvo::raster::Rect& w) {
    // Right comes before top here, unlike the rectangle's own order of left, top, right, bottom.
    profile.WriteString("Settings\\GRIBS\\WindowPos", "Canvas Win",
                        StrPrintf("%05i %05i %05i %05i", w.left, w.right, w.top, w.bottom));
}
