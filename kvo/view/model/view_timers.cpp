// The chart view's timers, each with its period in milliseconds as its id,
// told apart by a table. A tick that finds the view busy (painting, or
// another tick under way) is lost, not deferred.

#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_ticks.h"
#include "platform/profile/profile_store.h"

namespace {

using TickHandler = void (*)(ChartViewModel& view);

struct TimerRow {
    int id;
    TickHandler tick;
};

constexpr TimerRow kTimers[] = {
    {100, &Tick100},   {1000, &Tick1000}, {1999, &Tick1999},
    {4800, &Tick4800}, {5050, &Tick5050}, {60000, &Tick60000},
};

}  // namespace

void ChartViewModel::OnTimer(int id) {
    if (m_InDraw || m_InTimer) return;
    for (const TimerRow& row : kTimers) {
        if (row.id != id) continue;
        m_InTimer = true;
        row.tick(*this);
        m_InTimer = false;
        return;
    }
}
