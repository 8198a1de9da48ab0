// "MOB - Man Over Board": starts the procedure after the user confirms, or,
// while it runs, offers to end it. A shore base station has no one to lose
// overboard: there the command enters a manual target instead, and its
// button's check stays as it was when the mode was switched on.

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"

void OnManOverBoard(ChartViewModel& view, const CommandCall&) {
    if (g_NavTools.BaseStationMode) {
        g_Radar.OnManualAddTarget();
        return;
    }
    view.Mob().StartManOverBoard(0);
}

CommandState UpdateManOverBoard(const ChartViewModel& view, int) {
    if (!g_NavTools.BaseStationMode) view.m_MobButtonChecked = view.Mob().IsActive();
    return {true, view.m_MobButtonChecked};
}
