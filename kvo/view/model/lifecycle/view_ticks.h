#pragma once
// The chart view's timer ticks, one function each, in the files of their
// concern: tick_fast.cpp (100, 1000), tick_output.cpp (1999),
// tick_housekeeping.cpp (4800, 5050, 60000). view_timers.cpp tells them
// apart by id. What a tick draws on the window's picture is a function of
// its own, which the timer loop calls only once the chart runs.

namespace kvo::raster {
class DC;
}
class ChartViewModel;

void Tick1000(ChartViewModel& view);
void Tick1999(ChartViewModel& view);
void Tick4800(ChartViewModel& view);
void Tick5050(ChartViewModel& view);
void Tick60000(ChartViewModel& view);

// The drawing of the 100 ms tick (the lights' animation) and of the 1000 ms
// tick (the own ship and the targets moved without a chart redraw).
void DrawLightAnimation(ChartViewModel& view, kvo::raster::DC& picture);
void MoveOwnShipAndTargets(ChartViewModel& view, kvo::raster::DC& picture);

// Part of the 1000 ms tick: the waypoint the GPS reported, when one waits.
void TakeGpsWaypoint(ChartViewModel& view);
