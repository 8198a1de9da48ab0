// Centre at Ship on a chart already centred on the ship drops a "Ship Pos"
// waypoint there and opens its form: Cancel leaves it in the list marked
// deleted.

#include "kvo/core/settings/utc_clock.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

constexpr uint32_t kYellow = 0x0000FFFF;  // RGB(255, 255, 0) as 0x00BBGGRR
constexpr double kShipPosAlarmRadius = 50.0;

void SetShipPosStyle(CWaypoint& wp) {
    wp.destination = 0;
    wp.alarm = 0;
    wp.alarm_radius = kShipPosAlarmRadius;
    wp.save_in_default = 1;
    wp.autoload = 1;
    wp.arr_utc = wp.created = CUtcClock::Now();
    wp.clr_fore = kYellow;
    wp.label = 4;
    wp.size = 0;
    wp.scale = 0;
    wp.crossed = 0;
    wp.wind_laylines = 0;
    wp.wind_shadow = 0;
    wp.note.clear();
}

}  // namespace

void DropShipPosWaypoint(ChartViewModel& view) {
    CWaypoint* wp = view.m_Waypoints.AddWaypoint(g_NMEA.m_Lat, g_NMEA.m_Lng, "Ship Pos");
    if (!wp) return;
    SetShipPosStyle(*wp);
    // The same form, with the same buttons and zone alarm report, as any
    // waypoint's; only Cancel takes the new waypoint back.
    const int result = OpenWaypointForm(view, *wp);
    if (result != kvo::view::kResultOk && result != kShowAllWaypoints) wp->deleted = 1;
}
