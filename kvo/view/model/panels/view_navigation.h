#pragma once
// The chart view's share of the navigation panels and the route
// following: it fills the navigation context from its own members and
// the hub, and chooses the destination every second.

#include "kvo/view/navigation/nav_context.h"
#include "platform/raster/dc.h"

class ChartViewModel;

// The hub's leg starts afresh from the ship: the next second's pass takes
// the own position as its origin.
void RestartNavigationLeg();

// The destination panel, when shown, written afresh without a label, start
// time or position (the night scheme changed its colours).
void RefreshDestinationPanel(ChartViewModel& view);

// The context of one pass, with the clock read now.
NavContext NavigationContextOf(ChartViewModel& view);
// The 1999 ms tick's targets panel (in its detail mode) and navigation panel.
void UpdateTargetAndNavigationPanels(ChartViewModel& view);

// The destination's point (logical coordinates); false without one.
bool GetDestinationScreenPoint(ChartViewModel& view, kvo::raster::Point* point);
// The same destination's position (degrees); false without one.
bool GetDestinationPosition(ChartViewModel& view, double* lat, double* lon);
// The navigation lines layer: the range and bearing chain, the lines to
// the destination.
void DrawNavigationLines(ChartViewModel& view, kvo::raster::DC& dc);
// The 1000 ms tick's GPS waypoint, destination and navigation panel.
void UpdateNavigationPanels(ChartViewModel& view);
// The 5050 ms tick's arrival and anchor watch.
void WatchArrivalAndAnchor(ChartViewModel& view);
