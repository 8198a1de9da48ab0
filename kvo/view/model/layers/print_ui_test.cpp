// The print overlay: its outlines, its button states through the commands,
// what it draws and what it puts into the printer settings.
#include "kvo/view/model/layers/print_ui.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rect;
using kvo::raster::Rgb;

// What the overlay asked of its window.
struct RecordingOverlayWindow : PrintOverlayWindow {
    void CreateButtons() override { ++created; }
    void ShowButtons(bool show) override { shown = show; }
    void EnablePrintButton(bool enable) override { print_enabled = enable; }
    void StartPrintPreview() override { ++previews; }
    void StartPrint() override { ++prints; }
    int created = 0, previews = 0, prints = 0;
    bool shown = false, print_enabled = true;
};

// The colour of the first pixel that is not white, walking from `from`.
uint32_t FirstInk(const Raster& r, kvo::raster::Point from, kvo::raster::Point step) {
    for (int i = 0; i < 6; ++i) {
        const uint32_t c = r.Pixel(from.x + i * step.x, from.y + i * step.y);
        if (c != Rgb(255, 255, 255)) return c;
    }
    return Rgb(255, 255, 255);
}

class PrintOverlayTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        g_PrintUI.SetWindow(&m_Overlay);
        g_PrintUI.SetClientSize({0, 0, 1000, 700});
        AppPrinterSetup() = {};
    }
    void TearDown() override {
        g_PrintUI.SetWindow(nullptr);
        g_PrintUIShown = false;
        g_NavTools.PrintMode = 0;
        ViewModelTest::TearDown();
    }
    void Run(int id) { ASSERT_TRUE(RunCommand(m_View, {id})); }
    RecordingOverlayWindow m_Overlay;
};

TEST(PrintOutlines, FollowTheClientRectangle) {
    const struct {
        Rect client;
        Rect portrait, landscape;
    } cases[] = {
        {{0, 0, 1000, 700}, {253, 0, 747, 700}, {30, 12, 970, 686}},
        {{0, 0, 800, 600}, {188, 0, 612, 600}, {30, -3, 770, 601}},
        // A window too small for anything: no division by zero.
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {30, -90, -30, 90}},
    };
    for (const auto& c : cases) {
        const PrintOutlines o = ComputePrintOutlines(c.client);
        EXPECT_EQ(o.portrait, c.portrait) << c.client.right << "x" << c.client.bottom;
        EXPECT_EQ(o.landscape, c.landscape) << c.client.right << "x" << c.client.bottom;
    }
}

TEST_F(PrintOverlayTest, TheCommandShowsTheButtonsAndPrintWaitsForAnOrientation) {
    CreatePrintButtons(m_View);
    EXPECT_EQ(m_Overlay.created, 1);
    Run(kCmdPrintTheChart);
    EXPECT_TRUE(m_Overlay.shown);
    EXPECT_TRUE(g_PrintUIShown);
    EXPECT_TRUE(UpdateCommand(m_View, kCmdPrintTheChart).checked);
    EXPECT_FALSE(m_Overlay.print_enabled);
    EXPECT_FALSE(UpdateCommand(m_View, kCmdFilePrintPreview).enabled);

    const int invalidated = m_FakeWindow.invalidated;
    Run(kCmdPrintLandscape);
    EXPECT_TRUE(g_PrintUI.IsLandscape());
    EXPECT_TRUE(m_Overlay.print_enabled);
    EXPECT_TRUE(UpdateCommand(m_View, kCmdFilePrintPreview).enabled);
    EXPECT_EQ(g_PrintUI.GetPrintAreaSize(), (Rect{0, 0, 940, 674}));
    Run(kCmdPrintPortrait);
    EXPECT_TRUE(g_PrintUI.IsPortrait());
    EXPECT_EQ(g_PrintUI.GetPrintAreaSize(), (Rect{0, 0, 494, 700}));
    EXPECT_EQ(g_PrintUI.GetPrintAreaHeight(), 700);
    EXPECT_EQ(m_FakeWindow.invalidated, invalidated + 2) << "each choice redraws the view";
    Run(kCmdFilePrintPreview);
    EXPECT_EQ(m_Overlay.previews, 1);

    // The command again hides the buttons and forgets the orientation;
    // showing them again starts with nothing chosen.
    Run(kCmdPrintTheChart);
    EXPECT_FALSE(m_Overlay.shown);
    EXPECT_FALSE(g_PrintUIShown);
    EXPECT_EQ(g_PrintUI.GetOrientation(), 0);
    Run(kCmdPrintTheChart);
    EXPECT_FALSE(m_Overlay.print_enabled);
    EXPECT_FALSE(UpdateCommand(m_View, kCmdFilePrintPreview).enabled);
    // Quit hides them too; a second quit changes nothing.
    Run(kCmdPrintQuit);
    EXPECT_FALSE(g_PrintUIShown);
    Run(kCmdPrintQuit);
    EXPECT_FALSE(g_PrintUIShown);
    EXPECT_FALSE(m_Overlay.shown);
}

TEST_F(PrintOverlayTest, TheLightAnimationPausesWhileTheOverlayIsShown) {
    StartLibrary();
    m_View.m_LightAnimate = 1;
    Run(kCmdPrintTheChart);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetLightAnimation"), 0);
    m_View.m_RedrawChart = false;
    Run(kCmdPrintTheChart);
    EXPECT_EQ(kvo::chartlib::Switch("ovSetLightAnimation"), 1);
    EXPECT_TRUE(m_View.m_RedrawChart) << "hidden again, the chart is redrawn whole";
    // Without the animation on, the library is not told.
    m_View.m_LightAnimate = 0;
    kvo::chartlib::StartRecording();
    Run(kCmdPrintTheChart);
    Run(kCmdPrintQuit);
    EXPECT_TRUE(CallsStarting({"ovSetLightAnimation"}).empty());
}

// The chosen outline in the black pen over the other in grey; with nothing
// chosen both are grey.
TEST_F(PrintOverlayTest, TheChosenOutlineIsDrawnDarkOverTheOther) {
    const uint32_t black = Rgb(0, 0, 0), grey = Rgb(100, 100, 100);
    const struct {
        CPrintUI::Orientation orientation;
        uint32_t portrait_edge, landscape_edge;
    } cases[] = {{CPrintUI::kNone, grey, grey},
                 {CPrintUI::kPortrait, black, grey},
                 {CPrintUI::kLandscape, grey, black}};
    for (const auto& c : cases) {
        g_PrintUI.Choose(c.orientation);
        Raster picture(1000, 700, Rgb(255, 255, 255));
        DC dc(picture);
        const int rop = dc.GetROP2();
        g_PrintUI.DrawPrintAreas(dc);
        // Edges where the two outlines do not overlap: the portrait's top
        // (above the landscape one) and the landscape's left side.
        EXPECT_EQ(FirstInk(picture, {500, 0}, {0, 1}), c.portrait_edge) << c.orientation;
        EXPECT_EQ(FirstInk(picture, {27, 300}, {1, 0}), c.landscape_edge) << c.orientation;
        EXPECT_EQ(dc.GetROP2(), rop) << "the dc's state is restored";
        // Hatched, not filled: the chart shows through between the lines.
        int white = 0;
        for (int x = 100; x < 200; ++x)
            if (picture.Pixel(x, 300) == Rgb(255, 255, 255)) ++white;
        EXPECT_GT(white, 50) << c.orientation;
    }
}

// The standard bar's print needs no overlay: the printed area is the
// outline of the view as last painted, also after a resize.
TEST_F(PrintOverlayTest, ThePrintedAreaFollowsTheViewWithoutTheOverlay) {
    ASSERT_FALSE(g_PrintUIShown);
    g_PrintUI.SetClientSize({});
    ASSERT_TRUE(
        m_View.StartChartDisplay(nullptr, (kvo::testing::SourceDir() / "demo").string() + "/"));
    const struct {
        Rect client;
        Rect area;  // portrait, nothing chosen
    } cases[] = {
        {{0, 0, 1000, 700}, {0, 0, 494, 700}},
        {{0, 0, 800, 600}, {0, 0, 424, 600}},
    };
    for (const auto& c : cases) {
        Raster screen(c.client.right, c.client.bottom);
        DC dc(screen);
        m_View.OnDraw(dc, c.client, c.client);
        EXPECT_EQ(g_PrintUI.GetPrintAreaSize(), c.area) << c.client.right << "x" << c.client.bottom;
    }
}

TEST_F(PrintOverlayTest, TheOrientationAndLowQualityGoToThePrinterSettings) {
    g_PrintUI.Choose(CPrintUI::kLandscape);
    g_PrintUI.SetPrinterOrientation();
    EXPECT_EQ(AppPrinterSetup().orientation, PrinterSetup::kLandscape);
    EXPECT_EQ(AppPrinterSetup().quality, PrinterSetup::kLowQuality);
    g_PrintUI.Choose(CPrintUI::kPortrait);
    g_PrintUI.SetPrinterOrientation();
    EXPECT_EQ(AppPrinterSetup().orientation, PrinterSetup::kPortrait);
    // No printer: the settings stay as they were.
    AppPrinterSetup() = {};
    AppPrinterSetup().available = false;
    g_PrintUI.Choose(CPrintUI::kLandscape);
    g_PrintUI.SetPrinterOrientation();
    EXPECT_EQ(AppPrinterSetup().orientation, PrinterSetup::kPortrait);
    EXPECT_EQ(AppPrinterSetup().quality, 0);
}

}  // namespace
