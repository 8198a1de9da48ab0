// Wind barbs, current and wave arrows as the overlay draws them: the WMO
// marks per speed, the barbs of an ecCodes-made file against the speeds
// grib_get_data reads at each grid point, and the shapes of single points.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"

// Fontconfig keeps its configuration until the process ends (the library's
// allocation, not ours); for every test of this program.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using grib_testing::OverlayFixture;
using kvo::raster::Point;

constexpr double kPi = 3.14159265358979323846;
constexpr double kMsToKnots = 1.9438444924406046;

TEST(GribBarbMarks, SpeedsRoundToFiveKnotsByTheWmoConvention) {
    const struct {
        double knots;
        GribBarbMarks marks;
    } cases[] = {
        {0, {0, 0, 0}},   {2.4, {0, 0, 0}},  {2.5, {0, 0, 1}}, {4, {0, 0, 1}},  {5, {0, 0, 1}},
        {7.4, {0, 0, 1}}, {8, {0, 1, 0}},    {10, {0, 1, 0}},  {20, {0, 2, 0}}, {22.4, {0, 2, 0}},
        {26, {0, 2, 1}},  {47.5, {1, 0, 0}}, {50, {1, 0, 0}},  {65, {1, 1, 1}}, {103, {2, 0, 1}},
        {150, {3, 0, 0}}, {-3, {0, 0, 0}},   {NAN, {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(GribBarbMarksFor(c.knots), c.marks) << c.knots;
}

// What one barb was drawn with: the pole from the grid point, then its
// pennants and feathers until the next pole.
struct Barb {
    Point from, to;
    int pennants = 0, feathers = 0, halves = 0;
    std::vector<std::vector<Point>> marks;
};

double Length(Point a, Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

std::map<std::pair<int, int>, Barb> BarbsOf(const RecordingGribCanvas& canvas, int feather) {
    std::map<std::pair<int, int>, Barb> barbs;
    Barb* current = nullptr;
    const uint32_t boxRed = kvo::raster::Rgb(250, 0, 0);
    for (const GribDrawOp& op : canvas.Ops()) {
        if (op.m_Pen.colour == boxRed || op.m_Kind == GribDrawOp::kTextBlock) {
            current = nullptr;  // the bounding box and its text
        } else if (op.m_Kind == GribDrawOp::kLine && op.m_Pen.width >= 2) {
            Barb& b = barbs[{op.m_Points[0].x, op.m_Points[0].y}];
            b.from = op.m_Points[0];
            b.to = op.m_Points[1];
            current = &b;
        } else if (current && op.m_Kind == GribDrawOp::kPolygon && op.m_Points.size() == 3) {
            ++current->pennants;
            current->marks.push_back(op.m_Points);
        } else if (current && op.m_Kind == GribDrawOp::kLine && op.m_Pen.width == 1) {
            const double l = Length(op.m_Points[0], op.m_Points[1]);
            (l > 1.5 * feather ? current->feathers : current->halves)++;
            current->marks.push_back(op.m_Points);
        }
    }
    return barbs;
}

// The screen angle (degrees counter-clockwise from the x axis) of a pole
// for wind from `direction` on a chart turned by `rotation`.
double PoleAngle(double direction, int rotation) {
    return std::fmod(90 - direction - rotation + 720.0, 360.0);
}

double AngleOf(Point from, Point to) {
    return std::fmod(std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi + 360.0, 360.0);
}

double AngleDiff(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

TEST(GribWindBarbs, EachBarbCarriesTheMarksOfTheSpeedEcCodesReads) {
    const std::filesystem::path file = OverlayFixture("barbs.grib1");
    const auto u = grib_testing::GribGetData(file, "indicatorOfParameter=33");
    const auto v = grib_testing::GribGetData(file, "indicatorOfParameter=34");
    ASSERT_EQ(u.size(), 12u);
    ASSERT_EQ(v.size(), 12u);

    for (int rotation : {0, 30}) {
        grib_testing::SetUpChart(800, 600, -31, 151.5, 4, 1.0, rotation);
        grib_testing::Scene scene(OverlayFixture(""));
        scene.viewer.m_Settings.m_ShowFlags = 1;
        scene.CheckAll();
        scene.Select(0, {33});
        RecordingGribCanvas canvas(800, 600);
        g_Grib.Draw(canvas);
        EXPECT_TRUE(canvas.Balanced());
        const GribMessage* record = scene.Record(33, 0);
        ASSERT_TRUE(record);
        const int feather = scene.viewer.m_Settings.m_FlagLength;
        const auto barbs = BarbsOf(canvas, feather);

        int drawn = 0;
        for (size_t k = 0; k < u.size(); ++k) {
            const double knots = std::hypot(u[k].value, v[k].value) * kMsToKnots;
            const GribCell* cell = nullptr;
            for (const GribCell& c : record->m_Cells)
                if (std::abs(c.m_Lat - u[k].lat) < 1e-6 && std::abs(c.m_Lon - u[k].lon) < 1e-6)
                    cell = &c;
            ASSERT_TRUE(cell) << u[k].lat << " " << u[k].lon;
            const int mx = (cell->m_ScreenLeft + cell->m_ScreenRight) / 2;
            const int my = (cell->m_ScreenTop + cell->m_ScreenBottom) / 2;
            auto found = barbs.find({mx, my});
            if (u[k].value == 0 && v[k].value == 0) {
                EXPECT_EQ(found, barbs.end()) << "calm point drawn at " << k;
                continue;
            }
            ASSERT_NE(found, barbs.end()) << "no barb at point " << k << " (" << knots << " kn)";
            ++drawn;
            const Barb& b = found->second;
            const GribBarbMarks want = GribBarbMarksFor(knots);
            EXPECT_EQ(b.pennants, want.m_Pennants) << knots << " kn";
            EXPECT_EQ(b.feathers, want.m_Feathers) << knots << " kn";
            EXPECT_EQ(b.halves, want.m_Halves) << knots << " kn";
            // The pole points to where the wind comes from, turned with the chart.
            const double from =
                std::fmod(std::atan2(-u[k].value, -v[k].value) * 180 / kPi + 360, 360);
            EXPECT_LT(AngleDiff(AngleOf(b.from, b.to), PoleAngle(from, rotation)), 4.0)
                << knots << " kn from " << from << ", rotation " << rotation;
            EXPECT_NEAR(Length(b.from, b.to), scene.viewer.m_Settings.m_PoleLength, 1.5);
        }
        EXPECT_EQ(drawn, 11);  // all but the calm point, north winds included
    }
}

// One cell of a message drawn alone, for the shapes of single points.
struct OnePoint {
    OnePoint() {
        grib_testing::SetUpChart(400, 400, -31, 151, 4);
        cell.m_Lat = -31;
        cell.m_Lon = 151;
        cell.m_North = -30.5;
        cell.m_South = -31.5;
        cell.m_West = 150.5;
        cell.m_East = 151.5;
        settings.m_ShowFlags = 1;
        style.m_Near = true;
        style.m_Settings = &settings;
    }
    RecordingGribCanvas Draw(int kind, double value, double direction) {
        cell.m_Value = value;
        cell.m_Direction = direction;
        RecordingGribCanvas canvas(400, 400);
        g_Grib.DrawCell(canvas, cell, kvo::raster::Rgb(10, 200, 30), kind, style);
        return canvas;
    }
    GribCell cell;
    GribDisplaySettings settings;
    GribCellStyle style;
};

TEST(GribWindBarbs, FeathersHalfFeathersAndPennantsSitFromThePolesOuterEnd) {
    OnePoint p;
    const struct {
        double knots;
        int pennants, feathers, halves;
    } cases[] = {{20, 0, 2, 0}, {26, 0, 2, 1}, {4, 0, 0, 1}, {50, 1, 0, 0}, {65, 1, 1, 1}};
    for (const auto& c : cases) {
        const auto barbs = BarbsOf(p.Draw(33, c.knots, 270), p.settings.m_FlagLength);
        ASSERT_EQ(barbs.size(), 1u) << c.knots;
        const Barb& b = barbs.begin()->second;
        EXPECT_EQ(b.pennants, c.pennants) << c.knots;
        EXPECT_EQ(b.feathers, c.feathers) << c.knots;
        EXPECT_EQ(b.halves, c.halves) << c.knots;
        // Wind from the west: the pole runs west from the point.
        EXPECT_LT(b.to.x, b.from.x);
        EXPECT_EQ(b.to.y, b.from.y);
        // The first mark starts at the outer end, or a station in for a lone half feather.
        const Point start = b.marks.front().front();
        const int station = (b.from.x - b.to.x) / 6;
        EXPECT_EQ(start.x, b.to.x + (c.knots == 4 ? station : 0)) << c.knots;
        // Feathers lean at the flag angle from the pole, twice the feather length.
        if (c.feathers) {
            const std::vector<Point>& f = b.marks.back().size() == 2 && c.halves == 0
                                              ? b.marks.back()
                                              : b.marks[static_cast<size_t>(c.pennants)];
            EXPECT_NEAR(Length(f[0], f[1]), 2 * p.settings.m_FlagLength, 1.5);
        }
    }
}

TEST(GribWindBarbs, WindFromNorthIsDrawnAndCalmIsNot) {
    OnePoint p;
    const auto north = BarbsOf(p.Draw(33, 15, 0), p.settings.m_FlagLength);
    ASSERT_EQ(north.size(), 1u);
    const Barb& b = north.begin()->second;
    EXPECT_EQ(b.to.x, b.from.x);
    EXPECT_GT(b.to.y, b.from.y);                     // the pole points north, up the screen
    EXPECT_TRUE(p.Draw(33, 2e-5, 0).Ops().empty());  // u = v = 0
    p.cell.m_Missing = true;
    EXPECT_TRUE(p.Draw(33, 15, 0).Ops().empty());
    EXPECT_TRUE(p.Draw(49, 2, 0).Ops().empty());
}

TEST(GribWindBarbs, ZoomAndSettingsChooseTheSymbol) {
    OnePoint p;
    // Farther out than near: the pole alone.
    p.style.m_Near = false;
    RecordingGribCanvas pole = p.Draw(33, 30, 90);
    ASSERT_EQ(pole.Ops().size(), 1u);
    EXPECT_EQ(pole.Ops()[0].m_Pen.width, 2);
    // Near without flags: the pole and an open arrow head at the point.
    p.style.m_Near = true;
    p.settings.m_ShowFlags = 0;
    RecordingGribCanvas arrow = p.Draw(33, 30, 90);
    ASSERT_EQ(arrow.Ops().size(), 2u);
    EXPECT_EQ(arrow.Ops()[1].m_Kind, GribDrawOp::kPolyline);
    EXPECT_EQ(arrow.Ops()[1].m_Points[1], arrow.Ops()[0].m_Points[0]);
    // Large symbols: a wider, longer pole.
    p.settings.m_Large = 1;
    p.style.m_Pole = 36;
    RecordingGribCanvas large = p.Draw(33, 30, 90);
    EXPECT_EQ(large.Ops()[0].m_Pen.width, 4);
    EXPECT_NEAR(Length(large.Ops()[0].m_Points[0], large.Ops()[0].m_Points[1]), 36, 1);
    // Dither/shade: the cell filled in the point's colour, nothing else.
    p.settings.m_DitherShade = 1;
    RecordingGribCanvas shade = p.Draw(33, 30, 90);
    ASSERT_EQ(shade.Ops().size(), 1u);
    EXPECT_EQ(shade.Ops()[0].m_Kind, GribDrawOp::kFill);
    EXPECT_EQ(shade.Ops()[0].m_Colour, kvo::raster::Rgb(10, 200, 30));
    // Coloured poles take the point's colour, black otherwise.
    p.settings = GribDisplaySettings{};
    p.settings.m_ShowFlags = 1;
    p.settings.m_ColouredPoles = 0;
    EXPECT_EQ(p.Draw(33, 30, 90).Ops()[0].m_Pen.colour, kvo::raster::Rgb(0, 0, 0));
    p.settings.m_ColouredPoles = 1;
    p.settings.m_ColouredFlags = 1;
    RecordingGribCanvas coloured = p.Draw(33, 30, 90);
    EXPECT_EQ(coloured.Ops()[0].m_Pen.colour, kvo::raster::Rgb(10, 200, 30));
    EXPECT_EQ(coloured.Ops()[1].m_Pen.colour, kvo::raster::Rgb(10, 200, 30));
}

TEST(GribArrows, CurrentTrianglesAndWaveArrows) {
    OnePoint p;
    // A current below a knot: a filled triangle 12 pixels long, tip on the point.
    RecordingGribCanvas slow = p.Draw(49, 0.5, 90);
    ASSERT_EQ(slow.Ops().size(), 1u);
    const GribDrawOp& t = slow.Ops()[0];
    EXPECT_EQ(t.m_Kind, GribDrawOp::kPolygon);
    EXPECT_EQ(t.m_Brush.kind, kvo::raster::Brush::Solid);
    EXPECT_NEAR(Length(t.m_Points[1], t.m_Points[0]), 12, 1);
    // 3 knots: half the pole length per knot.
    RecordingGribCanvas fast = p.Draw(49, 3, 90);
    EXPECT_NEAR(Length(fast.Ops()[0].m_Points[1], fast.Ops()[0].m_Points[0]), 36, 1);
    // Not near: the cell shaded.
    p.style.m_Near = false;
    EXPECT_EQ(p.Draw(49, 3, 90).Ops()[0].m_Kind, GribDrawOp::kFill);
    // Waves from the south: the shaft points south, the head's tip on the point.
    p.style.m_Near = true;
    RecordingGribCanvas wave = p.Draw(101, 180, 0);
    ASSERT_EQ(wave.Ops().size(), 2u);
    EXPECT_EQ(wave.Ops()[0].m_Kind, GribDrawOp::kLine);
    EXPECT_LT(wave.Ops()[0].m_Points[1].y, wave.Ops()[0].m_Points[0].y);
    EXPECT_EQ(wave.Ops()[1].m_Points[1], wave.Ops()[0].m_Points[0]);
}

TEST(GribOverlayRows, RowsBeyondEightyNorthAreNotDrawn) {
    grib_testing::SetUpChart(1000, 800, 76, 4, 2);
    grib_testing::Scene scene(OverlayFixture(""));
    scene.CheckAll();
    scene.Select(0, {11});
    RecordingGribCanvas canvas(1000, 800);
    g_Grib.Draw(canvas);
    const GribMessage* record = scene.Record(11, 0, "polar_rows");
    ASSERT_TRUE(record);
    ASSERT_EQ(record->m_Nj, 10);
    int fills = 0;
    for (const GribDrawOp& op : canvas.Ops()) fills += op.m_Kind == GribDrawOp::kFill;
    EXPECT_EQ(fills, 6 * 5);  // rows 80N down to 70N
    for (const GribCell& c : record->m_Cells) {
        const bool drawn = c.m_ScreenRight > c.m_ScreenLeft;
        EXPECT_EQ(drawn, c.m_Lat <= 80) << c.m_Lat;
    }
}

}  // namespace
