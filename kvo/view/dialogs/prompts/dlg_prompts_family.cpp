// The general prompts as the chart view meets them.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/prompts/dlg_input_box.h"

namespace {

// The input box keeps a form of its own: the values go in and come back.
std::optional<int> RunInputBox(wxWindow* parent, DialogForm& form) {
    auto* its = dynamic_cast<InputBoxForm*>(&form);
    if (!its) return std::nullopt;
    CDlgInputBox dialog(parent);
    dialog.Input() = *its;
    const int result = dialog.DoModal();
    *its = dialog.Input();
    return result;
}

}  // namespace

void RegisterPromptsDialogs(DialogFamilyRegistry& registry) {
    registry.AddRunner(&RunInputBox);
}
