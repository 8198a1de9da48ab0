// Commands that show a hidden modeless form and hide a shown one; the forms
// belong to the frame's registry (modeless_forms.h).

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/command_handlers.h"
#include "kvo/weather/grib_viewer_form.h"

void OnAlarmsAndSpeech(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kAlarms);
}

CommandState UpdateAlarmsAndSpeech(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kAlarms)};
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
    return {true, g_DlgGribViewer.m_ShowGribs != 0};
}
