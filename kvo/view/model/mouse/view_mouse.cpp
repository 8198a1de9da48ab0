// The chart view's mouse logic without a window: the modes and their
// cursors, the own-ship pick, the auto-pan edge test and the middle button.

#include <algorithm>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/scale/zoom_to_area.h"
#include "kvo/weather/grib_viewer_form.h"

int g_PickRadius = 25;
int g_CursorId = 206;

namespace {

struct ModeCursors {
    int mode;
    int normal;
    int large;  // with m_LargeCursors
};

constexpr ModeCursors kModeCursors[] = {
    {kModeNormal, 206, 212},    {kModeNavigationLine, 203, 215}, {kModeRangeAndBearing, 205, 216},
    {kModeWaypoints, 210, 214}, {kModeRoutingTool, 208, 213},    {kModeInfo, 202, 211},
};

}  // namespace

int ModeCursor(int mode, bool large) {
    for (const ModeCursors& m : kModeCursors)
        if (m.mode == mode) return large ? m.large : m.normal;
    return 0;
}

// The library counts y up from the bottom of the view.
bool ChartViewModel::PositionAt(kvo::raster::Point p, double* lat, double* lon) const {
    return LibraryPointToDegree(p.x, Window().ClientRect().bottom - p.y, lat, lon);
}

bool ChartViewModel::MercAt(kvo::raster::Point p, int* north, int* east) const {
    return LibraryPointToMerc(p.x, Window().ClientRect().bottom - p.y, north, east);
}

void ChartViewModel::SetMode(int mode) {
    const int cursor = ModeCursor(mode, m_LargeCursors);
    if (!cursor) return;
    m_Mode = mode;
    g_CursorId = cursor;
}

bool ChartViewModel::HitTestOwnShip(kvo::raster::Point p) const {
    int x = 0, y = 0;
    DegreeToViewLogical(g_NMEA.m_Lat, g_NMEA.m_Lng, &x, &y);
    const int r = std::abs(g_PickRadius);
    return p.x >= x - r && p.x < x + r && p.y >= y - r && p.y < y + r;
}

bool ChartViewModel::GetEdgePanCentre(int x, int y, int* cx, int* cy) const {
    const int e = m_AutoCentre ? 100 : 20;
    const kvo::raster::Rect c = Window().ClientRect();
    if (!m_AutoCentre && (x > c.right || y > c.bottom || x < c.left || y < c.top)) return false;
    const int W = std::abs(c.left - c.right), H = std::abs(c.top - c.bottom);
    const int w = W / 2, h = H / 2;
    // Each product is taken in floating point and cut toward zero.
    auto cut = [](double v) { return static_cast<int>(v); };
    if (x < e) {  // the left and right edges win over top and bottom in a corner
        *cx = w - cut(0.06 * W);
        *cy = cut(0.08 * (h - y)) + h;
    } else if (x > c.right - e) {
        *cx = cut(0.06 * W) + w;
        *cy = cut(0.08 * (h - y)) + h;
    } else if (y < e) {
        *cx = w - cut(0.06 * (w - x));
        *cy = cut(0.05 * H) + h;
    } else if (y > c.bottom - e) {
        *cx = w - cut(0.06 * (w - x));
        *cy = h - cut(0.05 * H);
    } else {
        return false;
    }
    return true;
}

void ChartViewModel::OnMButtonDown(kvo::raster::Point p) {
    m_DragStart = p;
    m_DragRect = {p.x, p.y, p.x, p.y};
    m_LastDragRect = m_DragRect;
    m_Dragging = true;
    m_DragRectShown = false;
}

// A rectangle narrower or lower than the pick radius, or never drawn, is a
// click. The rectangle is measured normalised, so a drag zooms whichever
// way it went.
void ChartViewModel::OnMButtonUp(kvo::raster::Point p) {
    const kvo::raster::Rect& d = m_DragRect;
    const kvo::raster::Rect r{std::min(d.left, d.right), std::min(d.top, d.bottom),
                              std::max(d.left, d.right), std::max(d.top, d.bottom)};
    const bool click =
        !m_DragRectShown || r.right - r.left < g_PickRadius || r.bottom - r.top < g_PickRadius;
    // The outline on the picture goes with the next paint.
    if (m_DragRectShown) FullRedraw();
    if (click) {
        int east = 0, north = 0;
        // A point above the horizon of the perspective view has no position.
        if (MercAt(p, &north, &east)) CentreChartAt(north, east);
    } else {
        ZoomToDragRect(r);
    }
    m_Dragging = false;
    m_DragRectShown = false;
}

void ChartViewModel::OnMiddleButtonState(bool middle_down) {
    if (!m_Dragging || middle_down) return;
    m_Dragging = false;
    m_DragRectShown = false;
    FullRedraw();
}

void ChartViewModel::ZoomToDragRect(const kvo::raster::Rect& r) {
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    // A rectangle reaching above the horizon has no area to zoom to.
    if (!PositionAt({r.left, r.top}, &lat1, &lon1) ||
        !PositionAt({r.right, r.bottom}, &lat2, &lon2))
        return;
    if (g_DlgGribViewer.m_Visible) {
        // Whole degrees, cut toward zero, for the GRIB request forms.
        auto whole = [](double v) {
            return StrPrintf("%i", static_cast<int>(static_cast<int>(v * 10) / 10));
        };
        m_GribLat1 = whole(lat1);
        m_GribLng1 = whole(lon1);
        m_GribLat2 = whole(lat2);
        m_GribLng2 = whole(lon2);
    }
    ZoomToArea(lon1, lon2, lat1, lat2, m_FullScreenWidth, Window().ClientRect().Height());
    FullRedraw();
}
