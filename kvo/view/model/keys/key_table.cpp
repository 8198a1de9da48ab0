/*
 * Turns a key press in the chart view into work by looking the key up in constant tables.
 * OnKeyDown searches the first table, runs the row it finds and, unless that row stops the key,
 * searches the second table as well. RunKey prefers a row's own action, then its command, and
 * otherwise posts the row's text as a notice. Modifiers play no part in the lookup; the actions
 * that care ask the window for them. The accelerator table is only handed out here and is not
 * consulted by OnKeyDown.
 */
#include "kvo/view/model/keys/key_table.h"

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"

// KeyToggleBar writes these after a press but decides by what the window reports, so a wrong value
// here does not change what the next press does.
int g_TbMainShown = 1;
int g_StatusBarShown = 1;

namespace {

// Names for the stop column of the tables, which would otherwise be a bare true or false among the
// other fields.
constexpr bool kStop = true;
constexpr bool kGoOn = false;

}  // namespace

// Ctrl with C, D, N, O, S, V, X or Z never reaches the chart keys.
const std::vector<AcceleratorRow>& AcceleratorTable() {
    // Built on the first call and kept until the program ends, so references to the rows stay
    // valid. Several commands have two combinations: Copy, for example, is both Ctrl+C and
    // Ctrl+Insert.
    static const std::vector<AcceleratorRow> rows = {
        {kModNone, kVkF10, kCmdAllWaypoints},
        {kModNone, kVkF12, kCmdTogglePerspectiveKey},
        {kModCtrl, kVkSpace, kCmdToggleTalkingPilot},
        {kModAlt, kVkSpace, kCmdGotoPosition},
        {kModCtrl, 'N', kCmdFileNew},
        {kModCtrl, 'O', kCmdFileOpen},
        {kModCtrl, 'S', kCmdFileSave},
        {kModCtrl, 'C', kCmdEditCopy},
        {kModCtrl, kVkInsert, kCmdEditCopy},
        {kModCtrl, 'X', kCmdEditCut},
        {kModShift, kVkDelete, kCmdEditCut},
        {kModCtrl, 'V', kCmdEditPaste},
        {kModShift, kVkInsert, kCmdEditPaste},
        {kModCtrl, 'Z', kCmdEditUndo},
        {kModAlt, kVkBack, kCmdEditUndo},
        {kModCtrl, 'D', kCmdCtrlD},
    };
    return rows;
}

const std::vector<KeyRow>& FirstKeyTable() {
    // Where a row has both a command and an action, the action decides whether to run the command.
    // Actions shared by several keys tell them apart by row.key or row.command, so a new row for
    // KeyPan, KeyDepthShadeLimit or KeyToggleBar also needs a case in that function's switch;
    // without one the key does nothing. A row that leaves out the form gets FormId::kCount, so a
    // KeyToggleForm row must name its form.
    static const std::vector<KeyRow> rows = {
        {kVkBack, 0, &KeyToggleForm, kGoOn, "the past-track form [Backspace]", FormId::kPastTrack},
        {kVkTab, 0, &KeyToggleForm, kGoOn, "the dampening form [Tab]", FormId::kDampening},
        {kVkReturn, kCmdEnableInfoMode, &KeyCancelPickOr, kGoOn, "the \"Info\" mode [Enter]"},
        {kVkEscape, 0, &KeyCancelPickOr, kGoOn, "cancelling a manual target pick [Esc]"},
        {kVkPageUp, 0, &KeyDepthShadeLimit, kGoOn, "depth shading: deep limit up"},
        {kVkPageDown, 0, &KeyDepthShadeLimit, kGoOn, "depth shading: deep limit down"},
        {kVkHome, 0, &KeyDepthShadeLimit, kGoOn, "depth shading: shallow limit up"},
        {kVkEnd, 0, &KeyDepthShadeLimit, kGoOn, "depth shading: shallow limit down"},
        {kVkLeft, 0, &KeyPan, kGoOn, "pan left"},
        {kVkUp, 0, &KeyPan, kGoOn, "pan up"},
        {kVkRight, 0, &KeyPan, kGoOn, "pan right"},
        {kVkDown, 0, &KeyPan, kGoOn, "pan down"},
        {'I', kCmdZoomIn, &KeyZoom, kGoOn, "zoom in [I]"},
        {'O', kCmdZoomOut, &KeyZoom, kGoOn, "zoom out [O]"},
        {kVkMultiply, 0, &KeyLargeGribTexts, kGoOn, "large GRIB texts [*]"},
        {kVkAdd, kCmdZoomIn, &KeyNumpadStep, kGoOn, "faster, the next forecast or zoom in [+]"},
        {kVkSubtract, kCmdZoomOut, &KeyNumpadStep, kGoOn,
         "slower, the previous forecast or zoom out [-]"},
        {'J', 0, &KeyMagVarYear, kGoOn, "the year of the magnetic-variation contours [J]"},
        {'K', 0, &KeyMagVarYear, kGoOn, "the year of the magnetic-variation contours [K]"},
        {kVkF1, 0, &KeyShortcuts, kStop, "the keyboard and mouse shortcuts [F1]"},
        {kVkF2, 0, &KeyToggleBar, kStop, "the Chart Levels tool bar [F2]"},
        {kVkF3, 0, &KeyToggleBar, kStop, "the Chart Display Toggles tool bar [F3]"},
        {kVkF4, kCmdToggleDynamicShading, &KeyF4, kStop, "depth colouring and palettes [F4]"},
        {kVkF5, 0, &KeyToggleSoundings, kStop, "spot soundings [F5]"},
        {kVkF6, kCmdMixChartLevels, nullptr, kStop, "Mix Chart Levels [F6]"},
        {kVkF7, kCmdNightModeSettings, nullptr, kStop, "the Night Mode Settings [F7]"},
        {kVkF8, kCmdDeclutterChartDisplay, nullptr, kStop, "Declutter chart display [F8]"},
        {kVkF9, 0, &KeyOpenOptions, kStop, "the options sheet [F9]"},
        {kVkF11, kCmdRouteAllRoutes, nullptr, kGoOn, "the All Routes form [F11]"},
    };
    return rows;
}

const std::vector<KeyRow>& SecondKeyTable() {
    // No key here is in the first table too, so at present kGoOn there decides only what OnKeyDown
    // returns. The stop field of these rows is not read: kStop here would change nothing. The
    // command column does not tell which modifier it needs: KeyG runs it without Ctrl, while KeyT,
    // KeyW and KeyCtrlOnly run it only with Ctrl held.
    static const std::vector<KeyRow> rows = {
        {kVkSpace, kCmdCentreAtShip, nullptr, kGoOn, "Centre at Ship [Space]"},
        {'0', 0, &KeyResetExpansion, kGoOn, "resetting the zoom expansion [0]"},
        {'1', 0, &KeyToggleBar, kGoOn, "the KVO Tools tool bar [1]"},
        {'2', 0, &KeyToggleBar, kGoOn, "the status bar [2]"},
        {'3', kCmdTogglePerspectiveKey, nullptr, kGoOn, "perspective view [3]"},
        {'4', 0, &KeyToggleForm, kGoOn, "the depth-shading form [4]", FormId::kDepthShading},
        {'5', 0, &KeyLargeCursors, kGoOn, "large cursors [5]"},
        {'6', 0, &KeyDatumShift, kGoOn, "the chart datum shift [6]"},
        {'7', 0, &KeyShipsBell, kGoOn, "the ship's bell [7]"},
        {'9', 0, &KeyZoomStep, kGoOn, "zoom keys by steps [9]"},
        {'A', kCmdLightAnimation, nullptr, kGoOn, "Light animation [A]"},
        {'B', kCmdChartBoundingBoxes, &KeyB, kGoOn, "the Coverage Borders Settings [B]"},
        {'C', 0, &KeyToggleForm, kGoOn, "the cursor form [C]", FormId::kCursor},
        {'D', 0, &KeyDeadReckoning, kGoOn, "dead reckoning [D]"},
        {'F', 0, &KeyVirtualScreen, kGoOn, "off-screen drawing [F]"},
        {'G', kCmdGribWeatherOverlays, &KeyG, kGoOn, "the chart grid [Ctrl+G]"},
        {'L', 0, &KeyTurnLeft, kGoOn, "a dead-reckoning turn to port [L]"},
        {'M', kCmdManOverBoard, &KeyCtrlOnly, kGoOn, "MOB - Man Over Board [Ctrl+M]"},
        {'N', 0, &KeyRawDataWindow, kGoOn, "the Raw NMEA Data window [N]", FormId::kRawNmeaData},
        {'P', kCmdPrintTheChart, nullptr, kGoOn, "Print the chart [P]"},
        {'R', kCmdRoutingTool, &KeyR, kGoOn, "adding a manual target [R]"},
        {'S', 0, &KeyToggleForm, kGoOn, "the Race Start form [S]", FormId::kRaceStart},
        {'T', kCmdToggleTideSymbols, &KeyT, kGoOn, "the targets form [T]"},
        {'V', kCmdViewPanelsMenu, nullptr, kGoOn, "the View Panels menu [V]"},
        {'W', kCmdMarkChartPlaceAWaypoint, &KeyW, kGoOn, "the wind tools [W]"},
        {'Y', 0, &KeyMagVarContours, kGoOn, "the magnetic-variation contours [Ctrl+Y]"},
    };
    return rows;
}

namespace {

// Returns the first match, or nullptr for a key without a row. The pointer leads into the static
// table and so stays valid after the call.
const KeyRow* FindKey(const std::vector<KeyRow>& table, int key) {
    for (const KeyRow& row : table)
        if (row.key == key) return &row;
    return nullptr;
}

// The order matters: a command beside an action is never run from here, so KeyZoom can choose
// between the command and a level change. The text in what is used only when a row has neither.
void RunKey(ChartViewModel& view, const KeyRow& row) {
    if (row.act)
        row.act(view, row);
    else if (row.command)
        RunCommand(view, {row.command, CommandSource::kKey});
    else
        NotBuilt(row.what);
}

}  // namespace

// F1 runs its row and returns true; Left pans, finds no second row and returns false; E has no
// row, does nothing and returns false. False therefore does not mean that the key was unused.
bool ChartViewModel::OnKeyDown(int virtual_key) {
    if (const KeyRow* row = FindKey(FirstKeyTable(), virtual_key)) {
        RunKey(*this, *row);
        // The stop belongs to the row, not to the outcome: the key ends here even if its action
        // found nothing to do.
        if (row->stop) return true;
    }
    if (const KeyRow* row = FindKey(SecondKeyTable(), virtual_key)) RunKey(*this, *row);
    return false;
}
