#pragma once
// The 40 waypoint symbol pictures (kvo/res/waypoint_icons.inc, drawn by
// tools/make_waypoint_icons.py), added to the icon table under their icon
// numbers. Called once at start-up and by every test that draws waypoints;
// calling it again changes nothing.

void AddWaypointIcons();
// The number of pictures AddWaypointIcons adds.
int WaypointIconCount();
