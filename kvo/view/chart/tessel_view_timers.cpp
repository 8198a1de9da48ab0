// The chart view's six timers, each with its period in milliseconds as its
// id; the model starts them in its start-up sequence and tells them apart.

#include <wx/utils.h>

#include "kvo/view/chart/tessel_view.h"

void CTesselView::StartTimer(int id) {
    if (m_Timers.empty()) Bind(wxEVT_TIMER, &CTesselView::OnTimerEvent, this);
    auto& timer = m_Timers[id];
    if (!timer) timer = std::make_unique<wxTimer>(this, id);
    timer->Start(id);
}

void CTesselView::KillTimer(int id) {
    auto it = m_Timers.find(id);
    if (it != m_Timers.end()) it->second->Stop();
}

bool CTesselView::TimerRunning(int id) const {
    auto it = m_Timers.find(id);
    return it != m_Timers.end() && it->second->IsRunning();
}

void CTesselView::StopTimers() {
    for (auto& [id, timer] : m_Timers) timer->Stop();
    m_Timers.clear();
}

void CTesselView::OnTimerEvent(wxTimerEvent& event) {
    OnTimer(event.GetId());
}

void CTesselView::ShowWaitCursor(bool on) {
    if (on == m_WaitCursor) return;
    m_WaitCursor = on;
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}
