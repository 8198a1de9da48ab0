// The chart view's share of the overlay: the layer's order of calls, the
// one-second timer, the pop-up text, the command and the start-up.

#include "kvo/weather/grib_chart_layer.h"

#include <gtest/gtest.h>

#include "kvo/weather/grib_overlay_testing.h"
#include "kvo/weather/recording_grib_canvas.h"
#include "platform/profile/profile_store.h"

namespace {

using grib_testing::Scene;
using grib_testing::TasmanInbox;

// Keeps just the calls that bring chart objects back on top, in the order they were made, so other
// library calls made while drawing cannot upset the comparison. A search with rfind limited to
// position 0 is a prefix test, which lets the arguments in brackets vary.
std::vector<std::string> OnTopCalls() {
    std::vector<std::string> calls;
    for (const std::string& c : kvo::chartlib::RecordedCalls())
        if (c.rfind("ovSetExist", 0) == 0 || c.rfind("ovSetOneObjectToDraw", 0) == 0 ||
            c.rfind("ovUpdateScreenWithOneObject", 0) == 0)
            calls.push_back(c);
    return calls;
}

TEST(GribChartLayer, MessagesThenTheChartObjectsOnTopThenTheLegend) {
    grib_testing::SetUpChart(1920, 1080, -40, 140, 3);
    Scene scene(TasmanInbox());
    scene.CheckAll();
    scene.Select(0, {2});
    scene.viewer.m_Settings.m_ShowLegend = 1;
    RecordingGribCanvas canvas(1920, 1080);
    // Recording starts after the scene is set up, so the list holds the calls of DrawGribLayer
    // alone.
    kvo::chartlib::StartRecording();
    DrawGribLayer(canvas, GribLayerView{false, true}, scene.viewer);
    kvo::chartlib::StopRecording();
    EXPECT_EQ(OnTopCalls(),
              (std::vector<std::string>{"ovSetExist(81,3)", "ovSetOneObjectToDraw(81)",
                                        "ovUpdateScreenWithOneObject(0)", "ovSetExist(81,1)"}));
    const std::vector<std::string> texts = canvas.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "GRIB Data");
    // The legend's frame 70 pixels under the top while the top bar shows.
    const GribDrawOp* frame = nullptr;
    // The loop runs on after a match, so frame ends as the last fill in this grey; the legend is
    // drawn after the messages.
    for (const GribDrawOp& op : canvas.Ops())
        if (op.m_Kind == GribDrawOp::kFill && op.m_Colour == kvo::raster::Rgb(180, 180, 180))
            frame = &op;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_Points[1].y, 1080 - 70 + 26);

    // In perspective nothing.
    canvas.Clear();
    DrawGribLayer(canvas, GribLayerView{true, false}, scene.viewer);
    EXPECT_TRUE(canvas.Ops().empty());
    // Show / Hide GRIBS off: nothing.
    scene.viewer.m_Settings.m_ShowGribs = 0;
    canvas.Clear();
    // A default view is not in perspective, so here the cleared setting alone must stop the
    // drawing.
    DrawGribLayer(canvas, GribLayerView{}, scene.viewer);
    EXPECT_TRUE(canvas.Ops().empty());
}

// GribAnimationStep takes no viewer, so the test works on the program's own g_DlgGribViewer
// instead of a local form and has to put its state back at the end.
TEST(GribChartLayer, TheTimerStepsTheSlideShowOnlyWhileShownAndAnimated) {
    GribViewerForm& v = g_DlgGribViewer;
    v.m_Lists.m_Forecasts = {{"000 hrs", 1, true}, {"006 hrs", 1, false}};
    v.m_Settings.m_AnimateSeconds = "0";
    int redraws = 0;
    v.m_InvalidateView = [&] { ++redraws; };
    v.m_Settings.m_ShowGribs = 1;
    v.m_Settings.m_Animate = 0;
    EXPECT_EQ(GribAnimationTimer(v), 0);
    v.m_Settings.m_Animate = 1;
    v.m_Settings.m_ShowGribs = 0;
    EXPECT_EQ(GribAnimationTimer(v), 0);
    v.m_Settings.m_ShowGribs = 1;
    int changes = 0;
    for (int k = 0; k < 6; ++k) changes += GribAnimationTimer(v);
    EXPECT_GE(changes, 3);
    // Each step that returns 1 invalidates the view once, and the two calls refused above must not
    // have done so.
    EXPECT_EQ(redraws, changes);
    EXPECT_EQ(v.m_RedrawFlag, 1);
    // The callback holds a reference to the local redraws, so it must be gone from the global
    // viewer before this function returns.
    v.m_InvalidateView = nullptr;
    v.m_Lists = GribViewerLists{};
    v.m_Settings = GribDisplaySettings{};
    v.m_RedrawFlag = 0;
}

// The third case pins the order of replacement: its trailing ", " and the appended "^" go together
// as ", ^" and give one line break, where replacing "^" first would leave two. The empty read-out
// stays empty, without the closing dashes.
TEST(GribChartLayer, PopUpText) {
    const struct {
        const char* readout;
        const char* popup;
    } cases[] = {
        {"", ""},
        {"F'cast: 6 hr : \r\n06Apr24 1800LT\r\n",
         "F'cast: 6 hr : \r\n06Apr24 1800LT\r\n\n-----\r\n"},
        {"F'cast: 6 hr : \r\n06Apr24 1800LT\r\nWind  12.3kn 225°T, Pressure  1013hPa, ",
         "F'cast: 6 hr : \r\n06Apr24 1800LT\r\nWind  12.3kn 225°T\nPressure  1013hPa\n-----\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(GribPopupText(c.readout), c.popup) << c.readout;
}

TEST(GribChartLayer, TheCommandAndTheStartUp) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribDisplaySettings vSettings;
    GribViewerForm v{vSettings};
    GribWindowRect placement;
    EXPECT_FALSE(
        v.OnViewInitialUpdate(profile, (kvo::testing::SourceDir() / "demo/").string(), placement));
    EXPECT_EQ(g_Grib.m_Lists, &v.m_Lists);
    EXPECT_EQ(v.m_Files.m_InboxFolder, (kvo::testing::SourceDir() / "demo/GRIBS/INBOX/").string());
    EXPECT_EQ(v.m_Files.m_Tables.Centre(7), "US National Weather Service - NCEP (WMC)");
    EXPECT_TRUE(v.m_Visible);  // the default shows the overlay
    int redraws = 0;
    // Set only after the start-up, so the count of 2 below comes from the two commands alone.
    v.m_InvalidateView = [&] { ++redraws; };
    v.OnGribWeatherOverlays();
    EXPECT_EQ(v.m_Settings.m_ShowGribs, 0);
    EXPECT_FALSE(v.m_Visible);
    EXPECT_EQ(v.m_RedrawFlag, 1);
    v.OnGribWeatherOverlays();
    EXPECT_EQ(v.m_Settings.m_ShowGribs, 1);
    EXPECT_TRUE(v.m_Visible);
    EXPECT_EQ(redraws, 2);
}

}  // namespace
