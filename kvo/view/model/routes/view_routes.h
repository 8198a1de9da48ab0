#pragma once
// The chart view's routes: the route list and its editor given the view's
// windows (questions, the name prompt, the Route Menu, the route dialog, All
// Routes, the file chooser, the chart zoom, the help pop-up), the route
// commands of the tool bars with their button states, the route box, the
// loading and saving of route files, and the left clicks of route editing
// and of the waypoint mode (view_route_mouse.cpp).

#include <string>

#include "kvo/view/model/commands/command_table.h"
#include "platform/raster/dc.h"

class ChartViewModel;
class CRoute;
class CWaypoint;

// Gives the view's route list, route editor and waypoint list their hooks.
void ConnectRouteEditing(ChartViewModel& view);
// After the editor acted: the view's mode and cursor follow the editor's
// tool mode, the help pop-up shows or hides.
void FollowRouteEditor(ChartViewModel& view);

// "Routing Tool" (32918): route mode on or off.
void OnRoutingToolCommand(ChartViewModel& view, const CommandCall& call);
// The route tool bar (37190 to 37206) and its buttons' states.
void OnRouteToolBarCommand(ChartViewModel& view, const CommandCall& call);
CommandState UpdateRouteToolBarCommand(const ChartViewModel& view, int id);
// Line `line` of the route box was chosen (0: "Select a route ...").
void OnRouteBoxChosen(ChartViewModel& view, int line);

// The view's waypoint list loaded from or saved to its file.
void SaveOrLoadWaypoints(ChartViewModel& view, bool save);
// The route files: every route saved, or the route files loaded.
void SaveOrLoadRoutes(ChartViewModel& view, bool save);
// The route the autoplay log names, loaded from `path`.
void LoadAutoplayRoute(ChartViewModel& view, const std::string& path);
// The closing save: every route saved to its file, then removed.
void SaveAndRemoveAllRoutes(ChartViewModel& view);

// The left click in the route tool bar's insert-marks or delete-marks
// mode; false when neither is on.
bool OnRouteSubModeClick(ChartViewModel& view, kvo::raster::Point p);
// The left click in route mode (16): start a route, add, move or select a
// mark, the Route Menu; false in any other mode.
bool OnRouteModeClick(ChartViewModel& view, kvo::raster::Point p);
// A waypoint's own form, with its zone alarm changes reported afterwards;
// the form's result (1 Close, 2 Cancel, kShowAllWaypoints).
constexpr int kShowAllWaypoints = 1243;
int OpenWaypointForm(ChartViewModel& view, CWaypoint& wp);
// A new waypoint drawn straight onto the window's picture, without a chart
// redraw.
void DrawNewWaypoint(ChartViewModel& view, CWaypoint& wp);
// The rubber band (m_RouteRubberBand) moved to the mouse at `p` on the window's
// picture: the figure on screen removed in NOT-XOR, the new one drawn (the
// line from the anchor, the leg on to the second point, the end box).
// With `eraseOnly` the figure is only removed. Nothing while it is inactive.
void DrawRubberBand(ChartViewModel& view, kvo::raster::DC& dc, kvo::raster::Point p,
                    bool eraseOnly = false);
// The figure on the picture removed (the band keeps its anchors).
void EraseRubberBand(ChartViewModel& view);
// The route editor's band figure drawn again as it was, on a picture that
// lost it inside the dc's clip.
void PutBackRubberBand(ChartViewModel& view, kvo::raster::DC& dc);
// The mouse moved over the chart: the band follows it on the picture.
void TrackRubberBand(ChartViewModel& view, kvo::raster::Point p);
