#pragma once
// What a dialog family hands the chart view: the runners of its modal
// windows, tried in turn for every form the view's model runs, and the
// makers of its modeless windows, made hidden at start-up. A family's window
// module has one registration function, which its CMakeLists.txt names to
// the view (kvo_view_dialog_family); the main frame calls them all when it
// is made, so a new family needs no list of the view's changed.

#include <functional>

#include "kvo/view/dialogs/dlg_run_by_form.h"
#include "kvo/view/model/modeless_forms.h"

class wxWindow;

class DialogFamilyRegistry {
  public:
    using Maker = std::function<wxWindow*(wxWindow* parent)>;

    virtual ~DialogFamilyRegistry() = default;
    // A modal window run for its own forms.
    virtual void AddRunner(DialogRunner run) = 0;
    // The window of a modeless form; a second maker replaces the first.
    virtual void AddModeless(FormId form, Maker make) = 0;
    // Shows a hidden modeless form, hides a shown one (a window's button
    // that opens another family's form).
    virtual void ToggleForm(FormId form) = 0;
};

// Every family's registration, in the order of their folders (the build
// writes it from the families' CMake modules).
void RegisterDialogFamilies(DialogFamilyRegistry& registry);
