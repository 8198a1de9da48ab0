// The drawing layers' order, seen through the chart library's call recorder
// and on our raster, for a paint of the window and for a print-sized page.
#include "kvo/view/model/layers/chart_layers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/routes/race_start_form.h"
#include "kvo/view/model/layers/own_ship_draw.h"
#include "kvo/view/model/layers/print_ui.h"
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
                         "targets", "own ship"}));
    // The chart's own layers come first, and only the targets and the own
    // ship, which move every second, are drawn with the NOT-XOR pen.
    bool window_reached = false;
    for (const LayerRow& row : ChartLayers()) {
        if (row.surface == LayerSurface::kWindow) window_reached = true;
        EXPECT_FALSE(window_reached && row.surface == LayerSurface::kChart) << row.name;
        const std::string name = row.name;
        EXPECT_EQ(row.not_xor, name == "targets" || name == "own ship") << row.name;
        EXPECT_NE(row.draw, nullptr) << row.name;
    }
}

// The layers whose parts of the program are not built yet say so as they
// are reached: their notices come in the order the paint draws them, after
// the library's layers, and a second paint says nothing more.
TEST_F(ChartLayersTest, EveryLayerIsReachedInItsOrderWithItsCondition) {
    StartLibrary();
    m_View.m_Orientation = 2;  // the north arrow shows
    g_NavTools.RaceStart[0] = 1;
    g_PrintUIShown = true;
    Raster picture(320, 240);
    DC dc(picture);
    const Rect client{0, 0, 320, 240};
    kvo::chartlib::StartRecording();
    m_View.OnDraw(dc, client, client);
    g_PrintUIShown = false;
    g_NavTools.RaceStart[0] = 0;
    // The charts, then the chart objects once more over the weather layer.
    EXPECT_EQ(CallsStarting({"ovUpdateScreen"}),
              (std::vector<std::string>{"ovUpdateScreen()", "ovUpdateScreenWithOneObject(0)"}));
    std::vector<std::string> notices;
    for (const auto& line : m_Messages.lines)
        if (line.text.rfind("Not built yet: ", 0) == 0) notices.push_back(line.text);
    EXPECT_TRUE(notices.empty()) << notices.front();
}

// The Race Start form's line lies between its two marks on the picture.
TEST_F(ChartLayersTest, TheRaceStartLineIsDrawnBetweenItsMarks) {
    StartLibrary();
    Raster picture(320, 240);
    DC dc(picture);
    const Rect client{0, 0, 320, 240};
    m_View.OnDraw(dc, client, client);
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    ASSERT_TRUE(ScreenToDegree(60, 60, &lat1, &lon1, 0));
    ASSERT_TRUE(ScreenToDegree(260, 60, &lat2, &lon2, 0));
    m_View.m_Waypoints.AddWaypoint(lat1, lon1, "Start pin");
    m_View.m_Waypoints.AddWaypoint(lat2, lon2, "Start boat");
    const int lubber = g_NavTools.LubberLineCOG;
    g_DlgRaceStart.m_pWaypoints = &m_View.m_Waypoints;
    g_DlgRaceStart.Init();
    g_DlgRaceStart.OnDrawStartLine(true);
    Raster drawn(320, 240);
    DC dc2(drawn);
    m_View.OnDraw(dc2, client, client);
    g_DlgRaceStart.Detach();
    // The form's switches are the program's: put back.
    for (int& flag : g_NavTools.RaceStart) flag = 0;
    g_NavTools.LubberLineCOG = lubber;
    for (int x : {100, 160, 220}) {
        bool black = false;
        for (int y = 58; y <= 62; ++y) black = black || drawn.Pixel(x, y) == 0u;
        EXPECT_TRUE(black) << x;
    }
    EXPECT_TRUE(std::none_of(m_Messages.lines.begin(), m_Messages.lines.end(), [](const auto& l) {
        return l.text.find("race start") != std::string::npos;
    }));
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

// The one-second pass moves the own ship on the picture without a chart
// redraw: drawn where it is, left alone while it stays, and moved by
// drawing the old picture again with the NOT-XOR pen before the new one.
TEST_F(ChartLayersTest, TheOneSecondPassMovesTheOwnShipWithoutAChartRedraw) {
    StartLibrary();
    // The chart region a first paint would give the library.
    ovSetChartRegion(0, 0, 400, 300);
    SetActiveChartViewBottom([] { return 300; });
    // The ship symbol with its speed vector, as the settings' defaults have it.
    const int target = g_NavTools.Target, vector = g_NavTools.Vector;
    g_NavTools.Target = 1;
    g_NavTools.Vector = 2;
    m_View.CentreOnShipAtStoredLevel();
    m_FakeWindow.client = {0, 0, 400, 300};
    Raster picture(400, 300, kvo::raster::Rgb(9, 9, 9));
    DC dc(picture);
    const Raster chart = picture;
    m_FakeWindow.picture_dc = &dc;
    kvo::chartlib::StartRecording();
    m_View.OnTimer(1000);
    EXPECT_TRUE(CallsStarting({"ovgiSetDC", "ovUpdateScreen"}).empty()) << "no chart redraw";
    EXPECT_FALSE(picture.SamePixels(chart)) << "the own ship is drawn";
    EXPECT_EQ(m_FakeWindow.picture_shown, 1);
    EXPECT_DOUBLE_EQ(m_View.m_DrawnShip.lat, g_NMEA.m_Lat);
    EXPECT_TRUE(m_View.m_DrawnShip.drawn);

    const Raster first = picture;
    m_View.OnTimer(1000);
    EXPECT_TRUE(picture.SamePixels(first)) << "nothing moved, nothing drawn";

    // Moved: the old picture is gone, so erasing the new one gives the chart back.
    const double lat = g_NMEA.m_Lat, lon = g_NMEA.m_Lng;
    ScreenToDegree(230, 110, &g_NMEA.m_Lat, &g_NMEA.m_Lng, 0);  // 50 pixels up and right
    m_View.OnTimer(1000);
    g_NMEA.m_Lat = lat;
    g_NMEA.m_Lng = lon;
    EXPECT_FALSE(picture.SamePixels(first));
    const int rop = dc.SetROP2(kvo::raster::R2_NOTXORPEN);
    DrawOwnShipAndVectors(dc, m_View.m_DrawnShip, OwnShipSceneOf(m_View, m_FakeWindow.client),
                          true);
    dc.SetROP2(rop);
    EXPECT_TRUE(picture.SamePixels(chart));

    // A tick while the paint runs is lost.
    const int shown = m_FakeWindow.picture_shown;
    m_View.m_InDraw = true;
    m_View.OnTimer(1000);
    EXPECT_EQ(m_FakeWindow.picture_shown, shown);
    g_NavTools.Target = target;
    g_NavTools.Vector = vector;
    SetActiveChartViewBottom(nullptr);
}

}  // namespace

// The hub holds a true heading (a magnetic one is made true as it arrives),
// so a ship without a course moves along its heading as it stands; at 45N
// 65W the variation is about 16 degrees, which a second correction would add.
TEST(ChartLayers, TheDrawnShipTravelsAlongItsCourseOrElseItsTrueHeading) {
    struct Case {
        float cog, hdg, direction;
    } const cases[] = {{0.0f, 100.0f, 100.0f}, {45.0f, 100.0f, 45.0f}, {0.0f, 350.0f, 350.0f}};
    const double lat = g_NMEA.m_Lat, lng = g_NMEA.m_Lng;
    const float cog = g_NMEA.m_Cog, hdg = g_NMEA.m_Hdg;
    g_NMEA.m_Lat = 45.0;
    g_NMEA.m_Lng = -65.0;
    for (const Case& c : cases) {
        g_NMEA.m_Cog = c.cog;
        g_NMEA.m_Hdg = c.hdg;
        DrawnShipRecord r;
        FillDrawnShip(r);
        EXPECT_FLOAT_EQ(r.direction, c.direction) << "COG " << c.cog << ", heading " << c.hdg;
    }
    g_NMEA.m_Lat = lat;
    g_NMEA.m_Lng = lng;
    g_NMEA.m_Cog = cog;
    g_NMEA.m_Hdg = hdg;
}
