/*
 * Sends lines for the user to the installed sink, or to standard error while there is none, and
 * remembers keys so that a notice appears once per run. NotBuilt joins the two: the key set
 * decides whether to speak, then the sink route carries the text. The key set has its own mutex;
 * the sink pointer relies on the UI thread.
 */
#include "kvo/core/util/panel_messages.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace {
PanelMessageSink* g_sink = nullptr;
}

void SetMessagesPanelSink(PanelMessageSink* sink) {
    g_sink = sink;
}

void PostMessagesPanel(const std::string& text, int size, Colour colour, bool bold) {
    if (g_sink) {
        g_sink->Post(text, size, colour, bold);
        return;
    }
    std::fprintf(stderr, "[messages] %s%s", text.c_str(),
                 (!text.empty() && text.back() == '\n') ? "" : "\n");
}

void ShowMessagesPanel() {
    if (g_sink) g_sink->Show();
}

namespace {
std::mutex g_said_mutex;
std::set<std::string> g_said;
}  // namespace

bool OncePerRun(const std::string& key) {
    std::lock_guard lock(g_said_mutex);
    // insert tells whether the key was new, so asking and recording are one step under the lock.
    return g_said.insert(key).second;
}

void ForgetOncePerRunForTests() {
    std::lock_guard lock(g_said_mutex);
    g_said.clear();
}

bool NotBuilt(const std::string& service) {
    if (!OncePerRun("not built: " + service)) return false;
    const std::string line = "Not built yet: " + service + ".";
    if (g_sink && !g_sink->EchoesToStandardError())
        std::fprintf(stderr, "[not built] %s\n", service.c_str());
    PostMessagesPanel(line + "\n", 10, kNotBuiltColour, false);
    return true;
}

void KvoTrace(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("[trace] ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
}
