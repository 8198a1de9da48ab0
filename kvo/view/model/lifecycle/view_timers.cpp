// The chart view's timers, each with its period in milliseconds as its id,
// told apart by a table. A tick that finds the view busy (painting, or
// another tick under way) is lost, not deferred.

#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/view_ticks.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/dc.h"

namespace {

using TickHandler = void (*)(ChartViewModel& view);
using TickDrawing = void (*)(ChartViewModel& view, kvo::raster::DC& picture);

struct TimerRow {
    int id;
    TickHandler tick;  // null: the tick only draws
    TickDrawing draw;  // after the tick; null: it draws nothing
};

constexpr TimerRow kTimers[] = {
    {100, nullptr, &DrawLightAnimation}, {1000, &Tick1000, &MoveOwnShipAndTargets},
    {1999, &Tick1999, nullptr},          {4800, &Tick4800, nullptr},
    {5050, &Tick5050, nullptr},          {60000, &Tick60000, nullptr},
};

}  // namespace

void ChartViewModel::OnTimer(int id) {
    if (m_InDraw || m_InTimer) return;
    for (const TimerRow& row : kTimers) {
        if (row.id != id) continue;
        m_InTimer = true;
        if (row.tick) row.tick(*this);
        // Before the chart runs the window has no picture (the first paint
        // after the chart library opened makes it), and no tick draws; the
        // rest of each tick goes on as the start-up's questions wait.
        if (kvo::raster::DC* picture = Window().PictureDC(); picture && row.draw)
            row.draw(*this, *picture);
        m_InTimer = false;
        return;
    }
}
