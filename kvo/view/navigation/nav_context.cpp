/*
 * Connects the navigation panels to the program's sounds, to the Talking Pilot's global N2D
 * channel and to the panel windows. The helpers below do nothing when the panel they need is
 * absent.
 */
#include "kvo/view/navigation/nav_context.h"

#include "kvo/core/alarms/signals.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/view/quickinfo/quick_info_form.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"

void NavAlerts::Signal(int code, int enabled) {
    PlaySignal(code, enabled, 0);
}

bool NavAlerts::ChannelEnabled() {
    return g_TalkingPilot.m_N2D.m_bEnabled != 0;
}

// The Talking Pilot's one-second step counts the channel's seconds.
bool NavAlerts::ChannelDue(int64_t /*now*/) {
    // A channel that is switched off is not due, however many seconds it has counted.
    return ChannelEnabled() && g_TalkingPilot.m_N2D.IsDue();
}

bool NavAlerts::RangeBox() {
    return g_TalkingPilot.m_N2D.m_bSayBefore != 0;
}

bool NavAlerts::TimeBox() {
    return g_TalkingPilot.m_N2D.m_bSayAfter != 0;
}

bool NavAlerts::XteBox() {
    return g_TalkingPilot.m_N2D.m_bAlert != 0;
}

bool NavAlerts::SpeechBusy() {
    return g_bAnnouncing.load() != 0;
}

void NavAlerts::Say(const std::string& text, int64_t /*now*/) {
    g_TalkingPilot.m_N2D.Say(text);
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

void HideCrossTrackBox(NavContext& c) {
    if (c.state.xte_box_text.empty()) return;
    // The box is hidden only while it still holds the warning's own text; a pop-up that has
    // replaced it stays. The remembered text is dropped in both cases.
    if (c.alerts.PopupShown() && c.quick_info.m_Text == c.state.xte_box_text) c.alerts.HidePopup();
    c.state.xte_box_text.clear();
}
