// The destination chosen every second (man overboard, destination
// waypoint, active route) with its panel, the 1999 ms target and
// navigation panels, the 5050 ms arrival watch and the measuring lines,
// each over the view's members.

#include "kvo/view/model/panels/view_navigation.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/navigation/arrival_watch.h"
#include "kvo/view/navigation/n2d_panel.h"
#include "kvo/view/navigation/own_ship_panel.h"
#include "kvo/view/navigation/route_progress.h"
#include "kvo/view/navigation/target_panel.h"
#include "kvo/view/panels/view_panels.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    // Picks the current destination and keeps the hub's output leg, the destination panel and its
    // buttons in step with it. UpdateNavigationPanels hands each pass to one of four helpers, for
    // man overboard, a waypoint, a route mark or no destination, and these write g_NMEA.m_OutLeg.
    // They share a NavContext built by NavigationContextOf over the view's members, whose
    // caption_pending flag links one pass to the next. The remaining functions serve the arrival
    // watch, the other panels and the lines drawn on the chart.
    kDepart = 36044,
};

// The panel's m_Mode while it offers the details button; 1 and 2 stand for the route buttons.
constexpr int kDetailsButtonMode = 3;

// The pop-up of the view's window.
class ViewNavAlerts : public NavAlerts {
  public:
    explicit ViewNavAlerts(ChartViewModel& view) : m_View(view) {}
    void ShowPopupNear(const std::string& title, kvo::raster::Point device) override {
        // An empty title means the last one again, so a caller can move the pop-up without
        // repeating its text.
        if (!title.empty()) m_Title = title;
        m_At = device;
        m_View.Window().ShowQuickInfo(m_Title, device);
    }
    void ShowPopupInPlace(const std::string& title) override {
        if (!title.empty()) m_Title = title;
        m_View.Window().ShowQuickInfo(m_Title, m_At);
    }
    void HidePopup() override { m_View.Window().HideQuickInfo(); }
    bool PopupShown() override { return m_View.Window().QuickInfoShown(); }
    int ClientWidth() override { return m_View.Window().ClientRect().Width(); }
    void FullRedraw() override { m_View.FullRedraw(); }

  private:
    ChartViewModel& m_View;
    std::string m_Title;
    // Where ShowPopupInPlace puts the pop-up if ShowPopupNear has not yet given a point.
    kvo::raster::Point m_At{100, 10};
};

// Null until the start-up has made the panels, so callers test the result before using it.
ViewPanelForm* Panel(ChartViewModel& view, int kind) {
    return view.m_DataPanels ? &view.m_DataPanels->panels[kind] : nullptr;
}

}  // namespace

// Only marks the origin as missing. The next pass with a destination finds the mark in
// OriginHereIfNone and starts the leg from the own position at that moment.
void RestartNavigationLeg() {
    g_NMEA.m_OutLeg.m_LegOriginLat = -99999.0;
}

namespace {

// The origin of a leg that has none yet is the own position.
void OriginHereIfNone(kvoNMEA& hub) {
    OutputLeg& leg = hub.m_OutLeg;
    // Two values mean no origin: -99999 from RestartNavigationLeg and 0 from NoDestination. Any
    // other origin is kept, so the leg's start stays put while the ship moves on.
    if (leg.m_LegOriginLat == -99999.0 || leg.m_LegOriginLat == 0.0) {
        leg.m_LegOriginLat = hub.m_Lat;
        leg.m_LegOriginLng = hub.m_Lng;
        leg.m_LegOriginName = "HERE";
    }
}

// Writes the destination half of the leg only; the callers see to the origin.
void SetDestination(kvoNMEA& hub, double lat, double lon, const std::string& name) {
    OutputLeg& leg = hub.m_OutLeg;
    leg.m_bLegActive = 1;
    leg.m_LegDestLat = lat;
    leg.m_LegDestLng = lon;
    leg.m_LegDestName = name;
}

void SetCaption(ViewPanelForm* panel, const std::string& caption) {
    if (!panel) return;
    panel->m_Title = caption;
    if (panel->m_pWindow) panel->m_pWindow->Repaint();
}

void ToManOverBoard(NavContext& c, ViewPanelForm* panel, const ManOverBoard& mob, CWaypoint& wpt) {
    if (panel && panel->m_Mode != kDetailsButtonMode) panel->ShowDetailsButton(true);
    c.waypoints.SetCurrentWaypoint(&wpt);
    UpdateN2DPanel(c, "MOB: ", mob.Time(), wpt.lat, wpt.lon);
    SetDestination(c.hub, wpt.lat, wpt.lon, "MOB");
    c.hub.m_OutLeg.m_LegOriginName = "HERE";
    // Comes after SetDestination and the origin name, and replaces the origin's position only if
    // the leg has none.
    OriginHereIfNone(c.hub);
}

void ToWaypoint(NavContext& c, ViewPanelForm* panel, CWaypoint& wpt) {
    if (panel && panel->m_Mode != kDetailsButtonMode) panel->ShowDetailsButton(true);
    // The leg carries at most six characters of the name: "FAIRWAY" becomes "FAIRWA", and a
    // shorter name stays whole.
    SetDestination(c.hub, wpt.lat, wpt.lon, wpt.name.substr(0, 6));
    c.hub.m_OutLeg.m_LegOriginName = "HERE";
    OriginHereIfNone(c.hub);
    UpdateN2DPanel(c, "WPT: ", wpt.arr_utc, wpt.lat, wpt.lon);
    // The present time is written into the waypoint itself, so later passes find it set and the
    // caption does not move on with the clock.
    if (wpt.arr_utc < 1) wpt.arr_utc = c.now;
    const CUtcClock clock;
    SetCaption(panel, wpt.name + "  " + clock.FormatTimeStyle(clock.UtcToLocal(wpt.arr_utc), 5));
    // NoDestination sets this flag, so the panel is emptied and brought up once when a destination
    // appears, not on every pass. Without a panel the flag stays set.
    if (c.state.caption_pending && panel) {
        panel->ClearText();
        ShowPanelWindow(panel);
        c.state.caption_pending = false;
    }
}

void ToRouteMark(NavContext& c, ViewPanelForm* panel, CRoute& route) {
    CTurnMark* mark = route.FindNextTurnMark();
    // With no mark ahead the leg is left untouched; UpdateNavigationPanels checks for this first
    // and takes the NoDestination branch instead.
    if (!mark) return;
    // Modes 1 and 2 are the route buttons already.
    if (panel && panel->m_Mode != 1 && panel->m_Mode != 2) panel->ShowRouteButtons(true);
    kvoNMEA& hub = c.hub;
    SetDestination(hub, mark->m_Lat, mark->m_Lon, mark->m_Name.substr(0, 6));
    hub.m_OutLeg.m_LegOriginName =
        route.m_pTestedMark ? route.m_pTestedMark->m_Name.substr(0, 6) : "PREV";
    // Has to follow the origin name set above: when it takes the own position as the origin, it
    // also changes that name to "HERE".
    OriginHereIfNone(hub);
    if (c.state.caption_pending && panel) {
        const CUtcClock clock;
        panel->ClearText();
        SetCaption(panel, "RTE  " + ResString(kDepart) + ":" +
                              clock.FormatTimeStyle(route.m_ActualStart, 8) + "z");
        ShowPanelWindow(panel);
        c.state.caption_pending = false;
    }
    // The panel's own switch chooses between the route's progress and the next mark alone; with no
    // panel the second branch runs.
    if (panel && panel->m_ShowRoute)
        UpdateRouteProgress(c, route, mark, hub.m_Lat, hub.m_Lng);
    else
        UpdateN2DPanel(c, mark->m_Name.substr(0, 8) + ": ", route.m_ActualStart, mark->m_Lat,
                       mark->m_Lon);
}

void NoDestination(NavContext& c, ViewPanelForm* panel) {
    OutputLeg& leg = c.hub.m_OutLeg;
    leg.m_bLegActive = 0;
    leg.m_LegDestLat = leg.m_LegDestLng = 0;
    // A zero latitude counts as no origin in OriginHereIfNone, so the next destination starts its
    // leg from wherever the ship is then.
    leg.m_LegOriginLat = leg.m_LegOriginLng = 0;
    leg.m_LegDestName.clear();
    leg.m_LegOriginName.clear();
    c.state.caption_pending = true;
    // No leg any more: a cross-track warning of the last one is not true.
    HideCrossTrackBox(c);
    c.xte_warning_shown = false;
    // Once is enough: the panel is left as it is while there is no destination.
    if (panel && panel->m_Mode == 0 && panel->m_Button1.enabled) panel->ShowDetailsButton(false);
}

}  // namespace

NavAlerts& ChartViewModel::NavigationAlerts() {
    // Made on first use and then kept by the view, because the last title and point must outlive
    // the short-lived NavContext.
    if (!m_NavAlerts) m_NavAlerts = std::make_unique<ViewNavAlerts>(*this);
    return *m_NavAlerts;
}

NavContext NavigationContextOf(ChartViewModel& view) {
    NavContext c{g_NMEA,           g_NavTools,
                 view.m_Routes,    view.m_Waypoints,
                 view.m_QuickInfo, view.m_XteWarningShown,
                 view.m_NavState,  view.NavigationAlerts()};
    // Both panel pointers are null before the panels exist, and the helpers above allow for that.
    c.n2d = Panel(view, kN2DPanel);
    c.messages = Panel(view, kMessagesPanel);
    c.now = CUtcClock::Now();
    return c;
}

void RefreshDestinationPanel(ChartViewModel& view) {
    if (!view.m_DataPanels || !view.Window().PanelShown(kN2DPanel)) return;
    NavContext c = NavigationContextOf(view);
    UpdateN2DPanel(c, "", 0, 0.0, 0.0);
}

void UpdateNavigationPanels(ChartViewModel& view) {
    NavContext c = NavigationContextOf(view);
    ViewPanelForm* panel = c.n2d;
    const ManOverBoard& mob = view.Mob();
    CWaypoint* mobWaypoint = mob.IsActive() ? mob.Waypoint() : nullptr;
    CWaypoint* destination = view.m_Waypoints.GetDestinationWaypoint(nullptr);
    CRoute* route = view.m_Routes.FindActiveRoute(0);
    // The panel's "Details..." or route button, pressed since the last pass.
    if (panel && panel->m_ActionRequested) {
        // Cleared before a form opens, so one press is acted on once.
        panel->m_ActionRequested = 0;
        // The button's mode must still have its object: 3 needs a destination waypoint, 1 or 2 an
        // active route. A press in mode 3 during a man overboard with no destination waypoint
        // therefore opens nothing and ends in ShowRouteButtons(false).
        if (panel->m_Mode == kDetailsButtonMode && destination)
            OpenWaypointForm(view, *destination);
        else if ((panel->m_Mode == 1 || panel->m_Mode == 2) && route)
            view.m_RouteEditor.OpenRouteDialog(route);
        else
            panel->ShowRouteButtons(false);
        // The form may have changed or removed what was found above.
        destination = view.m_Waypoints.GetDestinationWaypoint(nullptr);
        route = view.m_Routes.FindActiveRoute(0);
    }
    // The order is the priority: a man overboard outranks a chosen waypoint, and that outranks the
    // route. A route with no next mark counts as no destination.
    if (mobWaypoint)
        ToManOverBoard(c, panel, mob, *mobWaypoint);
    else if (destination)
        ToWaypoint(c, panel, *destination);
    else if (route && route->FindNextTurnMark())
        ToRouteMark(c, panel, *route);
    else
        NoDestination(c, panel);
    // Runs last because it reads the leg flag that the branch above has just set or cleared.
    if (view.m_DataPanels)
        view.m_DataPanels->menu.EnableDestinationCheck(g_NMEA.m_OutLeg.m_bLegActive == 0);
}

void WatchArrivalAndAnchor(ChartViewModel& view) {
    NavContext c = NavigationContextOf(view);
    // Passes the context to the overload that takes a NavContext, which does the watching.
    WatchArrivalAndAnchor(c);
}

void UpdateTargetAndNavigationPanels(ChartViewModel& view) {
    // The targets panel is rewritten only while it is visible and in detail mode; the navigation
    // panel below needs only to exist.
    if (ViewPanelForm* targets = Panel(view, kTargetsPanel);
        targets && view.Window().PanelShown(kTargetsPanel) && targets->m_DetailMode) {
        TargetPanelInput in{g_NMEA,
                            g_NavTools,
                            g_TargetDisplay.TRGTS_CPA_dist,
                            g_TargetDisplay.TRGTS_CPA_time,
                            view.m_NavState.shown_mmsi,
                            [](CTargets* t) { g_Radar.SetSelectedTarget(t); }};
        UpdateTargetPanel(*targets, in);
    }
    if (ViewPanelForm* nav = Panel(view, kNavPanel))
        UpdateOwnShipPanel(*nav, view.m_NavSectionShown, view.m_ColourScheme, g_NMEA, g_NavTools,
                           view.m_Routes, CUtcClock::Now());
}

bool GetDestinationPosition(ChartViewModel& view, double* lat, double* lon) {
    const ManOverBoard& mob = view.Mob();
    CWaypoint* current = nullptr;
    if (!FindDestination(mob.IsActive() ? mob.Waypoint() : nullptr, view.m_Waypoints, view.m_Routes,
                         lat, lon, &current))
        return false;
    // More than a query: success also changes the current waypoint, while a failed search leaves
    // it alone.
    view.m_Waypoints.SetCurrentWaypoint(current);
    return true;
}

bool GetDestinationScreenPoint(ChartViewModel& view, kvo::raster::Point* p) {
    double lat = 0, lon = 0;
    // Without a destination the caller's point is not written, so it may be used only after true.
    if (!GetDestinationPosition(view, &lat, &lon)) return false;
    DegreeToScreen(lat, lon, &p->x, &p->y, 0);
    return true;
}

void DrawNavigationLines(ChartViewModel& view, kvo::raster::DC& dc) {
    NavLineScene s{g_NMEA, g_NavTools};
    s.point_lat = view.m_NavLineLat;
    s.point_lon = view.m_NavLineLon;
    s.declutter = view.m_Declutter;
    if (ViewPanelForm* targets = Panel(view, kTargetsPanel)) s.base_target = targets->m_pTarget;
    // The first point's kind stands for the whole set and tells the drawing code which mode is on.
    s.range_bearing_mode = view.m_RBLPoints[0].kind;
    s.points = view.m_RBLPoints;
    DrawNavigationLineBox(dc, s);
    DrawRangeBearingLines(dc, s);
}
