// The commands that put the chart view's mouse into a mode: the navigation
// line, the range and bearing lines, placing waypoints and the routing
// tool. Each enters its mode from any other with the mode's cursor and the
// rubber band armed for it; given in its own mode it returns to plain chart
// handling.

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

constexpr double kRadPerDegree = M_PI / 180.0;

}  // namespace

void ChartViewModel::DropRubberBand() {
    if (m_RubberBand.m_Drawn)
        if (kvo::raster::DC* dc = Window().PictureDC()) {
            m_RubberBand.Erase(*dc);
            Window().ShowPictureChanges();
        }
    m_RubberBand.m_Drawn = false;
    m_RubberBand.m_Active = false;
}

void ChartViewModel::StopRubberBand() {
    DropRubberBand();
    m_RubberBand.Reset();
}

void ChartViewModel::OnNavigationLineFromShip() {
    if (m_Mode == kModeNavigationLine) {
        SetMode(kModeNormal);
        DropRubberBand();
        return;
    }
    SetMode(kModeNavigationLine);
    m_RubberBand.Reset();
    // A base station measures from the target the Targets form has selected.
    const CTargets* target = g_NavTools.BaseStationMode ? g_Radar.GetSelectedTarget() : nullptr;
    if (target)
        m_RubberBand.SetAnchor(target->m_Lat, target->m_Lon);
    else
        m_RubberBand.SetAnchor(g_NMEA.m_Lat, g_NMEA.m_Lng);
    m_RubberBand.m_Active = true;
}

void ChartViewModel::OnRangeAndBearingLines() {
    if (m_Mode == kModeRangeAndBearing) {
        // The points placed stay and go on being drawn.
        SetMode(kModeNormal);
        FullRedraw();
        m_RubberBand.Reset();
        m_RubberBand.m_Active = false;
        return;
    }
    SetMode(kModeRangeAndBearing);
    ArmRangeAndBearingBand();
    // Any earlier lines go.
    m_RBLCount = 0;
    m_RBLPoints[0].kind = 0;
}

// Wind and rotation are read afresh each time the mode is entered.
void ChartViewModel::ArmRangeAndBearingBand() {
    CRubberBand& band = m_RubberBand;
    band.Reset();
    band.SetAnchor(g_NMEA.m_Lat, g_NMEA.m_Lng);
    band.m_EndBox = false;
    band.m_RangeCircle = true;
    band.m_Extend = true;
    band.m_WindLines = g_NavTools.Wind != 0;
    band.m_WindAlphaRad = g_NavTools.WindAlpha * kRadPerDegree;
    band.m_WindAngleRad = CUtils::CompassToScreenAngle(g_NMEA.m_WindTrueAngle) * kRadPerDegree;
    band.m_RotationRad = ovGetRotAngle() * kRadPerDegree;
    band.m_Active = true;
}

void ChartViewModel::OnMarkChartPlaceAWaypoint() {
    // The route editor leaves its routing tool itself.
    if (m_Mode == kModeRoutingTool) OnRoutingToolCommand(*this, {kCmdRoutingTool});
    m_WaypointDrag = false;
    m_pDragWaypoint = nullptr;
    if (m_Mode == kModeInfo) {
        RunAllWaypoints(*this);
        SetMode(kModeNormal);
        m_RubberBand.m_Active = false;
        return;
    }
    if (m_Mode == kModeWaypoints) {
        SetMode(kModeNormal);
        DropRubberBand();
        return;
    }
    SetMode(kModeWaypoints);
    m_RubberBand.SetAnchor(g_NMEA.m_Lat, g_NMEA.m_Lng);
    m_RubberBand.SetSecond(0, 0);
    m_RubberBand.m_Extend = false;
    m_RubberBand.m_RangeCircle = false;
    m_RubberBand.m_Active = true;
}

// The command table's handlers and check states.
void OnNavigationLineFromShip(ChartViewModel& view, const CommandCall&) {
    view.OnNavigationLineFromShip();
}
void OnRangeAndBearingLines(ChartViewModel& view, const CommandCall&) {
    view.OnRangeAndBearingLines();
}
void OnMarkChartPlaceAWaypoint(ChartViewModel& view, const CommandCall&) {
    view.OnMarkChartPlaceAWaypoint();
}
void OnZoomIn(ChartViewModel& view, const CommandCall&) {
    view.OnZoomIn();
}
void OnZoomOut(ChartViewModel& view, const CommandCall&) {
    view.OnZoomOut();
}
CommandState UpdateMouseMode(const ChartViewModel& view, int id) {
    struct {
        int id, mode;
    } constexpr kModes[] = {{kCmdNavigationLineFromShip, kModeNavigationLine},
                            {kCmdRangeAndBearingLines, kModeRangeAndBearing},
                            {kCmdMarkChartPlaceAWaypoint, kModeWaypoints},
                            {kCmdRoutingTool, kModeRoutingTool}};
    for (const auto& m : kModes)
        if (m.id == id) return {true, view.m_Mode == m.mode};
    return {};
}
