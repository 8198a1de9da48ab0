// The satellite page drawn on our raster: bar colours by signal class,
// labels on the sky plot where the satellites stand, nothing on the other
// pages; and the port buttons' colours.

#include "kvo/view/dialogs/rawnmea/satellite_view.h"

#include <gtest/gtest.h>

#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (it is the library's, not ours).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace kvo::raster;

constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr int kSize = 165;  // 110 dialog units of the usual dialog font

struct Page : ::testing::Test {
    Page() : bars(kSize, kSize, kWhite), sky(kSize, kSize, kWhite), bars_dc(bars), sky_dc(sky) {}
    void Draw(int page = kPageSatellites) {
        PaintSatellitePage(page, bars_dc, sky_dc, kSize, kSize, table);
    }
    int Count(const Raster& r, uint32_t colour, const Rect& box) const {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += r.Pixel(x, y) == colour;
        return n;
    }
    Raster bars, sky;
    DC bars_dc, sky_dc;
    SatelliteRecord table[kMaxSatellites] = {};
};

TEST(SignalClasses, TheBoundariesOfRedYellowAndGreen) {
    EXPECT_EQ(SignalColour(25), Rgb(255, 0, 0));
    EXPECT_EQ(SignalColour(26), Rgb(255, 255, 0));
    EXPECT_EQ(SignalColour(49), Rgb(255, 255, 0));
    EXPECT_EQ(SignalColour(50), Rgb(0, 255, 0));
}

TEST_F(Page, OnAnyOtherPageNothingIsDrawn) {
    table[0] = {.prn = 7, .snr = 40, .elevation = 30, .azimuth = 120};
    for (int page : {0, 1, 2}) {
        Draw(page);
        EXPECT_EQ(Count(bars, kWhite, bars.Bounds()), kSize * kSize);
        EXPECT_EQ(Count(sky, kWhite, sky.Bounds()), kSize * kSize);
    }
}

TEST_F(Page, EachBarHasTheColourOfItsSignal) {
    table[0] = {.prn = 2, .snr = 25, .elevation = 71, .azimuth = 310};
    table[1] = {.prn = 5, .snr = 26, .elevation = 14, .azimuth = 42};
    table[2] = {.prn = 10, .snr = 50, .elevation = 35, .azimuth = 130};
    Draw();
    // W1 165: gaps of 1 pixel, bars 12 wide; bar i starts at 13 i + 1.
    const int base = kSize - 12;
    for (int i = 0; i < 3; ++i) {
        const int x = 13 * i + 1 + 6;
        const int snr = table[i].snr;
        const int top = base - static_cast<int>(snr * 0.95 * kSize / 100.0);
        EXPECT_EQ(bars.Pixel(x, (top + base) / 2), SignalColour(snr)) << i;
        EXPECT_EQ(bars.Pixel(x, top - 2), kWhite) << "no higher than its signal";
    }
    // An empty entry still draws its (empty) bar's outline, no label.
    EXPECT_EQ(Count(bars, Rgb(0, 0, 0), {13 * 5 + 1, base + 1, 13 * 5 + 13, kSize}), 0);
    // The acquired count in blue at the top left.
    EXPECT_GT(Count(bars, Rgb(0, 0, 255), {10, 3, 150, 16}), 10);
}

TEST_F(Page, LabelsStandWhereTheSatellitesAre) {
    table[0] = {.prn = 24, .snr = 50, .elevation = 90, .azimuth = 0};  // overhead: the centre
    table[1] = {.prn = 15, .snr = 0, .elevation = 0, .azimuth = 90};   // east horizon, unheard
    Draw();
    const int w = kSize - 20;
    const int cx = 10 + w / 2, cy = 10 + w / 2;
    EXPECT_GT(Count(sky, Rgb(0, 255, 0), {cx, cy, cx + 6, cy + 6}), 20) << "label at the centre";
    EXPECT_GT(Count(sky, Rgb(180, 180, 180), {10 + w, cy, 10 + w + 5, cy + 6}), 10)
        << "label at the right end of the horizontal line";
    EXPECT_GT(Count(sky, Rgb(0, 0, 255), {10, kSize - 15, 150, kSize}), 10) << "visible count";
}

TEST_F(Page, AfterTheTableIsClearedTheBarsStayAndTheSkyIsEmpty) {
    table[0] = {.prn = 24, .snr = 50, .elevation = 90, .azimuth = 0};
    table[0].prn = 0;  // what ClearSatellites does
    Draw();
    const int w = kSize - 20;
    const int cx = 10 + w / 2, cy = 10 + w / 2;
    EXPECT_EQ(Count(sky, Rgb(0, 255, 0), {cx, cy, cx + 10, cy + 10}), 0);
    EXPECT_GT(Count(bars, Rgb(0, 255, 0), bars.Bounds()), 100) << "the bar keeps its strength";
}

TEST(PortButtons, TheFaceTellsThePortsState) {
    struct Case {
        bool open;
        int com;
        bool system;
        uint32_t face, text;
    } cases[] = {
        {true, 3, false, Rgb(40, 128, 40), Rgb(255, 255, 255)},
        {false, 0, false, Rgb(255, 255, 0), Rgb(0, 0, 0)},
        {false, -1, true, 0, Rgb(0, 0, 0)},
        {false, 5, false, Rgb(255, 0, 0), Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        const PortButtonColours colours = PortButtonColoursFor(c.open, c.com);
        EXPECT_EQ(colours.system_face, c.system) << c.com;
        if (!c.system) {
            EXPECT_EQ(colours.face, c.face) << c.com;
        }
        EXPECT_EQ(colours.text, c.text) << c.com;
    }
    EXPECT_EQ(PortOfButton(kCtlOpenPort1), 1);
    EXPECT_EQ(PortOfButton(kCtlOpenPort4), 4);
    EXPECT_EQ(PortOfButton(1000), 0);
}

}  // namespace
