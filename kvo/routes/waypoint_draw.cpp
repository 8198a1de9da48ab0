// A waypoint on the chart view: its symbol in one of 40 shapes and three
// sizes, the cross, the arrival or anchor zone, the wind sector and the
// label with name, position, range and bearing and time to go.
//
// Pixels are the view's (y down); the label and the cross keep the
// placement the chart's y-up drawing gives them, turned over.

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/waypoint_symbols.h"
#include "kvo/routes/route_text.h"
#include "kvo/routes/waypoint.h"
#include "platform/raster/dc.h"

using namespace kvo::raster;

namespace {

// Paints one waypoint on a device context and tells whether a view pixel lies near it. Draw
// converts the position to pixels once, then paints wind sector, zone circle, symbol and cross in
// that order, so that later parts lie on top; the label text is collected on the way and written
// last. The symbol table links a shape number to a drawing branch or a picture, and a shape
// outside 0 to 39 counts as a circle throughout. Device settings changed on the way are restored
// before Draw returns.
constexpr uint32_t kLabelRed = Rgb(128, 40, 40);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kPaleRed = Rgb(250, 180, 180);
constexpr uint32_t kBlack = 0;
constexpr uint32_t kGrey = Rgb(100, 100, 100);
// Metres to degrees of latitude (one over 60 x 1852).
constexpr double kDegreesPerMetre = 8.999280057595393e-06;

// Where the waypoint lies in view pixels.
Point ViewPointOf(double lat, double lon, bool printing) {
    // When printing, the position goes through Mercator units and the chart library's screen
    // conversion, whose y is then turned over. Mind the argument order: ovDegree2Merc fills north
    // first, ovMerc2Screen takes east first.
    Point p;
    if (printing) {
        int north = 0, east = 0;
        ovDegree2Merc(lat, lon, &north, &east);
        ovMerc2Screen(east, north, &p.x, &p.y);
        p.y = ActiveChartViewBottom() - p.y;
    } else {
        DegreeToScreen(lat, lon, &p.x, &p.y, 0);
    }
    return p;
}

// The + 1 makes up for the exclusive right and bottom edges of the box, so the circle reaches r
// pixels to both sides: r = 9 covers 19 pixels.
void Circle(DC& dc, Point c, int r) {
    dc.Ellipse(c.x - r, c.y - r, c.x + r + 1, c.y + r + 1);
}

void DrawCross(DC& dc, Point p, double r) {
    const int h = int(1.5 * r);
    struct Pass {
        uint32_t colour;
        int dx, dy;
    };
    // The order matters where the lines cross: white is painted last and ends on top of grey and
    // black.
    for (const Pass& pass : {Pass{kBlack, 1, 1}, Pass{kGrey, 0, 0}, Pass{kWhite, -1, -1}}) {
        dc.SelectPen(Pen{PS_SOLID, 1, pass.colour});
        dc.MoveTo(p.x + pass.dx, p.y - h);
        dc.LineTo(p.x + pass.dx, p.y + h);
        dc.MoveTo(p.x - h, p.y + pass.dy);
        dc.LineTo(p.x + h, p.y + pass.dy);
    }
}

void CentreDot(DC& dc, Point p, uint32_t colour) {
    dc.SelectPen(Pen{PS_SOLID, 3, colour});
    dc.Ellipse(p.x - 1, p.y - 1, p.x + 2, p.y + 2);
}

// True to magnetic at the own ship (degrees to add, 0 to 360): every
// waypoint's label asks it for the same position, so the last one is kept.
double ShipMagneticShift(double lat, double lon) {
    // NaN is unequal to every number, so the first call computes the shift instead of returning
    // the initial 0.
    static double lastLat = NAN, lastLon = NAN, shift = 0;
    if (lat != lastLat || lon != lastLon) {
        shift = CUtils::TrueToMagnetic(0.0, lat, lon, 0);
        lastLat = lat;
        lastLon = lon;
    }
    return shift;
}

}  // namespace

// How each shape is drawn: by the program, or as its picture (icon number).
enum class SymbolKind { Circle, Triangle, Diamond, Square, Icon };
struct SymbolRow {
    SymbolKind kind;
    int icon;
};
// The row number is the waypoint's shape value, so moving a row changes the symbol of existing
// waypoints. Rows 0, 1, 2, 4, 6 and 15 are drawn; the other 34 are pictures, yet drawn rows carry
// an icon number too because WaypointIconId returns it.
static constexpr SymbolRow kSymbols[40] = {
    {SymbolKind::Circle, 408},  {SymbolKind::Circle, 407},   {SymbolKind::Circle, 416},
    {SymbolKind::Icon, 415},    {SymbolKind::Triangle, 414}, {SymbolKind::Icon, 409},
    {SymbolKind::Square, 412},  {SymbolKind::Icon, 405},     {SymbolKind::Icon, 411},
    {SymbolKind::Icon, 147},    {SymbolKind::Icon, 152},     {SymbolKind::Icon, 145},
    {SymbolKind::Icon, 150},    {SymbolKind::Icon, 149},     {SymbolKind::Icon, 146},
    {SymbolKind::Diamond, 148}, {SymbolKind::Icon, 419},     {SymbolKind::Icon, 420},
    {SymbolKind::Icon, 151},    {SymbolKind::Icon, 143},     {SymbolKind::Icon, 144},
    {SymbolKind::Icon, 421},    {SymbolKind::Icon, 422},     {SymbolKind::Icon, 427},
    {SymbolKind::Icon, 417},    {SymbolKind::Icon, 418},     {SymbolKind::Icon, 426},
    {SymbolKind::Icon, 425},    {SymbolKind::Icon, 423},     {SymbolKind::Icon, 424},
    {SymbolKind::Icon, 410},    {SymbolKind::Icon, 413},     {SymbolKind::Icon, 428},
    {SymbolKind::Icon, 429},    {SymbolKind::Icon, 430},     {SymbolKind::Icon, 162},
    {SymbolKind::Icon, 163},    {SymbolKind::Icon, 165},     {SymbolKind::Icon, 164},
    {SymbolKind::Icon, 166},
};

int WaypointIconId(int shape) {
    return shape >= 0 && shape < 40 ? kSymbols[shape].icon : kSymbols[0].icon;
}

bool WaypointShapeIsDrawn(int shape) {
    return shape < 0 || shape >= 40 || kSymbols[shape].kind != SymbolKind::Icon;
}

// Sizes 0, 1 and 2 give 9, 13 and 21; for size 1 that is 2 * (4 + 2) + 1. The size goes unchecked
// into a shift count, so callers must keep it within 0 to 2, as Draw does by clamping.
int WaypointSymbolRadius(int size) {
    return 2 * ((1 << (size + 1)) + 2) + 1;
}

// Integer halving and inclusive edges let a pickSize of 54 reach 27 pixels either way. Only the
// position counts: leaving out deleted, duplicate or hidden waypoints is up to the caller.
bool CWaypoint::HitTest(int x, int y, int pickSize) const {
    int px = 0, py = 0;
    DegreeToScreen(lat, lon, &px, &py, 0);
    const int half = pickSize / 2;
    return x >= px - half && x <= px + half && y >= py - half && y <= py + half;
}

void CWaypoint::Draw(DC& dc, int wind, int declutter, bool printing) {
    if (deleted || duplicate) return;
    const int saved = dc.SaveDC();
    const double zoom = ovGetZoomFactor();
    // The zoom check guards the division. A chart scale of 1,500,000 at zoom 2 gives 750,000 and
    // counts as small; at zoom 3 it gives 500,000 and does not. With scale at 0, neither this nor
    // the level limit for labels applies.
    const bool small = scale && zoom > 0 && double(ovGetScale()) / zoom > 600000.0;
    const bool quiet = scale && ovGetLevel() <= 4;
    const Point p = ViewPointOf(lat, lon, printing);
    // The radius shift, pen width and label offsets below rely on this clamped copy; the
    // waypoint's own size stays as it is.
    const int sz = size < 0 ? 0 : size > 2 ? 2 : size;

    if (wind && (wind_shadow || wind_laylines)) {
        const double screen =
            CUtils::CompassToScreenAngle(g_NMEA.m_WindTrueAngle) - ovGetRotAngle();
        const double direction = CUtils::ReciprocalBearing(screen);
        // The helper draws in the view's plane (y down): mirror the y-up angle.
        DrawArrowLine(dc, p.x, p.y, -direction, int(wind_half_angle), 600, wind_shadow != 0,
                      wind_laylines != 0);
    }

    // Filled means a thin clr_fore outline round clr_back; otherwise it is a bare clr_back ring, 4
    // to 6 pixels wide by size. Only the circle uses this pair, the other shapes choose their own.
    const Pen symbolPen = solid_fill ? Pen{PS_SOLID, 1, clr_fore} : Pen{PS_SOLID, sz + 4, clr_back};
    const Brush symbolBrush = solid_fill ? Brush::SolidColour(clr_back) : Brush::None();
    const int h = (dc.Target().Width() > 1024 ? 16 : 14) + sz;
    const Font bold{"Arial", h, 800};
    const Font light{"Arial", h - 2, 500};

    std::string text;
    if (visible && (destination || alarm)) {
        text = destination ? "DESTINATION WPT\n" : "ANCHOR ZONE ALARM\n";
        // The negated test catches NaN as well as zero and negative radii. The 10 metres are
        // stored in the waypoint itself and remain after drawing.
        if (!(alarm_radius > 0)) alarm_radius = 10.0;
        text += "Alarm Zone" +
                CUtils::FormatDistance(alarm_radius / 1852.0, g_NavTools.Distances, 0) + "\n";
        const Point edge = ViewPointOf(lat + alarm_radius * kDegreesPerMetre, lon, printing);
        const int radius = std::abs(edge.y - p.y);
        // A zone under 5 pixels gets no circle, but its text stays in the label.
        if (radius >= 5) {
            dc.SelectPen(Pen{PS_DASH, 1, kRed});
            dc.SelectBrush(Brush::Hatch(HS_DIAGCROSS, kPaleRed));
            const int mode = dc.SetBkMode(TRANSPARENT);
            Circle(dc, p, radius);
            dc.SetBkMode(mode);
        }
    }

    double r = WaypointSymbolRadius(sz);
    const SymbolKind kind = shape >= 0 && shape < 40 ? kSymbols[shape].kind : SymbolKind::Circle;
    bool cross = crossed != 0;
    // Hidden is tested before small scale, and both replace the shape with a ring of fixed size
    // and leave out the cross.
    if (!visible) {
        dc.SelectPen(Pen{PS_DOT, 1, kBlack});
        dc.SelectBrush(Brush::None());
        Circle(dc, p, 8);
    } else if (small) {
        dc.SelectPen(Pen{PS_SOLID, 2, kRed});
        dc.SelectBrush(Brush::None());
        Circle(dc, p, 3);
    } else {
        const int ir = int(r);
        switch (kind) {
            case SymbolKind::Circle:
                dc.SelectPen(symbolPen);
                dc.SelectBrush(symbolBrush);
                Circle(dc, p, ir);
                break;
            case SymbolKind::Triangle: {
                dc.SelectPen(Pen{PS_SOLID, 4, clr_back});
                dc.SelectBrush(solid_fill ? Brush::SolidColour(clr_back) : Brush::None());
                const int base = p.y + int(r * 0.732);
                const Point tri[3] = {{p.x, p.y - ir}, {p.x + ir, base}, {p.x - ir, base}};
                dc.Polygon(tri, 3);
                CentreDot(dc, p, clr_fore);
                break;
            }
            case SymbolKind::Diamond: {
                dc.SelectPen(Pen{PS_SOLID, 4, clr_back});
                dc.SelectBrush(solid_fill ? Brush::SolidColour(clr_back) : Brush::None());
                const Point dia[4] = {
                    {p.x, p.y - ir}, {p.x + ir, p.y}, {p.x, p.y + ir}, {p.x - ir, p.y}};
                dc.Polygon(dia, 4);
                CentreDot(dc, p, clr_fore);
                break;
            }
            case SymbolKind::Square:
                if (solid_fill) {
                    dc.FillSolidRect({p.x - ir, p.y - ir, p.x + ir, p.y + ir}, clr_back);
                } else {
                    dc.SelectPen(Pen{PS_SOLID, 4, clr_back});
                    dc.SelectBrush(Brush::None());
                    dc.Rectangle(p.x - ir, p.y - ir, p.x + ir, p.y + ir);
                }
                break;
            case SymbolKind::Icon:
                // Printing replaces the picture with a cross, even when crossed is 0. Its r is
                // halved, so size 0 has 4.5 and arms of int(6.75) = 6 pixels.
                if (printing) {
                    r /= 2;
                    cross = true;
                } else {
                    DrawIconCentred(dc, p.x, p.y, kSymbols[shape].icon);
                }
                break;
        }
        if (cross) DrawCross(dc, p, r);
    }

    if ((label & 1) && !quiet) {
        // A hidden waypoint can still show its name; position, range and times need visible.
        if (label & 2) text += name + "\n";
        if (visible) {
            if (label & 4)
                text += CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 4) + "  " +
                        CUtils::FormatCoordinate(lon, "long", g_NavTools.Coordinates, 4) + "\n";
            double d = 0, bearing = 0;
            CUtils::DistanceBearing(g_NMEA.m_Lat, g_NMEA.m_Lng, lat, lon, &d, &bearing);
            if (label & 8) {
                const double magnetic =
                    std::fmod(bearing + ShipMagneticShift(g_NMEA.m_Lat, g_NMEA.m_Lng), 360.0);
                text += CUtils::FormatDistance(d, g_NavTools.Distances, 0) +
                        StrPrintf(", %03.0f\xc2\xb0T [%03.f\xc2\xb0M]\n", bearing, magnetic);
            }
            if (label & 16) {
                const float v =
                    float(CUtils::VelocityMadeGood(g_NMEA.m_Sog, g_NMEA.m_Cog, bearing));
                static const CUtcClock clock;  // a given time needs no zone offset
                const int64_t now = CUtcClock::Now();
                const LegTime leg = TimeToGo(d, v, now);
                text += "At VMG " + CUtils::FormatSpeed(v, g_NavTools.Speeds, 1, 0) + "\n";
                // Zero, negative and NaN speeds all end here, and leg is then not used.
                if (!(v > 0)) {
                    text += "  >unreachable";
                } else {
                    text += "  >TTG: " + leg.text + "\n";
                    if (leg.known && leg.hours < 87600)
                        text += "  >ETA: " + clock.FormatTimeStyle(leg.arrival, 6);
                }
            }
        }
        int n = 0;
        for (char c : text) n += c == '\n';
        // Sizes 0, 1 and 2 start the text 15, 18 and 27 pixels right of the centre. The 6 pixels
        // added for crossed keep it clear of the cross, whose arms reach 13, 19 and 31.
        int left = p.x + 3 * (sz * sz + 2 * (crossed ? 1 : 0) + 5);
        if (!visible) left -= 4;
        // More lines move the text up. Three line ends at size 0 give 3 * 2 - 10 = -4, so it
        // starts 4 pixels below the centre; at size 2, 3 * 8 - 10 = 14 puts it 14 above.
        const int top = p.y - (n * (1 << (sz + 1)) - 10);
        const bool strong = !declutter && visible && !small;
        dc.SelectFont(strong ? bold : light);
        dc.SetBkMode(TRANSPARENT);
        // Left-aligned and unclipped from its corner: no measuring needed.
        LRect box{left, top, left, top};
        if (strong) {
            // The white copy must come first: the red one, a pixel further right, covers it except
            // for a light edge.
            dc.SetTextColor(kWhite);
            dc.DrawText(text, &box, DT_LEFT | DT_NOCLIP);
            box.left += 1;
            box.right += 1;
        }
        dc.SetTextColor(kLabelRed);
        dc.DrawText(text, &box, DT_LEFT | DT_NOCLIP);
    }
    dc.RestoreDC(saved);
}
