// The chart view's left button, double click and wheel: what a click does in
// each mode, and the zoom steps the wheel and the zoom commands take.

#include "kvo/view/model/mouse/view_clicks.h"

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/waypoint.h"
#include "kvo/targets/target_display.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/modeless_forms.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "kvo/view/targets/target_layer.h"

namespace {

// Turns left-button presses, double clicks and wheel turns on the chart into chart moves, mode
// actions and zoom steps. OnLButtonDown puts a click through a chain of tests in a fixed order,
// and only a click that none of them takes reaches the switch on m_Mode. The range and bearing and
// waypoint modes go on to helper methods that share m_RubberBand, so each must remove or re-anchor
// the band as it sets points. The wheel takes its step count from WheelSteps and then repeats the
// same zoom methods that report back whether to go on.
enum : int {
    kMoreString = 36112,
    kWaypointFrameString = 37157,
    kWaypointPromptString = 37158,
    kSaveAtExitString = 37159,
    kAutoloadString = 37160,
};

// The zoomed display scales between which the wheel takes two steps.
constexpr int kWheelOneStepAbove = 500000;
// Both bounds are exclusive: exactly 500000 and exactly 20000 still give two steps.
constexpr int kWheelThreeStepsBelow = 20000;

}  // namespace

void ChartViewModel::OnLButtonDown(kvo::raster::Point p, MouseKeys keys) {
    double lat = 0, lon = 0;
    // A click without a chart position is not dropped here, because panning, the options and the
    // route handlers can do without one. Each branch that uses lat and lon checks placed itself.
    const bool placed = PositionAt(p, &lat, &lon);
    // A click ends a middle-button drag rectangle.
    m_Dragging = false;
    m_DragRectShown = false;
    // A click on the past track's legend only toggles its settings window.
    if (PastTrackLegendClicked(*this, p)) return;
    const bool modifier = keys.ctrl || keys.shift;

    // cx and cy are a library point for the new centre, not the click. If it has no chart
    // position, the click goes on to the tests below.
    int cx = 0, cy = 0;
    const bool on_pan_edge = m_AutoPan && GetEdgePanCentre(p.x, p.y, &cx, &cy);
    if (on_pan_edge) {
        int n = 0, e = 0;
        if (LibraryPointToMerc(cx, cy, &n, &e)) {
            CentreChartAt(n, e);
            return;
        }
    }
    // With Ctrl or Shift an object under the ship can still be picked.
    if (!modifier && HitTestOwnShip(p)) {
        Window().OpenOptions();
        FullRedraw();
        return;
    }
    // A true result means the click is used up. Both come before the mode switch, so a pending
    // pick wins over whatever the current mode would do.
    if (OnRouteSubModeClick(*this, p)) return;
    if (PickManualTargetPosition(p)) return;

    switch (m_Mode) {
        case kModeNormal: {
            if (m_AutoPan) {
                // An edge whose centre has no chart position did nothing above.
                if (on_pan_edge) return;
                // The hit test wants y counted up from the bottom: in a view 600 high, a click at
                // y 200 is looked up at 400.
                const int height = Window().ClientRect().Height();
                if (g_TargetDisplay.TRGTSshowall) {
                    if (CTargets* t = Targets().HitTestTarget(p.x, height - p.y)) {
                        g_Radar.SetSelectedTarget(t);
                        Window().Invalidate();
                        return;
                    }
                }
            }
            if (!placed) return;
            int n = 0, e = 0;
            ovDegree2Merc(lat, lon, &n, &e);
            CentreChartAt(n, e);
            return;
        }
        case kModeNavigationLine:
            if (!placed) return;
            m_NavLineLat = lat;
            m_NavLineLon = lon;
            FullRedraw();
            return;
        case kModeRangeAndBearing:
            if (placed) PlaceRangeAndBearingPoint(lat, lon, keys);
            return;
        case kModeWaypoints:
            if (placed) WaypointClick(p, lat, lon, keys);
            return;
        case kModeRoutingTool:
            OnRouteModeClick(*this, p);
            return;
        case kModeInfo:
            Window().HideQuickInfo();
            OnRButtonDown(p);
            return;
        default:
            return;
    }
}

// The kind of a point carries the chain: 0 ends it, 1 belongs to a chain tied to the ship, 2
// starts a free one. m_RBLCount is the index the next click fills.
void ChartViewModel::PlaceRangeAndBearingPoint(double lat, double lon, MouseKeys keys) {
    if (keys.shift) {  // a free chain, not joined to the ship
        BeepClick();
        m_RBLPoints[0] = {2, lat, lon};
        // Kind 0 in slot 1 cuts off the legs of an earlier chain, and a count of 1 makes the next
        // click fill that slot.
        m_RBLPoints[1].kind = 0;
        m_RBLCount = 1;
        m_RubberBand.SetAnchor(lat, lon);
        FullRedraw();
        return;
    }
    const int n = m_RBLCount;
    // With six slots this takes counts 0 to 4. The fifth click writes slot 4 and the end mark in
    // slot 5, so n + 1 stays inside the array.
    if (n < kRangeBearingPoints - 1) {
        m_RBLPoints[n] = {1, lat, lon};
        m_RBLPoints[n + 1].kind = 0;
        m_RBLCount = n + 1;
        if (kvo::raster::DC* dc = Window().PictureDC()) {
            // The band is drawn in NOT-XOR, so it has to go before the lines change the pixels
            // under it; erased afterwards, it would leave traces.
            m_RubberBand.Erase(*dc);
            DrawNavigationLines(*this, *dc);
            Window().ShowPictureChanges();
        }
        m_RubberBand.SetAnchor(lat, lon);
        m_RubberBand.SetSecond(0, 0);
        m_RubberBand.m_Drawn = false;
        return;
    }
    // The sixth point ends the measuring; all six stay on the chart.
    BeepClick();
    // m_RBLCount stays at 5, and the mode's own command, given while in the mode, then leaves it.
    m_RBLPoints[kRangeBearingPoints - 1] = {1, lat, lon};
    OnRangeAndBearingLines();
}

void ChartViewModel::WaypointClick(kvo::raster::Point p, double lat, double lon, MouseKeys keys) {
    if (m_WaypointDrag && m_pDragWaypoint) {
        DropRubberBand();
        if (keys.shift) {
            // Cancelled: the waypoint stays where it was.
        } else if (keys.ctrl) {
            // The dragged waypoint is still read after the new one is added, so AddWaypoint must
            // leave existing waypoints where they are in memory.
            m_pNewWaypoint = m_Waypoints.AddWaypoint(lat, lon, "");
            m_pNewWaypoint->CopyFrom(*m_pDragWaypoint, lat, lon, "");
            DrawNewWaypoint(*this, *m_pNewWaypoint);
            g_CursorId = ModeCursor(kModeWaypoints, m_LargeCursors);
        } else {
            m_pDragWaypoint->lat = lat;
            m_pDragWaypoint->lon = lon;
            // A move has to clear the symbol at the old place, hence the full redraw; a copy only
            // adds a symbol.
            FullRedraw();
        }
        // Cleared for all three outcomes, or the next click would be taken as another drop.
        m_WaypointDrag = false;
        m_pDragWaypoint = nullptr;
        return;
    }
    // Index 0 is a valid hit; only a negative result means no waypoint is there.
    const int found = m_Waypoints.FindWaypointPosAt(p.x, p.y, g_PickRadius);
    if (found >= 0) {
        BeepClick();
        if (keys.shift) {
            m_pDragWaypoint = m_Waypoints.GetWaypointAt(found);
            m_RubberBand.SetAnchor(m_pDragWaypoint->lat, m_pDragWaypoint->lon);
            m_RubberBand.SetSecond(0, 0);
            m_RubberBand.m_Active = true;
            m_WaypointDrag = true;
        } else {
            ToggleZoneAlarmAt(found);
        }
        return;
    }
    BeepClick();
    InputBoxForm box;
    box.SetText(StrPrintf("Wpt %i", m_Waypoints.GetCount()));
    box.SetFrameText(ResString(kWaypointFrameString));
    box.SetPrompt("\n" + ResString(kWaypointPromptString) + " ...");
    box.SetCheck1(1, ResString(kSaveAtExitString));
    box.SetCheck2(1, ResString(kAutoloadString));
    // Goes in true to ask for the extra button and comes back telling whether it was pressed.
    box.m_bMore = true;
    box.SetMoreText(ResString(kMoreString) + "...");
    if (Window().RunModal(box) != kvo::view::kResultOk) return;
    if (kvo::raster::DC* dc = Window().PictureDC()) m_RubberBand.Draw(*dc, p.x, p.y, true);
    // Reset keeps m_Active, so the flag is cleared separately. The figure is removed first, while
    // the band still has its points.
    m_RubberBand.Reset();
    m_RubberBand.m_Active = false;
    m_pNewWaypoint = m_Waypoints.AddWaypoint(lat, lon, box.GetText());
    m_pNewWaypoint->save_in_default = box.GetCheck1();
    m_pNewWaypoint->autoload = box.GetCheck2();
    DrawNewWaypoint(*this, *m_pNewWaypoint);
    if (box.m_bMore) ToggleZoneAlarmAt(m_Waypoints.GetCount() - 1);
}

// The waypoint's form; a change of its zone alarm is reported, and a new
// anchor zone is zoomed to.
void ChartViewModel::ToggleZoneAlarmAt(int index) {
    // An index with no waypoint opens nothing.
    if (CWaypoint* wp = m_Waypoints.GetWaypointAt(index)) OpenWaypointForm(*this, *wp);
}

void ChartViewModel::OnLButtonDblClk(kvo::raster::Point, MouseKeys keys) {
    if (keys.ctrl) {
        Window().OpenOptions();
        FullRedraw();
        return;
    }
    // The raw data window's own check box "Disable Double-Click to Open".
    if (!g_NMEA.m_bNoDblClickOpen && !m_RawWindowShown) {
        Window().ShowForm(FormId::kRawNmeaData);
        m_RawWindowShown = true;
        return;
    }
    m_RawWindowShown = false;
}

int WheelSteps(int zoomed_display_scale, bool perspective) {
    if (perspective || zoomed_display_scale > kWheelOneStepAbove) return 1;
    return zoomed_display_scale < kWheelThreeStepsBelow ? 3 : 2;
}

// Only the sign of delta counts, not its size. The step count is fixed from the scale before the
// first step, and a nonzero zoom result ends the turn early.
void ChartViewModel::OnMouseWheel(int delta) {
    if (delta == 0) return;  // no turn, neither in nor out
    const int steps = WheelSteps(ovGetZoomedDisplayScale(), m_Perspective != 0);
    for (int i = 0; i < steps; ++i)
        if ((delta > 0 ? OnZoomIn() : OnZoomOut()) != 0) break;
}

int ChartViewModel::OnZoomIn() {
    const int result = ZoomStep(1, m_Mode == kModeInfo);
    FullRedraw();
    return result;
}

int ChartViewModel::OnZoomOut() {
    const int result = ZoomStep(-1, m_Mode == kModeInfo);
    FullRedraw();
    return result;
}
