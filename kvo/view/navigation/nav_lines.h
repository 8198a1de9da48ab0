#pragma once
// The chart view's measuring aids, drawn on every paint after the chart:
// the navigation-line box (position, variation, distance, bearing,
// reciprocal, time to go and meridian time of the picked point from the
// ship), the chain of up to five range-and-bearing legs, and the screen
// point the ship is heading for.
//
// The view draws in device pixels (y down); positions go through
// DegreeToScreen.

#include <cstdint>
#include <string>

#include "platform/raster/dc.h"

class CNavTools;
class CRouteList;
class CTargets;
class CWaypoint;
class CWaypointList;
class kvoNMEA;

// A point picked for the range-and-bearing lines, as the chart view keeps
// them: the first point's kind is the lines' mode.
struct RangeBearingPoint {
    // 0 empty (ends the chain), 1 placed in a chain that starts at the ship,
    // 2 first point of a free chain.
    int kind = 0;
    double lat = 0, lon = 0;  // degrees
};
inline constexpr int kRangeBearingPoints = 6;
inline constexpr int kRangeBearingLegsDuz = kRangeBearingPoints - 1;

// A leg goes from point i of the kRangeBearingPoints to the next while every
// point up to that next one is placed.
bool LegGoesOn(const RangeBearingPoint* points, int i);

struct NavLineScene {
    const kvoNMEA& hub;
    const CNavTools& nav;
    double point_lat = 68.0, point_lon = 123.0;  // the navigation-line point
    bool declutter = false;
    // Base-station mode measures from the AIS panel's selected target.
    const CTargets* base_target = nullptr;
    int range_bearing_mode = 0;                 // 0 off, 1 tied to the ship, other: free chain
    const RangeBearingPoint* points = nullptr;  // kRangeBearingPoints of them
};

// The text of the navigation-line box (what DrawNavigationLineBox writes).
std::string NavigationLineText(const NavLineScene& s);
void DrawNavigationLineBox(kvo::raster::DC& dc, const NavLineScene& s);
// The font of the box's text.
kvo::raster::Font NavigationLineBoxFont();
// The legs as drawn; returns how many red legs there were.
int DrawRangeBearingLines(kvo::raster::DC& dc, const NavLineScene& s);
// One labelled line: "distance bearing" at its middle.
void DrawMeasuredLine(kvo::raster::DC& dc, const NavLineScene& s, double lat1, double lon1,
                      double lat2, double lon2, uint32_t colour, int width, int penStyle);

// The waypoint the ship heads for: the MOB waypoint while the MOB runs
// (`mob` non-null), else the destination waypoint, else the active
// route's next mark (`*lat`, `*lon`). False when there is none. `current`
// receives the waypoint found (null for a route mark).
bool FindDestination(CWaypoint* mob, CWaypointList& waypoints, CRouteList& routes, double* lat,
                     double* lon, CWaypoint** current);
