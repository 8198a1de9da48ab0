// "Goto Absolute Position" (Alt+Space): the dialog filled with the chart's
// centre, scale and level; after OK the chart goes to the typed scale, then
// the chosen level, and is centred on the typed position.

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/goto/goto_position_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/scale/chart_scale_ctl.h"

void OnGotoPosition(ChartViewModel& view, const CommandCall&) {
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    double lat = 0, lon = 0;
    ovMerc2Degree(north, east, &lat, &lon);
    GotoPositionForm form;
    form.PreFill(lat, lon, ovGetZoomedDisplayScale(), ovGetLevel());
    if (view.Window().RunModal(form) != kvo::view::kResultOk) return;
    SetDisplayScale(static_cast<uint32_t>(form.ChosenScale()));
    SetLevel(static_cast<short>(form.ChosenLevel()));
    ovDegree2Merc(form.Latitude(), form.Longitude(), &north, &east);
    view.CentreChartAt(north, east);
}
