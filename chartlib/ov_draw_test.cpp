/*
 * Paints the chart into rasters in memory and compares pixels: with places known to be land or
 * sea, between palettes, and between two ways of painting the same view. Chart folders are
 * registered before ovInit, which looks for the world chart in them; level, home and options are
 * then set, and Paint runs the whole paint bracket. Land and sea colours are sampled from the
 * picture and not written down, so a new palette does not break the tests. Looking up a position
 * uses the library's current view, so it must follow the Paint it refers to, before the view
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "chartlib/chart_state.h"
#include "chartlib/ovlib.h"
#include "platform/raster/dc.h"
#include "testing/test_support.h"

namespace {

using kvo::raster::Raster;
using kvo::raster::Rgb;

// The charts come from the source tree, so these tests need the demo folder there when they run.
std::string DemoCharts() {
    return (kvo::testing::SourceDir() / "demo" / "DemoCharts").string();
}

class ChartDraw : public ::testing::Test {
  protected:
    void SetUp() override { kvo::chartlib::ResetForTests(); }
    // Runs even after a failed assertion has ended a test early, so an open chart or surface does
    // not reach the next one.
    void TearDown() override {
        ovClose();
        ovgClose();
    }

    // The view's paint bracket: region, surface, palette, update, flush.
    void Paint(Raster& window, short palette = OV_PALETTE_DAY) {
        // The library is given the address of this local, so the bracket has to end with
        // ovgiLeaveDC before the function returns.
        kvo::raster::DC dc(window);
        ovgiSetDC(&dc);
        ovSetChartRegion(0, 0, window.Width(), window.Height());
        ovgiVirtualScreenCreate();
        ovgiVirtualScreenPrepare();
        // A failure here leaves only Paint; the calling test carries on with an unpainted raster.
        ASSERT_NE(ovgiGetDC(), nullptr);
        ovgiSetUserPalette(palette);
        ovUpdateScreen();
        ovgiRestorePalette();
        ovgiVirtualScreenFlush();
        ovgiLeaveDC();
    }

    // The window pixel of a position (view y down).
    static uint32_t At(const Raster& r, double lat, double lon) {
        int n, e, x, y;
        ovDegree2Merc(lat, lon, &n, &e);
        ovMerc2Screen(e, n, &x, &y);
        // Library y grows upward and raster rows grow downward: in a window 600 high, y = 400 is
        // row 200.
        return r.Pixel(x, r.Height() - y);
    }

    static void Home(double lat, double lon) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
    }
};

TEST_F(ChartDraw, StartsWithTheWorldChartOfTheChartFolders) {
    // A folder that does not exist is still kept in the list, hence the count of two below, and
    // must not stop the search from reaching the next one.
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, "/nonexistent/Charts");
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    EXPECT_EQ(ovInit(), OV_INIT_OK);
    EXPECT_TRUE(kvo::chartlib::WorldChartLoaded());
    EXPECT_EQ(kvo::chartlib::ChartFolders().size(), 2u);
    EXPECT_EQ(ovPointInCharts(0, 0), 1);
}

TEST_F(ChartDraw, MissingOrDamagedWorldChartIsReported) {
    kvo::testing::TempDir dir;
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, dir.path().string().c_str());
    EXPECT_EQ(ovInit(), OV_INIT_NO_CHARTS);  // a success: sea only
    EXPECT_FALSE(kvo::chartlib::WorldChartLoaded());
    ovClose();
    // The temporary stream closes at the end of the statement, so the file is on disk before
    // ovInit looks for it. The folder is not added again: the test relies on the list surviving
    // ovClose.
    std::ofstream(dir / "world-land.kvw", std::ios::binary) << "KVOWLD01\x05\0\0\0\x01\0\0\0";
    // A world chart that is present but unreadable has its own code, distinct from a folder
    // without one.
    EXPECT_EQ(ovInit(), OV_INIT_NO_WORLD);
    EXPECT_FALSE(kvo::chartlib::WorldChartLoaded());
}

TEST_F(ChartDraw, WorldChartShowsLandAndSeaWhereTheyAre) {
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    ovgInit();
    ovSetLevel(0);
    Home(10.0, 0.0);
    // At level 0 the world is about 1890 pixels wide, so the window shows all of it. The magenta
    // fill is not a chart colour and marks pixels that were never painted.
    Raster window(1900, 1000, Rgb(255, 0, 255));
    Paint(window);
    // These two samples become the reference for all the places below, so they must differ for the
    // rest to mean anything.
    const uint32_t land = At(window, 48.0, 2.0);   // Paris
    const uint32_t sea = At(window, 30.0, -40.0);  // mid-Atlantic
    EXPECT_NE(land, sea);
    struct Place {
        double lat, lon;
        bool land;
    };
    const Place places[] = {{-25.0, 135.0, true}, {40.0, -100.0, true}, {0.0, 20.0, true},
                            {-10.0, -55.0, true}, {62.0, 95.0, true},   {0.0, -140.0, false},
                            {-40.0, 80.0, false}, {35.0, 18.0, false},  {15.0, 65.0, false}};
    for (const Place& p : places)
        EXPECT_EQ(At(window, p.lat, p.lon), p.land ? land : sea) << p.lat << "," << p.lon;
    // No pixel of the window was left unpainted.
    for (int y = 0; y < 1000; y += 7)
        for (int x = 0; x < 1900; x += 7) ASSERT_NE(window.Pixel(x, y), Rgb(255, 0, 255));
}

TEST_F(ChartDraw, DetailedLevelsAndTheDatumOffsetMoveTheCoast) {
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    ovSetLevel(6);
    Home(50.5, -1.0);  // the English Channel: Isle of Wight to the north
    Raster window(800, 600);
    Paint(window);
    const uint32_t land = At(window, 51.2, -1.0);
    const uint32_t sea = At(window, 50.2, -1.0);
    EXPECT_NE(land, sea);
    // A datum offset of 100 pixels east moves the whole chart by 100 pixels.
    const double mpp = 1000000.0 * 0.0254 / 96.0;
    ASSERT_EQ(ovSetDatumOffset(0, static_cast<int>(std::lround(100 * mpp))), 0);
    Raster shifted(800, 600);
    Paint(shifted);
    // Stopping at x = 699 keeps x + 100 inside the raster. Every third pixel each way gives 200 x
    // 234 = 46800 comparisons, of which fewer than 468 may differ, for rounding along the coasts.
    int differ = 0, compared = 0;
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 700; x += 3, ++compared)
            differ += shifted.Pixel(x + 100, y) != window.Pixel(x, y);
    EXPECT_LT(differ, compared / 100);
    // Guards against a picture of one colour, which would match itself at any offset.
    EXPECT_FALSE(shifted.SamePixels(window));
}

TEST_F(ChartDraw, AnUntiltedPerspectiveDrawsTheFlatChart) {
    // Tilted by nothing, the perspective is the flat chart: land across the
    // meridian opposite the centre (Alaska, Chukotka) stays where it is.
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    // With a tilt of 0 the sine is 0 and the cosine 1, so the depth equals the viewer's distance
    // and each point keeps its flat position.
    ovSetPerspectiveAngle(0);
    for (short level : {0, 1}) {
        SCOPED_TRACE(level);
        ovSetLevel(level);
        // The meridian opposite 15 E is 165 W, which puts the seam of the wrapped world through
        // the land in question.
        Home(40.0, 15.0);
        Raster flat(1200, 800), tilted(1200, 800);
        ovSetPerspectiveView(0);
        Paint(flat);
        ovSetPerspectiveView(1);
        Paint(tilted);
        int differ = 0;
        for (int y = 0; y < 800; y += 2)
            for (int x = 0; x < 1200; x += 2) differ += flat.Pixel(x, y) != tilted.Pixel(x, y);
        // The limit is 50 out of 600 x 400 = 240000 sampled pixels, so even a small piece of
        // misplaced land would exceed it.
        EXPECT_LT(differ, 50);  // a pixel's rounding along the coasts
    }
}

TEST_F(ChartDraw, PalettesAndGraticule) {
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    ovSetLevel(3);
    // With only sea in view, a difference between two paints comes from the palette or the grid
    // and not from a coast.
    Home(0.0, -30.0);  // open Atlantic
    Raster day(400, 300), night(400, 300), grid(400, 300);
    Paint(day, OV_PALETTE_DAY);
    Paint(night, OV_PALETTE_NIGHT);
    EXPECT_NE(day.Pixel(200, 150), night.Pixel(200, 150));
    EXPECT_EQ(kvo::chartlib::Palette(), -1);  // restored after the paint
    // The second argument is the night level, read back here without painting anything.
    ovgiSetUserPaletteExt(OV_PALETTE_NIGHT, 30);
    EXPECT_EQ(kvo::chartlib::NightLevel(), 30);
    ovgiRestorePalette();

    ovSetGrid(1);
    // Uses the default day palette, so comparing with the day picture leaves only the grid lines.
    Paint(grid);
    // The equator and the 30 W meridian cross at the centre.
    int lines = 0;
    // The equator is at library y 150, which is also row 150 of a window 300 high. Most of the row
    // must change, not just a few crossings.
    for (int x = 0; x < 400; ++x) lines += grid.Pixel(x, 150) != day.Pixel(x, 150);
    EXPECT_GT(lines, 300);
    // Column 200 is the centre meridian; row 20 is far from the equator, so this line is tested on
    // its own.
    EXPECT_NE(grid.Pixel(200, 20), day.Pixel(200, 20));
}

// Without the surface, a region that is the whole of the caller's raster is
// drawn straight onto it: the pixels are those the surface gives.
TEST_F(ChartDraw, WithoutTheSurfaceTheChartIsTheOneTheSurfaceGives) {
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    ovgInit();
    ovSetLevel(0);
    Home(54.0, 10.0);
    // Each mix of grid and palette is painted both ways, four pairs in all.
    for (const int grid : {0, 1}) {
        ovSetGrid(grid);
        for (const short palette : {OV_PALETTE_DAY, OV_PALETTE_NIGHT}) {
            Raster through_surface(320, 240, Rgb(255, 0, 255));
            Paint(through_surface, palette);
            Raster window(320, 240, Rgb(255, 0, 255));
            kvo::raster::DC dc(window);
            // This bracket leaves out ovgiVirtualScreenPrepare and the flush, so nothing is copied
            // afterwards: what the update draws has to land in the window directly.
            ovgiSetDC(&dc);
            ovSetChartRegion(0, 0, 320, 240);
            ovgiVirtualScreenCreate();
            ovgiSetUserPalette(palette);
            ovUpdateScreen();
            ovgiRestorePalette();
            ovgiLeaveDC();
            EXPECT_TRUE(window.SamePixels(through_surface)) << grid << " " << palette;
            // Two rasters that were both left untouched would also be equal; this rules that out.
            EXPECT_NE(through_surface.Pixel(160, 120), Rgb(255, 0, 255));
        }
    }
    ovSetGrid(0);
}

TEST_F(ChartDraw, PaintBracketIsRecordedInOrder) {
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoCharts().c_str());
    // Starts before recording, so that only the calls of the bracket are listed.
    ovInit();
    Raster window(200, 100);
    kvo::chartlib::StartRecording();
    Paint(window);
    kvo::chartlib::StopRecording();
    // The list is exact: it includes the ovgiGetDC of Paint's own check, and calls the library
    // makes internally must not appear. A change to Paint needs the same change here. Pointers are
    // not recorded, so ovgiSetDC shows no arguments.
    const std::vector<std::string> want{"ovgiSetDC()",
                                        "ovSetChartRegion(0,0,200,100)",
                                        "ovgiVirtualScreenCreate()",
                                        "ovgiVirtualScreenPrepare()",
                                        "ovgiGetDC()",
                                        "ovgiSetUserPalette(0)",
                                        "ovUpdateScreen()",
                                        "ovgiRestorePalette()",
                                        "ovgiVirtualScreenFlush()",
                                        "ovgiLeaveDC()"};
    EXPECT_EQ(kvo::chartlib::RecordedCalls(), want);
}

TEST_F(ChartDraw, OversizedRegionGetsNoSurface) {
    // A surface for this region would need 900 million pixels. Both calls answer 1, and the
    // missing DC tells the caller there is nothing to draw on.
    ovSetChartRegion(0, 0, 30000, 30000);
    EXPECT_EQ(ovgiVirtualScreenCreate(), 1);
    EXPECT_EQ(ovgiVirtualScreenPrepare(), 1);
    EXPECT_EQ(ovgiGetDC(), nullptr);
}

TEST_F(ChartDraw, ClosingForgetsTheCallersDcAndSurface) {
    Raster window(50, 50);
    kvo::raster::DC dc(window);
    ovgInit();
    ovgiSetDC(&dc);
    ovSetChartRegion(0, 0, 50, 50);
    ovgiVirtualScreenCreate();
    ovgiVirtualScreenPrepare();
    // The raster and its DC are still alive here, so the null below shows that the library let go
    // of them. TearDown closes both parts again, so closing twice must be harmless.
    ovClose();
    ovgClose();
    EXPECT_EQ(ovgiGetDC(), nullptr);
    EXPECT_EQ(ovgiVirtualScreenFlush(), 1);
}

}  // namespace
