#include "kvo/view/frame/tessel_app.h"

#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/tessel_doc.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "platform/uiqueue/ui_queue.h"

namespace {
std::optional<int> g_requested_exit;
}

std::optional<int> CTesselApp::RequestedExitCode() {
    return g_requested_exit;
}

bool CTesselApp::OnInit() {
    // Worker threads wake the event loop; the idle handler runs what they posted.
    kvo::uiqueue::SetWakeHook([] { wxWakeUpIdle(); });
    Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
        kvo::uiqueue::DrainUiQueue();
        e.Skip();
    });
    SetAppName("kVo");
    SetVendorName("Tidewisp");

    start_ = KvoStartUp({});
    if (!start_.run) {
        g_requested_exit = start_.exit_code;
        return false;
    }
    SetTopWindow(start_.frame);
    return true;
}

int CTesselApp::OnExit() {
    kvo::uiqueue::SetWakeHook(nullptr);
    // A quit the core asked for names the program's exit code.
    if (auto code = AppUserPrompt().requested_exit()) g_requested_exit = *code;
    SetUserPrompt(nullptr);
    // The frame and view are gone; the document and the instance lock go last.
    start_.doc.reset();
    start_.lock.reset();
    return wxApp::OnExit();
}
