// What a view model without a window (or with one not built yet) gets.

#include "kvo/view/model/view_window.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/modal_answerer.h"

// Only the notice is given; nothing becomes shown, so with the default FormShown, which answers
// false, ShowForm comes here on every call.
void ViewWindow::ToggleForm(FormId form) {
    NotBuilt(std::string("the \"") + FormCaption(form) + "\" form");
}

// Cancel lets a caller go on as if the user had closed the dialog without accepting it.
int ViewWindow::RunModal(DialogForm& form) {
    NotBuilt("the \"" + form.Name() + "\" dialog");
    return kvo::view::kResultCancel;
}

void ViewWindow::OpenOptions() {
    NotBuilt("the options sheet [F9]");
}

void ViewWindow::ShowAbout() {
    NotBuilt("the About box");
}

void ViewWindow::RunNightModeForm() {
    NotBuilt("the Night Mode Settings [F7]");
}

void ViewWindow::RunCoverageBordersForm() {
    NotBuilt("the Coverage Borders Settings [B]");
}
