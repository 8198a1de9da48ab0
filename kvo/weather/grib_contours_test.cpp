// Contour lines: CONREC on a field it must follow exactly, the isobars of
// the Tasman Sea pressure against the lines gdal_contour draws from the same
// file at the same levels, and the magnetic-variation lines against the
// magnetic model itself.

#include "kvo/weather/grib_contours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"

namespace {

using grib_testing::Scene;
using grib_testing::TasmanInbox;

TEST(Conrec, FollowsAFieldLinearOnEachTriangleExactly) {
    ContourGrid g;
    g.m_Nx = 5;
    g.m_Ny = 4;
    g.m_X = {0, 1, 2, 3, 4.5};
    g.m_Y = {10, 9, 8, 6};
    auto f = [](double x, double y) { return 3 * x - 2 * y; };
    g.m_Value = [&](int i, int j, double& v) {
        v = f(g.m_X[static_cast<size_t>(i)], g.m_Y[static_cast<size_t>(j)]);
        return true;
    };
    const std::vector<double> levels = {-17.5, -10, -3.25, 0};
    int pieces = 0;
    ConrecSegments(g, 0, 4, 0, 3, levels, [&](int k, double x1, double y1, double x2, double y2) {
        EXPECT_NEAR(f(x1, y1), levels[static_cast<size_t>(k)], 1e-9);
        EXPECT_NEAR(f(x2, y2), levels[static_cast<size_t>(k)], 1e-9);
        ++pieces;
    });
    EXPECT_GT(pieces, 10);

    // A missing point takes its squares out.
    int withGap = 0;
    g.m_Value = [&](int i, int j, double& v) {
        v = f(g.m_X[static_cast<size_t>(i)], g.m_Y[static_cast<size_t>(j)]);
        return !(i == 2 && j == 1);
    };
    ConrecSegments(g, 0, 4, 0, 3, levels, [&](int, double, double, double, double) { ++withGap; });
    EXPECT_LT(withGap, pieces);
}

TEST(Conrec, LevelsFromLowBelowHigh) {
    const struct {
        double low, high, step;
        std::vector<double> levels;
    } cases[] = {
        {980, 990, 2, {980, 982, 984, 986, 988}},
        {0, 10, 3, {0, 10.0 / 3, 20.0 / 3}},
        {0, 1, 0.25, {0, 0.25, 0.5, 0.75}},
        {5, 5, 1, {}},
        {10, 0, 1, {}},
        {0, 1e9, 1, {}},  // a damaged field: no millions of levels
    };
    for (const auto& c : cases) {
        std::vector<double> levels;
        EXPECT_EQ(MakeContourLevels(levels, c.low, c.high, c.step),
                  static_cast<int>(c.levels.size()));
        ASSERT_EQ(levels.size(), c.levels.size()) << c.low << " " << c.high;
        for (size_t k = 0; k < levels.size(); ++k) EXPECT_NEAR(levels[k], c.levels[k], 1e-9);
    }
}

struct Polyline {
    double level;
    std::vector<std::pair<double, double>> points;  // lon, lat
};

// gdal_contour's lines of the file's first band at the levels (in Pa).
std::vector<Polyline> GdalContours(const std::filesystem::path& file,
                                   const std::vector<double>& levelsPa) {
    kvo::testing::TempDir dir;
    std::ostringstream cmd;
    cmd << "gdal_contour -q --config GRIB_NORMALIZE_UNITS NO -b 1 -a level -f CSV -lco "
           "GEOMETRY=AS_WKT -fl";
    cmd.precision(10);
    for (double l : levelsPa) cmd << ' ' << l;
    cmd << ' ' << grib_testing::Quoted(file) << ' ' << grib_testing::Quoted(dir / "c.csv")
        << " 2>&1";
    grib_testing::Run(cmd.str());
    std::istringstream in(kvo::testing::ReadFileText(dir / "c.csv"));
    std::vector<Polyline> lines;
    std::string row;
    std::getline(in, row);  // WKT,ID,level
    while (std::getline(in, row)) {
        const size_t open = row.find('('), close = row.find(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        Polyline p;
        p.level = std::stod(row.substr(row.rfind(',') + 1));
        std::istringstream coords(row.substr(open + 1, close - open - 1));
        std::string pair;
        while (std::getline(coords, pair, ',')) {
            std::istringstream xy(pair);
            double x, y;
            if (xy >> x >> y) p.points.push_back({x, y});
        }
        lines.push_back(std::move(p));
    }
    return lines;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(GribIsobars, LieWithinHalfAGridCellOfGdalContoursLines) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    const GribMessage* pressure = scene.Record(2, 0);
    ASSERT_TRUE(pressure);
    ASSERT_FALSE(pressure->m_Cells.empty());
    // The levels the overlay draws when near: every hPa over the field's range.
    std::vector<double> levels;
    MakeContourLevels(levels, std::trunc(pressure->m_Min * 0.1) * 10,
                      (1 - std::trunc(-0.1 * pressure->m_Max)) * 10, 1);
    ASSERT_GT(levels.size(), 20u);
    std::vector<double> pa;
    for (double l : levels) pa.push_back(l * 100);
    const std::vector<Polyline> gdal = GdalContours(TasmanInbox() / "tasman_pressure.grb", pa);
    ASSERT_FALSE(gdal.empty());

    const std::vector<GribContourPiece> ours = GribContourPieces(*pressure, levels);
    ASSERT_GT(ours.size(), 500u);
    const double halfCell = 0.25;
    auto nearGdal = [&](double level, double lon, double lat) {
        double best = 1e9;
        for (const Polyline& p : gdal) {
            if (std::abs(p.level - level * 100) > 0.5) continue;
            for (size_t k = 1; k < p.points.size(); ++k)
                best = std::min(
                    best, SegmentDistance(lon, lat, p.points[k - 1].first, p.points[k - 1].second,
                                          p.points[k].first, p.points[k].second));
        }
        return best;
    };
    for (const GribContourPiece& p : ours) {
        const double level = levels[static_cast<size_t>(p.m_Level)];
        EXPECT_LE(nearGdal(level, p.m_Lon1, p.m_Lat1), halfCell) << level << " hPa";
        EXPECT_LE(nearGdal(level, p.m_Lon2, p.m_Lat2), halfCell) << level << " hPa";
    }
    // And no line of GDAL's is missing from ours.
    for (const Polyline& line : gdal) {
        int k = 0;
        for (size_t i = 0; i < levels.size(); ++i)
            if (std::abs(levels[i] * 100 - line.level) < 0.5) k = static_cast<int>(i);
        for (const auto& pt : line.points) {
            double best = 1e9;
            for (const GribContourPiece& p : ours)
                if (p.m_Level == k)
                    best = std::min(best, SegmentDistance(pt.first, pt.second, p.m_Lon1, p.m_Lat1,
                                                          p.m_Lon2, p.m_Lat2));
            // GDAL runs its lines out to the cells' outer edges, half a cell
            // beyond the last grid points.
            EXPECT_LE(best, halfCell + 1e-6)
                << line.level << " Pa at " << pt.first << " " << pt.second;
        }
    }

    // The drawing: each piece whose second end is on screen, converted.
    RecordingGribCanvas canvas(1920, 1080);
    DrawGribContours(canvas, *pressure, levels, false);
    size_t next = 0;
    for (const GribContourPiece& p : ours) {
        kvo::raster::Point a, b;
        GribDrawingSegment(p.m_Lat1, p.m_Lon1, p.m_Lat2, p.m_Lon2, a, b);
        if (b.x < 0 || b.x > 1920 || b.y < 0 || b.y > 1080) continue;
        ASSERT_LT(next, canvas.Ops().size());
        EXPECT_EQ(canvas.Ops()[next].m_Points, (std::vector<kvo::raster::Point>{a, b}));
        EXPECT_EQ(canvas.Ops()[next].m_Pen.width, p.m_Level % 2 ? 2 : 1);
        ++next;
    }
    EXPECT_EQ(next, canvas.Ops().size());
}

// CONREC's interpolant over one square of the variation grid: linear on
// each of the four triangles about the centre, which holds the mean.
struct VariationGrid {
    static constexpr int kNx = 73, kNy = 23;
    float year;
    std::vector<double> g;
    explicit VariationGrid(float y) : year(y), g(kNx * kNy) {
        for (int j = 0; j < kNy; ++j)
            for (int i = 0; i < kNx; ++i) g[j * kNx + i] = ovMagvar(Lat(j), Lon(i), year);
    }
    static float Lon(int i) { return static_cast<float>(-180 + 5 * i); }
    static float Lat(int j) { return static_cast<float>(-77 + 7 * j); }
    double Interpolated(double lon, double lat) const {
        const int i = std::clamp(static_cast<int>(std::floor((lon + 180) / 5)), 0, kNx - 2);
        const int j = std::clamp(static_cast<int>(std::floor((lat + 77) / 7)), 0, kNy - 2);
        const double u = (lon - Lon(i)) / 5, v = (lat - Lat(j)) / 7;  // 0..1 in the square
        const double c00 = g[j * kNx + i], c10 = g[j * kNx + i + 1];
        const double c11 = g[(j + 1) * kNx + i + 1], c01 = g[(j + 1) * kNx + i];
        const double m = (c00 + c10 + c11 + c01) / 4;
        // The triangle of the point, by the square's diagonals, and its two corners.
        double a, b, s, t;  // corner values, and the point's share of each
        if (v <= u && v <= 1 - u) {
            a = c00, b = c10, s = 1 - u - v, t = u - v;  // south
        } else if (v >= u && v >= 1 - u) {
            a = c01, b = c11, s = v - u, t = u + v - 1;  // north
        } else if (u > v) {
            a = c10, b = c11, s = u - v, t = u + v - 1;  // east
        } else {
            a = c00, b = c01, s = 1 - u - v, t = v - u;  // west
        }
        return a * s + b * t + m * (1 - s - t);
    }
    // How far the model strays from the interpolant over the squares
    // that meet at a point (a point on an edge belongs to both sides).
    double Error(double lon, double lat) {
        double worst = 0;
        for (double dx : {-1e-3, 1e-3})
            for (double dy : {-1e-3, 1e-3}) {
                const int i =
                    std::clamp(static_cast<int>(std::floor((lon + dx + 180) / 5)), 0, kNx - 2);
                const int j =
                    std::clamp(static_cast<int>(std::floor((lat + dy + 77) / 7)), 0, kNy - 2);
                worst = std::max(worst, SquareError(i, j));
            }
        return worst;
    }
    double SquareError(int i, int j) {
        auto found = errors.find({i, j});
        if (found != errors.end()) return found->second;
        double worst = 0;
        for (int a = 0; a <= 8; ++a)
            for (int b = 0; b <= 8; ++b) {
                const double x = Lon(i) + 5.0 * a / 8, y = Lat(j) + 7.0 * b / 8;
                worst = std::max(
                    worst, std::abs(ovMagvar(static_cast<float>(y), static_cast<float>(x), year) -
                                    Interpolated(x, y)));
            }
        return errors[{i, j}] = worst;
    }
    std::map<std::pair<int, int>, double> errors;
};

TEST(GribMagVar, EachSegmentEndsWhereTheModelEqualsItsLevel) {
    grib_testing::SetUpChart(1900, 1300, 0, 0, 0);
    RecordingGribCanvas canvas(1900, 1300);
    EXPECT_EQ(g_Grib.DrawMagVarContours(canvas), 1);
    const float year = static_cast<float>(g_Grib.m_CurrentYear);
    VariationGrid grid(year);
    const std::vector<GribDrawOp>& ops = canvas.Ops();
    ASSERT_GT(ops.size(), 1000u);
    ASSERT_EQ(ops.back().m_Kind, GribDrawOp::kText);
    EXPECT_EQ(ops.back().m_Text, "YEAR = " + std::to_string(g_Grib.m_CurrentYear));
    EXPECT_EQ(ops.back().m_Points[0], (kvo::raster::Point{10, 10}));

    // A pixel of this chart, in degrees of longitude.
    const double pixel = 360.0 / 1900 * 1.1;
    int checked = 0;
    for (size_t k = 0; k + 1 < ops.size(); ++k) {
        const GribDrawOp& op = ops[k];
        ASSERT_EQ(op.m_Kind, GribDrawOp::kLine);
        ASSERT_EQ(op.m_Pen.width, 2);
        // Red lines every 6 degrees (from -90), the others between them.
        const bool even = op.m_Pen.colour == kvo::raster::Rgb(255, 0, 0);
        ASSERT_TRUE(even || op.m_Pen.colour == kvo::raster::Rgb(187, 119, 119));
        double ends[2][2];
        for (int e = 0; e < 2; ++e) {
            int east = 0, north = 0;
            ovScreen2Merc(static_cast<short>(op.m_Points[static_cast<size_t>(e)].x),
                          static_cast<short>(op.m_Points[static_cast<size_t>(e)].y), &east, &north);
            ovMerc2Degree(north, east, &ends[e][0], &ends[e][1]);
        }
        // The line's level: what the grid's interpolant gives at its first
        // end, to the nearest level of the pen's kind.
        const double step = 6, offset = even ? 0 : 3;
        const double at = grid.Interpolated(ends[0][1], ends[0][0]);
        const double level = std::round((at + 90 - offset) / step) * step - 90 + offset;
        for (auto& e : ends) {
            const double lat = e[0], lon = e[1];
            const double here = ovMagvar(static_cast<float>(lat), static_cast<float>(lon), year);
            const double d = 0.05;
            const double gradient =
                std::hypot(
                    ovMagvar(static_cast<float>(lat), static_cast<float>(lon + d), year) - here,
                    ovMagvar(static_cast<float>(lat + d), static_cast<float>(lon), year) - here) /
                d;
            // The sampled error, with a margin for the peaks between samples.
            const double tolerance = 1.25 * grid.Error(lon, lat) + gradient * pixel + 0.05;
            EXPECT_LE(std::abs(here - level), tolerance)
                << "at " << lat << ", " << lon << ": " << here << " for the " << level
                << " degree line";
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
