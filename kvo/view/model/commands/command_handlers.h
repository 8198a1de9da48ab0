#pragma once
// The handlers the command table names, by concern:
//   commands_frame.cpp        the framework's standard commands
//   commands_display.cpp      chart levels, display switches, declutter,
//                             centre at ship, auto-panning
//   commands_perspective.cpp  the perspective view and its controls
//   commands_forms.cpp        commands that show and hide modeless forms,
//                             and the display dialogs
//   commands_panels.cpp       the View Panels menu
//   commands_chart_info.cpp   the info mode and the nearest-service search
//   commands_man_over_board.cpp  the man-overboard command
//   commands_goto.cpp         "Goto Absolute Position"
//   commands_shortcuts.cpp    the keyboard and mouse shortcuts card
// Each has the table's signature; an update handler's name starts "Update".

#include "kvo/view/model/commands/command_table.h"

// commands_frame.cpp
void OnFileNew(ChartViewModel& view, const CommandCall& call);
void OnFileOpenOrSave(ChartViewModel& view, const CommandCall& call);
void OnAppAbout(ChartViewModel& view, const CommandCall& call);

// commands_display.cpp
void OnChartLevel(ChartViewModel& view, const CommandCall& call);
CommandState UpdateChartLevel(const ChartViewModel& view, int id);
void OnDisplayToggle(ChartViewModel& view, const CommandCall& call);
CommandState UpdateDisplayToggle(const ChartViewModel& view, int id);
void OnShowSpotSoundings(ChartViewModel& view, const CommandCall& call);
CommandState UpdateShowSpotSoundings(const ChartViewModel& view, int id);
void OnToggleDynamicShading(ChartViewModel& view, const CommandCall& call);
CommandState UpdateToggleDynamicShading(const ChartViewModel& view, int id);
void OnDeclutterChartDisplay(ChartViewModel& view, const CommandCall& call);
CommandState UpdateDeclutterChartDisplay(const ChartViewModel& view, int id);
void OnCentreAtShip(ChartViewModel& view, const CommandCall& call);
CommandState UpdateCentreAtShip(const ChartViewModel& view, int id);
void OnAutoPanningMode(ChartViewModel& view, const CommandCall& call);
CommandState UpdateAutoPanningMode(const ChartViewModel& view, int id);

// commands_perspective.cpp
void OnTogglePerspectiveOverheadView(ChartViewModel& view, const CommandCall& call);
void OnPerspectiveView(ChartViewModel& view, const CommandCall& call);
void OnEndPerspectiveMode(ChartViewModel& view, const CommandCall& call);
void OnRotateView(ChartViewModel& view, const CommandCall& call);
void OnRaiseViewingAngle(ChartViewModel& view, const CommandCall& call);
void OnLowerViewingAngle(ChartViewModel& view, const CommandCall& call);
void OnMoveCloserOrAway(ChartViewModel& view, const CommandCall& call);
CommandState UpdatePerspectiveOn(const ChartViewModel& view, int id);
CommandState UpdatePerspectiveEnabled(const ChartViewModel& view, int id);

// commands_forms.cpp
void OnNightModeSettings(ChartViewModel& view, const CommandCall& call);
void OnCoverageBordersSettings(ChartViewModel& view, const CommandCall& call);
CommandState UpdateChartBoundingBoxes(const ChartViewModel& view, int id);
void OnAlarmsAndSpeech(ChartViewModel& view, const CommandCall& call);
void OnChartTargets(ChartViewModel& view, const CommandCall& call);
CommandState UpdateChartTargets(const ChartViewModel& view, int id);
CommandState UpdateAlarmsAndSpeech(const ChartViewModel& view, int id);
void OnToggleTalkingPilot(ChartViewModel& view, const CommandCall& call);
void OnGribWeatherOverlays(ChartViewModel& view, const CommandCall& call);
CommandState UpdateGribWeatherOverlays(const ChartViewModel& view, int id);

// commands_panels.cpp
void OnViewPanelsMenu(ChartViewModel& view, const CommandCall& call);
CommandState UpdateViewPanelsMenu(const ChartViewModel& view, int id);

// commands_chart_info.cpp
// The mouse modes and the zoom steps (view_mouse_modes.cpp).
void OnNavigationLineFromShip(ChartViewModel& view, const CommandCall& call);
void OnRangeAndBearingLines(ChartViewModel& view, const CommandCall& call);
void OnMarkChartPlaceAWaypoint(ChartViewModel& view, const CommandCall& call);
void OnZoomIn(ChartViewModel& view, const CommandCall& call);
void OnZoomOut(ChartViewModel& view, const CommandCall& call);
CommandState UpdateMouseMode(const ChartViewModel& view, int id);
void OnEnableInfoMode(ChartViewModel& view, const CommandCall& call);
CommandState UpdateEnableInfoMode(const ChartViewModel& view, int id);
void OnFindAPortOrService(ChartViewModel& view, const CommandCall& call);

// commands_man_over_board.cpp
void OnManOverBoard(ChartViewModel& view, const CommandCall& call);
CommandState UpdateManOverBoard(const ChartViewModel& view, int id);

// commands_goto.cpp
void OnGotoPosition(ChartViewModel& view, const CommandCall& call);
// The All Waypoints dialog (commands_all_waypoints.cpp), also reached
// without a command.
void OnAllWaypoints(ChartViewModel& view, const CommandCall& call);
void RunAllWaypoints(ChartViewModel& view);

// commands_shortcuts.cpp (F1, which has no command number)
void ShowShortcutsDialog(ChartViewModel& view);

// commands_ship_pos.cpp: Centre at Ship on a chart already centred there.
void DropShipPosWaypoint(ChartViewModel& view);

// commands_print.cpp
void OnPrintTheChart(ChartViewModel& view, const CommandCall& call);
CommandState UpdatePrintTheChart(const ChartViewModel& view, int id);
void OnPrintOverlayButton(ChartViewModel& view, const CommandCall& call);
void OnFilePrint(ChartViewModel& view, const CommandCall& call);
CommandState UpdateFilePrintPreview(const ChartViewModel& view, int id);
