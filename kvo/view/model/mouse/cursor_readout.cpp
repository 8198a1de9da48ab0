// The cursor read-out: the status bar's panes and the Cursor form's texts
// for the chart position under the mouse, with the distance and bearing
// from the own ship (or, measuring ranges and bearings, from the last
// point), the bearing relative to the course or the last leg, and the
// scale a middle-button rectangle would give.

#include "kvo/view/model/mouse/cursor_readout.h"

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/cursor/cursor_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/modeless_forms.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

enum : int {
    kPaneLevel = 59146,
    kPaneDepthUnit = 32937,
    kPaneZoomState = 59147,
};

enum : int {
    kNewScaleString = 36120,
    kOverZoomString = 36143,
    kRealChartString = 36157,
    kScaleString = 36178,
    kUnderZoomString = 36233,
    kVirtualChartString = 36241,
};

// The row at which the rectangle's edges are read for the proposed scale.
constexpr int kScaleRow = 100;
// The short unit label is used beyond this distance, in nautical miles.
constexpr double kShortLabelBeyond = 0.6;

std::string ZoomStateText() {
    const short state = ovGetOverZoomState();
    if (state > 0) return ResString(kOverZoomString);
    if (state < 0) return ResString(kUnderZoomString);
    return ResString(ovIsEmptyLevel() ? kVirtualChartString : kRealChartString);
}

std::string LeftTrimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : s.substr(first);
}

struct RangeBearing {
    double distance = 0, bearing = 0;
    std::string distance_text, bearing_text;
};

RangeBearing Measure(double lat1, double lon1, double lat2, double lon2) {
    RangeBearing r;
    CUtils::DistanceBearing(lat1, lon1, lat2, lon2, &r.distance, &r.bearing);
    r.distance_text = CUtils::FormatDistance(r.distance, g_NavTools.Distances,
                                             r.distance > kShortLabelBeyond ? 1 : 0);
    r.bearing_text =
        CUtils::FormatBearingTrueMag(r.bearing, true, lat2, lon2, g_NavTools.CompassDecimal);
    return r;
}

double BearingBetween(double lat1, double lon1, double lat2, double lon2) {
    double bearing = 0;
    CUtils::DistanceBearing(lat1, lon1, lat2, lon2, nullptr, &bearing);
    return bearing;
}

}  // namespace

void ChartViewModel::UpdateCursorReadout(double lat, double lon, kvo::raster::Point) {
    ViewWindow& w = Window();
    // Every mouse move comes here; these panes change only with the chart.
    auto pane = [&](int id, std::string text) {
        std::string& shown = m_ReadoutPanes[id];
        if (shown == text) return;
        shown = std::move(text);
        w.SetPaneText(id, shown);
    };
    pane(kPaneZoomState, ZoomStateText());
    pane(kPaneIdScale,
         StrPrintf("%s 1:%ld", ResString(kScaleString).c_str(), long(GetDisplayScale())));
    const uint32_t scale = ovGetScale();
    pane(kPaneLevel, StrPrintf("[%c]%ld", ovGetLevelLetter(scale), long(scale)));
    pane(kPaneDepthUnit, g_NavTools.Depths ? "feet" : "mtrs");

    CursorReadoutTexts& r = m_Readout;
    const std::string lat_text = CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 3);
    const std::string lon_text = CUtils::FormatCoordinate(lon, "long", g_NavTools.Coordinates, 3);
    const RangeBearing ship = Measure(g_NMEA.m_Lat, g_NMEA.m_Lng, lat, lon);
    std::string line = lat_text + ", " + lon_text + "   " +
                       LeftTrimmed(ship.distance_text + " " + ship.bearing_text) + " ";

    // Measuring: relative to the line to the last point; else to the course.
    const bool measuring =
        m_Mode == kModeRangeAndBearing && m_RBLCount > 0 && m_RBLPoints[0].kind != 0;
    double reference = g_NMEA.m_Cog, bearing = ship.bearing;
    const RangeBearingPoint& last = m_RBLPoints[measuring ? m_RBLCount - 1 : 0];
    if (measuring) {
        const double from_lat = m_RBLCount == 1 ? g_NMEA.m_Lat : m_RBLPoints[m_RBLCount - 2].lat;
        const double from_lon = m_RBLCount == 1 ? g_NMEA.m_Lng : m_RBLPoints[m_RBLCount - 2].lon;
        reference = BearingBetween(from_lat, from_lon, last.lat, last.lon);
        bearing = BearingBetween(last.lat, last.lon, lat, lon);
    }
    double angle = 0;
    const std::string relative = CUtils::FormatRelativeBearing(reference, bearing, &angle, 0);
    line += "|" + relative + "|";

    const bool form_shown = w.FormShown(FormId::kCursor);
    if (form_shown) {
        r.lat = lat_text;
        r.lng = lon_text;
        r.range = ship.distance_text;
        r.bearing = ship.bearing_text;
        r.relative = relative;
    }
    if (m_DragRectShown) {
        // The RBL fields keep their last texts while a rectangle is drawn.
        // Above the horizon of the perspective view the row has no width to
        // measure, and no scale is proposed.
        double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
        if (PositionAt({m_DragRect.left, kScaleRow}, &lat1, &lon1) &&
            PositionAt({m_DragRect.right, kScaleRow}, &lat2, &lon2)) {
            double mid = -1.0;
            const double minutes = CUtils::LongitudeDifference(lon1, lon2, &mid) * 60;
            const int proposed =
                static_cast<int>(ovGetScreenResolutionFac() * m_FullScreenWidth * minutes) * 4;
            line += StrPrintf("   | %s: 1:%i", ResString(kNewScaleString).c_str(), proposed);
        }
    } else if (measuring) {
        const RangeBearing rbl = Measure(last.lat, last.lon, lat, lon);
        line += "   | RBL:" + rbl.distance_text + " " + rbl.bearing_text;
        if (form_shown) {
            r.rbl_range = rbl.distance_text;
            r.rbl_bearing = rbl.bearing_text;
        }
    } else if (form_shown) {
        r.rbl_range.clear();
        r.rbl_bearing.clear();
    }
    r.line = line;
    w.SetPaneText(kPaneIdFirst, line);
    if (form_shown)
        g_DlgCursor.SetTexts(
            {r.lat, r.lng, r.range, r.bearing, r.rbl_range, r.rbl_bearing, r.relative});
}

std::vector<std::string> ChartViewModel::CursorInfoLines(double lat, double lon) const {
    std::vector<std::string> lines = {
        CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 3),
        CUtils::FormatCoordinate(lon, "long", g_NavTools.Coordinates, 3)};
    const RangeBearing ship = Measure(g_NMEA.m_Lat, g_NMEA.m_Lng, lat, lon);
    lines.push_back(LeftTrimmed(ship.distance_text + " " + ship.bearing_text));
    if (m_Mode == kModeRangeAndBearing && m_RBLCount > 0 && m_RBLPoints[0].kind != 0) {
        const RangeBearingPoint& last = m_RBLPoints[m_RBLCount - 1];
        const RangeBearing rbl = Measure(last.lat, last.lon, lat, lon);
        lines.push_back("RBL: " + LeftTrimmed(rbl.distance_text + " " + rbl.bearing_text));
    }
    return lines;
}

// The paint's read-out, for the last point the mouse was seen at.
void UpdateCursorReadout(ChartViewModel& view) {
    double lat = 0, lon = 0;
    if (view.PositionAt(view.m_CursorPt, &lat, &lon))
        view.UpdateCursorReadout(lat, lon, view.m_CursorPt);
}
