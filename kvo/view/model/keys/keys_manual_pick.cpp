// Enter and Esc while a manual target waits for its position on the chart:
// the pick is cancelled and the view is back in its normal mode. Otherwise
// Enter switches the info mode and Esc does nothing.

#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"

namespace {

bool PickWaiting() {
    return g_Radar.m_PickState < 0;
}

void CancelPick(ChartViewModel& view) {
    g_Radar.m_PickState = CRadar::kPickNone;
    for (int i = 0; i < 2; ++i) g_Radar.m_PickedLat[i] = g_Radar.m_PickedLon[i] = 0.0;
    g_CursorId = ModeCursor(kModeNormal, view.m_LargeCursors);
    view.Window().HideQuickInfo();
}

}  // namespace

void KeyCancelPickOr(ChartViewModel& view, const KeyRow& row) {
    if (PickWaiting())
        CancelPick(view);
    else if (row.command)
        RunCommand(view, {row.command, CommandSource::kKey});
}
