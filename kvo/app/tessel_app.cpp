#include "kvo/app/tessel_app.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/program_end.h"
#include "kvo/view/frame/wx_user_prompt.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

std::optional<int> g_requested_exit;

// A toolkit assertion is told on standard error and the program goes on: a
// modal assertion box would hold the chart at sea, and a program closing on
// a signal would wait on it and never save. (The GUI tests fail on them.)
void TellToolkitAssertion(const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "KVO: toolkit assertion failed at %s:%d in %s: %s %s\n",
                 file.utf8_string().c_str(), line, func.utf8_string().c_str(),
                 cond.utf8_string().c_str(), msg.utf8_string().c_str());
}

// A signal that comes during the start-up, which can take seconds, is kept
// here and acted on once the window is up.
volatile std::sig_atomic_t g_signal_during_startup = 0;

extern "C" void RememberSignal(int signal) {
    g_signal_during_startup = signal;
}

}  // namespace

std::optional<int> CTesselApp::RequestedExitCode() {
    return g_requested_exit;
}

bool CTesselApp::OnInit() {
    wxSetAssertHandler(&TellToolkitAssertion);
    // Worker threads wake the event loop; the idle handler runs what they posted.
    kvo::uiqueue::SetWakeHook([] { wxWakeUpIdle(); });
    Bind(wxEVT_IDLE, [](wxIdleEvent& e) {
        kvo::uiqueue::DrainUiQueue();
        e.Skip();
    });
    SetAppName("kVo");
    SetVendorName("Tidewisp");

    for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, RememberSignal);
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) files.push_back(argv[i].utf8_string());
    m_Start = KvoStartUp({}, files);
    if (!m_Start.run) {
        g_requested_exit = m_Start.exit_code;
        SayProgramEnds("the start-up did not complete (exit code " +
                       std::to_string(m_Start.exit_code) + ")");
        return false;
    }
    SetTopWindow(m_Start.frame);
    // A session end or `kill` sends SIGTERM (Ctrl+C in a terminal SIGINT, a
    // logout or a closed terminal SIGHUP): the program closes as if the user
    // closed the window, so every setting is saved and the chart library is
    // closed. The toolkit calls the handler from its event loop.
    SetSignalHandler(SIGTERM, CloseProgramOnSignal);
    SetSignalHandler(SIGINT, CloseProgramOnSignal);
    SetSignalHandler(SIGHUP, CloseProgramOnSignal);
    if (g_signal_during_startup)
        CallAfter([] { CloseProgramOnSignal(static_cast<int>(g_signal_during_startup)); });
    return true;
}

int CTesselApp::OnExit() {
    kvo::uiqueue::SetWakeHook(nullptr);
    // A quit the core asked for names the program's exit code.
    if (auto code = AppUserPrompt().requested_exit()) g_requested_exit = *code;
    SetUserPrompt(nullptr);
    // The frame and view are gone; the document and the instance lock go last.
    m_Start.doc.reset();
    m_Start.lock.reset();
    return wxApp::OnExit();
}
