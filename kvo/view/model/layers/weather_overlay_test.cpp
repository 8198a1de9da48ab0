// The chart view's share of the weather overlay: the command with the
// viewer form, the redraws the viewer asks for, the one-second slide-show
// step, the layer's conditions and the keys.
#include "kvo/view/model/layers/weather_overlay.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

// The viewer form and the display switch are globals that outlive a test, so the fixture saves the
// parts these tests change and puts them back. State it does not save, such as the file folders or
// the contour year, has to be restored by the test that changes it.
class WeatherOverlay : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_Saved.m_Settings = g_DlgGribViewer.m_Settings;
        m_Saved.m_ShowGribs = g_GribDisplay.m_ShowGribs;
        m_Saved.m_Visible = g_DlgGribViewer.m_Visible;
        m_FakeWindow.with_forms = true;
    }
    void TearDown() override {
        g_DlgGribViewer.m_Settings = m_Saved.m_Settings;
        g_GribDisplay.m_ShowGribs = m_Saved.m_ShowGribs;
        g_DlgGribViewer.m_Visible = m_Saved.m_Visible;
        // The start-up hooks the viewer to this test's view; without clearing the hook, the global
        // viewer would keep calling a view whose test is over.
        g_DlgGribViewer.m_InvalidateView = nullptr;
        g_DlgGribViewer.m_Lists = {};
        g_NavTools.ShowMagVarContours = 0;
        ViewModelTest::TearDown();
    }
    // Runs the start-up against the demo data and hands back its result, which is true only when a
    // window placement was saved; the placement itself is dropped.
    bool Start() {
        GribWindowRect placement;
        return StartWeatherOverlay(m_View, kvo::profile::AppProfile(),
                                   (kvo::testing::SourceDir() / "demo").string() + "/", placement);
    }
    struct {
        GribDisplaySettings m_Settings;
        int m_ShowGribs = 1;
        bool m_Visible = false;
    } m_Saved;
};

TEST_F(WeatherOverlay, TheCommandSwitchesOverlayAndViewerTogether) {
    g_GribDisplay.m_ShowGribs = 1;
    ASSERT_FALSE(Start()) << "no saved placement";
    EXPECT_TRUE(g_DlgGribViewer.m_Visible) << "shown with the overlay on";
    // Only the last 12 characters, the length of "GRIBS/INBOX/", are compared, because the front
    // of the path depends on where the sources lie.
    EXPECT_EQ(g_DlgGribViewer.m_Files.m_InboxFolder.substr(
                  g_DlgGribViewer.m_Files.m_InboxFolder.size() - 12),
              "GRIBS/INBOX/");
    // The window shows the viewer after the start-up; here it is toggled by hand.
    m_FakeWindow.ToggleForm(FormId::kGribViewer);
    // Cleared so that the check after the command can only pass if the command set it.
    m_View.m_RedrawChart = false;
    const int invalidated = m_FakeWindow.invalidated;

    // The first run comes from the tool bar and the second from a key; both must take the same
    // toggle, off and then on again.
    RunCommand(m_View, {kCmdGribWeatherOverlays, CommandSource::kToolBar});
    EXPECT_EQ(g_GribDisplay.m_ShowGribs, 0);
    EXPECT_FALSE(m_FakeWindow.FormShown(FormId::kGribViewer));
    EXPECT_FALSE(UpdateCommand(m_View, kCmdGribWeatherOverlays).checked);
    EXPECT_TRUE(m_View.m_RedrawChart) << "the charts are rendered anew without the overlay";
    EXPECT_GT(m_FakeWindow.invalidated, invalidated);

    RunCommand(m_View, {kCmdGribWeatherOverlays, CommandSource::kKey});
    EXPECT_EQ(g_GribDisplay.m_ShowGribs, 1);
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kGribViewer));
    EXPECT_TRUE(UpdateCommand(m_View, kCmdGribWeatherOverlays).checked);
    EXPECT_TRUE(m_Messages.lines.empty()) << "built: no notice";

    // The File Management window's split height and folder as they are now.
    const int splitHeight = g_DlgGribViewer.m_Files.m_SplitHeight;
    const std::string outside = g_DlgGribViewer.m_Files.m_OutsideFolder;
    // Values unlike the defaults passed to the profile reads below, so a missing entry cannot pass
    // for a saved one.
    g_DlgGribViewer.m_Files.m_SplitHeight = 222;
    g_DlgGribViewer.m_Files.m_OutsideFolder = "/media/usb/grib/";
    StopWeatherOverlay();
    EXPECT_FALSE(g_DlgGribViewer.m_InvalidateView);
    EXPECT_EQ(kvo::profile::AppProfile().GetString("Settings\\GRIBS", "Set_Display", ""),
              FormatGribDisplayString(g_DlgGribViewer.m_Settings, 1));
    EXPECT_EQ(kvo::profile::AppProfile().GetInt("Settings\\GRIBS", "Files_SplitHgt", 0), 222);
    EXPECT_EQ(kvo::profile::AppProfile().GetString("Settings\\GRIBS", "Files_Airmail", ""),
              "/media/usb/grib/");
    // TearDown does not cover the file settings, so they are put back here.
    g_DlgGribViewer.m_Files.m_SplitHeight = splitHeight;
    g_DlgGribViewer.m_Files.m_OutsideFolder = outside;
}

// The slide-show steps once a second while animating; each new forecast
// makes the next paint render the charts anew, and that paint takes the
// viewer's request.
TEST_F(WeatherOverlay, TheOneSecondTickStepsTheSlideShowAndThePaintTakesTheRedraw) {
    StartLibrary();
    Start();
    g_GribDisplay.m_ShowGribs = 1;
    g_DlgGribViewer.m_Settings.m_Animate = 1;
    g_DlgGribViewer.m_Settings.m_AnimateSeconds = "00";
    // The first forecast is selected, so a single step must move the selection to index 1.
    g_DlgGribViewer.m_Lists.m_Forecasts = {{"000 hrs", 1, true}, {"006 hrs", 1, false}};
    m_View.m_RedrawChart = false;
    m_View.OnTimer(1000);
    EXPECT_TRUE(g_DlgGribViewer.m_Lists.m_Forecasts[1].m_Selected) << "the next forecast";
    EXPECT_EQ(g_DlgGribViewer.m_RedrawFlag, 1);
    EXPECT_TRUE(m_View.m_RedrawChart);

    kvo::raster::Raster picture(400, 300, 0);
    kvo::raster::DC dc(picture);
    const kvo::raster::Rect client{0, 0, 400, 300};
    kvo::chartlib::StartRecording();
    // This size is new to the view, so OnDraw also sets the chart region and asks for a redraw
    // itself; the filter on call names below keeps those set-up calls out of the comparison.
    m_View.OnDraw(dc, client, client);
    EXPECT_EQ(g_DlgGribViewer.m_RedrawFlag, 0);
    EXPECT_FALSE(m_View.m_RedrawChart);
    // The chart objects of class 81 are drawn again over the weather.
    EXPECT_EQ(CallsStarting({"ovUpdateScreen", "ovSetExist", "ovSetOneObjectToDraw"}),
              (std::vector<std::string>{"ovUpdateScreen()", "ovSetExist(81,3)",
                                        "ovSetOneObjectToDraw(81)",
                                        "ovUpdateScreenWithOneObject(0)", "ovSetExist(81,1)"}));

    // Without animation, the tick leaves the forecast alone.
    g_DlgGribViewer.m_Settings.m_Animate = 0;
    // Two ticks could bring a two-entry list back to the same forecast, so the selection alone
    // would not prove that nothing stepped; the redraw flag still at 0 does.
    m_View.OnTimer(1000);
    m_View.OnTimer(1000);
    EXPECT_TRUE(g_DlgGribViewer.m_Lists.m_Forecasts[1].m_Selected);
    EXPECT_EQ(g_DlgGribViewer.m_RedrawFlag, 0);
}

TEST_F(WeatherOverlay, NothingOfTheOverlayIsDrawnInPerspectiveOrWhileHidden) {
    StartLibrary();
    Start();
    kvo::raster::Raster picture(400, 300, 0);
    kvo::raster::DC dc(picture);
    const kvo::raster::Rect client{0, 0, 400, 300};
    // Each pair breaks one condition and keeps the other: perspective with the overlay on, then
    // the flat chart with it off.
    for (auto [perspective, show] : {std::pair{1, 1}, std::pair{0, 0}}) {
        m_View.m_Perspective = perspective;
        g_GribDisplay.m_ShowGribs = show;
        kvo::chartlib::StartRecording();
        // The layer is called directly, without OnDraw, so its own conditions are what is tested.
        // The ovSetExist calls that go with the objects drawn over the weather serve as the sign
        // that it drew.
        DrawContext ctx{m_View, dc, client, client};
        DrawWeatherLayer(ctx);
        EXPECT_TRUE(CallsStarting({"ovSetExist"}).empty()) << perspective << show;
    }
    m_View.m_Perspective = 0;
}

// The multiply key flips the large-text setting whether or not the overlay is shown, 0 to 1 and
// then 1 to 0, but asks for a redraw only while it is shown.
TEST_F(WeatherOverlay, KeysForLargeTextsAndTheMagneticVariationYear) {
    g_GribDisplay.m_ShowGribs = 1;
    g_DlgGribViewer.m_Settings.m_Large = 0;
    m_View.m_RedrawChart = false;
    m_View.OnKeyDown(kVkMultiply);
    EXPECT_EQ(g_DlgGribViewer.m_Settings.m_Large, 1);
    EXPECT_TRUE(m_View.m_RedrawChart);
    g_GribDisplay.m_ShowGribs = 0;
    m_View.m_RedrawChart = false;
    m_View.OnKeyDown(kVkMultiply);
    EXPECT_EQ(g_DlgGribViewer.m_Settings.m_Large, 0);
    EXPECT_FALSE(m_View.m_RedrawChart) << "nothing to redraw while hidden";

    const int year = g_Grib.m_CurrentYear;
    // Relies on the contours being off at the start, the state TearDown leaves behind.
    m_View.OnKeyDown('K');
    EXPECT_EQ(g_Grib.m_CurrentYear, year) << "only while the contours are shown";
    g_NavTools.ShowMagVarContours = 1;
    // K adds a year and J takes one off, so two of the first and one of the second end at year +
    // 1.
    m_View.OnKeyDown('K');
    m_View.OnKeyDown('K');
    m_View.OnKeyDown('J');
    EXPECT_EQ(g_Grib.m_CurrentYear, year + 1);
    EXPECT_TRUE(m_View.m_RedrawChart);
    // The year belongs to the global g_Grib and is not among the values the fixture saves.
    g_Grib.m_CurrentYear = year;
}

}  // namespace
