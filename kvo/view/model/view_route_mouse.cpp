// The left clicks of route editing and of the waypoint mode.

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_routes.h"

namespace {

constexpr int kShowAllWaypoints = 1243;

// The chart position under a view pixel; false behind the viewer of the
// perspective view.
bool ClickPosition(ChartViewModel& view, kvo::raster::Point p, double* lat, double* lon) {
    const kvo::raster::Rect client = view.Window().ClientRect();
    int east = 0, north = 0;
    if (!ovScreen2Merc(static_cast<short>(p.x), static_cast<short>(client.bottom - p.y), &east,
                       &north))
        return false;
    ovMerc2Degree(north, east, lat, lon);
    return true;
}

bool ShiftOrCtrl(ChartViewModel& view) {
    return view.Window().ShiftHeld() || view.Window().CtrlHeld();
}

void PrepareEditor(ChartViewModel& view) {
    view.m_RouteEditor.m_PickTolerance = g_PickRadius;
    view.m_RouteEditor.m_AlternateCursors = view.m_LargeCursors;
}

// The rubber band's figure removed, the band stopped and reset.
void DropRubberBand(ChartViewModel& view) {
    EraseRubberBand(view);
    view.m_RubberBand.m_Active = false;
    view.m_RubberBand.Reset();
}

// A new or copied waypoint shows at once on the window's picture.
void DrawNow(ChartViewModel& view, CWaypoint& wp) {
    if (kvo::raster::DC* dc = view.Window().PictureDC()) {
        wp.Draw(*dc, 0, 1);
        view.Window().ShowPictureChanges();
    } else {
        view.Window().Invalidate();
    }
}

// The end of a waypoint drag: Shift cancels, Ctrl leaves a copy named after
// the source with " +", otherwise the waypoint moves to the click.
void EndWaypointDrag(ChartViewModel& view, double lat, double lon) {
    DropRubberBand(view);
    CWaypoint& dragged = *view.m_pDragWaypoint;
    if (view.Window().ShiftHeld()) {
        // cancelled: the waypoint stays where it was
    } else if (view.Window().CtrlHeld()) {
        view.m_pNewWaypoint = view.m_Waypoints.AddWaypoint(lat, lon, "");
        if (view.m_pNewWaypoint) {
            view.m_pNewWaypoint->CopyFrom(dragged, lat, lon, "");
            DrawNow(view, *view.m_pNewWaypoint);
        }
        g_CursorId = ModeCursor(kModeWaypoints, view.m_LargeCursors);
    } else {
        dragged.lat = lat;
        dragged.lon = lon;
        view.FullRedraw();
    }
    view.m_WaypointDrag = false;
    view.m_pDragWaypoint = nullptr;
}

// A click on no waypoint: the name box, then the new waypoint.
void AddWaypointAtClick(ChartViewModel& view, double lat, double lon) {
    BeepClick();
    InputBoxForm box;
    box.SetText(StrPrintf("Wpt %i", view.m_Waypoints.GetCount()));
    box.SetFrameText("Add new Chart Marker (Waypoint)");
    box.SetPrompt(
        "\nProvide a personalised name for your waypoint\n\n\nOr accept the auto name ...");
    box.SetCheck1(1, "Save wpt when program ends");
    box.SetCheck2(1, "Autoload wpt when program next starts");
    box.m_bMore = true;
    box.SetMoreText(ResString(36112) + "...");
    if (view.Window().RunModal(box) != kvo::view::kResultOk) return;
    DropRubberBand(view);
    CWaypoint* wp = view.m_Waypoints.AddWaypoint(lat, lon, box.GetText());
    view.m_pNewWaypoint = wp;
    if (!wp) return;
    wp->save_in_default = box.GetCheck1() == 1;
    wp->autoload = box.GetCheck2() == 1;
    DrawNow(view, *wp);
    if (box.m_bMore) OpenWaypointForm(view, *wp);
}

}  // namespace

bool OnRouteSubModeClick(ChartViewModel& view, kvo::raster::Point p) {
    if (!view.m_Routes.m_DeleteMarksMode && !view.m_Routes.m_InsertMarksMode) return false;
    double lat = 0, lon = 0;
    if (!ClickPosition(view, p, &lat, &lon)) return false;
    PrepareEditor(view);
    if (!view.m_RouteEditor.OnEditModeClick(p.x, p.y, lat, lon)) return false;
    FollowRouteEditor(view);
    return true;
}

bool OnRouteModeClick(ChartViewModel& view, kvo::raster::Point p) {
    double lat = 0, lon = 0;
    if (view.m_Mode != kModeRoutingTool || !ClickPosition(view, p, &lat, &lon)) return false;
    PrepareEditor(view);
    view.m_RouteEditor.OnRouteToolClick(p.x, p.y, lat, lon, ShiftOrCtrl(view));
    FollowRouteEditor(view);
    return true;
}

bool OnWaypointModeClick(ChartViewModel& view, kvo::raster::Point p) {
    double lat = 0, lon = 0;
    if (view.m_Mode != kModeWaypoints || !ClickPosition(view, p, &lat, &lon)) return false;
    if (view.m_WaypointDrag && view.m_pDragWaypoint) {
        EndWaypointDrag(view, lat, lon);
        return true;
    }
    const int at = view.m_Waypoints.FindWaypointPosAt(p.x, p.y, g_PickRadius);
    if (at < 0) {
        AddWaypointAtClick(view, lat, lon);
        return true;
    }
    BeepClick();
    CWaypoint* wp = view.m_Waypoints.GetWaypointAt(at);
    if (!wp) return true;
    if (view.Window().ShiftHeld()) {
        view.m_pDragWaypoint = wp;
        view.m_RubberBand.Reset();
        view.m_RubberBand.SetFirst(wp->lat, wp->lon);
        view.m_RubberBand.m_Active = true;
        view.m_WaypointDrag = true;
    } else {
        OpenWaypointForm(view, *wp);
    }
    return true;
}

int OpenWaypointForm(ChartViewModel& view, CWaypoint& wp) {
    const int alarmBefore = wp.alarm, destinationBefore = wp.destination;
    WaypointForm form(wp);
    form.m_Beep = &BeepError;
    form.m_RestartLeg = [] { NotBuilt("starting the navigation leg afresh from the ship"); };
    form.m_Redraw = [&view] { view.FullRedraw(); };
    form.m_Centre = [&view, &wp] {
        int north = 0, east = 0;
        ovDegree2Merc(wp.lat, wp.lon, &north, &east);
        view.CentreChartAt(north, east);
    };
    form.m_ClearAlarms = [&view] { view.m_Waypoints.ClearWaypointAlarms(); };
    form.m_ClearDestinations = [&view] { view.m_Waypoints.ClearWaypointDestination(); };
    const int result = view.Window().RunModal(form);
    if (result == kShowAllWaypoints) NotBuilt("the All Waypoints dialog");
    if (view.m_Waypoints.ReportZoneAlarmChange(wp, alarmBefore, destinationBefore))
        view.m_Waypoints.ZoomToAlarmZone(wp);
    view.FullRedraw();
    return result;
}
