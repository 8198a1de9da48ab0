// "All Waypoints" (F10, the Mark Chart button in the info mode, and the
// waypoint dialog's "Show All..."): the waypoint file manager on the view's
// waypoint list; the chart shows what it loaded, unloaded or deleted, and a
// card track it copied into the past track.

#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"

void RunAllWaypoints(ChartViewModel& view) {
    AllWaypointsForm form(view.m_Waypoints);
    form.m_PastTrack = view.m_PastTrack.get();
    form.m_OpenWaypoint = [&view](CWaypoint& wp) {
        WaypointForm dialog(wp);
        dialog.m_Redraw = [&view] { view.FullRedraw(); };
        view.Window().RunModal(dialog);
    };
    form.m_OpenConversions = [&view] { view.Window().OpenConversions(); };
    view.Window().RunModal(form);
    view.FullRedraw();
}

void OnAllWaypoints(ChartViewModel& view, const CommandCall&) {
    RunAllWaypoints(view);
}
