#pragma once
// The program's command numbers: the buttons of the six tool bars, the
// accelerator table and the commands the chart view's keys call. Each
// number has one row in the command table (command_table.cpp), and where
// the command has a status-bar prompt the string table holds it under the
// same number. Numbers 57600 and above are the framework's standard ones.

enum CommandId : int {
    // Standard bar (128) and the framework's standard commands.
    kCmdFileNew = 57600,
    kCmdFileOpen = 57601,
    kCmdFileSave = 57603,
    kCmdFilePrint = 57607,
    kCmdEditCopy = 57634,
    kCmdEditCut = 57635,
    kCmdEditPaste = 57637,
    kCmdEditUndo = 57643,
    kCmdAppAbout = 57664,

    // "KVO Tools" (360).
    kCmdZoomIn = 32922,
    kCmdZoomOut = 32923,
    kCmdCentreAtShip = 32906,
    kCmdAutoPanningMode = 32916,
    kCmdMarkChartPlaceAWaypoint = 32919,
    kCmdNavigationLineFromShip = 32913,
    kCmdRangeAndBearingLines = 32917,
    kCmdRoutingTool = 32918,
    kCmdManOverBoard = 32908,
    kCmdChartTargets = 32920,
    kCmdFindAPortOrService = 32924,
    kCmdAlarmsAndSpeech = 37189,
    kCmdDeclutterChartDisplay = 32900,
    kCmdViewPanelsMenu = 32927,
    kCmdPrintTheChart = 32945,
    kCmdGribWeatherOverlays = 37188,
    kCmdEnableInfoMode = 32790,

    // "Chart Levels" (352): level n is kCmdChartLevelFirst + n, 0 to 13.
    kCmdChartLevelFirst = 32808,
    kCmdChartLevelLast = 32821,

    // "Chart Display Toggles" (358).
    kCmdAvoidGreyCharts = 32799,
    kCmdAllowOverZooming = 32801,
    kCmdSkipEmptyLevels = 32803,
    kCmdVirtualCartography = 32806,
    kCmdMixChartLevels = 32856,
    kCmdToggleTideSymbols = 32804,
    kCmdTypeOfSeabed = 32802,
    kCmdShowSpotSoundings = 32800,
    kCmdChartBoundingBoxes = 32805,
    kCmdNightModeSettings = 32939,
    kCmdToggleTextDisplay = 59150,
    kCmdToggleRoads = 32793,
    kCmdLightAnimation = 32788,
    kCmdToggleDynamicShading = 32794,
    kCmdPerspectiveView = 32791,

    // "Perspective View Controls" (361) and the two commands without a button.
    kCmdRotateViewClockwise = 32780,
    kCmdRotateViewCounterClockwise = 32779,
    kCmdRaiseViewingAngle = 32781,
    kCmdLowerViewingAngle = 32782,
    kCmdTogglePerspective = 32786,
    kCmdEndPerspectiveMode = 32785,
    kCmdMoveCloser = 32783,
    kCmdMoveAway = 32784,

    // "Routing Tools" (263); 37202 is the route selector that replaces its
    // first button.
    kCmdRouteCombo = 37202,
    kCmdRouteZoom = 37196,
    kCmdRouteActivate = 37198,
    kCmdRouteNew = 37204,
    kCmdRouteDeleteTurnMarks = 37193,
    kCmdRouteInsertTurnMarks = 37190,
    kCmdRouteToggleGreatCircle = 37197,
    kCmdRouteDetails = 37194,
    kCmdRouteAllRoutes = 37192,
    kCmdRouteHelp = 37203,
    kCmdRouteExit = 37206,

    // Accelerators (resource 128) without a button.
    kCmdAllWaypoints = 32940,
    kCmdTogglePerspectiveKey = 32941,
    kCmdToggleTalkingPilot = 32795,
    kCmdGotoPosition = 32892,
    kCmdCtrlD = 32889,
};
