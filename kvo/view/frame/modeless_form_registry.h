#pragma once
// The one owner of the modeless forms' windows (modeless_forms.h): the main
// frame holds it, registers each form's window maker, creates every window
// hidden at start-up and shows or hides them for the commands and keys. A
// form with no window maker (not built yet) says so when asked for.

#include <wx/window.h>

#include <array>
#include <functional>

#include "kvo/view/model/modeless_forms.h"

class ModelessFormRegistry {
  public:
    using Maker = std::function<wxWindow*(wxWindow* parent)>;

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

  private:
    static size_t Index(FormId form) { return static_cast<size_t>(form); }
    std::array<Maker, static_cast<size_t>(FormId::kCount)> m_Makers;
    std::array<wxWindow*, static_cast<size_t>(FormId::kCount)> m_Windows{};
};

// The window makers of the forms built so far, registered by the frame.
void RegisterModelessForms(ModelessFormRegistry& registry);
