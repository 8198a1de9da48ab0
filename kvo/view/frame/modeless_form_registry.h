#pragma once
// The one owner of the modeless forms' windows (modeless_forms.h) and of
// the modal windows' runners: the main frame holds it, the dialog families
// register their windows in it, it creates every modeless window hidden at
// start-up and shows or hides them for the commands and keys, and runs the
// window of each form the chart view's model runs. A form with no window
// maker (not built yet) says so when asked for.

#include <wx/window.h>

#include <array>
#include <optional>
#include <vector>

#include "kvo/view/dialogs/dlg_family.h"

class ModelessFormRegistry : public DialogFamilyRegistry {
  public:
    // Before CreateAll; a second maker for the same form replaces the first.
    void Register(FormId form, Maker make);
    // Makes the form's window, hidden, when it has a maker and no window
    // yet (the view's start-up makes them one by one, in its order).
    void Create(FormId form, wxWindow* parent);
    // Makes each registered form's window not made yet, hidden.
    void CreateAll(wxWindow* parent);
    // Shows a hidden form, hides a shown one.
    void Toggle(FormId form);
    // Shows the form (and brings it to the front).
    void Show(FormId form);
    bool Shown(FormId form) const;
    // The form's window, or nullptr.
    wxWindow* Window(FormId form) const;
    // The result of the modal window of `form`, run on `parent`; nullopt
    // when no family runs that form.
    std::optional<int> RunModal(wxWindow* parent, DialogForm& form) const;

    void AddRunner(DialogRunner run) override { m_Runners.push_back(run); }
    void AddModeless(FormId form, Maker make) override { Register(form, std::move(make)); }
    void ToggleForm(FormId form) override { Toggle(form); }

  private:
    static size_t Index(FormId form) { return static_cast<size_t>(form); }
    std::array<Maker, static_cast<size_t>(FormId::kCount)> m_Makers;
    std::array<wxWindow*, static_cast<size_t>(FormId::kCount)> m_Windows{};
    std::vector<DialogRunner> m_Runners;
};

// Every dialog family's windows, and the chart view's own modeless windows,
// registered by the frame.
void RegisterModelessForms(ModelessFormRegistry& registry);
