#pragma once
// The navigation View Panel, rewritten every 1999 ms: up to four sections
// the user picks (time, wind, dead reckoning, routes). With neither the
// time nor the routes section shown, wind and dead reckoning use large
// type. The highest wind speeds seen are kept in the settings record.

#include <cstdint>

#include "kvo/view/panels/view_panel.h"

class CNavTools;
class CRouteList;
class kvoNMEA;

// Sections in the order of "VP_NAV Time", "VP_NAV Wind", "VP_NAV Routes",
// "VP_NAV DR". `now` is the computer's clock. Returns 1.
int UpdateOwnShipPanel(ViewPanelForm& panel, const int sections[4], int colourScheme,
                       const kvoNMEA& hub, CNavTools& nav, CRouteList& routes, int64_t now);
