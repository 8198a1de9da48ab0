// The read-out under the mouse against what grib_get_data reads from the
// same files, converted to knots, hPa and degrees Celsius.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "kvo/core/util/str_printf.h"
#include "kvo/weather/grib_overlay.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"

namespace {

using grib_testing::OraclePoint;
using grib_testing::Scene;
using grib_testing::TasmanInbox;

constexpr double kMsToKnots = 1.9438444924406046;
constexpr double kPi = 3.14159265358979323846;

const OraclePoint* At(const std::vector<OraclePoint>& points, double lat, double lon) {
    for (const OraclePoint& p : points)
        if (std::abs(p.lat - lat) < 1e-4 && std::abs(p.lon - lon) < 1e-4) return &p;
    return nullptr;
}

// The first cell of the record (in array order) under the point.
const GribCell* CellAt(const GribMessage& r, int x, int y) {
    for (const GribCell& c : r.m_Cells)
        if (x >= c.m_ScreenLeft && x < c.m_ScreenRight && y >= c.m_ScreenTop &&
            y < c.m_ScreenBottom)
            return &c;
    return nullptr;
}

double AngleDiff(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

TEST(GribCursorText, ReadsTheValuesEcCodesGivesInKnotsHectopascalsAndCelsius) {
    grib_testing::ScopedZone zone("Australia/Sydney");
    const auto wind = TasmanInbox() / "tasman_wind.grb";
    const auto u = grib_testing::GribGetData(wind, "indicatorOfParameter=33,P1=12");
    const auto v = grib_testing::GribGetData(wind, "indicatorOfParameter=34,P1=12");
    const auto pa = grib_testing::GribGetData(TasmanInbox() / "tasman_pressure.grb", "P1=12");
    const auto kelvin =
        grib_testing::GribGetData(TasmanInbox() / "tasman_temperature.grb", "P1=12");
    ASSERT_EQ(u.size(), 81u * 81u);
    ASSERT_EQ(pa.size(), 81u * 81u);
    ASSERT_EQ(kelvin.size(), 41u * 41u);

    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(12, {33, 2, 11});
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    const GribMessage* pressure = scene.Record(2, 12);
    const GribMessage* wind33 = scene.Record(33, 12);
    const GribMessage* temperature = scene.Record(11, 12);
    ASSERT_TRUE(pressure && wind33 && temperature);

    const std::regex windText(R"(Wind  ( *[0-9.]+)kn ([0-9]{3})°T, )");
    const std::regex pressureText(R"(Pressure  ( *[0-9]+)hPa, )");
    const std::regex temperatureText(R"(Temperature  ( *-?[0-9.]+)°C, )");
    int checked = 0;
    for (size_t k = 0; k < pressure->m_Cells.size(); k += 37) {
        const GribCell& p = pressure->m_Cells[k];
        if (p.m_ScreenRight <= p.m_ScreenLeft) continue;
        const int x = (p.m_ScreenLeft + p.m_ScreenRight) / 2;
        const int y = (p.m_ScreenTop + p.m_ScreenBottom) / 2;
        const std::string text = g_Grib.GetCursorText(x, y);
        // Valid 7 April 00:00 UTC, 10:00 in Sydney after daylight saving ended.
        ASSERT_EQ(text.rfind("F'cast: 12 hr : \r\n07Apr24 1000LT\r\n", 0), 0u) << text;
        std::smatch m;

        ASSERT_TRUE(std::regex_search(text, m, pressureText)) << text;
        const OraclePoint* o = At(pa, p.m_Lat, p.m_Lon);
        ASSERT_TRUE(o);
        EXPECT_NEAR(std::stod(m[1]), o->value / 100, 0.5 + 1e-3) << text;

        const GribCell* w = CellAt(*wind33, x, y);
        ASSERT_TRUE(w);
        ASSERT_TRUE(std::regex_search(text, m, windText)) << text;
        const OraclePoint* ou = At(u, w->m_Lat, w->m_Lon);
        const OraclePoint* ov = At(v, w->m_Lat, w->m_Lon);
        ASSERT_TRUE(ou && ov);
        EXPECT_NEAR(std::stod(m[1]), std::hypot(ou->value, ov->value) * kMsToKnots, 0.05 + 1e-3);
        const double from = std::fmod(std::atan2(-ou->value, -ov->value) * 180 / kPi + 360, 360);
        EXPECT_LT(AngleDiff(std::stod(m[2]), from), 0.5 + 1e-3) << text;

        const GribCell* t = CellAt(*temperature, x, y);
        ASSERT_TRUE(t);
        EXPECT_LE(std::abs(t->m_Lat - p.m_Lat), 0.5);
        ASSERT_TRUE(std::regex_search(text, m, temperatureText)) << text;
        const OraclePoint* ot = At(kelvin, t->m_Lat, t->m_Lon);
        ASSERT_TRUE(ot);
        EXPECT_NEAR(std::stod(m[1]), ot->value - 273.15, 0.05 + 1e-3) << text;
        ++checked;
    }
    EXPECT_GT(checked, 50);

    // Fahrenheit when asked.
    const GribCell& any = pressure->m_Cells[81 * 40 + 40];
    scene.viewer.m_Settings.m_Fahrenheit = 1;
    EXPECT_NE(g_Grib
                  .GetCursorText((any.m_ScreenLeft + any.m_ScreenRight) / 2,
                                 (any.m_ScreenTop + any.m_ScreenBottom) / 2)
                  .find("°F, "),
              std::string::npos);
}

TEST(GribCursorText, OutsideEveryBoxEmptyOnNoCellTheHeaderAlone) {
    grib_testing::ScopedZone zone("UTC");
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(0, {2});
    RecordingGribCanvas canvas(1920, 1080);
    g_Grib.Draw(canvas);
    GribMessage* pressure = scene.Record(2, 0);
    ASSERT_TRUE(pressure);
    EXPECT_EQ(g_Grib.GetCursorText(pressure->m_ScreenRight + 5, 500), "");

    // A grid point of 1013 hPa or so reads the name, two spaces, the value.
    GribCell& c = pressure->m_Cells[81 * 40 + 36];
    const int x = (c.m_ScreenLeft + c.m_ScreenRight) / 2;
    const int y = (c.m_ScreenTop + c.m_ScreenBottom) / 2;
    const std::string header = "F'cast: 0 hr : \r\n06Apr24 1200LT\r\n";
    EXPECT_EQ(g_Grib.GetCursorText(x, y), header + StrPrintf("Pressure  %4.0fhPa, ", c.m_Value));

    // A point without value is not drawn: inside the box, on no cell.
    c.m_Missing = true;
    g_Grib.Draw(canvas);
    EXPECT_EQ(g_Grib.GetCursorText(x, y), header);

    // Show / Hide GRIBS off: no read-out.
    scene.viewer.m_Settings.m_ShowGribs = 0;
    EXPECT_EQ(g_Grib.GetCursorText(x, y), "");
}

TEST(GribCursorText, KindNamesAndValueTexts) {
    const struct {
        int parameter;
        const char* name;
    } names[] = {{2, "Pressure "},
                 {7, "GPH @500hPa "},
                 {11, "Temperature "},
                 {80, "Temperature "},
                 {33, "Wind "},
                 {34, "Wind "},
                 {49, "Current "},
                 {50, "Current "},
                 {59, "Precipitation Rate "},
                 {61, "Total Precipitation "},
                 {82, "MSL "},
                 {91, "Ice Cover "},
                 {100, "Wave height "},
                 {101, "Wave direction "},
                 {103, "Wave period "},
                 {238, "Snow Cover "},
                 {5, "Unknown "}};
    for (const auto& n : names) EXPECT_EQ(GribKindName(n.parameter), n.name) << n.parameter;
}

}  // namespace
