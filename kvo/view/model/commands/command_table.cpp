/*
 * Holds the rows that tie a command number to its handler, its update handler and its prompt, and
 * answers the questions asked about a number. Running a command, asking for its button state and
 * reading its prompt or tool tip all go through one search, FindCommand, so a number without a row
 * gets a harmless answer in each case: false, the default state or an empty string. The rows are
 * built at the first use and stay unchanged after that. Handlers get the number that was asked
 * for, not the row's first one, which lets several commands share one handler.
 */
#include "kvo/view/model/commands/command_table.h"

#include <algorithm>

#include "kvo/core/util/panel_messages.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

// Names for the row's last field, so that a row does not end in a bare true or false. The flag
// only describes the button; the checked state itself comes from the update handler.
constexpr bool kCheck = true;
constexpr bool kPush = false;

// One command, prompt under its own number.
CommandRow Row(int id, const char* what, CommandHandler handle = nullptr,
               UpdateHandler update = nullptr, bool check = kPush) {
    // The prompt is set only when the string table has a text under the number. Without one it is
    // 0, and the prompt and tool tip come out empty.
    return {id, id, HasResString(id) ? id : 0, what, handle, update, check};
}

// A command without a prompt (accelerators only).
CommandRow Unprompted(int id, const char* what, CommandHandler handle = nullptr) {
    // The string table is not asked here, because it can hold a text under the same number that
    // belongs to something else, as it does for kCmdGotoPosition. Row would take that text for the
    // prompt.
    return {id, id, 0, what, handle, nullptr, kPush};
}

}  // namespace

// The static is filled by the first call and then kept until the program ends, so the row pointers
// FindCommand hands out stay valid. Being const, the list cannot grow or move under them.
const std::vector<CommandRow>& CommandTable() {
    static const std::vector<CommandRow> rows = [] {
        // The first matching row wins in FindCommand, so number ranges must not overlap; the order
        // of the rows has no other effect on a search. Rows written out in braces cover a range or
        // set their prompt by hand. A range takes in each number between its ends, so the numbers
        // of the print buttons and of the chart levels have to stay contiguous. A check button may
        // go without an update handler, as the Night Mode Settings do, and then never shows as
        // checked.
        std::vector<CommandRow> t = {
            // The framework's standard commands (standard bar, accelerators).
            Row(kCmdFileNew, "New", &OnFileNew),
            Row(kCmdFileOpen, "opening a document (Open)", &OnFileOpenOrSave),
            Row(kCmdFileSave, "saving a document (Save)", &OnFileOpenOrSave),
            Row(kCmdFilePrint, "printing (Print)", &OnFilePrint),
            {kCmdFilePrintPreview, kCmdFilePrintPreview, 0, "Print Preview", &OnFilePrint,
             &UpdateFilePrintPreview, kPush},
            Row(kCmdEditCut, "Cut", &IgnoreCommand, &DisabledCommand),
            Row(kCmdEditCopy, "Copy", &IgnoreCommand, &DisabledCommand),
            Row(kCmdEditPaste, "Paste", &IgnoreCommand, &DisabledCommand),
            Unprompted(kCmdEditUndo, "Undo", &IgnoreCommand),
            Row(kCmdAppAbout, "the About box", &OnAppAbout),

            // "KVO Tools"
            Row(kCmdZoomIn, "Zoom In [ I ]", &OnZoomIn),
            Row(kCmdZoomOut, "Zoom Out [O]", &OnZoomOut),
            Row(kCmdCentreAtShip, "Centre at Ship [Space]", &OnCentreAtShip, &UpdateCentreAtShip,
                kCheck),
            Row(kCmdAutoPanningMode, "Auto Panning Mode", &OnAutoPanningMode,
                &UpdateAutoPanningMode, kCheck),
            Row(kCmdMarkChartPlaceAWaypoint, "Mark Chart - place a Waypoint",
                &OnMarkChartPlaceAWaypoint, &UpdateMouseMode, kCheck),
            Row(kCmdNavigationLineFromShip, "Navigation Line from Ship", &OnNavigationLineFromShip,
                &UpdateMouseMode, kCheck),
            Row(kCmdRangeAndBearingLines, "the range and bearing lines", &OnRangeAndBearingLines,
                &UpdateMouseMode, kCheck),
            Row(kCmdRoutingTool, "the Routing Tool", &OnRoutingToolCommand, &UpdateMouseMode,
                kCheck),
            Row(kCmdManOverBoard, "MOB - Man Over Board", &OnManOverBoard, &UpdateManOverBoard,
                kCheck),
            Row(kCmdChartTargets, "Chart TARGETS [T]", &OnChartTargets, &UpdateChartTargets,
                kCheck),
            Row(kCmdFindAPortOrService, "Find a Port or Service", &OnFindAPortOrService),
            Row(kCmdAlarmsAndSpeech, "Alarms and Speech", &OnAlarmsAndSpeech,
                &UpdateAlarmsAndSpeech, kCheck),
            Row(kCmdDeclutterChartDisplay, "Declutter chart display [F8]", &OnDeclutterChartDisplay,
                &UpdateDeclutterChartDisplay, kCheck),
            Row(kCmdViewPanelsMenu, "the View Panels menu [V]", &OnViewPanelsMenu,
                &UpdateViewPanelsMenu, kCheck),
            Row(kCmdPrintTheChart, "Print the chart [P]", &OnPrintTheChart, &UpdatePrintTheChart,
                kCheck),
            Row(kCmdGribWeatherOverlays, "GRIB Weather Overlays [G]", &OnGribWeatherOverlays,
                &UpdateGribWeatherOverlays, kCheck),
            Row(kCmdEnableInfoMode, "the \"Info\" mode [Enter]", &OnEnableInfoMode,
                &UpdateEnableInfoMode, kCheck),

            // The print overlay's landscape, portrait and quit buttons.
            {kCmdPrintLandscape, kCmdPrintQuit, 0, "the print overlay's buttons",
             &OnPrintOverlayButton, nullptr, kPush},

            // "Chart Levels": one row for the fourteen buttons.
            {kCmdChartLevelFirst, kCmdChartLevelLast, kCmdChartLevelFirst, "chart levels",
             &OnChartLevel, &UpdateChartLevel, kCheck},

            // "Chart Display Toggles"
            Row(kCmdAvoidGreyCharts, "Avoid \"grey\" charts", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdAllowOverZooming, "Allow over-zooming charts", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdSkipEmptyLevels, "Skip Empty Chart Levels", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdVirtualCartography, "Toggle VirtualCartography", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdMixChartLevels, "Mix Chart Levels [F6]", &OnDisplayToggle, &UpdateDisplayToggle,
                kCheck),
            Row(kCmdToggleTideSymbols, "Toggle Tide Symbols [Ctrl-T]", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdTypeOfSeabed, "Type of Seabed", &OnDisplayToggle, &UpdateDisplayToggle, kCheck),
            Row(kCmdShowSpotSoundings, "Show spot soundings [F5]", &OnShowSpotSoundings,
                &UpdateShowSpotSoundings, kCheck),
            Row(kCmdChartBoundingBoxes, "the Coverage Borders Settings [B]",
                &OnCoverageBordersSettings, &UpdateChartBoundingBoxes, kCheck),
            Row(kCmdNightModeSettings, "the Night Mode Settings [F7]", &OnNightModeSettings,
                nullptr, kCheck),
            Row(kCmdToggleTextDisplay, "Toggle Text Display", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdToggleRoads, "Toggle Roads", &OnDisplayToggle, &UpdateDisplayToggle, kCheck),
            Row(kCmdLightAnimation, "Light animation [Ctrl-A]", &OnDisplayToggle,
                &UpdateDisplayToggle, kCheck),
            Row(kCmdToggleDynamicShading, "Toggle Dynamic Shading [F4]", &OnToggleDynamicShading,
                &UpdateToggleDynamicShading, kCheck),
            Row(kCmdPerspectiveView, "Perspective View [F12]", &OnPerspectiveView,
                &UpdatePerspectiveOn, kCheck),

            // "Perspective View Controls" and the two commands without a button.
            Row(kCmdRotateViewClockwise, "Rotate view Clockwise", &OnRotateView,
                &UpdatePerspectiveEnabled),
            Row(kCmdRotateViewCounterClockwise, "Rotate view Counter-Clockwise", &OnRotateView,
                &UpdatePerspectiveEnabled),
            Row(kCmdRaiseViewingAngle, "Raise viewing angle", &OnRaiseViewingAngle,
                &UpdatePerspectiveEnabled),
            Row(kCmdLowerViewingAngle, "Lower viewing angle", &OnLowerViewingAngle,
                &UpdatePerspectiveEnabled),
            Row(kCmdTogglePerspective, "Toggle perspective/overhead view",
                &OnTogglePerspectiveOverheadView, &UpdatePerspectiveOn, kCheck),
            Row(kCmdEndPerspectiveMode, "End Perspective Mode", &OnEndPerspectiveMode),
            Row(kCmdMoveCloser, "Move closer", &OnMoveCloserOrAway),
            Row(kCmdMoveAway, "Move away", &OnMoveCloserOrAway),

            // "Routing Tools": the route editing commands.
            Row(kCmdRouteCombo, "the route selector"),
            Row(kCmdRouteZoom, "Zoom to show whole route", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kPush),
            Row(kCmdRouteActivate, "Activate current Route", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kCheck),
            Row(kCmdRouteNew, "New Route", &OnRouteToolBarCommand, &UpdateRouteToolBarCommand,
                kPush),
            Row(kCmdRouteDeleteTurnMarks, "Delete marks", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kCheck),
            Row(kCmdRouteInsertTurnMarks, "Insert marks", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kCheck),
            Row(kCmdRouteToggleGreatCircle, "Toggle Great Circle / Rumbline",
                &OnRouteToolBarCommand, &UpdateRouteToolBarCommand, kPush),
            Row(kCmdRouteDetails, "Show/Edit Route Details", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kPush),
            Row(kCmdRouteAllRoutes, "the AllRoutes Form", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kPush),
            Row(kCmdRouteHelp, "Turn Help Screen ON/OFF", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kCheck),
            Row(kCmdRouteExit, "Exit Route Mode", &OnRouteToolBarCommand,
                &UpdateRouteToolBarCommand, kPush),

            // Accelerators without a button.
            Unprompted(kCmdAllWaypoints, "the All Waypoints form [F10]", &OnAllWaypoints),
            Unprompted(kCmdTogglePerspectiveKey, "perspective view [F12]", &OnPerspectiveView),
            Unprompted(kCmdToggleTalkingPilot, "the Talking Pilot form [Ctrl+Space]",
                       &OnToggleTalkingPilot),
            Unprompted(kCmdGotoPosition, "the Goto Absolute Position form [Alt+Space]",
                       &OnGotoPosition),
            Unprompted(kCmdCtrlD, "Ctrl+D", &IgnoreCommand),
        };
        return t;
    }();
    return rows;
}

// Both ends of a range belong to it: 32812 lies within 32808 to 32821 and finds the chart levels
// row, while a single command has first equal to last. The search is linear from the top.
const CommandRow* FindCommand(int id) {
    for (const CommandRow& row : CommandTable())
        if (id >= row.first && id <= row.last) return &row;
    return nullptr;
}

// True means that the table knows the number, not that something was done: a row without a handler
// gives its notice and still counts as handled. The update handler is not asked, so a command
// whose button is disabled still reaches its handler when it is run from elsewhere.
bool RunCommand(ChartViewModel& view, const CommandCall& call) {
    const CommandRow* row = FindCommand(call.id);
    if (!row) return false;
    // The whole call is passed on, since shared handlers need call.id to tell their commands apart
    // and some also look at call.source.
    if (row->handle)
        row->handle(view, call);
    else
        NotBuilt(row->what);
    return true;
}

CommandState UpdateCommand(const ChartViewModel& view, int id) {
    const CommandRow* row = FindCommand(id);
    // The update handler gets the number asked for, which is how the chart levels row can check
    // one of its fourteen buttons and leave the others unchecked. An unknown number and a row
    // without an update handler both give the default, enabled and not checked.
    return row && row->update ? row->update(view, id) : CommandState{};
}

namespace {

std::string PromptString(int id) {
    const CommandRow* row = FindCommand(id);
    // Prompt 0 must stop here; otherwise the print overlay's range would look up strings under its
    // own numbers.
    if (!row || !row->prompt) return {};
    // A range shares its row; each number has its own string.
    return ResString(row->first == row->last ? row->prompt : id);
}

}  // namespace

std::string CommandPrompt(int id) {
    const std::string s = PromptString(id);
    // Without a newline find gives npos, and substr then takes the whole string.
    return s.substr(0, s.find('\n'));
}

std::string CommandToolTip(int id) {
    const std::string s = PromptString(id);
    const size_t nl = s.find('\n');
    // One past the newline, so "Touch Chart edges to pan the display\nAuto Panning Mode" gives
    // "Auto Panning Mode". A string that ends in its newline gives an empty tool tip, as substr
    // may start at the very end.
    return nl == std::string::npos ? s : s.substr(nl + 1);
}
