// Commands that show a hidden modeless form and hide a shown one; the forms
// belong to the frame's registry (modeless_forms.h).

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/command_handlers.h"

void OnAlarmsAndSpeech(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kAlarms);
}

CommandState UpdateAlarmsAndSpeech(const ChartViewModel& view, int) {
    return {true, view.Window().FormShown(FormId::kAlarms)};
}

void OnToggleTalkingPilot(ChartViewModel& view, const CommandCall&) {
    view.Window().ToggleForm(FormId::kTalkingPilot);
}
