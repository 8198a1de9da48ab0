// The drawing layers' order, seen through the chart library's call recorder
// and on our raster, for a paint of the window and for a print-sized page.
#include "kvo/view/model/chart_layers.h"

#include <gtest/gtest.h>

#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rect;
using kvo::viewtest::ViewModelTest;

class ChartLayersTest : public ViewModelTest {
  protected:
    // The library's bracket and the layers' library calls, in order.
    static std::vector<std::string> BracketCalls() {
        return CallsStarting({"ovgiSetDC", "ovSetChartRegion", "ovgiVirtualScreenCreate",
                              "ovgiVirtualScreenPrepare", "ovgiSetUserPalette", "ovUpdateScreen(",
                              "ovDrawResAreasIcon", "ovgiRestorePalette", "ovgiVirtualScreenFlush",
                              "ovgiLeaveDC"});
    }
    // The centre cross: 15 pixels each way from the centre, black, drawn
    // after the chart surface was copied to the picture.
    static void ExpectCentreCross(const Raster& r) {
        const int x = r.Width() / 2, y = r.Height() / 2;
        for (int d = -15; d < 15; ++d) {
            EXPECT_EQ(r.Pixel(x + d, y), 0u) << d;
            EXPECT_EQ(r.Pixel(x, y + d), 0u) << d;
        }
        EXPECT_NE(r.Pixel(x + 20, y + 20), 0u) << "the chart is underneath";
    }
};

TEST(ChartLayers, TheRowsAreInTheOrderTheChartIsDrawn) {
    std::vector<std::string> names;
    for (const LayerRow& row : ChartLayers()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "charts", "restricted-area icons", "magnetic-variation contours",
                         "GRIB weather overlay and legend", "cursor read-out", "centre cross",
                         "routes", "waypoints", "navigation lines", "cursor information box",
                         "past track", "print overlay", "north arrow", "race start line", "fix box",
                         "targets", "own ship", "dangerous-target warning"}));
    // The chart's own layers come first, and only the targets and the own
    // ship move every second, drawn with the NOT-XOR pen.
    bool window_reached = false;
    for (const LayerRow& row : ChartLayers()) {
        if (row.surface == LayerSurface::kWindow) window_reached = true;
        EXPECT_FALSE(window_reached && row.surface == LayerSurface::kChart) << row.name;
        const bool moving = (row.passes & kPassMoving) != 0;
        EXPECT_EQ(moving, row.not_xor) << row.name;
    }
}

TEST_F(ChartLayersTest, APaintDrawsTheChartsThenTheOverlaysOnThePicture) {
    StartLibrary();
    m_View.m_RestrictedAreas = 1;
    m_View.m_VirtualScreen = 1;
    Raster picture(640, 480, kvo::raster::Rgb(1, 2, 3));
    DC dc(picture);
    const Rect client{0, 0, 640, 480};
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, client, client);
    EXPECT_EQ(BracketCalls(),
              (std::vector<std::string>{"ovgiSetDC()", "ovSetChartRegion(0,0,640,480)",
                                        "ovgiVirtualScreenCreate()", "ovgiVirtualScreenPrepare()",
                                        "ovgiSetUserPalette(0)", "ovUpdateScreen()",
                                        "ovDrawResAreasIcon(50)", "ovgiRestorePalette()",
                                        "ovgiVirtualScreenFlush()", "ovgiLeaveDC()"}));
    ExpectCentreCross(picture);
    EXPECT_FALSE(m_View.m_RedrawChart);
    EXPECT_FALSE(m_View.m_InDraw);

    // A second paint of the whole window reuses the charts; one of a part
    // of it makes the library draw again.
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, client, client);
    EXPECT_TRUE(CallsStarting({"ovUpdateScreen("}).empty());
    EXPECT_TRUE(CallsStarting({"ovSetChartRegion"}).empty()) << "the size stayed";
    ExpectCentreCross(picture);
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, client, Rect{10, 10, 100, 100});
    EXPECT_EQ(CallsStarting({"ovUpdateScreen("}).size(), 1u);
}

TEST_F(ChartLayersTest, APrintedPageWalksTheSameLayersWithoutTheOffScreenSurface) {
    StartLibrary();
    m_View.m_RestrictedAreas = 1;
    m_View.m_VirtualScreen = 1;
    Raster page(2480, 1754, kvo::raster::Rgb(255, 255, 255));  // A4 at 150 dpi, landscape
    DC dc(page);
    const Rect area{0, 0, 2480, 1754};
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, area, area, true);
    EXPECT_EQ(BracketCalls(),
              (std::vector<std::string>{"ovgiSetDC()", "ovSetChartRegion(0,0,2480,1754)",
                                        "ovgiVirtualScreenCreate()", "ovgiSetUserPalette(0)",
                                        "ovUpdateScreen()", "ovDrawResAreasIcon(50)",
                                        "ovgiRestorePalette()", "ovgiLeaveDC()"}));
    // The centre cross belongs to the screen only.
    EXPECT_NE(page.Pixel(1240 + 5, 877), 0u);
}

TEST_F(ChartLayersTest, NothingIsPaintedWhileATimerPassOrADragRuns) {
    StartLibrary();
    Raster picture(200, 100);
    DC dc(picture);
    for (bool timer : {true, false}) {
        m_View.m_InTimer = timer;
        m_View.m_Dragging = !timer;
        kvo::chartlib::StartRecording();
        m_View.OnDraw(dc, {0, 0, 200, 100}, {0, 0, 200, 100});
        EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(ChartLayersTest, TheNightPaletteCarriesItsLevel) {
    StartLibrary();
    m_View.m_Palette = 3;
    m_View.m_NightLevel = 48;
    Raster picture(200, 100);
    DC dc(picture);
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, {0, 0, 200, 100}, {0, 0, 200, 100});
    EXPECT_TRUE(Called("ovgiSetUserPaletteExt(3,48)"));
}

TEST_F(ChartLayersTest, TheOneSecondPassTouchesOnlyThePicturesMovingLayers) {
    StartLibrary();
    Raster picture(200, 100, kvo::raster::Rgb(9, 9, 9));
    DC dc(picture);
    const Raster before = picture;
    m_FakeWindow.picture_dc = &dc;
    kvo::chartlib::StartRecording();
    m_View.OnTimer(1000);
    EXPECT_TRUE(CallsStarting({"ovgi", "ovUpdateScreen("}).empty()) << "no chart redraw";
    EXPECT_TRUE(picture.SamePixels(before)) << "the moving layers are not built yet";
    EXPECT_EQ(m_FakeWindow.picture_shown, 1);
    EXPECT_DOUBLE_EQ(m_View.m_DrawnShip.lat, g_NMEA.m_Lat);

    // A tick while the paint runs is lost.
    m_View.m_InDraw = true;
    m_View.OnTimer(1000);
    EXPECT_EQ(m_FakeWindow.picture_shown, 1);
}

}  // namespace
