#include "kvo/view/frame/program_end.h"

#include <wx/app.h>
#include <wx/window.h>

#include <csignal>
#include <cstdio>

#include "kvo/core/util/panel_messages.h"

namespace {

bool g_EndSaid = false;

constexpr Colour kEndRed = 0x0000FF;  // RGB(255, 0, 0)

std::string SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "signal " + std::to_string(signal);
    }
}

}  // namespace

void SayProgramEnds(const std::string& cause) {
    if (g_EndSaid) return;
    g_EndSaid = true;
    const std::string line = "KVO closes: " + cause + ".";
    PostMessagesPanel("\n" + line + "\n", 10, kEndRed, true);
    std::fprintf(stderr, "%s\n", line.c_str());
}

void ForgetProgramEnd() {
    g_EndSaid = false;
}

void CloseProgramOnSignal(int signal) {
    SayProgramEnds(SignalName(signal) + " received");
    if (!wxTheApp) return;
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
    else
        wxTheApp->ExitMainLoop();
    // The closed frame is deleted when the loop next goes idle; with no
    // input arriving, nothing else would wake it.
    wxWakeUpIdle();
}
