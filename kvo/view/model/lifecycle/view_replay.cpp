// The view's way to the hub's log replay and simulation: the start-up's
// autoplay log, the chart brought to its first fix, and the 1999 ms tick's
// simulation step.

#include "kvo/view/model/lifecycle/view_replay.h"

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"

int StartLogReplay(const std::string& path) {
    return g_NMEA.PlayLogFile(path);
}

void SimulateStep() {
    g_NMEA.SimulateStep();
}

namespace {

void CentreAtLiveFix(ChartViewModel& view) {
    if (!g_NMEA.m_bFixValid || g_NMEA.m_FixClock == view.m_FixClockAtStart) return;
    view.m_CentreAtLiveFix = false;
    int x = 0, y = 0;
    const kvo::raster::Rect client = view.Window().ClientRect();
    if (DegreeToScreen(g_NMEA.m_Lat, g_NMEA.m_Lng, &x, &y, 0) && x >= client.left &&
        x < client.right && y >= client.top && y < client.bottom)
        return;
    int north = 0, east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
    view.CentreChartAt(north, east);
}

}  // namespace

void CentreAtReplayFix(ChartViewModel& view) {
    if (view.m_CentreAtLiveFix) CentreAtLiveFix(view);
    if (!view.m_CentreAtReplayFix) return;
    // The replay ended (or never ran) before a fix: nothing to follow.
    if (!g_NMEA.m_ReplayProgress.timer_running) {
        view.m_CentreAtReplayFix = false;
        return;
    }
    // A fix from the log itself: some of it fed, and the ship no longer
    // where the start-up centred the chart (the stored position, whose
    // valid flag may be left from before).
    if (!g_NMEA.m_bFixValid || g_NMEA.m_ReplayState != 2 || g_NMEA.m_ReplayProgress.bytes_read == 0)
        return;
    int north = 0, east = 0, home_north = 0, home_east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
    ovGetHome(&home_north, &home_east);
    if (north == home_north && east == home_east) return;
    view.m_CentreAtReplayFix = false;
    view.CentreChartAt(north, east);
}
