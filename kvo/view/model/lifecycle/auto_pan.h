#pragma once
// Auto-panning ("AutoCentre"): every 4800 ms the chart follows the own
// ship. A ship that has left the view is brought back to its centre; a ship
// within the inner part of the view ("AC_Ready" percent of each half)
// moves nothing; a ship between the two moves the chart so that its centre
// lies "AC_Return" percent of the half view ahead of the ship, unless the
// centre already lies ahead of it along its course.

#include "platform/raster/dc.h"

struct AutoPanInput {
    kvo::raster::Point ship;                // the own ship in view pixels (y down)
    int ship_east = 0, ship_north = 0;      // its Mercator position
    int centre_east = 0, centre_north = 0;  // the chart centre's (ovGetHome)
    kvo::raster::Rect client;               // the view's client rectangle
    double cog = 0;                         // course over ground, degrees true
    int rotation = 0;                       // the chart's rotation, degrees
    int ready = 40;                         // "AC_Ready", percent
    int back = 80;                          // "AC_Return", percent
};

enum class AutoPanMove {
    kNone,
    kCentreOnShip,  // the chart centre goes to the ship's Mercator position
    kLeadShip,      // the chart centre goes to `lead`, a view pixel ahead of the ship
};

struct AutoPanDecision {
    AutoPanMove move = AutoPanMove::kNone;
    kvo::raster::Point lead;
};

AutoPanDecision DecideAutoPan(const AutoPanInput& in);
