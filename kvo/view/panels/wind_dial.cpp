#include "kvo/view/panels/wind_dial.h"

#include <algorithm>
#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/drawing_helpers.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kDest = 36252,
};

}  // namespace

using kvo::raster::Brush;
using kvo::raster::DC;
using kvo::raster::Font;
using kvo::raster::LRect;
using kvo::raster::Pen;
using kvo::raster::Rgb;

namespace {

// The boat's head: the heading, else the course over ground.
double BoatHeading(const WindDialInputs& in) {
    return in.heading != 0 ? in.heading : in.course_over_ground;
}

// A direction as seen from the bow, in (-180, 180].
double OffTheBow(double direction, double boat) {
    double a = direction - boat;
    if (a < 0) a += 360;
    if (a > 180) a -= 360;
    return a;
}

constexpr double kRadPerDegree = M_PI / 180.0;
constexpr double kNoLeg = -99999.0;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kNightGrey = Rgb(160, 160, 160);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kLightBlue = Rgb(128, 160, 255);
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kGreen = Rgb(0, 160, 0);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kLabelGreen = Rgb(40, 128, 40);

// Fonts given in points, drawn at 96 pixels an inch.
constexpr int kSmallLabelPixels = 9;   // 7 pt
constexpr int kTargetTextPixels = 12;  // 9 pt

// `font` made smaller, when it must, until every line of `text` fits in
// `width` pixels: a clipped figure or target is worse than a small one.
Font FittingFont(DC& dc, Font font, const std::string& text, int width) {
    auto widest = [&] {
        LRect r;
        dc.DrawText(text, &r, kvo::raster::DT_CALCRECT);
        return r.right - r.left;
    };
    dc.SelectFont(font);
    while (font.height > 6 && widest() > width) {
        font.height = std::max(6, font.height * 9 / 10);
        dc.SelectFont(font);
    }
    return font;
}

// A point `radius` pixels from the centre at `angle` off the bow.
kvo::raster::Point OnDial(const WindDialGeometry& g, double angle, double radius) {
    const double a = (angle - 90.0) * kRadPerDegree;
    return {g.centre_x + static_cast<int>(std::lround(radius * std::cos(a))),
            g.centre_y + static_cast<int>(std::lround(radius * std::sin(a)))};
}

void DrawShadowSector(DC& dc, const WindDialGeometry& g, double alpha) {
    const kvo::raster::Point right = OnDial(g, alpha, g.radius);
    const int left_x = 2 * g.centre_x - right.x;
    dc.SelectPen(Pen{kvo::raster::PS_DOT, 1, kLightBlue});
    dc.SelectBrush(Brush::Hatch(kvo::raster::HS_CROSS, kGrey));
    dc.Pie(g.centre_x - g.radius, g.centre_y - g.radius, g.centre_x + g.radius,
           g.centre_y + g.radius, right.x, right.y, left_x, right.y);
}

// Diameters every 30 degrees and at 45 and 135, ticks on the rim every 10.
void DrawSpokes(DC& dc, const WindDialGeometry& g) {
    const Pen dotted{kvo::raster::PS_DOT, 1, kLightBlue};
    for (int a = 0; a < 180; a += 5) {
        double inner = -1.05;  // a full diameter
        if (a == 45 || a == 135) {
            dc.SelectPen(dotted);
        } else if (a == 0 || a == 90) {
            dc.SelectPen(Pen{kvo::raster::PS_SOLID, 3, kGrey});
        } else if (a % 30 == 0) {
            dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, kGrey});
        } else if (a % 10 == 0) {
            dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, kGrey});
            inner = 0.95;
        } else {
            continue;
        }
        for (int side : {a, a + 180})
            DrawLine(dc, OnDial(g, side, inner < 0 ? 0 : inner * g.radius),
                     OnDial(g, side, 1.05 * g.radius));
    }
}

void DrawSpeedRings(DC& dc, const WindDialGeometry& g) {
    dc.SelectPen(Pen{kvo::raster::PS_DOT, 1, kLightBlue});
    dc.SelectBrush(Brush::None());
    dc.SelectFont(Font{"Arial", kSmallLabelPixels, 400});
    dc.SetTextColor(kLightBlue);
    for (int previous = 0, k = 5; previous < g.scale_top - 5; previous = k, k += 5) {
        const int r = static_cast<int>(k * g.pixels_per_knot);
        DrawCircle(dc, {g.centre_x, g.centre_y}, r);
        const std::string label = StrPrintf("%i", k);
        dc.SetTextAlign(kvo::raster::TA_LEFT | kvo::raster::TA_TOP);
        dc.TextOut(g.centre_x + 2, g.centre_y - r, label);
        dc.TextOut(g.centre_x - r + 1, g.centre_y + 1, label);
    }
}

void DrawDestination(DC& dc, const WindDialGeometry& g, const WindDialInputs& in,
                     double boat_heading) {
    if (!in.destination_active || in.leg_start_lat == kNoLeg) return;
    double bearing = 0;
    CUtils::DistanceBearing(in.lat, in.lon, in.destination_lat, in.destination_lon, nullptr,
                            &bearing);
    const double relative = OffTheBow(bearing, boat_heading);
    const kvo::raster::Point p = OnDial(g, CUtils::RoundToInt(relative), 1.05 * g.radius);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, kGrey});
    dc.SelectBrush(Brush::None());
    DrawCircle(dc, p, 5);
    dc.SelectFont(Font{"Arial", kSmallLabelPixels, 400});
    dc.SetTextColor(kBlack);
    dc.SetTextAlign(kvo::raster::TA_CENTER | kvo::raster::TA_TOP);
    dc.TextOut(p.x, p.y + 6, ResString(kDest));
}

// A wind as a line from the rim at `angle` into the centre, with its head
// there as long as the wind is strong.
void DrawWindArrow(DC& dc, const WindDialGeometry& g, double angle, double knots, Pen pen,
                   uint32_t fill) {
    dc.SelectPen(pen);
    dc.SelectBrush(Brush::SolidColour(fill));
    DrawLine(dc, OnDial(g, angle, g.radius), {g.centre_x, g.centre_y});
    DrawArrowHead(dc, g.centre_x, g.centre_y, angle - 90.0, 6.0, true,
                  static_cast<float>(knots * g.pixels_per_knot), true);
}

// The angle and speed of both winds inside the dial, on the side away from
// the apparent wind: the apparent above the centre, the true below it.
void DrawWindLabels(DC& dc, int width, const WindDialGeometry& g, const WindDialInputs& in,
                    double true_angle) {
    const int quadrant = ApparentWindQuadrant(in.app_angle);
    const bool starboard = quadrant == 1 || quadrant == 4;
    const std::string app = StrPrintf("%i°\n%ikn", CUtils::RoundToInt(std::fabs(in.app_angle)),
                                      CUtils::RoundToInt(in.app_speed));
    const std::string wind = StrPrintf("%i°\n%ikn", CUtils::RoundToInt(std::fabs(true_angle)),
                                       CUtils::RoundToInt(in.true_speed));
    // The layout's large font, within half the dial.
    const int h =
        FittingFont(dc, Font{"Tahoma", width / 5, 900}, app + "\n" + wind, g.radius - 6).height;
    const int left = starboard ? g.centre_x - g.radius : g.centre_x + 6;
    const int right = starboard ? g.centre_x - 6 : g.centre_x + g.radius;
    const unsigned format = starboard ? kvo::raster::DT_RIGHT : kvo::raster::DT_LEFT;
    LRect upper{left, g.centre_y - 2 * h - 4, right, g.centre_y - 4};
    dc.SetTextColor(starboard ? kLabelGreen : kRed);
    dc.DrawText(app, &upper, format | kvo::raster::DT_NOCLIP);
    LRect lower{left, g.centre_y + 4, right, g.centre_y + 2 * h + 4};
    dc.SetTextColor(kBlue);
    dc.DrawText(wind, &lower, format | kvo::raster::DT_NOCLIP);
}

}  // namespace

WindDialInputs WindDialInputsNow() {
    WindDialInputs in;
    in.heading = g_NMEA.m_Hdg;
    in.course_over_ground = g_NMEA.m_Cog;
    in.app_speed = g_NMEA.m_WindAppSpeed;
    in.app_angle = g_NMEA.m_WindAppAngle;
    in.true_speed = g_NMEA.m_WindTrueSpeed;
    in.true_direction = g_NMEA.m_WindTrueAngle;
    in.speed_through_water = g_NMEA.m_Stw;
    in.speed_over_ground = g_NMEA.m_Sog;
    in.lat = g_NMEA.m_Lat;
    in.lon = g_NMEA.m_Lng;
    in.destination_active = g_NMEA.m_OutLeg.m_bLegActive != 0;
    in.destination_lat = g_NMEA.m_OutLeg.m_LegDestLat;
    in.destination_lon = g_NMEA.m_OutLeg.m_LegDestLng;
    in.leg_start_lat = g_NMEA.m_OutLeg.m_LegOriginLat;
    in.wind_shadow = g_NavTools.WindShadow != 0;
    in.wind_laylines = g_NavTools.WindLaylines != 0;
    in.wind_alpha = g_NavTools.WindAlpha;
    return in;
}

WindDialGeometry WindDialGeometryFor(int width, const WindDialInputs& in) {
    WindDialGeometry g;
    // The client made square, 5 px in from each side and 5 px down; the
    // dial 3 px inside that.
    const int outer = width - 10;
    const int dial = outer - 6;
    g.centre_x = outer / 2 + 5;
    g.centre_y = outer / 2 + 10;
    g.radius = std::max(dial / 2, 0);
    g.scale_top = std::max({10.0, double(in.app_speed), double(in.true_speed)}) + 1.0;
    if (!std::isfinite(g.scale_top)) g.scale_top = 11.0;
    g.pixels_per_knot = g.radius / g.scale_top;
    g.separator_y = 5 + 5 + 3 + dial + 15;  // the dial's bottom + 15
    return g;
}

double DialTrueWindAngle(const WindDialInputs& in) {
    return OffTheBow(in.true_direction, BoatHeading(in));
}

int ApparentWindQuadrant(float app_angle) {
    return CUtils::CompassQuadrant(CUtils::CompassToScreenAngle(app_angle));
}

std::string WindTargetText(const WindDialInputs& in, const PolarTable* table) {
    const int row = PolarTable::KnotRow(in.true_speed);
    const int angle = PolarTable::TrueWindAngle(in.course_over_ground, in.true_direction);
    const float target =
        table ? table->Cell(row, PolarTable::PolarAngleToIndex(angle)).average : 0.0f;
    if (target == 0 || !std::isfinite(target)) return "Please load Polar file";
    const PolarOptimum best =
        table ? PolarTable::OptimumFor(table->Optimum(row), angle) : PolarOptimum{};
    float boat = in.speed_through_water != 0 ? in.speed_through_water : in.speed_over_ground;
    if (boat < 0) boat = 0;  // the speed over ground is not known
    return StrPrintf("Target Speed on current hdg: %.1fkn (%.1f%%)\nOptimum %s: %i° and %.1fkn",
                     target, boat / target * 100.0, std::abs(angle) <= 90 ? "Upwind" : "Downwind",
                     std::abs(best.angle), best.speed);
}

void DrawWindDial(DC& dc, int width, int height, const WindDialInputs& in, const PolarTable* table,
                  bool night_colours) {
    if (width <= 0 || height <= 0) return;
    const int saved = dc.SaveDC();
    dc.FillSolidRect({0, 0, width, height}, night_colours ? kNightGrey : kWhite);
    dc.SetBkMode(kvo::raster::TRANSPARENT);
    const WindDialGeometry g = WindDialGeometryFor(width, in);
    const double boat_heading = BoatHeading(in);
    const double true_angle = DialTrueWindAngle(in);

    if (in.wind_shadow || in.wind_laylines) DrawShadowSector(dc, g, in.wind_alpha);
    DrawSpokes(dc, g);
    DrawSpeedRings(dc, g);
    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, kBlack});
    dc.SelectBrush(Brush::None());
    DrawCircle(dc, {g.centre_x, g.centre_y}, g.radius);
    DrawDestination(dc, g, in, boat_heading);
    DrawWindArrow(dc, g, true_angle, in.true_speed, Pen{kvo::raster::PS_SOLID, 2, kBlue},
                  kLightBlue);
    const uint32_t app_colour = in.app_angle > 0 ? kGreen : kRed;
    DrawWindArrow(dc, g, in.app_angle, in.app_speed, Pen{kvo::raster::PS_SOLID, 3, app_colour},
                  app_colour);
    DrawWindLabels(dc, width, g, in, true_angle);

    dc.SelectPen(Pen{kvo::raster::PS_SOLID, 2, kGrey});
    DrawLine(dc, {0, g.separator_y}, {width, g.separator_y});
    const std::string target = WindTargetText(in, table);
    FittingFont(dc, Font{"Arial", kTargetTextPixels, 400}, target, width - 4);
    dc.SetTextColor(kBlack);
    LRect text{g.centre_x - width / 2, g.separator_y + 5, g.centre_x + width / 2, height};
    dc.DrawText(target, &text, kvo::raster::DT_CENTER | kvo::raster::DT_NOCLIP);
    dc.RestoreDC(saved);
}
