#include "kvo/view/frame/modeless_form_registry.h"

#include <string>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/chart/tessel_view_past_track.h"
#include "kvo/view/dialogs/alarms/dlg_alarm_options.h"
#include "kvo/view/dialogs/alarms/dlg_dampen.h"
#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"
#include "kvo/view/dialogs/cursor/dlg_cursor.h"
#include "kvo/view/dialogs/display/dlg_depth_shading.h"
#include "kvo/view/dialogs/grib/dlg_grib_viewer.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/dialogs/routes/dlg_race_start.h"
#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"
#include "kvo/view/dialogs/targets/dlg_radar.h"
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

// The forms whose windows are built; the others say so when asked for.
void RegisterModelessForms(ModelessFormRegistry& registry) {
    registry.Register(FormId::kAlarms, [&registry](wxWindow* p) {
        return new CDlgAlarmOptions(p, [&registry] { registry.Toggle(FormId::kTalkingPilot); });
    });
    // Made at start-up and never destroyed before the end: its timer steps
    // the speech channels whether it is shown or not.
    registry.Register(FormId::kTalkingPilot, [](wxWindow* p) { return new CDlgTalkingPilot(p); });
    // Made at start-up: this loads the dampening and calibration settings
    // and starts the filters' one-second clock.
    registry.Register(FormId::kDampening, [](wxWindow* p) { return new CDlgDampen(p); });
    registry.Register(FormId::kGribViewer, [](wxWindow* p) { return new CDlgGribViewer(p); });
    registry.Register(FormId::kTidalStream, [](wxWindow* parent) {
        return new CDlgTidalStream(parent, g_DlgTidalStream);
    });
    registry.Register(FormId::kTargets,
                      [](wxWindow* p) { return new CDlgRadarWindow(p, g_Radar); });
    registry.Register(FormId::kRawNmeaData, [](wxWindow* p) { return new CDlgRawNmea(p); });
    registry.Register(FormId::kCursor, [](wxWindow* p) { return new CDlgCursor(p); });
    registry.Register(FormId::kRaceStart,
                      [](wxWindow* p) { return new CDlgRaceStart(p, g_DlgRaceStart); });
    // The view's own window: made in the view's start-up, when the frame
    // has its view.
    registry.Register(FormId::kDepthShading, [](wxWindow* parent) -> wxWindow* {
        auto* frame = dynamic_cast<CMainFrame*>(parent);
        CTesselView* view = frame ? frame->GetActiveView() : nullptr;
        return view ? new CDlgDepthShading(parent, view->MakeDisplayLink()) : nullptr;
    });
    registry.Register(FormId::kPastTrack, &MakePastTrackWindow);
}
