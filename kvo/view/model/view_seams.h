#pragma once
// What the chart view calls of parts of the program that are not built yet,
// each under the name it will have, so the start-up, the timers, the paint
// and the periodic saves are complete and fill in as those parts come: each
// says "Not built yet: ..." once (NotBuilt) and does nothing more. A part
// that is built replaces its function here by the call of the real one.
//
// By the part that supplies it:
//   waypoints and routes   SaveOrLoadWaypoints (built: the view's list),
//                          SaveOrLoadRoutes, LoadAutoplayRoute (built:
//                          view_routes.cpp), DrawStartLine (built: the
//                          Race Start form, layer_race_start.cpp)
//   the view's own panels  CreateDataPanels (built: view_data_panels.cpp),
//                          GetDestinationScreenPoint, DrawNavigationLines,
//                          UpdateNavigationPanels, WatchArrivalAndAnchor
//                          (built: view_navigation.cpp),
//   and overlays           ShowAntiGroundingReport (built:
//                          view_data_panels.cpp), UpdateCursorReadout,
//                          DrawFixBox (built:
//                          own_ship_label.cpp), DrawPrintOverlay and
//                          CreatePrintButtons (built: commands_print.cpp),
//                          UpdateTitleAndPanels
//                          (built: the title and the ship's data panel)
//   the hub's own parts    StartLogReplay, SimulateStep (built: the hub's
//                          replay and simulation), SetUpSpeechChannels

#include <string>

#include "platform/raster/dc.h"

class ChartViewModel;

// The print overlay's buttons are shown (commands_print.cpp).
extern bool g_PrintUIShown;

// Waypoints (the view's list, loaded and saved in its files) and routes.
void SaveOrLoadWaypoints(ChartViewModel& view, bool save);
void SaveOrLoadRoutes(ChartViewModel& view, bool save);
void LoadAutoplayRoute(ChartViewModel& view, const std::string& path);

// The view's own panels and overlays.
void CreateDataPanels(ChartViewModel& view);
// The destination's point (logical coordinates); false without one.
bool GetDestinationScreenPoint(ChartViewModel& view, kvo::raster::Point* point);
// The same destination's position (degrees); false without one.
bool GetDestinationPosition(ChartViewModel& view, double* lat, double* lon);
// The anti-grounding zone's report in the Chart Objects panel: its
// heading line and its body, in place of what the panel said before.
void ShowAntiGroundingReport(ChartViewModel& view, const std::string& heading,
                             const std::string& body);
void UpdateCursorReadout(ChartViewModel& view);
void DrawNavigationLines(ChartViewModel& view, kvo::raster::DC& dc);
void DrawFixBox(ChartViewModel& view, kvo::raster::DC& dc);
void DrawPrintOverlay(ChartViewModel& view, kvo::raster::DC& dc);
void CreatePrintButtons(ChartViewModel& view);
// The 1000 ms tick's GPS waypoint, destination and navigation panel.
void UpdateNavigationPanels(ChartViewModel& view);
// The 1999 ms tick's target panel, window title, own-ship and wind panels.
void UpdateTitleAndPanels(ChartViewModel& view);
// The 5050 ms tick's arrival and anchor watch.
void WatchArrivalAndAnchor(ChartViewModel& view);

// The hub's own parts.
// 1 when the replay started (the hub's answer).
int StartLogReplay(const std::string& path);
void SimulateStep();
void SetUpSpeechChannels();
