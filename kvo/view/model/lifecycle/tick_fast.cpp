// The 100 ms tick (light animation and the fix on the chart) and the
// 1000 ms tick (navigation panels, and the own ship and the targets moved
// on the window's picture without a chart redraw).

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/layers/chart_layers.h"
#include "kvo/view/model/layers/own_ship_draw.h"
#include "kvo/view/model/lifecycle/view_replay.h"
#include "kvo/view/model/lifecycle/view_ticks.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/weather/grib_chart_layer.h"
#include "kvo/weather/pasttrack/track_settings.h"

namespace {

// How far a value may move before the own ship is drawn again.
constexpr double kCourseStep = 0.5;
constexpr double kSpeedStep = 0.1;
constexpr double kHeadingStep = 0.1;
constexpr double kPositionStep = 0.00001;
constexpr double kWindStep = 0.5;

bool Moved(double now, double drawn, double step) {
    return std::fabs(now - drawn) > step;
}

}  // namespace

// Only while light animation is on; it keeps firing and does nothing otherwise.
void DrawLightAnimation(ChartViewModel& view, kvo::raster::DC& dc) {
    if (!view.m_LightAnimate) return;
    int north = 0, east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
    ovSetFixInfo(east, north, 0, 0);
    ovgiSetDC(&dc);
    ovgiSetUserPalette(static_cast<short>(view.m_Palette));
    ovLightAnimationTick(0);
    ovgiRestorePalette();
    ovgiLeaveDC();
    view.Window().ShowPictureChanges();
}

bool ChartViewModel::OwnShipChanged(const DrawnShipRecord& now) const {
    const DrawnShipRecord& was = m_DrawnShip;
    if (!was.drawn) return true;
    if (g_TargetDisplay.RADARCursor && g_NMEA.m_Radar.m_bRadarCursorMoved) return true;
    return Moved(now.direction, was.direction, kCourseStep) ||
           Moved(now.sog, was.sog, kSpeedStep) || Moved(now.stw, was.stw, kSpeedStep) ||
           Moved(now.heading, was.heading, kHeadingStep) ||
           Moved(now.lat, was.lat, kPositionStep) || Moved(now.lng, was.lng, kPositionStep) ||
           Moved(now.app_wind_angle, was.app_wind_angle, kWindStep) ||
           Moved(now.app_wind_speed, was.app_wind_speed, kWindStep);
}

void ChartViewModel::RedrawOwnShip(kvo::raster::DC& dc, const kvo::raster::Rect& client) {
    DrawnShipRecord now;
    FillDrawnShip(now);
    if (!OwnShipChanged(now)) return;
    const OwnShipScene scene = OwnShipSceneOf(*this, client);
    const int rop = dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    // The old picture drawn again is the old picture gone.
    if (m_DrawnShip.drawn) DrawOwnShipAndVectors(dc, m_DrawnShip, scene, true);
    m_DrawnShip = now;
    DrawOwnShipAndVectors(dc, m_DrawnShip, scene, false);
    m_DrawnShip.drawn = true;
    if (m_PastTrack && g_PastTrackSettings.m_Visible)
        DrawNewestTrackPoint(dc, *m_PastTrack, g_PastTrackSettings, PastTrackViewOf(*this, client));
    dc.SetROP2(rop);
}

void Tick1000(ChartViewModel& view) {
    // The weather slide-show's step; a new forecast redraws the chart.
    GribAnimationTimer();
    TakeGpsWaypoint(view);
    UpdateNavigationPanels(view);
    CentreAtReplayFix(view);
}

void MoveOwnShipAndTargets(ChartViewModel& view, kvo::raster::DC& dc) {
    const kvo::raster::Rect client = view.Window().ClientRect();
    view.RedrawOwnShip(dc, client);
    MoveTargets(view, dc, client);
    view.Window().ShowPictureChanges();
}
