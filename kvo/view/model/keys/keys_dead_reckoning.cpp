// The dead-reckoning keys: D switches the simulation, numeric-pad + and -
// change its speed, L and R turn it. Outside dead reckoning + and - step
// the GRIB forecasts while the overlay shows, else zoom; R adds a manual
// target. The simulation is the hub's: m_bSimulate, m_SimSpeed (knots),
// m_SimCourse (degrees) and its step clock m_SimClock.

#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/weather/grib_viewer_form.h"

namespace {

constexpr float kSpeedStep = 2.5f;  // knots a press
// Slowing below 0 leaves the ship creeping, not stopped, so the
// simulated track still shows its heading.
constexpr float kCreepSpeed = 1.23f;

bool DeadReckoning() {
    return g_NMEA.m_bSimulate != 0;
}

// 10 degrees a press, 1 with Shift; a heading of exactly 360 stays 360.
void Turn(ChartViewModel& view, int direction) {
    const float step = view.Window().ShiftHeld() ? 1.0f : 10.0f;
    float& heading = g_NMEA.m_SimCourse;
    heading += direction * step;
    while (heading < 0) heading += 360;
    while (heading > 360) heading -= 360;
    g_NMEA.SimulateStep();
    view.FullRedraw();
}

}  // namespace

void KeyDeadReckoning(ChartViewModel&, const KeyRow&) {
    g_NMEA.m_bSimulate = DeadReckoning() ? 0 : 1;
    g_NMEA.m_SimClock = 0;
}

void KeyNumpadStep(ChartViewModel& view, const KeyRow& row) {
    const bool faster = row.key == kVkAdd;
    if (DeadReckoning()) {
        float& speed = g_NMEA.m_SimSpeed;
        if (faster) {
            if (speed < 1000) speed += kSpeedStep;
        } else {
            speed -= kSpeedStep;
            if (speed < 0) speed = kCreepSpeed;
        }
        g_NMEA.SimulateStep();
        return;
    }
    if (StepGribForecast(faster ? 1 : -1)) {
        // The kept picture holds the forecast before: the charts are drawn
        // anew under the next one, as for a choice in the viewer.
        g_DlgGribViewer.m_RedrawFlag = 1;
        view.FullRedraw();
        return;
    }
    KeyZoom(view, row);
}

void KeyTurnLeft(ChartViewModel& view, const KeyRow&) {
    if (DeadReckoning()) Turn(view, -1);
}

// Ctrl+R the routing tool; in dead reckoning a turn to starboard; else a
// manual target.
void KeyR(ChartViewModel& view, const KeyRow& row) {
    if (view.Window().CtrlHeld())
        RunCommand(view, {row.command, CommandSource::kKey});
    else if (DeadReckoning())
        Turn(view, 1);
    else
        g_Radar.OnManualAddTarget();
}
