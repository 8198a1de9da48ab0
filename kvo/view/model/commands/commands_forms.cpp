// Commands that show a hidden modeless form and hide a shown one (the forms
// belong to the frame's registry, modeless_forms.h), and the display
// dialogs the view runs.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/weather/grib.h"
#include "kvo/weather/grib_viewer_form.h"

void OnAlarmsAndSpeech(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kAlarms);
}

CommandState UpdateAlarmsAndSpeech(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kAlarms)};
}

// In the info mode with the targets form hidden the command runs the
// friends dialog instead; otherwise it shows or hides the form.
void OnChartTargets(ChartViewModel& view, const CommandCall&) {
    view.StopRubberBand();
    if (!view.Window().FormShown(FormId::kTargets) && view.m_Mode == kModeInfo) {
        g_Radar.OnFriends();
        g_NMEA.ApplyFriendsToTargets();
        view.SetMode(kModeNormal);
        view.FullRedraw();
        return;
    }
    view.Window().ToggleForm(FormId::kTargets);
    g_NavTools.TargetCursor = g_TargetDisplay.RADARCursor;
}

CommandState UpdateChartTargets(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kTargets)};
}

void OnToggleTalkingPilot(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kTalkingPilot);
}

// The weather overlay and the GRIB Viewer go on and off together.
void OnGribWeatherOverlays(ChartViewModel& view, const CommandCall&) {
    g_DlgGribViewer.OnGribWeatherOverlays();
    if (view.Window().FormShown(FormId::kGribViewer) != g_DlgGribViewer.m_Visible)
        view.Window().ToggleForm(FormId::kGribViewer);
}

CommandState UpdateGribWeatherOverlays(const ChartViewModel&, int) {
    return {true, g_GribDisplay.m_ShowGribs != 0};
}

void OnNightModeSettings(ChartViewModel& view, const CommandCall&) {
    view.Window().RunNightModeForm();
}

// Checked while the charts' coverage borders are shown.
CommandState UpdateChartBoundingBoxes(const ChartViewModel& view, int) {
    return {true, view.m_ShowBoundingBoxes != 0};
}

void OnCoverageBordersSettings(ChartViewModel& view, const CommandCall&) {
    view.Window().RunCoverageBordersForm();
}
