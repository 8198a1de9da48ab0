// "MOB - Man Over Board": starts the procedure after the user confirms, or,
// while it runs, offers to end it.

#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/command_handlers.h"

void OnManOverBoard(ChartViewModel& view, const CommandCall&) {
    view.Mob().StartManOverBoard(0);
}
