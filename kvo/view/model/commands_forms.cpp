// Commands that show a hidden modeless form and hide a shown one; the forms
// belong to the frame's registry (modeless_forms.h).

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/command_handlers.h"

void OnAlarmsAndSpeech(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kAlarms);
}

CommandState UpdateAlarmsAndSpeech(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kAlarms)};
}

// In the info mode with the targets form hidden the command runs the
// friends dialog instead; otherwise it shows or hides the form.
void OnChartTargets(ChartViewModel& view, const CommandCall&) {
    view.m_RBLCount = 0;
    if (!view.Window().FormShown(FormId::kTargets) && view.m_Mode == kModeInfo) {
        g_Radar.OnFriends();
        g_NMEA.ApplyFriendsToTargets();
        view.SetMode(kModeNormal);
        view.FullRedraw();
        return;
    }
    view.Window().ToggleForm(FormId::kTargets);
    g_NavTools.TargetCursor = g_Radar.RADARCursor;
}

CommandState UpdateChartTargets(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kTargets)};
}

void OnToggleTalkingPilot(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kTalkingPilot);
}
