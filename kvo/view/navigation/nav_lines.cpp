/*
 * Builds the texts and draws the lines that show distance and bearing on the chart: the box at a
 * chosen point, the chain of range and bearing legs, and the choice of the current destination.
 * Positions go through the chart's projection in ScreenOf, and numbers through CUtils in the units
 * of the settings. The box measures from the origin picked by OriginOf, while the range lines and
 * their labels share DrawMeasuredLine. The drawing functions that change the device context save
 * it first and restore it at the end, so the caller's pen, font and colours survive.
 */
#include "kvo/view/navigation/nav_lines.h"

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/targets/targets.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kBearingText = 36019,
    kDistance = 36055,
    kGreatCircle = 36071,
    kMagVariation = 36105,
    kMeridianTime = 36108,
    kReciprocal = 36158,
    kRhumbLine = 36165,
    kTimeToGo = 36218,
};

}  // namespace

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::LRect;
using kvo::raster::Pen;
using kvo::raster::PenStyle;
using kvo::raster::Point;
using kvo::raster::Rgb;

namespace {

// Above this gap between the great circle and the rhumb line both are shown.
constexpr double kBothDistancesAbove = 5.0;  // Nm
constexpr uint32_t kBoxText = Rgb(230, 60, 60);
constexpr uint32_t kBoxPen = Rgb(160, 20, 40);
constexpr uint32_t kBoxFill = Rgb(230, 250, 230);
constexpr uint32_t kEdgeLight = Rgb(255, 255, 255);
constexpr uint32_t kEdgeShadow = Rgb(128, 128, 128);

Point ScreenOf(double lat, double lon) {
    Point p;
    DegreeToScreen(lat, lon, &p.x, &p.y, 0);
    return p;
}

struct Origin {
    double lat, lon;
    float sog;
};

// In base station mode the chosen target stands in for the ship, with its own speed for the time
// to go; without a target the ship's data are used even in that mode.
Origin OriginOf(const NavLineScene& s) {
    if (s.nav.BaseStationMode && s.base_target)
        return {s.base_target->m_Lat, s.base_target->m_Lon, s.base_target->m_Sog};
    return {s.hub.m_Lat, s.hub.m_Lng, s.hub.m_Sog};
}

int LocalYear() {
    // The wall time is already local, so gmtime_r only splits it into fields; localtime_r would
    // add the zone a second time.
    const std::time_t t = static_cast<std::time_t>(GetLocalWallTime());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm.tm_year + 1900;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// An etched frame: a shadow line inside a light one.
void EtchedEdge(DC& dc, const LRect& r) {
    dc.SelectBrush(Brush::None());
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, kEdgeShadow});
    dc.Rectangle(r.left, r.top, r.right - 1, r.bottom - 1);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, kEdgeLight});
    dc.Rectangle(r.left + 1, r.top + 1, r.right, r.bottom);
}

}  // namespace

std::string NavigationLineText(const NavLineScene& s) {
    const CNavTools& nav = s.nav;
    const Origin o = OriginOf(s);
    std::string t;
    if (nav.BaseStationMode) {
        // The target's name and MMSI head the text only when there is a target.
        t = s.base_target ? "\nFrom Ship : " + s.base_target->m_Name +
                                StrPrintf("\nMMSI : %i", s.base_target->m_Mmsi)
                          : std::string("\"KVH Mode\"");
        t += "\n\n";
    }
    t += StrPrintf(" %s,  %s ",
                   CUtils::FormatCoordinate(s.point_lat, "lat", nav.Coordinates, 4).c_str(),
                   CUtils::FormatCoordinate(s.point_lon, "long", nav.Coordinates, 4).c_str());
    // Variation drifts from year to year and differs by place, so it is taken for the current year
    // and at the chosen point, not at the ship.
    const double v = ovMagvar(s.point_lat, s.point_lon, LocalYear());
    t += StrPrintf("\n %s:  %3.1f %c ", ResString(kMagVariation).c_str(), v, v < 0 ? 'W' : 'E');
    double d = 0, b = 0;
    CUtils::DistanceBearing(o.lat, o.lon, s.point_lat, s.point_lon, &d, &b);
    const double g = CUtils::GreatCircleDistance(o.lat, o.lon, s.point_lat, s.point_lon);
    t += "\n " + ResString(kMeridianTime) + " " + LongitudeToTimeText(s.point_lon) + " [" +
         TrimRight(ZoneLetterName(s.point_lon)) + "] ";
    std::string toGo;
    // The time to go rests on the rhumb line distance, also when the great circle is shown beside
    // it.
    CUtils::FormatTimeToGo(float(d), o.sog, &toGo, nullptr);
    const std::string bearing =
        CUtils::FormatBearingTrueMag(b, true, s.point_lat, s.point_lon, nav.CompassDecimal);
    const std::string reciprocal = CUtils::FormatBearingTrueMag(
        CUtils::ReciprocalBearing(b), true, s.point_lat, s.point_lon, nav.CompassDecimal);
    // The limit is in nautical miles whatever unit is displayed. With 3000 miles by great circle
    // and 3012 by rhumb line the gap is 12 and both are listed; on short distances the two nearly
    // agree and one line is enough.
    if (std::fabs(g - d) > kBothDistancesAbove)
        t += "\n " + ResString(kGreatCircle) + ": " + CUtils::FormatDistance(g, nav.Distances, 1) +
             "\n " + ResString(kRhumbLine) + ": " + CUtils::FormatDistance(d, nav.Distances, 1);
    else
        t += "\n " + ResString(kDistance) + ": " + CUtils::FormatDistance(d, nav.Distances, 1);
    t += "\n " + ResString(kBearingText) + ": " + bearing + "\n " + ResString(kReciprocal) + ": " +
         reciprocal + "\n " + ResString(kTimeToGo) + ": " + toGo + " ";
    return t;
}

kvo::raster::Font NavigationLineBoxFont() {
    kvo::raster::Font font;
    font.face = "Arial";
    font.height = 14;
    font.weight = 700;
    return font;
}

void DrawNavigationLineBox(DC& dc, const NavLineScene& s) {
    const int saved = dc.SaveDC();
    const Origin o = OriginOf(s);
    const Point from = ScreenOf(o.lat, o.lon);
    const Point q = ScreenOf(s.point_lat, s.point_lon);
    dc.SelectFont(NavigationLineBoxFont());
    dc.SetTextColor(kBoxText);
    // The height must be taken after the font is selected, as it depends on it; it sizes the extra
    // space at the bottom of the box.
    const int fontHeight = dc.GetTextExtent("Ag").cy;
    std::string text = NavigationLineText(s);

    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 1, kBoxPen});
    // With a base station target the line is drawn even when the navigation line setting is off.
    if (s.nav.NavLine || (s.nav.BaseStationMode && s.base_target)) {
        dc.MoveTo(from.x, from.y);
        dc.LineTo(q.x, q.y);
    }
    dc.SelectBrush(Brush::None());
    dc.Ellipse(q.x - 4, q.y - 4, q.x + 5, q.y + 5);
    dc.SelectBrush(Brush::SolidColour(kBoxFill));

    // The box sits on the side away from the ship, above the point.
    double d = 0, b = 0;
    CUtils::DistanceBearing(o.lat, o.lon, s.point_lat, s.point_lon, &d, &b);
    // This is the direction from the point back to the ship. For a point due east of the ship the
    // bearing is 90 and r is 270, so the box starts 20 pixels right of the point and 45 above it;
    // for a point due west r is 90, which gives 175 left and 65 above.
    const double r = CUtils::ReciprocalBearing(b);
    LRect box;
    box.left = r < 180 ? q.x - 175 : q.x + 20;
    box.top = (r < 90 || r >= 270) ? q.y - 45 : q.y - 65;
    // The blank first line is added before measuring, so the box is tall enough for it.
    text = "\n" + text;
    LRect measured{0, 0, 0, 0};
    // DT_CALCRECT only fills in the rectangle and draws nothing; the box takes its width and
    // height from it.
    dc.DrawText(text, &measured, kvo::raster::DT_CALCRECT);
    box.right = box.left + (measured.right - measured.left);
    // A third of a line more below, as the text ends in a blank line.
    box.bottom = box.top + (measured.bottom - measured.top) + fontHeight / 3;
    // Decluttering leaves out just the filling, so the chart shows through; frame and text are
    // drawn either way.
    if (!s.declutter) {
        dc.SetBkMode(kvo::raster::OPAQUE);
        dc.FillRect(box, Brush::SolidColour(kBoxFill));
    }
    EtchedEdge(dc, box);
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    dc.DrawText(text, &box, kvo::raster::DT_LEFT);
    dc.RestoreDC(saved);
}

void DrawMeasuredLine(DC& dc, const NavLineScene& s, double lat1, double lon1, double lat2,
                      double lon2, uint32_t colour, int width, int penStyle) {
    const int saved = dc.SaveDC();
    const Point a = ScreenOf(lat1, lon1);
    const Point b = ScreenOf(lat2, lon2);
    dc.SelectPen(Pen{static_cast<PenStyle>(penStyle), width, colour});
    kvo::raster::Font font;
    font.face = "Arial";
    font.height = 13;  // 9.5 points
    dc.SelectFont(font);
    // Normally the label is white on a block of the line's colour. When decluttering there is no
    // block, so the text itself takes the colour and stays tied to its line.
    if (!s.declutter) {
        dc.SetBkMode(kvo::raster::OPAQUE);
        dc.SetTextColor(Rgb(255, 255, 255));
    } else {
        dc.SetBkMode(kvo::raster::TRANSPARENT);
        dc.SetTextColor(colour);
    }
    dc.SetBkColor(colour);
    double d = 0, brg = 0;
    // The bearing runs from the first point to the second and its variation is taken at the first,
    // so swapping the ends changes the label though the line looks the same.
    CUtils::DistanceBearing(lat1, lon1, lat2, lon2, &d, &brg);
    const std::string label =
        CUtils::FormatDistance(d, s.nav.Distances, 1) + " " +
        CUtils::FormatBearingTrueMag(brg, true, lat1, lon1, s.nav.CompassDecimal);
    dc.MoveTo(b.x, b.y);
    dc.LineTo(a.x, a.y);
    const kvo::raster::Size size = dc.GetTextExtent(label);
    // Centres the label on the middle of the line: with ends at x 100 and 300 and a label 60 wide,
    // it starts at 200 - 30 = 170.
    dc.TextOut(a.x - (a.x - b.x) / 2 - size.cx / 2, a.y - (a.y - b.y) / 2 - size.cy / 2, label);
    dc.RestoreDC(saved);
}

// Leg i joins points i and i + 1 and counts only if all points up to i + 1 are set, so a gap ends
// the chain. With points 0 and 1 set and 2 unset, leg 0 goes on and leg 1 does not, even if point
// 3 is set. The highest leg reads the point at index kRangeBearingLegsDuz, so the array needs one
// entry more than there are legs.
bool LegGoesOn(const RangeBearingPoint* points, int i) {
    if (i < 0 || i >= kRangeBearingLegsDuz) return false;
    for (int k = 0; k <= i + 1; ++k)
        if (points[k].kind == 0) return false;
    return true;
}

int DrawRangeBearingLines(DC& dc, const NavLineScene& s) {
    if (s.range_bearing_mode == 0 || !s.points) return 0;
    const RangeBearingPoint* p = s.points;
    // Only mode 1 ties the chain to the ship, and not in base station mode; otherwise the legs
    // stand alone.
    const bool tied = s.range_bearing_mode == 1 && !s.nav.BaseStationMode;
    if (tied)
        DrawMeasuredLine(dc, s, s.hub.m_Lat, s.hub.m_Lng, p[0].lat, p[0].lon, Rgb(0, 0, 255), 1,
                         kvo::raster::PS_DASH);
    int k = 1;
    for (; k <= kRangeBearingLegsDuz && LegGoesOn(p, k - 1); ++k)
        DrawMeasuredLine(dc, s, p[k - 1].lat, p[k - 1].lon, p[k].lat, p[k].lon, Rgb(255, 0, 0), 1,
                         kvo::raster::PS_DASH);
    // k stops one past the last leg drawn. With points 0 to 2 set, legs 0 and 1 are drawn, k ends
    // at 3 and legs is 2, which is also the index of the last point.
    const int legs = k - 1;
    // The thicker black line gives the direct way from the ship to the end of the chain. It needs
    // at least one leg, since with a single point it would repeat the blue line.
    if (LegGoesOn(p, 0) && tied)
        DrawMeasuredLine(dc, s, s.hub.m_Lat, s.hub.m_Lng, p[legs].lat, p[legs].lon, Rgb(0, 0, 0), 2,
                         kvo::raster::PS_DASH);
    return legs;
}

// The order of precedence is the man-overboard point, then the destination waypoint, then the
// active route's next turn mark. On false the position is left untouched, so the caller must check
// the result before using it.
bool FindDestination(CWaypoint* mob, CWaypointList& waypoints, CRouteList& routes, double* lat,
                     double* lon, CWaypoint** current) {
    CRoute* route = routes.GetActiveRoute();
    CWaypoint* wpt = waypoints.GetDestinationWaypoint(nullptr);
    CTurnMark* mark = route ? route->FindNextTurnMark() : nullptr;
    if (mob) wpt = mob;
    // This is set before the position is known, so it is null both when a turn mark is the
    // destination and when there is none; only the return value tells these apart.
    if (current) *current = wpt;
    if (wpt) {
        *lat = wpt->lat;
        *lon = wpt->lon;
        return true;
    }
    if (mark) {
        *lat = mark->m_Lat;
        *lon = mark->m_Lon;
        return true;
    }
    return false;
}
