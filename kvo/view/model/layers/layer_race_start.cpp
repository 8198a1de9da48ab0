// The race start line and the approach tracks of the Race Start form, while
// its "Draw Start Line" is on (never in the base-station mode).

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/routes/race_start_form.h"
#include "kvo/view/model/layers/chart_layers.h"

void DrawRaceStartLayer(DrawContext& ctx) {
    if (g_NavTools.RaceStart[0] && !g_NavTools.BaseStationMode)
        g_DlgRaceStart.DrawStartLine(ctx.dc);
}
