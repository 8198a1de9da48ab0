// A printed page of the chart, on our raster and through the chart
// library's call recorder.
#include "kvo/view/model/layers/print_page.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/targets/target_display.h"
#include "kvo/targets/targets.h"
#include "kvo/view/model/layers/print_ui.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rgb;

class PrintPageTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        g_PrintUI.SetWindow(nullptr);
        g_PrintUI.SetClientSize({0, 0, 1000, 700});
        g_PrintUI.Choose(CPrintUI::kLandscape);
    }
    void TearDown() override {
        g_PrintUI.SetWindow(nullptr);
        ViewModelTest::TearDown();
    }
    int Count(const Raster& r, const kvo::raster::Rect& box, uint32_t colour) const {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (r.Pixel(x, y) == colour) ++n;
        return n;
    }
};

TEST(PrintRaster, KeepsThePagesProportionsAtTheFramesScreenSize) {
    // An A4 page in landscape at 300 dpi, a frame of 940 x 674 screen pixels.
    EXPECT_EQ(PrintRasterSize(3508, 2480, 940, 674), (kvo::raster::Size{953, 674}));
    EXPECT_EQ(PrintRasterSize(2480, 3508, 494, 700), (kvo::raster::Size{494, 700}));
    EXPECT_EQ(PrintRasterSize(0, 0, 494, 700), (kvo::raster::Size{494, 700})) << "no page size";
}

TEST_F(PrintPageTest, ThePageHoldsTheChartUnderTheWarningInABlueFrame) {
    StartLibrary();
    m_View.m_MixingLevels = 1;
    m_View.m_ShowBoundingBoxes = 1;
    Raster page(953, 674, Rgb(255, 255, 255));
    DC dc(page);
    kvo::chartlib::StartRecording();
    const PrintPageLayout layout = PrintChartPage(m_View, dc, true);

    EXPECT_EQ(layout.frame, (kvo::raster::Rect{0, 0, 940, 674}));
    EXPECT_EQ(layout.title.text, "... DO NOT USE FOR NAVIGATION ...");
    EXPECT_EQ(layout.footer.text,
              "| this printout is not an approved Nautical Chart and is not to be used for "
              "navigation |");
    // The library draws the framed area with its level mixing and bounding
    // boxes off, and has the view's own values back afterwards.
    EXPECT_EQ(CallsStarting({"ovgiSetDCEx", "ovSetMixingLevels", "ovSetBoundings",
                             "ovSetChartRegion", "ovUpdateScreen("}),
              (std::vector<std::string>{"ovgiSetDCEx(1,0,0,940,674)", "ovSetMixingLevels(0)",
                                        "ovSetBoundings(0)", "ovSetChartRegion(0,0,940,674)",
                                        "ovUpdateScreen()", "ovSetMixingLevels(1)",
                                        "ovSetBoundings(1)"}));
    EXPECT_EQ(kvo::chartlib::Switch("ovSetMixingLevels"), 1);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetBoundings"), 1);

    // The frame's edge is blue, the chart lies inside it, the title is red
    // text on white near the top, the footer black near the foot.
    EXPECT_EQ(page.Pixel(1, 337), Rgb(0, 0, 255));
    EXPECT_EQ(page.Pixel(938, 337), Rgb(0, 0, 255));
    EXPECT_NE(page.Pixel(470, 337), Rgb(255, 255, 255));
    EXPECT_GT(Count(page, {200, layout.title.y, 740, layout.title.y + 25}, Rgb(255, 0, 0)), 100);
    EXPECT_LT(layout.title.y, 60);
    EXPECT_GT(layout.footer.y, 674 - 30);
    EXPECT_GT(Count(page, {100, layout.footer.y, 840, 670}, Rgb(0, 0, 0)), 50);
    EXPECT_EQ(Count(page, {950, 0, 953, 674}, Rgb(255, 255, 255)), 3 * 674) << "only the frame";

    // The view's next paint sets its own chart region again.
    EXPECT_TRUE(m_View.m_LastClientRect.Empty());
    Raster picture(800, 600);
    DC screen(picture);
    kvo::chartlib::StartRecording();
    m_View.OnDraw(screen, {0, 0, 800, 600}, {0, 0, 800, 600});
    EXPECT_EQ(CallsStarting({"ovSetChartRegion"}),
              std::vector<std::string>{"ovSetChartRegion(0,0,800,600)"});
}

TEST_F(PrintPageTest, WithoutTextsOnTheRasterThePrintoutWritesThemItself) {
    StartLibrary();
    Raster page(953, 674, Rgb(255, 255, 255));
    DC dc(page);
    const PrintPageLayout layout = PrintChartPage(m_View, dc, false);
    EXPECT_EQ(Count(page, {200, layout.title.y, 740, layout.title.y + 25}, Rgb(255, 0, 0)), 0);
    EXPECT_EQ(layout.title.colour, Rgb(255, 0, 0));
    EXPECT_TRUE(layout.title.opaque);
    EXPECT_EQ(layout.title.weight, 700);
}

TEST_F(PrintPageTest, TargetsArePrintedWhereTheyLieWhateverTheScreensLastPaint) {
    StartLibrary();
    m_View.m_VirtualScreen = 0;
    g_NMEA.ClearTargets();
    auto target = std::make_unique<CTargets>();
    target->m_Mmsi = 244000001;
    target->m_Kind = kTargetKindAis;
    target->m_Lat = g_NMEA.m_Lat + 0.01;
    target->m_Lon = g_NMEA.m_Lng + 0.01;
    target->m_Cog = 90.0f;
    target->m_Sog = 6.0f;
    g_NMEA.m_TargetList.push_back(std::move(target));
    const int saved_show_all = g_TargetDisplay.TRGTSshowall, saved_show = g_NavTools.ShowTargets;
    g_TargetDisplay.TRGTSshowall = 1;
    g_NavTools.ShowTargets = 1;

    const auto print = [this] {
        Raster page(953, 674, Rgb(255, 255, 255));
        DC dc(page);
        PrintChartPage(m_View, dc, true);
        return page;
    };
    Raster screen(1000, 700);
    DC screen_dc(screen);
    const kvo::raster::Rect client{0, 0, 1000, 700};
    SetActiveChartViewBottom([] { return 700; });
    m_View.FullRedraw();
    m_View.OnDraw(screen_dc, client, client);
    const Raster after_fresh_paint = print();
    g_NavTools.ShowTargets = 0;
    EXPECT_FALSE(print().SamePixels(after_fresh_paint)) << "the target is on the page";
    g_NavTools.ShowTargets = 1;

    // A paint that keeps the chart (no redraw, no off-screen surface)
    // leaves the targets drawn on the screen; the page is a fresh one all
    // the same and shows each target once, where it lies.
    m_View.FullRedraw();
    m_View.OnDraw(screen_dc, client, client);
    m_View.OnDraw(screen_dc, client, client);
    const Raster after_kept_paint = print();
    EXPECT_TRUE(after_kept_paint.SamePixels(after_fresh_paint))
        << "a second symbol where the screen shows the target";

    SetActiveChartViewBottom(nullptr);
    g_NMEA.ClearTargets();
    g_TargetDisplay.TRGTSshowall = saved_show_all;
    g_NavTools.ShowTargets = saved_show;
}

TEST_F(PrintPageTest, PrintingKeepsTheOffScreenSwitchAndSetsThePrinter) {
    AppPrinterSetup() = {};
    m_View.m_VirtualScreen = 1;
    PreparePrinting(m_View);
    EXPECT_EQ(AppPrinterSetup().orientation, PrinterSetup::kLandscape);
    m_View.m_VirtualScreen = 0;
    EndPrinting(m_View);
    EXPECT_EQ(m_View.m_VirtualScreen, 1);
}

}  // namespace
