#pragma once
// Services the main frame and the chart view call that belong to parts of
// the program not built yet. Each one says so on standard error (once per
// service) and does the least that keeps the program honest: no sound is
// pretended, no ship time invented. Replace a function's body by the real
// call when its owner lands; callers stay as they are.

#include <cstdint>

namespace kvo::view::pending {

// Shows the Messages panel of the active view. Not built.
void ShowMessagesPanel();

// The view start-up sequence before the chart library starts (panels,
// waypoints, ports, logs, view timers) and the world background chart check.
// Not built.
void ViewStartUpSequence();

// The chart datum offset of the hub and the last past track, applied after
// the display settings at start. Not built.
void DatumOffsetAndLastTrack();

// The chart scale controller's two switches from the document. Not built.
void ScaleControllerSwitches(int first, int second);

// Destination-up rotation needs the destination's screen point
// (CTesselView::GetDestinationScreenPoint). Not built: no rotation is set.
void DestinationUpNeedsRoutes();

}  // namespace kvo::view::pending
