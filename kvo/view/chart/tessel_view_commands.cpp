// The chart view's commands: every command of the tool bars, the
// accelerators and the keys runs through the command table.

#include "kvo/view/chart/tessel_view.h"

void CTesselView::OnCommand(int id, CommandSource source) {
    // A command given while the start-up still runs finds the whole
    // program up.
    FinishStartup();
    RunCommand(*this, {id, source});
}

CommandState CTesselView::OnUpdateCommand(int id) const {
    return UpdateCommand(*this, id);
}
