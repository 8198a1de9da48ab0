// Every mouse move over the chart view: the fix-box hover, the cursor
// read-out, the middle button's drag rectangle, the auto-pan edge, the info
// mode's hover text in the quick-info pop-up, a manual target's guidance
// and the rubber band.

#include <algorithm>
#include <cmath>
#include <ctime>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_output_text.h"
#include "kvo/targets/target_display.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/weather/grib.h"
#include "kvo/weather/grib_chart_layer.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/track_settings.h"

namespace {

// A move wider than this in both directions counts as fast.
constexpr int kSmallMove = 2;
// Beyond these the pointer lies off the chart.
constexpr double kLatitudeDuz = 85, kLongitudeDuz = 180;
// The copy cursor while a waypoint drag would leave a copy.
constexpr int kCopyCursor = 247;
// The drag rectangle's border, pixels.
constexpr int kDragBorder = 4;

kvo::raster::Rect Normalised(kvo::raster::Point a, kvo::raster::Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The rectangle's border inverted; inverting it again removes it.
void InvertBorder(kvo::raster::DC& dc, const kvo::raster::Rect& r) {
    const int b = kDragBorder;
    dc.InvertRect({r.left, r.top, r.right, std::min(r.top + b, r.bottom)});
    if (r.bottom - b > r.top + b) dc.InvertRect({r.left, r.bottom - b, r.right, r.bottom});
    const int top = r.top + b, bottom = r.bottom - b;
    if (bottom <= top) return;
    dc.InvertRect({r.left, top, std::min(r.left + b, r.right), bottom});
    if (r.right - b > r.left + b) dc.InvertRect({r.right - b, top, r.right, bottom});
}

// The manual target's pick: what the pop-up tells the user to do next.
std::string ManualPickGuidance(double lat, double lon) {
    if (g_Radar.m_PickState == CRadar::kPickPosition1)
        return StrPrintf(
            "Click on Target Position\r\n\r\nLatitude:  %s  [%s]\r\nLongitude: %s  "
            "[%s]\r\n\r\n",
            CUtils::FormatCoordinate(lat, "lat", 1, 2).c_str(),
            CUtils::FormatCoordinate(lat, "lat", 2, 2).c_str(),
            CUtils::FormatCoordinate(lon, "lng", 1, 2).c_str(),
            CUtils::FormatCoordinate(lon, "lng", 2, 2).c_str());
    const double ref_lat = g_Radar.m_PickedLat[0], ref_lon = g_Radar.m_PickedLon[0];
    if (ref_lat == 0.0) return "Select Reference Position\r\n";
    double distance = 0, bearing = 0;
    CUtils::DistanceBearing(ref_lat, ref_lon, lat, lon, &distance, &bearing);
    const double reciprocal = CUtils::ReciprocalBearing(bearing);
    return StrPrintf(
        "Now use Range and Bearing to \r\nlocate the Position Fix\r\n\r\nRange: %s (%s)\r\n"
        "Bearing %03i\xC2\xB0 [%s]\r\n(Reciprocal=%03i\xC2\xB0  [%s]\r\n\r\n)",
        CUtils::FormatDistance(distance, 1, 1).c_str(),
        CUtils::FormatDistance(distance, 0, 1).c_str(), static_cast<int>(bearing),
        CUtils::CompassPointText(bearing).c_str(), static_cast<int>(reciprocal),
        CUtils::CompassPointText(reciprocal).c_str());
}

}  // namespace

void ChartViewModel::OnMouseMove(kvo::raster::Point p, MouseKeys keys) {
    const kvo::raster::Rect client = Window().ClientRect();
    const int ly = client.bottom - p.y;
    // The fix-box drawing skips the box while the pointer is over it.
    if (g_NavTools.Label && g_NavTools.PtInRect(p.x, ly)) {
        // One repaint on the way in; further moves over it change nothing.
        if (!m_FixBoxHover) Window().Invalidate();
        m_FixBoxHover = true;
    } else {
        m_FixBoxHover = false;
    }
    double lat = 0, lon = 0;
    m_CursorPt = p;
    m_CursorOverChart = true;
    // The box follows the pointer: the overlays are painted again (the
    // chart is not), which takes the box from where it was.
    if (CursorInfoShown()) Window().Invalidate();
    // Above the horizon of the perspective view the pointer is off the chart
    // as it is beyond the latitude limit, and the read-out keeps its last
    // position.
    if (!PositionAt(p, &lat, &lon)) return;
    UpdateCursorReadout(lat, lon, p);
    if (std::fabs(lat) > kLatitudeDuz || std::fabs(lon) > kLongitudeDuz) return;

    if (m_Mode == kModeWaypoints && m_WaypointDrag && m_pDragWaypoint && keys.ctrl)
        g_CursorId = kCopyCursor;

    if (m_Dragging) {
        m_LastDragRect = m_DragRect;
        m_DragRect = Normalised(m_DragStart, p);
        if (kvo::raster::DC* dc = Window().PictureDC()) {
            if (m_DragRectShown) InvertBorder(*dc, m_LastDragRect);
            InvertBorder(*dc, m_DragRect);
            Window().ShowPictureChanges();
        }
        m_DragRectShown = true;
        return;
    }
    m_DragRectShown = false;
    if (m_AutoPan && ++m_AutoPanMoves >= 2) {
        m_AutoPanMoves = 0;
        int cx = 0, cy = 0;
        if (GetEdgePanCentre(p.x, p.y, &cx, &cy)) {
            int n = 0, e = 0;
            if (LibraryPointToMerc(cx, cy, &n, &e)) CentreChartAt(n, e);
            return;
        }
    }
    ShowHoverInfoAt(p, lat, lon, keys);
    TrackRubberBand(*this, p);  // route editing's line to the mouse
    if (m_RubberBand.m_Active)
        if (kvo::raster::DC* dc = Window().PictureDC()) {
            m_RubberBand.Draw(*dc, p.x, p.y, false);
            Window().ShowPictureChanges();
        }
}

void ChartViewModel::OnMouseLeave() {
    const bool shown = CursorInfoShown();
    m_CursorOverChart = false;
    if (shown) Window().Invalidate();
}

bool ChartViewModel::CursorInfoShown() const {
    return m_CursorOverChart && !m_Dragging && !m_Declutter &&
           (m_Mode == kModeNavigationLine || m_Mode == kModeRangeAndBearing);
}

void ChartViewModel::ShowHoverInfo(kvo::raster::Point p, MouseKeys keys) {
    double lat = 0, lon = 0;
    if (!PositionAt(p, &lat, &lon)) return;
    if (std::fabs(lat) > kLatitudeDuz || std::fabs(lon) > kLongitudeDuz) return;
    ShowHoverInfoAt(p, lat, lon, keys);
}

void ChartViewModel::ShowHoverInfoAt(kvo::raster::Point p, double lat, double lon, MouseKeys keys) {
    const bool picking = g_Radar.m_PickState < 0;
    if (p == m_HoverAnchor || (m_Mode != kModeInfo && !picking)) return;
    const int ly = Window().ClientRect().bottom - p.y;
    const bool fast = std::abs(m_HoverAnchor.x - p.x) > kSmallMove &&
                      std::abs(m_HoverAnchor.y - p.y) > kSmallMove;
    const bool toPanel = keys.shift && m_DataPanels && Window().PanelShown(kChartObjectsPanel);
    // A fast move only carries the anchor along: the text is built once the
    // pointer rests, so a sweep over a busy chart costs no look-ups. The
    // pop-up said what lay at the old anchor and goes.
    if (fast && !toPanel) {
        m_HoverAnchor = p;
        Window().HideQuickInfo();
        return;
    }

    std::string text;
    if (g_NavTools.ShowMagVarContours) {
        const double variation =
            ovMagvar(static_cast<float>(lat), static_cast<float>(lon),
                     static_cast<float>(nmeaout::LocalYear(std::time(nullptr))));
        text = StrPrintf("MagVar : %.2f%c\r\n-----\r\n", std::fabs(variation),
                         variation < 0 ? 'W' : 'E');
    }
    // Only the weather read-out itself is broken into lines: the variation
    // above it keeps its own separator even where no forecast covers the
    // pointer. It follows the overlay, not the viewer window, which the
    // user may hide to see more of the chart; the perspective view draws no
    // overlay, and the cells of the last flat drawing lie elsewhere there.
    if (g_GribDisplay.m_ShowGribs && !m_Perspective)
        text += GribPopupText(g_Grib.GetCursorText(p.x, ly));
    if (g_TargetDisplay.TRGTSshowall) text += HoverTarget(p, !keys.shift);
    text += PastTrackHoverText(*this, p);
    if (picking) {
        m_QuickInfo.m_bNotice = true;
        text = ManualPickGuidance(lat, lon);
    }
    m_QuickInfo.BuildText(p.x, ly, g_NMEA.m_GpsTime);
    m_QuickInfo.m_Text = text + m_QuickInfo.m_Text;
    const std::string title = "Objects at " + CUtils::FormatPosition(lat, lon, 1, 2);

    if (toPanel) {
        // Shift sends the text to the Chart Objects panel instead.
        ViewPanelForm& panel = m_DataPanels->panels[kChartObjectsPanel];
        panel.ClearText();
        panel.PostPanelMessage(title + "\n\n", 10, kPreviousColour, false);
        panel.PostPanelMessage(m_QuickInfo.m_Text, 10, kPreviousColour, false);
        return;
    }
    if (m_QuickInfo.m_Text.empty()) {
        Window().HideQuickInfo();
        return;
    }
    Window().ShowQuickInfo(title, m_HoverAnchor);
}
