// The chart level buttons, the chart display switches, declutter, centre at
// ship and auto-panning: each a switch of the view, a chart-library call
// and, where the chart changes, a full redraw.

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"

namespace {

// A display switch: which view member it inverts and which library call
// takes the new value (0 or 1).
struct DisplaySwitch {
    int id;
    int ChartViewStoredValues::*member;
    int (*apply)(int on);
};

constexpr DisplaySwitch kSwitches[] = {
    {kCmdSkipEmptyLevels, &ChartViewStoredValues::m_SkipEmptyLevels, &ovSetSkipEmptyLevels},
    {kCmdAvoidGreyCharts, &ChartViewStoredValues::m_ChartLock, &ovSetChartLock},
    {kCmdTypeOfSeabed, &ChartViewStoredValues::m_ShowSeaBed, &ovSetNatureOfSeabed},
    {kCmdToggleTideSymbols, &ChartViewStoredValues::m_ShowTidesCurrents, &ovSetTidesCurrents},
    {kCmdAllowOverZooming, &ChartViewStoredValues::m_SetOverZoom, &ovSetOverZoom},
    {kCmdVirtualCartography, &ChartViewStoredValues::m_SetVirtualCartography,
     &ovSetVirtualCartography},
    {kCmdMixChartLevels, &ChartViewStoredValues::m_MixingLevels, &ovSetMixingLevels},
    {kCmdToggleRoads, &ChartViewStoredValues::m_Roads, &ovSetRoads},
    {kCmdToggleTextDisplay, &ChartViewStoredValues::m_Text, &ovSetNames},
    {kCmdLightAnimation, &ChartViewStoredValues::m_LightAnimate, &ovSetLightAnimation},
};

const DisplaySwitch* FindSwitch(int id) {
    for (const DisplaySwitch& s : kSwitches)
        if (s.id == id) return &s;
    return nullptr;
}

int Inverted(int v) {
    return v ? 0 : 1;
}

}  // namespace

void OnChartLevel(ChartViewModel& view, const CommandCall& call) {
    ovSetLevel(static_cast<short>(call.id - kCmdChartLevelFirst));
    view.FullRedraw();
}

// The button shown pressed follows the library's level, wherever it changed.
CommandState UpdateChartLevel(const ChartViewModel&, int id) {
    return {true, ovGetLevel() == id - kCmdChartLevelFirst};
}

void OnDisplayToggle(ChartViewModel& view, const CommandCall& call) {
    const DisplaySwitch* s = FindSwitch(call.id);
    if (!s) return;
    int& on = view.*(s->member);
    on = Inverted(on);
    s->apply(on);
    view.FullRedraw();
}

CommandState UpdateDisplayToggle(const ChartViewModel& view, int id) {
    const DisplaySwitch* s = FindSwitch(id);
    return {true, s && view.*(s->member) != 0};
}

// Soundings and contour labels go together, both following the labels.
void OnShowSpotSoundings(ChartViewModel& view, const CommandCall&) {
    view.m_ShowDepthContourLabels = Inverted(view.m_ShowDepthContourLabels);
    view.m_ShowDepthSoundings = view.m_ShowDepthContourLabels;
    ovSetDepthLabels(view.m_ShowDepthContourLabels);
    ovSetExist(147, view.m_ShowDepthContourLabels);
    view.FullRedraw();
}

CommandState UpdateShowSpotSoundings(const ChartViewModel& view, int) {
    return {true, view.m_ShowDepthContourLabels != 0};
}

// In info mode the button opens the depth-shading form instead.
void OnToggleDynamicShading(ChartViewModel& view, const CommandCall&) {
    if (view.m_Mode == kModeInfo) {
        view.Window().ToggleForm(FormId::kDepthShading);
    } else {
        view.m_DynamicShading = Inverted(view.m_DynamicShading);
        ovSetDynamicColoring(view.m_DynamicShading);
    }
    view.FullRedraw();
}

CommandState UpdateToggleDynamicShading(const ChartViewModel& view, int) {
    return {true, view.m_DynamicShading != 0};
}

// Declutter switches the clutter off in the library only: the view's own
// switches stay, so what was on comes back, and a switch changed while
// decluttered takes effect when declutter goes off.
void OnDeclutterChartDisplay(ChartViewModel& view, const CommandCall&) {
    view.m_Declutter = !view.m_Declutter;
    ovSetEnhancedAntiClutter(view.m_Declutter ? 1 : 0);
    auto shown = [&view](int member) { return view.m_Declutter ? 0 : member; };
    ovSetGrid(shown(view.m_ShowGraticule));
    ovSetNames(shown(view.m_Text));
    ovSetRoads(shown(view.m_Roads));
    ovSetAirport(shown(view.m_Airports));
    ovSetExist(1, shown(view.m_Airports));
    for (int code = 412; code <= 420; ++code) ovSetExist(code, shown(view.m_RestrictedZones));
    ovSetExist(411, shown(view.m_MultiMediaIcons));
    ovSetTidesCurrents(shown(view.m_ShowTidesCurrents));
    ovSetBoundings(shown(view.m_ShowBoundingBoxes));
    ovSetNatureOfSeabed(shown(view.m_ShowSeaBed));
    ovSetExist(147, shown(view.m_ShowDepthSoundings));
    g_NavTools.SetDeclutter(view.m_Declutter ? 1 : 0);
    view.FullRedraw();
}

CommandState UpdateDeclutterChartDisplay(const ChartViewModel& view, int) {
    return {true, view.m_Declutter};
}

// The first press centres the chart on the ship; a press with the chart
// already exactly there drops a "Ship Pos" waypoint. In info mode it turns
// auto-centre on instead.
void OnCentreAtShip(ChartViewModel& view, const CommandCall&) {
    if (view.m_Mode == kModeInfo) {
        view.m_AutoCentre = 1;
        view.SetMode(kModeNormal);
        return;
    }
    int north = 0, east = 0, home_north = 0, home_east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
    ovGetHome(&home_north, &home_east);
    if (north != home_north || east != home_east) {
        view.m_AutoCentre = 0;
        view.CentreChartAt(north, east);
        return;
    }
    DropShipPosWaypoint(view);
}

CommandState UpdateCentreAtShip(const ChartViewModel& view, int) {
    return {true, view.m_AutoCentre != 0};
}

void OnAutoPanningMode(ChartViewModel& view, const CommandCall&) {
    view.m_AutoPan = !view.m_AutoPan;
}

CommandState UpdateAutoPanningMode(const ChartViewModel& view, int) {
    return {true, view.m_AutoPan};
}
