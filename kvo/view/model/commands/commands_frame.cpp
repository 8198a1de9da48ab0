// The framework's standard commands, as the program without a menu has them.

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"

void IgnoreCommand(ChartViewModel&, const CommandCall&) {}

CommandState DisabledCommand(const ChartViewModel&, int) {
    return {false, false};
}

// The standard New of a document without data: the document takes its first
// title and version again; the view keeps everything.
void OnFileNew(ChartViewModel& view, const CommandCall&) {
    view.Window().RenewDocument();
}

// The main frame swallows Ctrl+O and Ctrl+S; the standard bar's buttons
// would open the framework's file dialogs, which this program has no use for.
void OnFileOpenOrSave(ChartViewModel&, const CommandCall& call) {
    if (call.source == CommandSource::kAccelerator) return;
    NotBuilt(call.id == kCmdFileOpen ? "opening a document (Open)" : "saving a document (Save)");
}

void OnAppAbout(ChartViewModel& view, const CommandCall&) {
    view.Window().ShowAbout();
}
