// The left clicks of route editing, and the waypoint form the waypoint
// mode's clicks open.

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

bool ShiftOrCtrl(ChartViewModel& view) {
    return view.Window().ShiftHeld() || view.Window().CtrlHeld();
}

// The pick radius and the cursor size are copied before each click, so a setting changed since the
// last one counts at once.
void PrepareEditor(ChartViewModel& view) {
    view.m_RouteEditor.m_PickTolerance = g_PickRadius;
    view.m_RouteEditor.m_AlternateCursors = view.m_LargeCursors;
}

}  // namespace

// True means the click is used up. False, outside the two modes, off the chart or when the editor
// declines, leaves it to the caller.
bool OnRouteSubModeClick(ChartViewModel& view, kvo::raster::Point p) {
    if (!view.m_Routes.m_DeleteMarksMode && !view.m_Routes.m_InsertMarksMode) return false;
    double lat = 0, lon = 0;
    if (!view.PositionAt(p, &lat, &lon)) return false;
    PrepareEditor(view);
    if (!view.m_RouteEditor.OnEditModeClick(p.x, p.y, lat, lon)) return false;
    FollowRouteEditor(view);
    return true;
}

// Unlike the click above, one in the routing mode is used up whatever the editor made of it,
// provided it has a position.
bool OnRouteModeClick(ChartViewModel& view, kvo::raster::Point p) {
    double lat = 0, lon = 0;
    if (view.m_Mode != kModeRoutingTool || !view.PositionAt(p, &lat, &lon)) return false;
    PrepareEditor(view);
    view.m_RouteEditor.OnRouteToolClick(p.x, p.y, lat, lon, ShiftOrCtrl(view));
    FollowRouteEditor(view);
    return true;
}

// Draws straight into the present picture; without one nothing happens here.
void DrawNewWaypoint(ChartViewModel& view, CWaypoint& wp) {
    if (kvo::raster::DC* dc = view.Window().PictureDC()) {
        wp.Draw(*dc, 0, 1);
        view.Window().ShowPictureChanges();
    }
}

int OpenWaypointForm(ChartViewModel& view, CWaypoint& wp) {
    // Kept before the form can change them, as the check after it compares old with new.
    const int alarmBefore = wp.alarm, destinationBefore = wp.destination;
    WaypointForm form(wp);
    form.m_Beep = &BeepError;
    form.m_RestartLeg = &RestartNavigationLeg;
    form.m_Redraw = [&view] { view.FullRedraw(); };
    // This and the other callbacks hold references to the view and the waypoint, so both must last
    // until the form closes.
    form.m_Centre = [&view, &wp] {
        int north = 0, east = 0;
        ovDegree2Merc(wp.lat, wp.lon, &north, &east);
        view.CentreChartAt(north, east);
    };
    form.m_ClearAlarms = [&view] { view.m_Waypoints.ClearWaypointAlarms(); };
    form.m_ClearDestinations = [&view] { view.m_Waypoints.ClearWaypointDestination(); };
    const int result = view.Window().RunModal(form);
    if (view.m_Waypoints.ReportZoneAlarmChange(wp, alarmBefore, destinationBefore))
        view.m_Waypoints.ZoomToAlarmZone(wp);
    view.FullRedraw();
    // The list of all waypoints opens only after this form has closed and the chart shows its
    // changes.
    if (result == kShowAllWaypoints) RunAllWaypoints(view);
    return result;
}
