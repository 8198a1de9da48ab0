/*
 * Hands each text to the installed sink, or else to the Messages panel.
 */
#include "kvo/targets/targets_panel.h"

#include "kvo/core/util/panel_messages.h"

namespace {
// Never deleted here: the installer must reset it before destroying the sink.
TargetsPanelSink* g_sink = nullptr;
}

void SetTargetsPanelSink(TargetsPanelSink* sink) {
    g_sink = sink;
}

void PostTargetsPanel(const std::string& text, uint32_t colour) {
    if (g_sink) {
        g_sink->Post(text, colour);
        return;
    }
    PostMessagesPanel(text, 8, colour, false);
}
