#include "kvo/view/frame/modeless_form_registry.h"

#include <string>

#include "kvo/core/util/panel_messages.h"

void ModelessFormRegistry::Register(FormId form, Maker make) {
    if (form == FormId::kCount) return;
    m_Makers[Index(form)] = std::move(make);
}

void ModelessFormRegistry::CreateAll(wxWindow* parent) {
    if (m_Created) return;
    m_Created = true;
    for (size_t i = 0; i < m_Makers.size(); ++i) {
        if (!m_Makers[i]) continue;
        m_Windows[i] = m_Makers[i](parent);
        if (m_Windows[i]) m_Windows[i]->Hide();
    }
}

void ModelessFormRegistry::Toggle(FormId form) {
    wxWindow* window = Window(form);
    if (!window) {
        NotBuilt(std::string("the \"") + FormCaption(form) + "\" form");
        return;
    }
    window->Show(!window->IsShown());
}

bool ModelessFormRegistry::Shown(FormId form) const {
    wxWindow* window = Window(form);
    return window && window->IsShown();
}

wxWindow* ModelessFormRegistry::Window(FormId form) const {
    return form == FormId::kCount ? nullptr : m_Windows[Index(form)];
}

// No form window is built yet; each form's window registers its maker here
// as it comes, e.g.
//   registry.Register(FormId::kAlarms, [](wxWindow* p) { return new CDlgAlarmOptions(p); });
void RegisterModelessForms(ModelessFormRegistry&) {}
