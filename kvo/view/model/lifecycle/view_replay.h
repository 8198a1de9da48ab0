#pragma once
// The view's side of the hub's log replay and simulation.

#include <string>

class ChartViewModel;

// The hub's log replay started from `path`: 1 when it started (the hub's
// answer).
int StartLogReplay(const std::string& path);
// One step of the hub's simulation.
void SimulateStep();

// The 1000 ms tick: once the autoplay log the start-up replays gives its
// first fix, the chart is centred on the ship (the stored home may lie
// anywhere), as "Centre at Ship" would; later fixes leave the chart alone.
// A live run's first fix from a port does the same when the ship is off
// the view.
void CentreAtReplayFix(ChartViewModel& view);
