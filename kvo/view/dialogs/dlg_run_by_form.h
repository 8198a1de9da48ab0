#pragma once
// A dialog window run for the form it is given: the runners a window keeps
// in a table, tried in turn until one takes the form (CDlgBase::RunModal
// runs the window itself).

#include <optional>

#include "kvo/view/dialogs/dialog_form.h"

class wxWindow;

// The result of the dialog run for `form`; nullopt for a form that is not its.
using DialogRunner = std::optional<int> (*)(wxWindow* parent, DialogForm& form);

// Runs `Dialog` when the form is its; nullopt for another form.
template <class Form, class Dialog>
std::optional<int> RunIfItsForm(wxWindow* parent, DialogForm& form) {
    auto* its = dynamic_cast<Form*>(&form);
    if (!its) return std::nullopt;
    Dialog dialog(parent, *its);
    return dialog.RunModal();
}
