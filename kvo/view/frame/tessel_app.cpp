#include "kvo/view/frame/tessel_app.h"

#include "kvo/view/frame/main_frame.h"
#include "platform/uiqueue/ui_queue.h"

bool CTesselApp::OnInit() {
    // Worker threads wake the event loop; the idle handler runs what they posted.
    kvo::uiqueue::SetWakeHook([] { wxWakeUpIdle(); });
    Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
        kvo::uiqueue::DrainUiQueue();
        e.Skip();
    });
    auto* frame = new CMainFrame();
    frame->Show();
    SetTopWindow(frame);
    return true;
}
