#pragma once
// The 5050 ms watch of the places the ship navigates to or lies at: the
// anchor zones, the active route's turn marks (detection, warning, advance
// to the next leg, the end of the route with the autopilot output off),
// the destination waypoint's arrival zone and the GPS's own waypoint.
// Each event goes to the Messages panel with a UTC stamp, with signals
// and, for course changes, with speech.

#include "kvo/view/navigation/nav_context.h"

void WatchArrivalAndAnchor(NavContext& c);
