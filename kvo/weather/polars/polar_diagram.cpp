/*
 * Turns one row of the polar table into drawing calls, and also supplies the diagram's label,
 * scale and steering hint. DrawPolar fixes the scale and a Geometry first; the helpers then
 * convert angle and speed to pixels through that same Geometry. The layers go down from background
 * to cells, and a later layer covers an earlier one, so the order of the calls matters. Nothing is
 * remembered between calls: the table, options and live state are only read.
 */
#include "kvo/weather/polars/polar_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/polars/polar_build.h"

namespace kvo::polars {
namespace {

using kvo::raster::Brush;
using kvo::raster::Font;
using kvo::raster::LRect;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;

// The degree sign in UTF-8, two bytes long.
const char* const kDeg = "\xC2\xB0";
const uint32_t kDarkBlue = Rgb(40, 40, 128);
const uint32_t kYellow = Rgb(255, 255, 0);
const Pen kDarkBluePen{kvo::raster::PS_SOLID, 1, kDarkBlue};
const Pen kDottedPen{kvo::raster::PS_DOT, 1, Rgb(140, 140, 228)};
const Pen kDashedPen{kvo::raster::PS_DASH, 1, Rgb(0, 0, 255)};
const Pen kNorthPen{kvo::raster::PS_SOLID, 5, kDarkBlue};
const Pen kDestinationPen{kvo::raster::PS_SOLID, 5, Rgb(255, 0, 0)};
const Pen kBoxPen{kvo::raster::PS_SOLID, 1, kYellow};
const Pen kOptimumLinePen{kvo::raster::PS_DASHDOT, 2, kYellow};
const Pen kShipPen{kvo::raster::PS_SOLID, 2, Rgb(0, 0, 0)};
// Point sizes on the 96 dots-per-inch screen.
const Font kSmallFont{"Arial", 9};
const Font kLabelFont{"Arial", 12};
const Font kShipFont{"Tahoma", 11};
const Font kNorthFont{"Tahoma", 16, 900};

// The own ship's quadrant, and the optimum box of each.
enum Sector { kPortDownwind, kPortUpwind, kStarboardUpwind, kStarboardDownwind };

// The borders belong to the upwind side: -90 is port upwind and 90 starboard upwind, while -91 and
// 91 are downwind. An angle of 0 counts as starboard.
Sector SectorOf(int twa) {
    if (twa < -90) return kPortDownwind;
    if (twa < 0) return kPortUpwind;
    if (twa <= 90) return kStarboardUpwind;
    return kStarboardDownwind;
}

// Maps a wind angle and a speed to a pixel. The 90 degrees taken off turn angle 0 to the top, and
// the downward y axis makes angles grow clockwise. With the centre at (200, 200) and p = 20, 5 kn
// at 90 degrees lands on (300, 200); at 45 degrees the fractions are cut off, giving (270, 129).
struct Geometry {
    int w, h;
    Point centre;
    double p;  // pixels per knot
    Point At(double angle, double knots) const {
        const double a = (angle - 90.0) * M_PI / 180.0, r = knots * p;
        return {int(centre.x + r * std::cos(a)), int(centre.y + r * std::sin(a))};
    }
};

// Serves for bearings as well as courses: DrawDirections passes 0 to find where north lies on a
// diagram that has the wind at the top.
int Twa(double cog, double twd) {
    return PolarTable::TrueWindAngle(cog, twd);
}

void DrawMarker(PolarCanvas& c, Point at, const Pen& pen, const Font& font, const std::string& text,
                uint32_t colour) {
    c.SetPen(pen);
    c.Circle(at, 5);
    c.SetFont(font);
    c.Text(at.x + 9, at.y - 3, text, false, colour);
}

void DrawDirections(PolarCanvas& c, const Geometry& g, double scale, const PolarDiagramOptions& o,
                    const PolarLiveState& live) {
    // A distance in knots, not pixels. The markers sit one knot inside the scale, or two with the
    // fixed scale: a fixed scale of 10 puts them at 8 kn.
    const double radius = scale - 1 - (o.fix_scale ? 1 : 0);
    c.SetBrush(Brush::None());
    DrawMarker(c, g.At(Twa(0, live.twd), radius), kNorthPen, kNorthFont, "N", kDarkBlue);
    if (!live.destination) return;
    double distance = 0, bearing = 0;
    CUtils::DistanceBearing(live.lat, live.lon, live.destination_lat, live.destination_lon,
                            &distance, &bearing);
    DrawMarker(c, g.At(Twa(bearing, live.twd), radius), kDestinationPen, kLabelFont, "Dest",
               Rgb(255, 0, 0));
}

// The far side is a straight chord, not an arc: with a half-angle of 45 and a scale of 10 the
// corners lie at 12 kn, but the chord crosses the wind axis at about 8.5 kn. Fractions of a degree
// in alpha are dropped.
void DrawShadow(PolarCanvas& c, const Geometry& g, double scale, double alpha) {
    const int a = int(alpha);
    c.SetPen(kDottedPen);
    c.SetBrush(Brush::Hatch(kvo::raster::HS_DIAGCROSS, Rgb(250, 200, 200)));
    c.Polygon({g.centre, g.At(-a, scale + 2), g.At(a, scale + 2), g.centre});
}

void DrawGrid(PolarCanvas& c, const Geometry& g, double scale) {
    c.SetBrush(Brush::None());
    c.SetPen(kDarkBluePen);
    c.Line({g.w / 2, 2}, {g.w / 2, g.h - 2});
    c.Line({2, g.h / 2}, {g.w - 2, g.h / 2});
    for (int a = 15; a <= 345; a += 15) {
        // These three directions are already covered by the two axis lines above, and 0 is left
        // out by the loop's start.
        if (a == 90 || a == 180 || a == 270) continue;
        // Only the diagonals 45, 135, 225 and 315 leave 45 here and get the solid pen.
        c.SetPen(a % 90 == 45 ? kDarkBluePen : kDottedPen);
        c.Line(g.At(a, scale + 2), g.centre);
    }
}

void DrawRings(PolarCanvas& c, const Geometry& g, double scale) {
    c.SetFont(kSmallFont);
    c.SetBrush(Brush::None());
    // The test comes before the step, so the last pair reaches the first
    // even speed beyond the scale.
    for (int k = 0; k < scale + 1;) {
        // Each pass draws two rings, the odd speed dotted and the even one dashed and labelled.
        // With a scale of 10 the last pass starts at k = 10, since 10 < 11, and draws 11 and 12;
        // with 8.2 it starts at 8 and ends at 10.
        k += 2;
        c.SetPen(kDottedPen);
        c.Circle(g.centre, int((k - 1) * g.p));
        c.SetPen(kDashedPen);
        const int r = int(k * g.p);
        c.Circle(g.centre, r);
        const std::string text = StrPrintf("%i kn", k);
        const uint32_t ink = Rgb(0, 0, 0);
        // The even ring's speed is written where it crosses each of the four half-axes, shifted by
        // a few pixels to keep clear of the lines.
        c.Text(g.w / 2 + 3, g.centre.y - r + 3, text, false, ink);
        c.Text(g.w / 2 + 3, g.centre.y + r + 3, text, false, ink);
        c.Text(g.centre.x - r + 3, g.h / 2 + 1, text, false, ink);
        c.Text(g.centre.x + r + 3, g.h / 2 - 13, text, false, ink);
    }
}

// Ties each quadrant's best speed and angle to the window corner on its side: port left, starboard
// right, upwind at the top and downwind at the bottom.
void DrawOptimumBoxes(PolarCanvas& c, const Geometry& g, const PolarOptimumRow& best,
                      const PolarLiveState& live, Sector own) {
    const struct {
        Sector sector;
        float speed;
        int angle;
        bool left, top;
    } boxes[] = {
        {kPortUpwind, best.port_upwind_speed, best.port_upwind_angle, true, true},
        {kPortDownwind, best.port_downwind_speed, best.port_downwind_angle, true, false},
        {kStarboardUpwind, best.starboard_upwind_speed, best.starboard_upwind_angle, false, true},
        {kStarboardDownwind, best.starboard_downwind_speed, best.starboard_downwind_angle, false,
         false},
    };
    c.SetFont(kLabelFont);
    for (const auto& b : boxes) {
        // The 360 added keeps the sum positive for negative port angles: -45 with the wind from 10
        // gives 325. The loop stops at 360 itself, so a course due north reads 360 and not 0.
        double course = b.angle + live.twd + 360;
        while (course > 360) course -= 360;
        const std::string text = StrPrintf("Angle to TW %i%s\nfor %.1f kn speed\nTrgt COG:%.0f%s",
                                           b.angle, kDeg, b.speed, course, kDeg);
        const kvo::raster::Size size = c.TextSize(text);
        LRect r;
        // The block is placed two pixels from its corner's edges by its measured size, so the
        // label font must already be set. The frame is then widened by one pixel on every side.
        r.left = b.left ? 2 : g.w - 2 - size.cx;
        r.top = b.top ? 2 : g.h - 2 - size.cy;
        r.right = r.left + size.cx;
        r.bottom = r.top + size.cy;
        r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
        c.SetPen(kBoxPen);
        c.SetBrush(b.sector == own ? Brush::SolidColour(kYellow) : Brush::None());
        c.Rectangle(r);
        // Left-hand boxes align their text to the right edge. The one pixel taken off or added
        // brings the anchor back from the widened frame to the measured block.
        c.Text(b.left ? r.right - 1 : r.left + 1, r.top + 1, text, b.left, Rgb(0, 0, 0));
        c.SetPen(kOptimumLinePen);
        c.Line(g.At(b.angle, b.speed), g.centre);
    }
}

// Compares the ship's actual speed with the table's average for the live wind and angle, whichever
// row the diagram is showing. The hollow circle marks the table's speed and the line runs from the
// centre to the actual one, so the gap between them shows the difference.
void DrawOwnShip(PolarCanvas& c, const Geometry& g, const PolarTable& table,
                 const PolarDiagramOptions& o, const PolarLiveState& live) {
    const int twa = Twa(live.cog, live.twd);
    const int row = DisplayRow(std::round(live.tws), o.beaufort);
    const float target = table.Cell(row, PolarTable::PolarAngleToIndex(twa)).average;
    c.SetPen(kShipPen);
    c.SetFont(kShipFont);
    c.SetBrush(Brush::None());
    c.Circle(g.At(twa, target), 5);
    const Point sog = g.At(twa, live.sog);
    c.Line(sog, g.centre);
    // Only the wording is needed here, so no place for the turn's size is passed.
    const std::string hint = GetSteerHint(table, PolarTable::KnotRow(live.tws),
                                          CUtils::RoundToInt(live.twd), live.cog, nullptr);
    const std::string text = StrPrintf(
        "COG:%.0f%s, SOG:%.1f\nAngle to TW %i%s\nTrgt Spd = %.1f kn @ TWS=%.0fkn\nOptimum: Steer "
        "%s",
        live.cog, kDeg, live.sog, twa, kDeg, target, live.tws, hint.c_str());
    // Centres the block vertically on the ship's point. It then goes to the left of the point on
    // port and to the right on starboard, which keeps it away from the diagram's centre.
    const int top = sog.y - c.TextSize(text).cy / 2;
    if (twa < 0)
        c.Text(sog.x - 3, top, text, true, Rgb(0, 0, 0));
    else
        c.Text(sog.x + 3, top, text, false, Rgb(0, 0, 0));
}

// Angle and speed must both match, and the speed is compared exactly, so a cell counts only if it
// holds the very value kept as the optimum.
bool IsOptimum(const PolarOptimumRow& b, int angle, float average) {
    return (angle == b.port_upwind_angle && average == b.port_upwind_speed) ||
           (angle == b.port_downwind_angle && average == b.port_downwind_speed) ||
           (angle == b.starboard_upwind_angle && average == b.starboard_upwind_speed) ||
           (angle == b.starboard_downwind_angle && average == b.starboard_downwind_speed);
}

// The half size is a whole-number division, so a size of 4 reaches two pixels either way from the
// point.
void Square(PolarCanvas& c, Point at, int size, uint32_t colour) {
    c.FillRect({at.x - size / 2, at.y - size / 2, at.x + size / 2, at.y + size / 2}, colour);
}

void DrawCells(PolarCanvas& c, const Geometry& g, const PolarTable& table, int row, int liveRow,
               bool optimums) {
    const PolarOptimumRow& best = table.Optimum(row);
    for (int angle = -180; angle <= 180; ++angle) {
        const PolarCell& cell = table.Cell(row, PolarTable::PolarAngleToIndex(angle));
        uint32_t colour;
        // The tests run in order of priority. Too few samples win over everything, so an empty
        // cell is still drawn, grey and at the centre. A wide spread comes next, and only then is
        // a zero average skipped, which also skips the live row's square for that angle.
        if (cell.count < 10)
            colour = Rgb(180, 180, 180);
        else if (cell.deviation > 2.0f)
            colour = Rgb(0, 0, 0);
        else if (cell.average == 0)
            continue;
        else
            colour = angle < 0 ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
        const Point at = g.At(angle, cell.average);
        if (liveRow >= 0) {
            const PolarCell& live = table.Cell(liveRow, PolarTable::PolarAngleToIndex(angle));
            Square(c, g.At(angle, live.average), 4, Rgb(0, 0, 0));
        }
        // The larger yellow square goes down before the small one, so it shows as a frame around
        // the cell's own colour.
        if (optimums && IsOptimum(best, angle, cell.average)) Square(c, at, 10, kYellow);
        Square(c, at, 4, colour);
    }
}

}  // namespace

// The deviation is printed times 100, so 0.012 reads 1.2. Beaufort rows follow a fixed offset in
// the table, which is subtracted to show the force itself.
std::string PolarLabelText(const PolarTable& table, int row, const PolarDiagramOptions& o) {
    const PolarCell& s = table.Cell(row, kAllAnglesColumn);
    if (o.beaufort)
        return StrPrintf("%s %s %i   (#%i, sd= %.1f, min=%.1f, duz=%.1f)", o.label_prefix.c_str(),
                         "FORCE", row - kFirstBeaufortRow, s.count, 100.0 * s.deviation, s.minimum,
                         s.maximum);
    return StrPrintf("%s %i%s   (#%i, sd= %.1f, min=%.1f, duz=%.1f)", o.label_prefix.c_str(), row,
                     "kn", s.count, 100.0 * s.deviation, s.minimum, s.maximum);
}

double PolarScale(const PolarTable& table, int row, const PolarDiagramOptions& o) {
    const double maximum = table.Cell(row, kAllAnglesColumn).maximum;
    // The fixed scale is the first multiple of the typed step that reaches the row's maximum, and
    // at least one step: 12.5 kn with a step of 5 gives 15.
    if (o.fix_scale) {
        double step = std::atof(o.ring_step.c_str());
        // Text that is no number, zero or negative falls back to 10; without this the loop below
        // could not reach the maximum.
        if (!(step > 0)) step = 10;
        double scale = step;
        while (scale < maximum) scale += step;
        return scale;
    }
    const double scale = maximum + 1;
    // Slow or empty rows get a scale of 10 instead of being blown up: a maximum of 3 gives 4 and
    // so 10, while 4 gives 5 and stays.
    return scale < 5 ? 10 : scale;
}

std::string GetSteerHint(const PolarTable& table, int knotRow, int twd, double cog, double* angle) {
    const int twa = Twa(cog, twd);
    // The row is clamped because the live wind may lie beyond the table's last knot row.
    const PolarOptimumRow& best = table.Optimum(std::clamp(knotRow, 0, PolarTable::kLastKnotRow));
    int target = 0;
    switch (SectorOf(twa)) {
        case kPortUpwind:
            target = best.port_upwind_angle;
            break;
        case kPortDownwind:
            target = best.port_downwind_angle;
            break;
        case kStarboardUpwind:
            target = best.starboard_upwind_angle;
            break;
        case kStarboardDownwind:
            target = best.starboard_downwind_angle;
            break;
    }
    // The turn runs from the present angle to the best one: from 30 to 45 it is 15. `angle` may be
    // null, as DrawOwnShip passes it.
    return CUtils::FormatRelativeBearing(twa, target, angle, 0);
}

void DrawPolar(PolarCanvas& c, int w, int h, const PolarTable& table, int row,
               const PolarDiagramOptions& o, const PolarLiveState& live) {
    // -1 tells DrawCells that there is no second row to draw, as when the live wind is already the
    // row shown.
    int liveRow = -1;
    const int liveKnots = int(live.tws);
    if (o.real_time && liveKnots != row) liveRow = DisplayRow(liveKnots, o.beaufort);

    c.SetPen({kvo::raster::PS_SOLID, 1, Rgb(0, 0, 0)});
    c.SetBrush(Brush::SolidColour(Rgb(255, 255, 255)));
    c.Rectangle({2, 2, w - 2, h - 2});
    // Must come before the layers: rings and rays are drawn beyond the scale on purpose and are
    // cut at this frame.
    c.Clip({2, 2, w - 2, h - 2});

    const double scale = PolarScale(table, row, o);
    // The longer half of the window spans the whole scale: 400 x 300 with a scale of 10 gives 20
    // pixels a knot, so the vertical axis shows only 7.5 kn each way.
    const Geometry g{w, h, {w / 2, h / 2}, std::max(w / 2, h / 2) / scale};
    const Sector own = SectorOf(Twa(live.cog, live.twd));
    if (o.own_ship) DrawDirections(c, g, scale, o, live);
    if (o.shadow) DrawShadow(c, g, scale, o.wind_alpha);
    DrawGrid(c, g, scale);
    DrawRings(c, g, scale);
    if (o.optimums) DrawOptimumBoxes(c, g, table.Optimum(row), live, own);
    if (o.own_ship) DrawOwnShip(c, g, table, o, live);
    // The cells come last so that no grid line, ring or box hides them.
    DrawCells(c, g, table, row, liveRow, o.optimums);
}

}  // namespace kvo::polars
