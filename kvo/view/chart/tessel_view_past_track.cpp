#include "kvo/view/chart/tessel_view_past_track.h"

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/pasttrack/dlg_past_track.h"
#include "kvo/view/frame/main_frame.h"

wxWindow* MakePastTrackWindow(wxWindow* frame) {
    auto* main = dynamic_cast<CMainFrame*>(frame);
    CTesselView* view = main ? main->GetActiveView() : nullptr;
    if (!view || !view->m_PastTrack) return nullptr;
    auto* window = new CDlgPastTrack(frame, g_DlgPastTrack);
    ViewPastTrackHost* host = &view->m_PastTrackHost;
    host->AttachSettingsWindow(window);
    window->Link(view->m_PastTrack.get(), &view->m_Routes,
                 [host] { host->AttachSettingsWindow(nullptr); });
    return window;
}
