// The GPS's active ("GOTO") waypoint taken over onto the chart: once the
// hub has one waiting, the next 1000 ms tick adds it as the destination and
// draws it at once, without a chart redraw.

#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/view_ticks.h"
#include "kvo/view/model/routes/view_routes.h"

void TakeGpsWaypoint(ChartViewModel& view) {
    if (!g_NMEA.m_bShowGotoWpt) return;
    // The list clears the hub's flag, also for a position that is no position.
    CWaypoint* wp =
        view.m_Waypoints.AddGpsWaypoint(g_NMEA.m_WptLat, g_NMEA.m_WptLng, g_NMEA.m_WptName);
    if (!wp) return;
    DrawNewWaypoint(view, *wp);
}
