// The Wind panel's dial: the polar target text for the present wind (an
// empty table, the four sides and directions, the boat's speed, winds past
// the table's last row) and the dial's picture where its geometry matters.
#include "kvo/view/panels/wind_dial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kvo/hub/hub.h"

using kvo::raster::Raster;
using kvo::raster::Rgb;

namespace {

// The tests compare pixels with these values for equality, so a dial colour changed in the drawing
// code has to be changed here too.
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr uint32_t kGrey = Rgb(128, 128, 128);
constexpr uint32_t kBlack = Rgb(0, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 255);
constexpr uint32_t kLightBlue = Rgb(128, 160, 255);
constexpr uint32_t kRed = Rgb(255, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 160, 0);

// A boat's polars at 12 and at 60 knots of wind: the target speeds at four
// true wind angles, and the row's best angles.
struct Polars {
    // The target speeds all differ, so a text naming 6.4 kn can come only from the cell at 12 kn
    // and -150. Cells not listed stay empty.
    Polars() {
        Put(12, -45, 6.0f);
        Put(12, 45, 5.0f);
        Put(12, -150, 6.4f);
        Put(12, 150, 6.8f);
        // The values go in as pairs of speed and angle: upwind then downwind for negative table
        // angles, then the same two for positive ones. Wind at -45 thus gives 42° and 5.8 kn, the
        // sign dropped in the text.
        table.Optimum(12) = {5.8f, -42, 6.5f, -150, 5.9f, 41, 6.6f, 152};
        Put(60, -45, 8.0f);
        table.Optimum(60) = {7.5f, -50, 9.0f, -160, 7.6f, 48, 9.1f, 161};
        // A row the table keeps for Beaufort forces: never a knot row.
        Put(61, -45, 99.0f);
    }
    void Put(int row, int angle, float average) {
        table.Cell(row, PolarTable::PolarAngleToIndex(angle)).average = average;
    }
    PolarTable table;
};

WindDialInputs Wind(float tws, float twd, float cog, float stw, float sog) {
    WindDialInputs in;
    in.true_speed = tws;
    in.true_direction = twd;
    in.course_over_ground = cog;
    in.speed_through_water = stw;
    in.speed_over_ground = sog;
    return in;
}

TEST(WindTarget, AnEmptyTableAsksForPolars) {
    const PolarTable empty;
    EXPECT_EQ(WindTargetText(Wind(12, 45, 0, 5, 5), &empty), "Please load Polar file");
    EXPECT_EQ(WindTargetText(Wind(12, 45, 0, 5, 5), nullptr), "Please load Polar file");
    // Polars known elsewhere, none at this wind.
    const Polars polars;
    // Row 12 has an optimum, but 0 minus 90 falls on column -90, which has no target speed. The
    // cell decides, not the optimum.
    EXPECT_EQ(WindTargetText(Wind(12, 90, 0, 5, 5), &polars.table), "Please load Polar file");
    EXPECT_EQ(WindTargetText(Wind(3, 45, 0, 5, 5), &polars.table), "Please load Polar file");
}

// The speed through the water is divided by the cell's average: 5.4 of 6.0 gives 90.0%, and 5.4 of
// 5.0 gives 108.0%, so the share is not capped at 100.
TEST(WindTarget, TheSideAndDirectionOfTheWindChooseTheOptimum) {
    const Polars polars;
    const struct {
        WindDialInputs in;
        const char* text;
    } cases[] = {
        // Course minus wind -45: the port upwind pair.
        {Wind(12, 45, 0, 5.4f, 3),
         "Target Speed on current hdg: 6.0kn (90.0%)\n"
         "Optimum Upwind: 42° and 5.8kn"},
        {Wind(12, 315, 0, 5.4f, 3),
         "Target Speed on current hdg: 5.0kn (108.0%)\n"
         "Optimum Upwind: 41° and 5.9kn"},
        {Wind(12, 150, 0, 6.4f, 3),
         "Target Speed on current hdg: 6.4kn (100.0%)\n"
         "Optimum Downwind: 150° and 6.5kn"},
        {Wind(12, 210, 0, 3.4f, 3),
         "Target Speed on current hdg: 6.8kn (50.0%)\n"
         "Optimum Downwind: 152° and 6.6kn"},
        // Rounded to the nearest knot and degree; the course, not the
        // heading, counts as in the table.
        {Wind(11.6f, 44.6f, 0, 5.4f, 3),
         "Target Speed on current hdg: 6.0kn (90.0%)\n"
         "Optimum Upwind: 42° and 5.8kn"},
        {Wind(12, 145, 100, 5.4f, 3),
         "Target Speed on current hdg: 6.0kn (90.0%)\n"
         "Optimum Upwind: 42° and 5.8kn"},
    };
    for (const auto& c : cases) {
        WindDialInputs in = c.in;
        // A heading far from the course shows which of the two is read. Used in place of course 0
        // with wind 45, it would give 205, that is -155, and miss the filled column -45.
        in.heading = 250;
        EXPECT_EQ(WindTargetText(in, &polars.table), c.text) << c.in.true_direction;
    }
}

TEST(WindTarget, TheBoatSpeedIsThroughTheWaterElseOverTheGround) {
    const Polars polars;
    EXPECT_EQ(WindTargetText(Wind(12, 45, 0, 0, 4.5f), &polars.table),
              "Target Speed on current hdg: 6.0kn (75.0%)\nOptimum Upwind: 42° and 5.8kn");
    // No speed at all, and an unknown speed over the ground, give 0 %.
    EXPECT_EQ(WindTargetText(Wind(12, 45, 0, 0, 0), &polars.table),
              "Target Speed on current hdg: 6.0kn (0.0%)\nOptimum Upwind: 42° and 5.8kn");
    // The unknown marker is negative and must be taken as 0, or the text would show a huge
    // negative percentage.
    EXPECT_EQ(WindTargetText(Wind(12, 45, 0, 0, -99999), &polars.table),
              "Target Speed on current hdg: 6.0kn (0.0%)\nOptimum Upwind: 42° and 5.8kn");
}

// 59.6 rounds up to row 60, and stronger winds are held there. At 61 the text would read 99.0kn if
// the row followed the wind speed unchecked. The boat's 6 of 8.0 kn is 75.0%.
TEST(WindTarget, WindsOfSixtyKnotsAndMoreReadTheLastKnotRow) {
    const Polars polars;
    for (float tws : {59.6f, 60.0f, 61.0f, 75.0f, 300.0f})
        EXPECT_EQ(WindTargetText(Wind(tws, 45, 0, 6, 0), &polars.table),
                  "Target Speed on current hdg: 8.0kn (75.0%)\nOptimum Upwind: 50° and 7.5kn")
            << tws;
}

TEST(WindTarget, TheLiveWindComesFromTheHub) {
    // g_NMEA is global, so its values are put back at the end. The checks between are EXPECT,
    // which carry on after a mismatch; an ASSERT would leave the function before the restore.
    const float was[] = {g_NMEA.m_WindAppSpeed,  g_NMEA.m_WindAppAngle, g_NMEA.m_WindTrueSpeed,
                         g_NMEA.m_WindTrueAngle, g_NMEA.m_Stw,          g_NMEA.m_Sog};
    g_NMEA.m_WindAppSpeed = 14;
    g_NMEA.m_WindAppAngle = -30;
    g_NMEA.m_WindTrueSpeed = 11;
    g_NMEA.m_WindTrueAngle = 200;
    g_NMEA.m_Stw = 4;
    g_NMEA.m_Sog = 5;
    const WindDialInputs in = WindDialInputsNow();
    EXPECT_EQ(in.app_speed, 14);
    EXPECT_EQ(in.app_angle, -30);
    EXPECT_EQ(in.true_speed, 11);
    EXPECT_EQ(in.true_direction, 200);
    EXPECT_EQ(in.speed_through_water, 4);
    EXPECT_EQ(in.speed_over_ground, 5);
    g_NMEA.m_WindAppSpeed = was[0];
    g_NMEA.m_WindAppAngle = was[1];
    g_NMEA.m_WindTrueSpeed = was[2];
    g_NMEA.m_WindTrueAngle = was[3];
    g_NMEA.m_Stw = was[4];
    g_NMEA.m_Sog = was[5];
}

// --- The picture -----------------------------------------------------------

constexpr int kWidth = 200, kHeight = 260;
// For 200 pixels: the centre and the radius of the dial.
constexpr int kCx = 100, kCy = 105, kR = 92;

// Counts pixels of exactly this colour in a square of side 2d+1 around the rounded point, 9 pixels
// by default. The margin absorbs rounding in line drawing.
int CountNear(const Raster& r, double x, double y, uint32_t colour, int d = 1) {
    int n = 0;
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    for (int yy = cy - d; yy <= cy + d; ++yy)
        for (int xx = cx - d; xx <= cx + d; ++xx) n += r.Pixel(xx, yy) == colour;
    return n;
}

// The point `fraction` of the radius out at `angle` off the bow.
double X(double angle, double fraction) {
    // Angle 0 is the bow, straight up, and angles grow clockwise: X(90, 1) is 100 + 92 = 192.
    return kCx + fraction * kR * std::sin(angle * M_PI / 180);
}
double Y(double angle, double fraction) {
    return kCy - fraction * kR * std::cos(angle * M_PI / 180);
}

// Winds on the port side, so the labels stand on the right half.
WindDialInputs PortWinds() {
    WindDialInputs in;
    in.heading = 0;
    in.true_speed = 8;
    in.true_direction = 260;  // -100 off the bow
    in.app_speed = 6;
    in.app_angle = -120;
    return in;
}

Raster Draw(const WindDialInputs& in, bool night = false, const PolarTable* table = nullptr) {
    // The backdrop is a colour that none of the tests expect from the dial, so an area left
    // unpainted shows up.
    Raster r(kWidth, kHeight, Rgb(1, 2, 3));
    kvo::raster::DC dc(r);
    DrawWindDial(dc, kWidth, kHeight, in, table, night);
    return r;
}

// The top is the largest of 10 and both winds, plus 1: 9.9 and 3 give 11, while 5 and 33.5 give
// 34.5. The centre, radius and separator must not move with the wind.
TEST(WindDial, TheScaleTopsTheStrongestWindByAKnotAndTenAtLeast) {
    const struct {
        float aws, tws;
        double top;
    } cases[] = {{0, 0, 11}, {9.9f, 3, 11}, {20, 3, 21}, {5, 33.5f, 34.5}};
    for (const auto& c : cases) {
        WindDialInputs in;
        in.app_speed = c.aws;
        in.true_speed = c.tws;
        const WindDialGeometry g = WindDialGeometryFor(kWidth, in);
        EXPECT_DOUBLE_EQ(g.scale_top, c.top);
        EXPECT_EQ(g.centre_x, kCx);
        EXPECT_EQ(g.centre_y, kCy);
        EXPECT_EQ(g.radius, kR);
        EXPECT_DOUBLE_EQ(g.pixels_per_knot, kR / c.top);
        EXPECT_EQ(g.separator_y, 212);
    }
}

// The samples at 15 and 195 degrees sit clear of the spokes, the ticks and the dotted 45, so the
// rim and the rings are seen alone.
TEST(WindDial, TheRoseHasItsRimSpokesTicksAndRings) {
    const Raster r = Draw(PortWinds());
    EXPECT_EQ(r.Pixel(2, 2), kWhite) << "the whole client is filled";
    EXPECT_EQ(r.Pixel(kWidth - 1, kHeight - 1), kWhite);
    EXPECT_GT(CountNear(r, X(15, 1), Y(15, 1), kBlack), 0) << "rim";
    EXPECT_GT(CountNear(r, X(195, 1), Y(195, 1), kBlack), 0) << "rim";
    EXPECT_EQ(r.Pixel(kCx, kCy - kR - 3), kGrey) << "the bow's spoke reaches past the rim";
    EXPECT_GT(CountNear(r, X(210, 0.6), Y(210, 0.6), kGrey), 0) << "a diameter every 30";
    EXPECT_GT(CountNear(r, X(10, 0.97), Y(10, 0.97), kGrey), 0) << "ticks every 10";
    EXPECT_EQ(CountNear(r, X(10, 0.6), Y(10, 0.6), kGrey, 2), 0) << "only at the rim";
    EXPECT_EQ(CountNear(r, X(15, 0.6), Y(15, 0.6), kGrey, 2), 0) << "nothing at odd fives";
    EXPECT_GT(CountNear(r, X(45, 0.6), Y(45, 0.6), kLightBlue, 2), 0) << "dotted at 45";
    // No wind above 10 knots: rings at 5 and 10 on a scale of 11.
    EXPECT_GT(CountNear(r, X(15, 5.0 / 11), Y(15, 5.0 / 11), kLightBlue, 2), 0);
    // In pixels the rings lie 5 x 92 / 11 = 41.8 and 10 x 92 / 11 = 83.6 from the centre; 7.5 kn,
    // at 62.7, falls between them.
    EXPECT_GT(CountNear(r, X(15, 10.0 / 11), Y(15, 10.0 / 11), kLightBlue, 2), 0);
    EXPECT_EQ(CountNear(r, X(15, 7.5 / 11), Y(15, 7.5 / 11), kLightBlue, 2), 0);
    EXPECT_EQ(r.Pixel(60, 212), kGrey) << "the line above the target text";
}

TEST(WindDial, TheWindsPointIntoTheCentreInTheirColours) {
    const Raster r = Draw(PortWinds());
    // True wind at -100: the line from the rim, its head as long as 8 kn.
    EXPECT_GT(CountNear(r, X(-100, 0.9), Y(-100, 0.9), kBlue), 0);
    // The head reaches 8 of 11 kn, 0.73 of the radius, so 0.5 samples its light blue fill while
    // 0.9 above samples the line beyond it.
    EXPECT_GT(CountNear(r, X(-100, 0.5), Y(-100, 0.5), kLightBlue, 3), 0);
    // The apparent arrow lies only 20 degrees away; its red must not spill onto the blue head.
    EXPECT_EQ(CountNear(r, X(-100, 0.5), Y(-100, 0.5), kRed, 3), 0);
    // Apparent wind at -120 (port): red.
    EXPECT_GT(CountNear(r, X(-120, 0.9), Y(-120, 0.9), kRed), 0);

    WindDialInputs ahead = PortWinds();
    ahead.app_angle = 0;
    EXPECT_GT(CountNear(Draw(ahead), X(0, 0.9), Y(0, 0.9), kRed), 0) << "dead ahead counts as port";
    WindDialInputs starboard = PortWinds();
    starboard.app_angle = 30;
    const Raster s = Draw(starboard);
    EXPECT_GT(CountNear(s, X(30, 0.9), Y(30, 0.9), kGreen), 0);
    EXPECT_EQ(CountNear(s, X(30, 0.9), Y(30, 0.9), kRed, 3), 0);
}

TEST(WindDial, TheShadowSectorAndTheDestinationShowOnlyWhenAsked) {
    // Both corners belong to the box. The one at 82 to 90 by 35 to 45 lies about 12 degrees to
    // port of the bow, clear of the spokes at 0 and -30.
    auto grey_in = [](const Raster& r, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += r.Pixel(x, y) == kGrey;
        return n;
    };
    WindDialInputs in = PortWinds();
    EXPECT_EQ(grey_in(Draw(in), 82, 90, 35, 45), 0);
    in.wind_shadow = true;
    in.wind_alpha = 45;
    EXPECT_GT(grey_in(Draw(in), 82, 90, 35, 45), 0) << "hatched around the bow";
    EXPECT_EQ(grey_in(Draw(in), 30, 38, 150, 160), 0) << "not astern";
    in.wind_shadow = false;
    in.wind_laylines = true;
    EXPECT_GT(grey_in(Draw(in), 82, 90, 35, 45), 0);

    // A destination to the north-east of the ship: its ring on the rim at 45.
    WindDialInputs to = PortWinds();
    to.lat = 32.70;
    to.lon = -79.90;
    to.destination_lat = 32.80;
    // A degree of longitude shrinks with the cosine of the latitude. Dividing by it at the mean
    // latitude 32.75 makes the way east as long as the 0.1 degrees north, which puts the bearing
    // at 45.
    to.destination_lon = -79.90 + 0.1 / std::cos(32.75 * M_PI / 180);
    to.leg_start_lat = 32.6;
    // The marker's centre lies just outside the rim, at 1.05 radii, about (168, 37). The ring is
    // looked for 5 pixels above it and the label around 12 pixels below.
    const double mx = X(45, 1.05), my = Y(45, 1.05);
    EXPECT_EQ(CountNear(Draw(to), mx, my - 5, kGrey, 1), 0) << "no active destination";
    to.destination_active = true;
    EXPECT_GT(CountNear(Draw(to), mx, my - 5, kGrey, 1), 0);
    EXPECT_GT(CountNear(Draw(to), mx, my + 12, kBlack, 6), 0) << "labelled";
    to.leg_start_lat = -99999;
    EXPECT_EQ(CountNear(Draw(to), mx, my - 5, kGrey, 1), 0) << "no leg";
}

TEST(WindDial, NightColoursAndTheTargetTextUnderTheLine) {
    const Raster night = Draw(PortWinds(), true);
    EXPECT_EQ(night.Pixel(2, 2), Rgb(160, 160, 160));
    const Raster day = Draw(PortWinds());
    int ink = 0;
    for (int y = 217; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ink += day.Pixel(x, y) == kBlack;
    EXPECT_GT(ink, 20) << "\"Please load Polar file\" under the line";
    // Nothing below the text's two lines but the background.
    for (int x = 0; x < kWidth; ++x) EXPECT_EQ(day.Pixel(x, kHeight - 1), kWhite);
}

TEST(WindDial, ANullAreaDrawsNothing) {
    Raster r(10, 10, Rgb(1, 2, 3));
    kvo::raster::DC dc(r);
    // The height is valid; the zero width alone must stop the drawing, and the pixel keeps the
    // backdrop.
    DrawWindDial(dc, 0, 10, PortWinds(), nullptr, false);
    EXPECT_EQ(r.Pixel(5, 5), Rgb(1, 2, 3));
}

}  // namespace
