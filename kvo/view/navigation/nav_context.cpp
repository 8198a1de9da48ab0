#include "kvo/view/navigation/nav_context.h"

#include "kvo/core/alarms/signals.h"
#include "kvo/core/speech/speech_output.h"

void NavAlerts::Signal(int code, int enabled) {
    PlaySignal(code, enabled, 0);
}

bool NavAlerts::ChannelDue(int64_t now) {
    return m_Channel.enabled && now - m_Channel.last >= m_Channel.interval;
}

bool NavAlerts::SpeechBusy() {
    return g_bAnnouncing.load() != 0;
}

void NavAlerts::Say(const std::string& text, int64_t now) {
    if (!m_Channel.enabled) return;
    m_Channel.last = now;
    StartSpeakTextThread(text);
}

void ShowPanelWindow(ViewPanelForm* panel) {
    if (panel && panel->m_pWindow && !panel->m_Enabled) panel->m_pWindow->Show(true);
}

void PostMessage(NavContext& c, const std::string& text, int size, Colour colour, bool bold) {
    if (c.messages) c.messages->PostPanelMessage(text, size, colour, bold);
}

void PostStamp(NavContext& c) {
    if (c.messages) c.messages->PostTimeStamp(true);
}
