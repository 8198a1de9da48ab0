/*
 * Builds and paints the text box beside the own ship, from the live values of the hub rather than
 * the drawn-ship snapshot. The text is composed first, because that step also yields the course,
 * and the course decides on which side of the ship the box stands. The box is then measured with
 * the selected font, stretched to its final size and painted. Its rectangle is left in
 * g_NavTools.FixBoxRect, which is empty whenever no box is shown.
 */
#include "kvo/view/model/layers/own_ship_label.h"

#include <algorithm>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/chart_view_model.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kGPSInvalid = 35685,
};

using namespace kvo::raster;

constexpr uint32_t kBoxColour = Rgb(128, 40, 40);
constexpr int kStrOverGround = 36141;
constexpr int kStrOverWater = 36142;
constexpr int kStrLeeway = 36088;
constexpr int kStrRangeRings = 36156;

std::string Heading(double degrees, double lat, double lon) {
    return CUtils::FormatHeading(degrees, false, lat, lon, g_NavTools.CompassDecimal);
}

std::string Speed(double knots) {
    return CUtils::FormatSpeed(static_cast<float>(knots), g_NavTools.Speeds, 1, 1);
}

std::string Distance(double nm) {
    return CUtils::FormatDistance(nm, g_NavTools.Distances, 1);
}

// The etched edge: a dark line with a light one inside it.
void DrawEtchedEdge(DC& dc, const LRect& r) {
    const int saved = dc.SaveDC();
    // Without a brush the two rectangles are outlines only and leave the fill underneath intact.
    dc.SelectBrush(Brush::None());
    dc.SelectPen({PS_SOLID, 1, Rgb(128, 128, 128)});
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectPen({PS_SOLID, 1, Rgb(255, 255, 255)});
    dc.Rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    dc.RestoreDC(saved);
}

}  // namespace

std::string OwnShipLabelText(double lat, double lon, double* course) {
    const kvoNMEA& n = g_NMEA;
    std::string t = StrPrintf(
        "  %s,   %s  \n", CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 4).c_str(),
        CUtils::FormatCoordinate(lon, "long", g_NavTools.Coordinates, 4).c_str());
    // The last fix's values, said to be stale.
    if (n.m_bFixLost) t = " " + ResString(kGPSInvalid) + ":\n" + t;
    double c = n.m_Cog;
    double v = n.m_Sog;
    if (n.m_bSimulate) {
        // The simulated course is magnetic, so it is converted at the ship's position before it is
        // handed to the caller as the course.
        c = CUtils::MagneticToTrue(n.m_SimCourse, static_cast<float>(lat), static_cast<float>(lon),
                                   0);
        v = n.m_SimSpeed;
    }
    // A caller that needs only the text may pass null.
    if (course) *course = c;
    const std::string over_ground =
        StrPrintf(" %s, %s ", Heading(n.m_Cog, lat, lon).c_str(), Speed(v).c_str());
    const bool with_motion = g_NavTools.Label == 2 || g_NavTools.Label == 3;
    // The short form serves when the pointer is off, the speed through the water is 1 knot or
    // less, or in base-station mode. There the motion appears only for Label 2 and 3; the long
    // form below shows it for any Label.
    if (!g_NavTools.SpdHdgPointer || n.m_Stw <= 1.0f || g_NavTools.BaseStationMode) {
        if (with_motion) t += over_ground;
    } else {
        // Through the water as well: the fix, both motions and the current
        // between them.
        t = " FIX: " + t + " " + ResString(kStrOverGround) + ": " + over_ground;
        t += StrPrintf("\n%s: %s, %s\n", ResString(kStrOverWater).c_str(),
                       Heading(n.m_Hdg, lat, lon).c_str(), Speed(n.m_Stw).c_str());
        double set = 0, drift = 0;
        // Adding the reversed motion through the water to the motion over ground leaves the
        // current: 6 knots over ground on 090 with 5 through the water on 090 gives a set of 090
        // and a drift of 1 knot.
        CUtils::AddPolarVectors(n.m_Cog, n.m_Sog, CUtils::ReciprocalBearing(n.m_Hdg), n.m_Stw, &set,
                                &drift);
        t += StrPrintf("%s: %s, %s", ResString(kStrLeeway).c_str(), Heading(set, lat, lon).c_str(),
                       Speed(drift).c_str());
    }
    // Both figures match the two rings DrawOwnShip draws, at the set value and at twice it.
    if (g_NavTools.RRings == 1) {
        t += "\n " + ResString(kStrRangeRings) + " =" + Distance(g_NavTools.RRingsValue) + " /" +
             Distance(2.0 * g_NavTools.RRingsValue) + " ";
    } else if (g_NavTools.RRings == 2) {
        // Minutes are cut to a whole number before doubling, so 7.5 reads 7 / 14.
        const int minutes = static_cast<int>(g_NavTools.RRingsValue);
        t += StrPrintf("\n %s = %i / %i min", ResString(kStrRangeRings).c_str(), minutes,
                       2 * minutes);
    }
    return t;
}

// Here y grows downward. For a ship at (200, 150), width 100 and o 28, course 45 gives left 72,
// right 172 and foot 178; course 200 gives left 228, right 328 and foot 122. Exactly 180 counts as
// the right side.
LabelPlacement PlaceOwnShipLabel(int x, int y, int width, int o, double course) {
    const bool left_side = course < 180.0;
    const bool foot_below = course < 90.0 || course >= 270.0;
    LabelPlacement p;
    p.left = left_side ? x - width - o : x + o;
    p.right = left_side ? x - o : x + width + o;
    p.bottom = foot_below ? y + o : y - o;
    return p;
}

void DrawOwnShipLabel(ChartViewModel& view, DC& dc, double lat, double lon) {
    // Cleared before the early return, so a hidden box leaves no old rectangle behind.
    g_NavTools.FixBoxRect = {};
    if (view.m_FixBoxHover || g_NavTools.Label == 0) return;
    const int saved = dc.SaveDC();
    int x = 0, y = 0;
    DegreeToViewLogical(lat, lon, &x, &y);
    dc.SelectFont({"Arial", 12, 400, false});  // 9 points

    double course = 0;
    std::string text = OwnShipLabelText(lat, lon, &course);
    const int o = g_NavTools.IsVectorMode3() ? 35 : 28;
    // Needs the font selected above. This width comes from a leading part of the text only, and
    // the measured text_width corrects it later if the whole needs more room.
    const int width =
        dc.GetTextExtent(text.substr(0, static_cast<size_t>(CUtils::DuzLineLength(text)))).cx;
    const LabelPlacement at = PlaceOwnShipLabel(x, y, width, o, course);
    // The blank first line is added only after the width is taken, so DuzLineLength counts on the
    // text without it.
    text = "\n" + text;
    // The rectangle starts with no height; DT_CALCRECT extends it to fit the text and draws
    // nothing.
    LRect box{at.left, at.bottom, at.right, at.bottom};
    dc.DrawText(text, &box, DT_CENTER | DT_CALCRECT);
    // The box grows upward from its foot, 7 pixels taller than its text,
    // and keeps the side nearest the ship where the text is wider.
    const int height = box.bottom - box.top + 7;
    const int text_width = box.right - box.left;
    // With at.left 72, at.right 172 and a text 130 wide, the left edge moves out to 42 and the
    // right edge stays at 172.
    if (at.right <= x)
        box = {std::min(at.left, at.right - text_width), at.bottom - height, at.right, at.bottom};
    else
        box = {at.left, at.bottom - height, std::max(at.right, at.left + text_width), at.bottom};

    dc.SetBkColor(kBoxColour);
    // Decluttered, or with Label 3, the box is not filled: the chart shows through and the text
    // takes the box colour.
    if (!view.m_Declutter && g_NavTools.Label != 3) {
        dc.SetBkMode(OPAQUE);
        dc.SetTextColor(Rgb(255, 255, 255));
        dc.FillRect(box, Brush::SolidColour(kBoxColour));
    } else {
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kBoxColour);
    }
    // Drawn after the fill, which would otherwise cover it.
    DrawEtchedEdge(dc, box);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &box, DT_CENTER | DT_NOCLIP);
    g_NavTools.FixBoxRect = {box.left, box.top, box.right, box.bottom};
    dc.RestoreDC(saved);
}

void DrawFixBox(ChartViewModel& view, DC& dc) {
    DrawOwnShipLabel(view, dc, g_NMEA.m_Lat, g_NMEA.m_Lng);
}
