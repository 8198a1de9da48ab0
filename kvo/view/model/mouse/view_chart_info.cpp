// What the chart says about a place: the right button's Cartographic Info
// dialog (the info mode's left button too; its hover text is
// view_mouse_move.cpp's).

#include <cstdlib>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/routes/view_routes.h"

namespace {

enum : int {
    kFoundString = 36068,
    kChartObjectsAtString = 36026,
    kNoInfoString = 37038,
    kSorryString = 37039,
};

constexpr int kAllClasses = 0x1ffff;
constexpr int kRightClickCapacity = 300;
// The search's starting reach in pixels, which the library widens while it
// finds nothing.
constexpr int kRightClickReach = 0x11;

}  // namespace

void ChartViewModel::OnRButtonDown(kvo::raster::Point p) {
    // A manual target waiting for its position: the right button cancels
    // the pick and does nothing else.
    if (g_Radar.m_PickState < 0) {
        g_Radar.m_PickState = CRadar::kPickNone;
        for (int i = 0; i < 2; ++i) g_Radar.m_PickedLat[i] = g_Radar.m_PickedLon[i] = 0.0;
        g_CursorId = ModeCursor(kModeNormal, m_LargeCursors);
        Window().HideQuickInfo();
        StopRubberBand();
        return;
    }
    m_Dragging = false;
    m_DragRectShown = false;
    // The library counts y up from the view's bottom.
    const int ly = Window().ClientRect().bottom - p.y;
    if (!PositionAt(p, &g_InfoPointLat, &g_InfoPointLon)) return;

    std::vector<ovNearObject> found(kRightClickCapacity);
    int capacity = kRightClickCapacity, reach = kRightClickReach;
    while (ovFindNearExt(kAllClasses, p.x, ly, found.data(), &capacity, &reach)) {
    }
    const auto count = static_cast<uint16_t>(ovFindNear(kAllClasses, p.x, ly, found.data()));
    if (count == 0) {
        AskUser(ResString(kNoInfoString), ResString(kSorryString));
        return;
    }
    CDlgCartoInfoForm info;
    info.m_Title =
        StrPrintf("%s: %i %s   ", ResString(kFoundString).c_str(), count,
                  ResString(kChartObjectsAtString).c_str()) +
        CUtils::FormatPosition(g_InfoPointLat, g_InfoPointLon, g_NavTools.Coordinates, 4);
    info.m_ObjectCount = count;
    info.m_Objects = found.data();
    Window().RunModal(info);
}

void ChartViewModel::ReadUserColours() {
    CUtils::ReadSystemColours(m_UserColours.data(), kSystemColourCount);
}
