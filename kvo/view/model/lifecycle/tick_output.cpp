// The 1999 ms tick: the panels and the window title, the simulation step,
// a full redraw when a heading-up chart's course has turned, and the hub's
// output schedule (the ZDA line into the raw log, the autopilot sentences
// on the configured port, the AIS transponder's data every other tick).

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/view_replay.h"
#include "kvo/view/model/lifecycle/view_ticks.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/panels/view_navigation.h"

namespace {

constexpr int kHeadingUp = 2;
// Degrees the course may turn before a heading-up chart is drawn again.
constexpr float kHeadingUpTurn = 4.0f;

}  // namespace

void Tick1999(ChartViewModel& view) {
    UpdateTitleAndPanels(view);
    UpdateTargetAndNavigationPanels(view);
    if (g_NMEA.m_bSimulate) SimulateStep();
    if (!g_NavTools.BaseStationMode && view.m_Orientation == kHeadingUp) {
        if (!view.m_HaveRedrawCourse) {
            view.m_HaveRedrawCourse = true;
            view.m_LastRedrawCourse = g_NMEA.m_Cog;
        } else if (std::fabs(g_NMEA.m_Cog - view.m_LastRedrawCourse) > kHeadingUpTurn) {
            view.FullRedraw();
            view.m_LastRedrawCourse = g_NMEA.m_Cog;
        }
    }
    g_NMEA.RunOutputSchedule();
}
