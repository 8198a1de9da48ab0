#pragma once
// The keyboard map as data: the main frame's accelerator table, which turns
// a few key combinations into commands before any window sees them, and
// the chart view's two key tables, walked by ChartViewModel::OnKeyDown for
// every other key while the view has the focus. A key row names the
// command it runs (command_table.h) and, where the key does more than run
// one command, an action of its own (keys_chart.cpp).
//
// Adding a key: a row in key_table.cpp; an action of its own in
// keys_chart.cpp only when the key is more than its command.

#include <string>
#include <vector>

#include "kvo/view/model/modeless_forms.h"

class ChartViewModel;

struct AcceleratorRow {
    int modifiers;  // KeyModifier bits
    int key;        // VirtualKey
    int command;
};

struct KeyRow;
using KeyAction = void (*)(ChartViewModel& view, const KeyRow& row);

struct KeyRow {
    int key;  // VirtualKey
    // The command the key runs (for a key whose action depends on the
    // modifiers: the one it runs without them); 0 for none.
    int command;
    // The key's own steps; nullptr: the command runs, or, without one, the
    // key says it is not built yet.
    KeyAction act;
    // The key ends here: no second table, no default processing.
    bool stop;
    // The key's function in the user's words, for its notice.
    const char* what;
    // The modeless form the key shows and hides (KeyToggleForm).
    FormId form = FormId::kCount;
};

const std::vector<AcceleratorRow>& AcceleratorTable();
// First table: every key it holds goes on to the second table unless its
// row stops. Second table: the space bar, the digits and the letters.
const std::vector<KeyRow>& FirstKeyTable();
const std::vector<KeyRow>& SecondKeyTable();

// The key-table actions (keys_chart.cpp).
void KeyDepthShadeLimit(ChartViewModel& view, const KeyRow& row);
void KeyPan(ChartViewModel& view, const KeyRow& row);
void KeyZoom(ChartViewModel& view, const KeyRow& row);
void KeyToggleBar(ChartViewModel& view, const KeyRow& row);
void KeyF4(ChartViewModel& view, const KeyRow& row);
void KeyToggleSoundings(ChartViewModel& view, const KeyRow& row);
void KeyToggleForm(ChartViewModel& view, const KeyRow& row);
// N: KeyToggleForm, and the double click's shown flag follows the window.
void KeyRawDataWindow(ChartViewModel& view, const KeyRow& row);
void KeyLargeCursors(ChartViewModel& view, const KeyRow& row);
void KeyShipsBell(ChartViewModel& view, const KeyRow& row);
void KeyZoomStep(ChartViewModel& view, const KeyRow& row);
void KeyVirtualScreen(ChartViewModel& view, const KeyRow& row);
void KeyG(ChartViewModel& view, const KeyRow& row);
void KeyCtrlOnly(ChartViewModel& view, const KeyRow& row);
void KeyT(ChartViewModel& view, const KeyRow& row);
void KeyW(ChartViewModel& view, const KeyRow& row);
// keys_dead_reckoning.cpp
void KeyR(ChartViewModel& view, const KeyRow& row);
void KeyOpenOptions(ChartViewModel& view, const KeyRow& row);

// keys_weather.cpp
void KeyLargeGribTexts(ChartViewModel& view, const KeyRow& row);
void KeyMagVarYear(ChartViewModel& view, const KeyRow& row);
void KeyMagVarContours(ChartViewModel& view, const KeyRow& row);
void KeyB(ChartViewModel& view, const KeyRow& row);
// The next (direction 1) or previous (-1) GRIB forecast while the overlay
// shows; false, with nothing done, without the overlay or its forecasts.
bool StepGribForecast(int direction);

// keys_dead_reckoning.cpp
void KeyDeadReckoning(ChartViewModel& view, const KeyRow& row);
void KeyNumpadStep(ChartViewModel& view, const KeyRow& row);
void KeyTurnLeft(ChartViewModel& view, const KeyRow& row);

// keys_datum.cpp
void KeyResetExpansion(ChartViewModel& view, const KeyRow& row);
void KeyDatumShift(ChartViewModel& view, const KeyRow& row);
// "Chart Datum Shift Applied" with the shift in minutes, as key 6 and the
// start-up post it (degrees in).
std::string DatumShiftAppliedText(double lat, double lng);
// The start-up's line of the hub's shift.
void PostDatumShiftApplied();

// keys_manual_pick.cpp: a waiting manual-target pick is cancelled, else the
// row's command runs.
void KeyCancelPickOr(ChartViewModel& view, const KeyRow& row);

// F1 (keys_chart.cpp)
void KeyShortcuts(ChartViewModel& view, const KeyRow& row);

// The bars' shown flags the keys 1 and 2 keep (1 at start): the "KVO
// Tools" bar and the status bar. The chart levels and toggles bars keep
// theirs in the stored values ("TBChartLevels", "TBChartToggles").
extern int g_TbMainShown;
extern int g_StatusBarShown;
