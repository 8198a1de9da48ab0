// The chart keys that do more than run one command: depth-shading limits,
// panning, zoom, the bars, F4, soundings, cursors, the bell and the
// modifier-dependent letters.

#include <algorithm>
#include <cstdint>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/keys/key_table.h"
#include "kvo/view/model/tessel_doc.h"

namespace {

void Command(ChartViewModel& view, int id) {
    RunCommand(view, {id, CommandSource::kKey});
}

// 40 % of a limit, cut toward zero.
int FortyPercent(int v) {
    return static_cast<int>(0.4 * v);
}

// The library's reference depth is a 16-bit value: a key held down stops
// the limits there rather than running them past it.
constexpr int kDeepestLimit = 32767;

// A limit one step up: 40 % and one more, up to the deepest limit.
int Raised(int v) {
    return static_cast<int>(std::min<long long>(0LL + v + FortyPercent(v) + 1, kDeepestLimit));
}

}  // namespace

// Deep limit D, shallow limit S of the depth shading (depth units).
void KeyDepthShadeLimit(ChartViewModel& view, const KeyRow& row) {
    int& deep = view.m_DepthShadeDuz;
    int& shallow = view.m_DepthShadeMin;
    switch (row.key) {
        case kVkPageUp:
            deep = Raised(deep);
            break;
        case kVkPageDown:
            deep = deep - FortyPercent(deep) - 1;
            if (deep < 0) deep = 10;
            if (deep < shallow) shallow = deep - 2;
            break;
        case kVkHome:
            shallow = Raised(shallow);
            if (shallow > deep) deep = std::min(shallow + 10, kDeepestLimit);
            if (shallow < 0) shallow = 0;
            break;
        case kVkEnd:
            shallow = shallow - FortyPercent(shallow) - 1;
            if (shallow < 0) shallow = 0;
            break;
        default:
            return;
    }
    ovSetDepareColoringRange(view.m_DepthShadeOn, shallow, deep);
    if (row.key != kVkEnd) ovSetRefDepth(static_cast<short>(deep));
    view.FullRedraw();
}

// 32 pixels a press, 160 with Shift; library y grows upward.
void KeyPan(ChartViewModel& view, const KeyRow& row) {
    int north = 0, east = 0, x = 0, y = 0;
    ovGetHome(&north, &east);
    ovMerc2Screen(east, north, &x, &y);
    const int step = view.Window().ShiftHeld() ? 160 : 32;
    switch (row.key) {
        case kVkUp:
            y += step;
            break;
        case kVkDown:
            y -= step;
            break;
        case kVkRight:
            x += step;
            break;
        case kVkLeft:
            x -= step;
            break;
        default:
            return;
    }
    // A step into the sky of the perspective view has nowhere to centre.
    if (LibraryPointToMerc(x, y, &north, &east)) view.CentreChartAt(north, east);
}

// With the document's key-zoom switch the zoom commands, else a whole chart
// level; a level change that is refused leaves the chart as it is.
void KeyZoom(ChartViewModel& view, const KeyRow& row) {
    if (view.m_pDoc && view.m_pDoc->m_KeyZoomStep) {
        Command(view, row.command);
        return;
    }
    const bool in = row.command == kCmdZoomIn;
    if (!in) ovSetExpFactor(1.0);
    if (ovChangeLevel(in ? 1 : -1) == 0) view.FullRedraw();
}

// A bar's key acts on the bar as it is: shown, it hides, else it shows
// (its flag may disagree when the bar was closed with the mouse). The flag
// then holds what the key set, for the stored values.
void KeyToggleBar(ChartViewModel& view, const KeyRow& row) {
    ViewWindow& window = view.Window();
    auto toggle = [](auto& flag, bool shown, auto show) {
        show(!shown);
        flag = shown ? 0 : 1;
    };
    switch (row.key) {
        case kVkF2:
            toggle(view.m_TbChartLevels, window.ToolBarShown(352),
                   [&](bool s) { window.ShowToolBar(352, s); });
            break;
        case kVkF3:
            toggle(view.m_TbChartToggles, window.ToolBarShown(358),
                   [&](bool s) { window.ShowToolBar(358, s); });
            break;
        case '1':
            toggle(g_TbMainShown, window.ToolBarShown(360),
                   [&](bool s) { window.ShowToolBar(360, s); });
            break;
        case '2':
            toggle(g_StatusBarShown, window.StatusBarShown(),
                   [&](bool s) { window.ShowStatusBar(s); });
            break;
        default:
            break;
    }
}

void KeyShortcuts(ChartViewModel& view, const KeyRow&) {
    ShowShortcutsDialog(view);
}

namespace {

// Shift+F4: depth colouring on or off, with dynamic shading switched on first.
void ToggleDepthColouring(ChartViewModel& view) {
    if (!view.m_DynamicShading) Command(view, kCmdToggleDynamicShading);
    view.m_DepthShadeOn = view.m_DepthShadeOn ? 0 : 1;
    ovSetDepareColoringRange(view.m_DepthShadeOn, view.m_DepthShadeMin, view.m_DepthShadeDuz);
    view.FullRedraw();
}

// Ctrl+F4: the palettes 0, 1, 2, 3, 5, 6 and 8 in turn (4 and 7 are not
// palettes to show); the step back to 0 clicks.
void NextPalette(ChartViewModel& view) {
    static constexpr int kCycle[] = {0, 1, 2, 3, 5, 6, 8};
    int next = 0;
    for (size_t i = 0; i < std::size(kCycle); ++i)
        if (kCycle[i] == view.m_Palette) next = kCycle[(i + 1) % std::size(kCycle)];
    if (next == 0) BeepClick();
    view.m_Palette = next;
    view.FullRedraw();
}

}  // namespace

void KeyF4(ChartViewModel& view, const KeyRow& row) {
    if (view.Window().ShiftHeld())
        ToggleDepthColouring(view);
    else if (view.Window().CtrlHeld())
        NextPalette(view);
    else
        Command(view, row.command);
}

void KeyToggleSoundings(ChartViewModel& view, const KeyRow&) {
    view.m_ShowDepthSoundings = view.m_ShowDepthSoundings ? 0 : 1;
    ovSetExist(147, view.m_ShowDepthSoundings);
    view.FullRedraw();
}

void KeyToggleForm(ChartViewModel& view, const KeyRow& row) {
    view.Window().ToggleForm(row.form);
}

// The double click opens the window only while its flag says it is hidden.
void KeyRawDataWindow(ChartViewModel& view, const KeyRow& row) {
    KeyToggleForm(view, row);
    view.m_RawWindowShown = view.Window().FormShown(row.form);
}

void KeyOpenOptions(ChartViewModel& view, const KeyRow&) {
    view.Window().OpenOptions();
}

// The cursor changes at the next mode change.
void KeyLargeCursors(ChartViewModel& view, const KeyRow&) {
    view.m_LargeCursors = !view.m_LargeCursors;
}

// The bell strikes four times when switched on; switching off only clicks.
void KeyShipsBell(ChartViewModel&, const KeyRow&) {
    g_NavTools.ShipsBell = g_NavTools.ShipsBell ? 0 : 1;
    if (g_NavTools.ShipsBell)
        PlaySignal(10, 1, 4);
    else
        BeepIfEnabled(1000, 5);
}

void KeyZoomStep(ChartViewModel& view, const KeyRow&) {
    if (view.m_pDoc) view.m_pDoc->m_KeyZoomStep = !view.m_pDoc->m_KeyZoomStep;
}

// Seen at the next paint.
void KeyVirtualScreen(ChartViewModel& view, const KeyRow&) {
    view.m_VirtualScreen = view.m_VirtualScreen ? 0 : 1;
}

void KeyG(ChartViewModel& view, const KeyRow& row) {
    if (!view.Window().CtrlHeld()) {
        Command(view, row.command);
        return;
    }
    view.m_ShowGraticule = view.m_ShowGraticule ? 0 : 1;
    ovSetGrid(view.m_ShowGraticule);
    view.FullRedraw();
}

// A letter that acts only with Ctrl held.
void KeyCtrlOnly(ChartViewModel& view, const KeyRow& row) {
    if (view.Window().CtrlHeld()) Command(view, row.command);
}

void KeyT(ChartViewModel& view, const KeyRow& row) {
    if (view.Window().CtrlHeld())
        Command(view, row.command);
    else if (view.Window().ShiftHeld())
        view.Window().ToggleForm(FormId::kTidalStream);
    else
        view.Window().ToggleForm(FormId::kTargets);
}

void KeyW(ChartViewModel& view, const KeyRow& row) {
    if (view.Window().CtrlHeld()) {
        Command(view, row.command);
        return;
    }
    g_NavTools.Wind = g_NavTools.Wind ? 0 : 1;
    view.FullRedraw();
}
