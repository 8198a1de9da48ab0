#include "kvo/view/frame/modeless_form_registry.h"

#include <string>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/chart/tessel_view_past_track.h"
#include "kvo/view/dialogs/display/dlg_depth_shading.h"
#include "kvo/view/frame/main_frame.h"

void ModelessFormRegistry::Register(FormId form, Maker make) {
    if (form == FormId::kCount) return;
    m_Makers[Index(form)] = std::move(make);
}

void ModelessFormRegistry::Create(FormId form, wxWindow* parent) {
    if (form == FormId::kCount) return;
    const size_t i = Index(form);
    if (!m_Makers[i] || m_Windows[i]) return;
    m_Windows[i] = m_Makers[i](parent);
    if (m_Windows[i]) m_Windows[i]->Hide();
}

void ModelessFormRegistry::CreateAll(wxWindow* parent) {
    for (size_t i = 0; i < m_Makers.size(); ++i) Create(static_cast<FormId>(i), parent);
}

namespace {

wxWindow* BuiltWindow(const ModelessFormRegistry& registry, FormId form) {
    wxWindow* window = registry.Window(form);
    if (!window) NotBuilt(std::string("the \"") + FormCaption(form) + "\" form");
    return window;
}

}  // namespace

void ModelessFormRegistry::Toggle(FormId form) {
    if (wxWindow* window = BuiltWindow(*this, form)) window->Show(!window->IsShown());
}

void ModelessFormRegistry::Show(FormId form) {
    if (wxWindow* window = BuiltWindow(*this, form)) {
        window->Show();
        window->Raise();
    }
}

bool ModelessFormRegistry::Shown(FormId form) const {
    wxWindow* window = Window(form);
    return window && window->IsShown();
}

wxWindow* ModelessFormRegistry::Window(FormId form) const {
    return form == FormId::kCount ? nullptr : m_Windows[Index(form)];
}

std::optional<int> ModelessFormRegistry::RunModal(wxWindow* parent, DialogForm& form) const {
    for (DialogRunner run : m_Runners)
        if (std::optional<int> result = run(parent, form)) return result;
    return std::nullopt;
}

// The families' windows; the chart view's own ones need the frame's view.
void RegisterModelessForms(ModelessFormRegistry& registry) {
    RegisterDialogFamilies(registry);
    // The view's own window: made in the view's start-up, when the frame
    // has its view.
    registry.Register(FormId::kDepthShading, [](wxWindow* parent) -> wxWindow* {
        auto* frame = dynamic_cast<CMainFrame*>(parent);
        CTesselView* view = frame ? frame->GetActiveView() : nullptr;
        return view ? new CDlgDepthShading(parent, view->MakeDisplayLink()) : nullptr;
    });
    registry.Register(FormId::kPastTrack, &MakePastTrackWindow);
}
