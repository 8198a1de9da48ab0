// Positions to drawing coordinates, zoom classes, shading colours and the
// shapes the overlay draws with: arrow heads and wind barb marks.

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/weather/grib_overlay.h"

using kvo::raster::Point;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lies above the speed GribWindFromUV gives for zero wind, 1e-5 m/s or about 0.00002 knots, so
// such a cell counts as calm.
constexpr double kCalmKnots = 1e-4;

}  // namespace

// Sorts a chart scale into classes for drawing. Without cells there is no spacing to compare, and
// m_Fine keeps its initial value.
GribZoom GribZoomOf(const GribMessage& record, int scale) {
    GribZoom z;
    if (!record.m_Cells.empty()) {
        // The grid spacing from the second cell; a grid of one point has
        // none, and takes its own cell's width.
        const GribCell& c = record.m_Cells.size() > 1 ? record.m_Cells[1] : record.m_Cells[0];
        // The limit grows with the cell width: cells of 1 degree are fine at scales below 2000000,
        // cells of half a degree below 1000000.
        const double w = std::trunc(std::abs(c.m_West - c.m_East) * 2000000.0);
        z.m_Fine = scale < w;
    }
    // Near and coarse are no opposites: a scale of 10000000 sets both.
    z.m_Near = scale < 25000000;
    z.m_Coarse = scale > 2000000;
    return z;
}

GribBarbMarks GribBarbMarksFor(double knots) {
    GribBarbMarks m;
    if (!std::isfinite(knots) || knots <= 0) return m;
    // Rounds to the nearest 5 knots, halves upwards. 67 knots become 65: one pennant for 50, one
    // feather for 10 and one half for 5. Anything below 2.5 leaves no marks.
    const long rounded = 5 * std::lround(std::floor(knots / 5.0 + 0.5));
    m.m_Pennants = static_cast<int>(rounded / 50);
    const long rest = rounded % 50;
    m.m_Feathers = static_cast<int>(rest / 10);
    m.m_Halves = static_cast<int>((rest % 10) / 5);
    return m;
}

bool IsGribCalm(const GribCell& cell) {
    // The comparison is negated so that a NaN value counts as calm too.
    return cell.m_Missing || !(cell.m_Value >= kCalmKnots);
}

// Maps a value to a colour step between 0 and kGribColours - 1. A field with one value throughout
// has no range to divide by and takes the middle step.
int GribColourIndex(double value, double minimum, double maximum) {
    const double range = maximum - minimum;
    if (range == 0 || !std::isfinite(range)) return kGribColours / 2;
    const double i = std::trunc((value - minimum) / range * kGribColours);
    // Catches values below the minimum and NaN alike. The value equal to the maximum would give
    // kGribColours, one too many, and is held back by the min below.
    if (!(i >= 0)) return 0;
    return static_cast<int>(std::min<double>(i, kGribColours - 1));
}

uint32_t GribPointColour(const GribMessage& record, double value,
                         const std::vector<uint32_t>& colours) {
    const int p = record.m_Parameter;
    // These two parameters get a green that darkens with the value and ignore the palette: green
    // is 240 at the minimum, 190 halfway and 140 at the maximum.
    if (p == 91 || p == 238) {
        const double range = static_cast<double>(record.m_Max) - record.m_Min;
        const double share = range == 0 || !std::isfinite(range)
                                 ? 0.5
                                 : std::clamp((value - record.m_Min) / range, 0.0, 1.0);
        return kvo::raster::Rgb(80, static_cast<int>(240 - 100 * share), 80);
    }
    const int i = GribColourIndex(value, record.m_Min, record.m_Max);
    // A palette with too few entries gives colour 0 instead of a read past its end.
    return static_cast<size_t>(i) < colours.size() ? colours[static_cast<size_t>(i)] : 0;
}

void GribArrowHead(GribCanvas& canvas, int x, int y, double angle, double half, bool closed,
                   double length) {
    auto wing = [&](double a) {
        const double r = a * kPi / 180.0;
        return Point{x + static_cast<int>(std::cos(r) * length),
                     y + static_cast<int>(std::sin(r) * length)};
    };
    const Point p0 = wing(angle + half), p2 = wing(angle - half);
    // The tip lies between the two wing ends. The last point is repeated so that the open and the
    // closed head can use the same four points.
    const Point points[4] = {p0, {x, y}, p2, p2};
    if (closed)
        canvas.Polygon(points, 4);
    else
        canvas.Polyline(points, 4);
}

Point GribDrawingPoint(double lat, double lon) {
    int north = 0, east = 0;
    ovDegree2Merc(lat, lon, &north, &east);
    Point p;
    // The order changes between the two calls: ovDegree2Merc hands back north first, ovMerc2Screen
    // takes east first.
    ovMerc2Screen(east, north, &p.x, &p.y);
    return p;
}

bool GribDrawingSegment(double lat1, double lon1, double lat2, double lon2, Point& a, Point& b) {
    int n1 = 0, e1 = 0, n2 = 0, e2 = 0;
    ovDegree2Merc(lat1, lon1, &n1, &e1);
    ovDegree2Merc(lat2, lon2, &n2, &e2);
    // The points carry Mercator values at first, east in x and north in y, and the call below
    // turns them into drawing coordinates in place.
    a = {e1, n1};
    b = {e2, n2};
    return ovMercLine2Screen(&a.x, &a.y, &b.x, &b.y) != 0;
}

// Finds the point by adding up the drawing offsets of pieces of at most 90 degrees, starting from
// the western point. A span of 200 degrees is walked in 3 pieces of about 66.7, and a span of 0
// still makes one piece.
Point GribDrawingPointEastOf(double lat, double west, double span) {
    Point p = GribDrawingPoint(lat, west);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(span) / 90.0)));
    for (int k = 0; k < pieces; ++k) {
        Point a, b;
        GribDrawingSegment(lat, west + span * k / pieces, lat, west + span * (k + 1) / pieces, a,
                           b);
        p.x += b.x - a.x;
        p.y += b.y - a.y;
    }
    return p;
}

// Remembers the northing by the exact latitude, so repeated rows cost one conversion. Longitude 0
// will do, as a Mercator northing does not depend on it; East does the same the other way round.
int GribMercatorMemo::North(double lat) {
    auto found = m_North.find(lat);
    if (found != m_North.end()) return found->second;
    int north = 0, east = 0;
    ovDegree2Merc(lat, 0, &north, &east);
    return m_North[lat] = north;
}

int GribMercatorMemo::East(double lon) {
    auto found = m_East.find(lon);
    if (found != m_East.end()) return found->second;
    int north = 0, east = 0;
    ovDegree2Merc(0, lon, &north, &east);
    return m_East[lon] = east;
}
