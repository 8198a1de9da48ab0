// What the chart says about a place: the right button's Cartographic Info
// dialog (the info mode's left button too) and the info mode's quick-info
// pop-up with the target and the chart objects under the pointer.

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
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_routes.h"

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
// A move wider than this in both directions counts as fast.
constexpr int kSmallMove = 2;

}  // namespace

void ChartViewModel::OnRButtonDown(kvo::raster::Point p) {
    m_Dragging = false;
    m_DragRectShown = false;
    // The library counts y up from the view's bottom.
    const int ly = Window().ClientRect().bottom - p.y;
    int east = 0, north = 0;
    // A point behind the viewer of the perspective view has no place.
    if (!ovScreen2Merc(static_cast<short>(p.x), static_cast<short>(ly), &east, &north)) return;
    ovMerc2Degree(north, east, &g_InfoPointLat, &g_InfoPointLon);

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

void ChartViewModel::OnLButtonDown(kvo::raster::Point p) {
    // A click ends a middle-button drag rectangle.
    m_Dragging = false;
    m_DragRectShown = false;
    if (OnRouteSubModeClick(*this, p)) return;
    if (OnRouteModeClick(*this, p) || OnWaypointModeClick(*this, p)) return;
    if (m_Mode != kModeInfo) {
        NotBuilt("the left click on the chart outside the info mode");
        return;
    }
    Window().HideQuickInfo();
    OnRButtonDown(p);
}

void ChartViewModel::ShowHoverInfo(kvo::raster::Point p) {
    if (m_Mode != kModeInfo || p == m_HoverAnchor) return;
    const int ly = Window().ClientRect().bottom - p.y;
    int east = 0, north = 0;
    double lat = 0, lon = 0;
    if (!ovScreen2Merc(static_cast<short>(p.x), static_cast<short>(ly), &east, &north)) return;
    ovMerc2Degree(north, east, &lat, &lon);
    if (std::abs(lat) > 85 || std::abs(lon) > 180) return;
    const bool fast = std::abs(m_HoverAnchor.x - p.x) > kSmallMove &&
                      std::abs(m_HoverAnchor.y - p.y) > kSmallMove;
    // A target under the pointer is selected and its text leads the
    // chart objects found there.
    const std::string target = HoverTarget(p);
    m_QuickInfo.BuildText(p.x, ly, g_NMEA.m_GpsTime);
    m_QuickInfo.m_Text = target + m_QuickInfo.m_Text;
    if (m_QuickInfo.m_Text.empty()) {
        Window().HideQuickInfo();
        return;
    }
    if (fast) {
        m_HoverAnchor = p;
        return;
    }
    Window().ShowQuickInfo("Objects at " + CUtils::FormatPosition(lat, lon, 1, 2), m_HoverAnchor);
}

void ChartViewModel::ReadUserColours() {
    CUtils::ReadSystemColours(m_UserColours.data(), kSystemColourCount);
}
