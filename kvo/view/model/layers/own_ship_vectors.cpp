// What hangs on the own-ship symbol: lubber lines, the speed vector, the
// heading pointer, the course line, the wind sector and wind vectors, the
// radar cursor and range rings, the anti-grounding look-ahead zone.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/model/layers/own_ship_draw.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kLookAhead = 36103,
    kSafeDepth = 36173,
    kSafeWater = 36176,
    kWidth = 36246,
};

}  // namespace

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Pen;
using kvo::raster::Point;
using kvo::raster::Rgb;
using namespace ownship;

namespace {

constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGreen = Rgb(0, 255, 0);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 255);

Pen Solid(int width, uint32_t colour) {
    return {kvo::raster::PS_SOLID, width, colour};
}

// A point of the flat chart (library pixels) where it lies in the
// perspective view, back in logical coordinates.
Point Flattened(const DC& dc, Point p) {
    // The conversion yields device pixels, so DPtoLP has to follow under the mapping in use for
    // drawing; call this only once that mapping is set on the dc.
    const ViewPoint v = ScreenToScreenFlat(p.x, p.y, 1);
    Point out{v.x, v.y};
    dc.DPtoLP(&out);
    return out;
}

// The anti-grounding zone's Mercator position at its last report.
struct ZoneReport {
    // Stays false until the first report, so that a first position of exactly (0, 0) is still
    // reported.
    bool made = false;
    int north = 0, east = 0;
};
ZoneReport g_LastZoneReport;

// Passes the zone's text on only when the Mercator position differs from the last reported one, so
// repeated paints of a ship at rest stay silent. A change of look-ahead, width or depth alone does
// not trigger a report.
void ReportZone(const OwnShipScene& scene, int north, int east, int lookahead, int half_width) {
    if (g_LastZoneReport.made && north == g_LastZoneReport.north && east == g_LastZoneReport.east)
        return;
    int depth = static_cast<int>(g_NavTools.AGdepth);
    // The fraction is cut before this test, so 0.4 also counts as no depth and becomes 10. The
    // factor 3.28 comes afterwards: the default then reads 10 * 3.28 = 32.8, cut to 32.
    if (depth <= 0) depth = 10;
    if (g_NavTools.Depths == 1) depth = static_cast<int>(depth * 3.28);
    const std::string body =
        StrPrintf("\n%s %i Nm\n%s = %i\n%s = ", ResString(kLookAhead).c_str(), lookahead,
                  ResString(kWidth).c_str(), half_width, ResString(kSafeDepth).c_str()) +
        CUtils::FormatDepth(depth, g_NavTools.Depths, 4);
    // The callback is optional; the position is remembered with or without it.
    if (scene.anti_grounding_report) scene.anti_grounding_report(ResString(kSafeWater), body);
    g_LastZoneReport = {true, north, east};
}

// Draws a hatched triangle with its tip at the ship and its two far corners at the look-ahead
// distance, w degrees to either side of the course. The corners are worked out in Mercator units
// and then converted to pixels, so the triangle follows the chart's scale and rotation. The
// position must be valid, which the caller checks.
void DrawAntiGroundingZone(DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene, Point p,
                           bool erase) {
    int north = 0, east = 0;
    ovDegree2Merc(ship.lat, ship.lng, &north, &east);
    // Cosine is used for east and sine for north below, so the angle has to run counter-clockwise
    // from east: north is 90, where the cosine is 0 and the sine 1.
    const double course = CUtils::CompassToScreenAngle(ship.direction);
    // The limited value is written back, so drawing also corrects the stored setting.
    int lookahead = std::clamp(g_NavTools.AGlookahead, 1, 10);
    g_NavTools.AGlookahead = lookahead;
    const int w = g_NavTools.AGlookaside == 0 ? 10 : g_NavTools.AGlookaside == 1 ? 15 : 20;
    // One nautical mile is 1200 Mercator units here.
    const double side = lookahead * 1200.0;
    Point corners[4];
    corners[0] = p;
    // With the course due north (90) and w = 10 the corners lie at 80 and 100 degrees. A
    // look-ahead of 3 puts both 3600 units away.
    for (int k = 0; k < 2; ++k) {
        const double a = (course + (k == 0 ? -w : w)) * M_PI / 180.0;
        const int e = east + static_cast<int>(std::cos(a) * side);
        const int n = north + static_cast<int>(std::sin(a) * side);
        int x = 0, y = 0;
        ovMerc2Screen(e, n, &x, &y);  // library pixels are the logical coordinates
        corners[k + 1] = {x, y};
    }
    corners[3] = corners[0];
    // An erasing pass only repeats the old picture, so it must not report or change the remembered
    // position.
    if (!erase) ReportZone(scene, north, east, lookahead, w);
    dc.SelectPen(Solid(2, kGreen));
    dc.SelectBrush(Brush::Hatch(kvo::raster::HS_DIAGCROSS, Rgb(192, 255, 192)));
    dc.Polygon(corners, 4);
}

}  // namespace

// Draws from the snapshot `ship`, not from the live hub, so that an erasing pass can repeat the
// same shapes. Later items paint over earlier ones. For either wind, style 0 means no arrow, 1 a
// line with a small head, and other values one long slim head. BeginDrawing's saved state is
// restored at the very end, so an early return would leave the dc changed.
void DrawOwnShipVectors(DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene,
                        int true_wind_style, int apparent_wind_style, bool erase) {
    CNavTools& nav = g_NavTools;
    const int saved = BeginDrawing(dc, scene);
    const bool large = nav.IsVectorMode3();
    const bool base = scene.base_station;
    const Point p = ShipPoint(dc, ship, scene);

    double course = ship.direction;
    // The simulated heading is magnetic, while the drawing needs a true course, so the variation
    // at the ship's position is applied.
    if (scene.simulating)
        course = CUtils::MagneticToTrue(scene.simulated_heading, static_cast<float>(ship.lat),
                                        static_cast<float>(ship.lng), 0);
    const double g = ScreenAngle(course, scene);
    // A heading of 511 or exactly 0 is treated as no heading, and the course takes its place.
    const double h =
        ship.heading == 511.0f || ship.heading == 0.0f ? g : ScreenAngle(ship.heading, scene);
    const double s = ship.sog;
    // The arrow lengths use the logarithm of the speed, which is negative below 1 and would turn
    // the arrow round.
    if (ship.true_wind_speed < 1.0f) true_wind_style = 0;
    if (ship.app_wind_speed < 1.0f) apparent_wind_style = 0;

    const Pen thick_black = Solid(large ? 6 : 2, kBlack);
    const Pen thin_black = Solid(1, kBlack);
    const Pen thin_white = Solid(1, kWhite);
    dc.SelectPen(Pen{kvo::raster::PS_DOT, 0, Rgb(50, 50, 50)});

    // Lubber lines across the whole view along the course and the heading.
    if (!scene.declutter && !base) {
        const int w = scene.client.Width();
        const struct {
            int on;
            double angle;
        } lines[] = {{nav.LubberLineCOG, g}, {nav.LubberLineHDG, h}};
        for (const auto& [on, angle] : lines) {
            if (!on) continue;
            Point a = Along(p, angle, w), b = Along(p, angle + 180.0, w);
            if (scene.perspective) {
                MercLineToScreen(&a.x, &a.y, &b.x, &b.y, 1);
                dc.DPtoLP(&a);
                dc.DPtoLP(&b);
            }
            DrawLine(dc, a, b);
        }
    }

    // The speed vector's length.
    dc.SelectPen(thick_black);
    // Modes 2 and 3 grow with the logarithm, so fast ships keep a vector that fits the view. At 10
    // knots mode 2 gives 45 * 2.303 = about 104 and mode 3 about 173. The minimums of 40 and 90
    // also catch the negative logarithm below 1 knot.
    double length = 0;
    // Vector 0 still needs a length, because the heading pointer further down uses it even when no
    // speed vector is drawn.
    if (s < 0.5 || nav.Vector == 0) {
        length = scene.preview ? 30 : 50;
        dc.SelectPen(thin_black);
    } else if (nav.Vector == 1) {
        length = scene.preview ? 50 : 100;
    } else if (nav.Vector == 2) {
        length = std::max(40.0, 45.0 * std::log(std::fabs(s)));
    } else if (nav.Vector == 3) {
        length = std::max(90.0, 75.0 * std::log(std::fabs(s)));
    }
    // The wind arrows stop at half this size from the ship's position, which keeps them off the
    // symbol.
    const int symbol = large ? 75 : 35;

    if (nav.Vector != 0 && !base) {
        Point a = p, e = Along(p, g, length);
        if (scene.perspective) {
            a = Flattened(dc, a);
            e = Flattened(dc, e);
        }
        DrawLine(dc, a, e);
        // For the large form the tip lies 7 beyond the end of the thick line. The head is a fifth
        // of the vector's length, so 20 for a vector of 100.
        const Point tip = large ? Along(p, g, length + 7) : Along(p, g, length);
        DrawArrowHead(dc, tip.x, tip.y, g + 180.0, s < 1.0 ? 90.0 : 45.0, false,
                      static_cast<float>(0.2 * length), false);
    }

    // The pointer has the length of the speed vector, so only its direction tells something about
    // the motion through the water. Its head appears above 1.5 knots.
    if (nav.SpdHdgPointer && ship.stw > 0.5f && ship.heading != 511.0f && !base) {
        dc.SelectPen(Solid(2, Rgb(40, 40, 128)));
        const double a = ScreenAngle(ship.heading, scene);
        Point from = p, to = Along(p, a, length);
        if (scene.perspective) {
            from = Flattened(dc, from);
            to = Flattened(dc, to);
        }
        DrawLine(dc, from, to);
        if (ship.stw > 1.5f)
            DrawArrowHead(dc, to.x, to.y, CUtils::ReciprocalBearing(a), 30.0, false, 15.0f, false);
    }

    if (nav.CourseLine && !scene.declutter && !base) {
        dc.SelectPen(Pen{kvo::raster::PS_DASH, 0, Rgb(128, 40, 40)});
        Point destination;
        // The callback may be unset or find no destination. A preview then shows the line running
        // to the top centre of its area; otherwise no line is drawn.
        if (scene.destination && scene.destination(&destination)) {
            DrawLine(dc, p, destination);
        } else if (scene.preview) {
            Point top{scene.client.left + scene.client.Width() / 2, scene.client.top};
            dc.DPtoLP(&top);
            DrawLine(dc, p, top);
        }
    }

    const bool wind = nav.Wind && !scene.perspective && !base;
    const double true_direction = ScreenAngle(ship.true_wind_angle, scene);
    // This line depends on the Wind setting alone and is drawn even when both wind styles are 0.
    if (wind)
        DrawArrowLine(dc, p.x, p.y, true_direction, static_cast<int>(nav.WindAlpha),
                      scene.client.Width() * 2 / 3, nav.WindShadow != 0, nav.WindLaylines != 0);

    if (wind && apparent_wind_style != 0) {
        const double factor = apparent_wind_style == 1 ? 50 : 90;
        const double la = factor * std::log(std::fabs(ship.app_wind_speed));
        // The arrow points at the ship from where the apparent wind comes.
        const double a = h - ship.app_wind_angle;
        uint32_t colour = ship.app_wind_angle >= 0 ? kGreen : kRed;
        // When both winds come from nearly the same direction, the true wind's long head would lie
        // over this one; swapping green and red marks that case.
        if (true_wind_style == 2 &&
            std::fabs(CUtils::CompassToScreenAngle(a) - ship.true_wind_angle) < 4.0)
            colour = colour == kGreen ? kRed : kGreen;
        dc.SelectPen(Solid(3, colour));
        dc.SelectBrush(Brush::SolidColour(colour));
        const Point outer = Along(p, a, la);
        const Point inner = Along(p, a, (symbol + 3) / 2.0);
        if (apparent_wind_style == 1) {
            DrawLine(dc, outer, inner);
            dc.SelectPen(thin_white);
            // The negative distance moves the tip 5 towards the ship, past the end of the line.
            const Point tip = Along(inner, a, -5);
            DrawArrowHead(dc, tip.x, tip.y, a, 25.0, true,
                          static_cast<float>(static_cast<int>(la / 6)), true);
        } else {
            DrawArrowHead(dc, inner.x, inner.y, a, 4.0, true,
                          static_cast<float>(static_cast<int>(la)), true);
        }
    }

    // The hub's true wind from the apparent wind of now; the drawing keeps
    // the snapshot's.
    ComputeTrueWind();

    if (wind && true_wind_style != 0) {
        dc.SelectPen(Pen{kvo::raster::PS_INSIDEFRAME, 3, kBlue});
        dc.SelectBrush(Brush::SolidColour(kBlue));
        const double factor = true_wind_style == 1 ? 50 : 100;
        const double lt = factor * std::log(std::fabs(ship.true_wind_speed));
        const Point outer = Along(p, true_direction, lt);
        // The integer division gives 17 for the small symbol and 37 for the large one.
        const Point inner = Along(p, true_direction, symbol / 2);
        if (true_wind_style == 1) {
            DrawLine(dc, outer, inner);
            DrawArrowHead(dc, inner.x, inner.y, true_direction, 25.0, true,
                          static_cast<float>(lt / 6), true);
        } else {
            DrawArrowHead(dc, inner.x, inner.y, true_direction, 5.0, true, static_cast<float>(lt),
                          true);
        }
    }

    if (scene.radar_cursor) DrawRadarCursor(dc, ship, scene);

    if (scene.radar_range_rings) {
        // The radius is the full radar range in pixels at the ship's position; the inner circle
        // marks half of it. The empty brush lets the chart show through.
        const int r = NauticalMilesToPixels(dc, ship, scene.radar_range);
        dc.SelectPen(Solid(3, Rgb(40, 128, 40)));
        dc.SelectBrush(Brush::None());
        DrawCircle(dc, p, r / 2);
        DrawCircle(dc, p, r);
        DrawLine(dc, {p.x - r, p.y}, {p.x + r, p.y});
        DrawLine(dc, {p.x, p.y - r}, {p.x, p.y + r});
    }

    // The zone is computed from latitude and longitude, so an invalid position has to be kept out
    // here.
    if (nav.AntiGrounding && !scene.perspective && !base &&
        CUtils::IsValidLatLong(ship.lat, ship.lng))
        DrawAntiGroundingZone(dc, ship, scene, p, erase);
    dc.RestoreDC(saved);
}

// Marks the radar cursor with four filled arrow heads set diagonally around its position. It saves
// and restores the dc itself, so it works inside DrawOwnShipVectors as well as on its own.
void DrawRadarCursor(DC& dc, const DrawnShipRecord& ship, const OwnShipScene& scene) {
    const int saved = BeginDrawing(dc, scene);
    dc.SelectPen(Solid(2, Rgb(40, 128, 40)));
    dc.SelectBrush(Brush::SolidColour(kGreen));
    const Point c = PositionPoint(dc, ship.radar_cursor_lat, ship.radar_cursor_lng);
    constexpr struct {
        double opening, half;
    } kHeads[] = {{45.0, 25.0}, {135.0, 20.0}, {225.0, 25.0}, {315.0, 20.0}};
    for (const auto& [opening, half] : kHeads)
        DrawArrowHead(dc, c.x, c.y, opening, half, true, 20.0f, true);
    dc.RestoreDC(saved);
    // Clears the hub's moved flag, since the cursor has now been drawn; this also happens when the
    // call comes from DrawOwnShipVectors.
    g_NMEA.m_Radar.m_bRadarCursorMoved = 0;
}
