// The chart view's six timers, each with its period in milliseconds as its
// id; the model tells them apart.

#include "kvo/view/chart/tessel_view.h"

void CTesselView::StartTimers() {
    if (!m_Timers.empty()) return;
    for (int id : kTimerIds) {
        auto timer = std::make_unique<wxTimer>(this, id);
        timer->Start(id);
        m_Timers.push_back(std::move(timer));
    }
    Bind(wxEVT_TIMER, &CTesselView::OnTimerEvent, this);
}

void CTesselView::StopTimers() {
    for (auto& timer : m_Timers) timer->Stop();
    m_Timers.clear();
}

void CTesselView::OnTimerEvent(wxTimerEvent& event) {
    OnTimer(event.GetId());
}
