// The depth alarms: every depth sentence and the hub's 4510 ms timer pass
// here. A depth that stops arriving ages out after 5 seconds; the shallow
// alarm sounds at most every 5 seconds and the deep alarm every 10 while
// depths keep coming. Intervals come from the hub's steady clock.

#include <cstdio>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"

namespace {

constexpr int64_t kDepthAgeMs = 5000;
constexpr int64_t kShallowHoldOffMs = 5000;
constexpr int64_t kDeepHoldOffMs = 10000;

void ReportDepthAlarm(const char* heading, float depth, float threshold) {
    char text[160];
    std::snprintf(text, sizeof text, "%s\tWater Depth = %.1f\n\tAlarm setting = %.1f\n\n", heading,
                  depth, threshold);
    PostMessagesPanel(text, 8, static_cast<Colour>(-1), false);
    ShowMessagesPanel();
}

}  // namespace

float kvoNMEA::CheckDepthAlarms(float depth, int kind) {
    const int64_t now = ClockMs();
    if (m_LastDepthMs == 0) m_LastDepthMs = now;
    if (kind == 0) {
        if (now - m_LastDepthMs <= kDepthAgeMs) return depth;
        m_DepthTransducer = m_DepthKeel = m_DepthWater = kNoDepth;
        m_LastDepthMs = now;
        if (m_pWindow) {
            m_pWindow->EnableItem(kCtlTitleDepthTransducer, false);
            m_pWindow->EnableItem(kCtlTitleDepthKeel, false);
        }
        return kNoDepth;
    }
    m_LastDepthMs = now;
    m_bDepthArrived = true;
    return depth;
}

void kvoNMEA::TestDepthAlarms() {
    m_bDepthArrived = false;
    if (!(m_DepthWater > 0)) return;  // no depth, or the missing mark
    const int64_t since = ClockMs() - m_LastDepthAlarmMs;
    const AlarmSound& shallow = g_NavTools.DepthLo;
    const AlarmSound& deep = g_NavTools.DepthHi;
    if (shallow.defs[0].enable && since > kShallowHoldOffMs && m_DepthWater < shallow.threshold) {
        StartAlarmSound(&shallow);
        ReportDepthAlarm("\nShallow Depth Alarm:", m_DepthWater, shallow.threshold);
        m_LastDepthAlarmMs = ClockMs();
    }
    if (deep.defs[0].enable && since > kDeepHoldOffMs && m_DepthWater > deep.threshold) {
        StartAlarmSound(&deep);
        ReportDepthAlarm("\nDeep Water Alarm:\n", m_DepthWater, deep.threshold);
        m_LastDepthAlarmMs = ClockMs();
    }
}
