#pragma once
// The destination View Panel, rewritten once a second while the ship is
// navigating to a man-overboard point, a destination waypoint or the next
// turn mark: label, elapsed time, the destination's position, the steering
// advice, distance and bearing, cross-track error, VMG, time to go and
// ETA. The same pass sounds the off-course alarm, raises and cancels the
// cross-track warning (with the lane check against the active route's XTE
// guidelines) and makes the destination channel's announcement.

#include <cstdint>
#include <string>

#include "kvo/view/navigation/nav_context.h"

// `start` above 0 shows the time since then. The night-mode colour
// refresh (empty label, position 0, 0) only draws the panel: no alarm,
// warning, warning-state change or speech. Returns 1.
int UpdateN2DPanel(NavContext& c, const std::string& label, int64_t start, double lat, double lon);
