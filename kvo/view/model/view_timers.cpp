// The chart view's timers, each with its period in milliseconds as its id,
// told apart by a table. A tick that finds the paint running is lost, not
// deferred.

#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/weather/grib_chart_layer.h"

namespace {

using TickHandler = void (*)(ChartViewModel& view);

// Only while light animation is on; it keeps firing and does nothing otherwise.
void Tick100(ChartViewModel& view) {
    if (view.m_LightAnimate) NotBuilt("light animation and the fix on the chart (100 ms timer)");
}

// The moving layers are redrawn on the window's picture without a chart redraw.
void Tick1000(ChartViewModel& view) {
    if (kvo::raster::DC* dc = view.Window().PictureDC()) {
        view.DrawMovingLayers(*dc, view.Window().ClientRect());
        view.Window().ShowPictureChanges();
    }
    // The weather slide-show's step; a new forecast redraws the chart.
    GribAnimationTimer(g_DlgGribViewer);
    NotBuilt("destination, route progress and the navigation panels (1000 ms timer)");
}

void Tick1999(ChartViewModel&) {
    g_NMEA.RunOutputSchedule();
    NotBuilt("the window title and the data panels (1999 ms timer)");
}

void Tick4800(ChartViewModel&) {
    NotBuilt("port keep-alive, auto-centre and the periodic chart redraw (4800 ms timer)");
}

void Tick5050(ChartViewModel&) {
    NotBuilt("past-track sampling and arrival watch (5050 ms timer)");
}

void Tick60000(ChartViewModel&) {
    NotBuilt("saving waypoints, routes and the past track (60000 ms timer)");
}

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
