// The past track on the running chart view: the demo data root's track,
// loaded at start-up, drawn shaded by depth at the pixels of its positions
// with time stamps and the colour-scale legend; the legend's click and
// Backspace toggle the PastTrack Settings window; the info mode's hover
// names the point under the pointer.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <set>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "testing/gui_fixture.h"

namespace {

// The demo track's points (tools/make_demo_track.py).
constexpr size_t kDemoPoints = 346;

class PastTrackOnChartTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void SetUp() override {
        m_Saved = g_DlgPastTrack.m_Settings;
        ChartFrameGuiTest::SetUp();
    }
    void TearDown() override {
        ChartFrameGuiTest::TearDown();
        g_DlgPastTrack.m_Settings = m_Saved;
    }
    PastTrackRecorder& Track() { return *View().m_PastTrack; }
    bool InView(const CPoo& p, int* x = nullptr, int* y = nullptr) {
        int px = 0, py = 0;
        DegreeToViewLogical(p.m_Lat, p.m_Lon, &px, &py);
        if (x) *x = px;
        if (y) *y = py;
        const kvo::raster::Rect c = View().ClientRect();
        return px >= 5 && px < c.right - 5 && py >= 5 && py < c.bottom - 60;
    }
    // The chart centred between the track's ends at the most detailed
    // level that shows both (the higher the level, the closer the view).
    void ShowWholeTrack() {
        const CPoo& first = Track().m_PastTrack.front();
        const CPoo& last = Track().m_PastTrack.back();
        int north = 0, east = 0;
        ovDegree2Merc((first.m_Lat + last.m_Lat) / 2, (first.m_Lon + last.m_Lon) / 2, &north,
                      &east);
        for (int level = OV_LEVEL_DUZ; level > 0; --level)
            for (double zoom : {1.0, 0.7, 0.5, 0.35, 0.25}) {
                ovSetLevel(static_cast<short>(level));
                ovSetExpFactor(zoom);
                View().CentreChartAt(north, east);
                Paint();
                if (InView(first) && InView(last)) return;
            }
        FAIL() << "no level shows the whole track";
    }
    void Paint() {
        View().FullRedraw();
        View().Update();
        Pump(5);
    }
    kvo::raster::Raster Screenshot(const std::string& name) {
        const kvo::raster::Raster& p = View().Picture();
        SavePicture(p, name);
        return p;
    }
    void MouseAt(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(event);
    }
    // The settings as set into the settings window's controls too, which
    // the window takes back whenever it takes its values.
    void SyncWindow() {
        if (wxWindow* window = m_Frame->Forms().Window(FormId::kPastTrack))
            window->TransferDataToWindow();
    }
    void ShowScale(int on) {
        g_DlgPastTrack.m_Settings.m_ShowScale = on;
        SyncWindow();
    }
    static int PaletteIndex(uint32_t colour) {
        for (int i = 0; i < 15; ++i)
            if (PastTrackPalette[i] == colour) return i;
        return -1;
    }

    PastTrackSettings m_Saved;
};

TEST_F(PastTrackOnChartTest, TheDemoTrackIsDrawnShadedByDepthWithStampsAndItsLegend) {
    ASSERT_EQ(Track().Count(), kDemoPoints) << "the demo track is loaded at start-up";
    PastTrackSettings& s = g_DlgPastTrack.m_Settings;
    s.m_Visible = 0;
    ShowScale(0);
    ShowWholeTrack();
    const kvo::raster::Raster bare = Screenshot("chart_without_track.png");
    s.m_Visible = 1;
    s.m_Colour = 1;  // water depth
    ShowScale(1);
    Paint();
    const kvo::raster::Raster plain = Screenshot("track_by_depth.png");
    s.m_TimeStamps = 1;
    SyncWindow();
    Paint();
    const kvo::raster::Raster stamped = Screenshot("track_with_time_stamps.png");

    // Every point in view is marked in a palette colour within two pixels
    // of its position, and the depths from 4.5 to 14 m span the scale.
    int in_view = 0, marked = 0;
    std::set<int> shades;
    for (const CPoo& p : Track().m_PastTrack) {
        int x = 0, y = 0;
        if (!InView(p, &x, &y)) continue;
        ++in_view;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                const int i = PaletteIndex(plain.Pixel(x + dx, y + dy));
                if (i >= 0 && bare.Pixel(x + dx, y + dy) != plain.Pixel(x + dx, y + dy)) {
                    found = true;
                    shades.insert(i);
                }
            }
        marked += found;
    }
    ASSERT_EQ(ThinningStep(uint32_t(ovGetZoomedDisplayScale())), 1) << "every point is drawn";
    EXPECT_GT(in_view, int(kDemoPoints) * 9 / 10);
    EXPECT_GE(marked, in_view * 9 / 10) << marked << " of " << in_view;
    const ColourScaleRange& range = g_DlgPastTrack.m_Range;
    EXPECT_GE(shades.size(), 8u) << "depths " << range.m_MinDepth << " to " << range.m_DuzDepth;
    EXPECT_TRUE(shades.count(0) && shades.count(14)) << "the shallowest and deepest ends";

    // The legend along the bottom: its fifteen cells in the palette's colours.
    const kvo::raster::LRect legend = g_DlgPastTrack.m_ScaleRect;
    const int bottom = View().ClientRect().bottom;
    EXPECT_EQ(legend.bottom, bottom - 2);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(plain.Pixel(10 + 1 + 21 * i + 10, bottom - 20), PastTrackPalette[i]) << i;

    // Time stamps add black text beside the major points.
    int stamp_pixels = 0;
    for (int y = 0; y < bottom - 45; ++y)
        for (int x = 0; x < plain.Width(); ++x)
            stamp_pixels += stamped.Pixel(x, y) != plain.Pixel(x, y) &&
                            stamped.Pixel(x, y) == kvo::raster::Rgb(0, 0, 0);
    EXPECT_GT(stamp_pixels, 100);
}

TEST_F(PastTrackOnChartTest,
       TheLegendClickAndBackspaceToggleTheSettingsWindowAndTheHoverNamesAPoint) {
    ShowScale(1);
    ShowWholeTrack();
    ASSERT_NE(m_Frame->Forms().Window(FormId::kPastTrack), nullptr) << "made hidden at start-up";
    EXPECT_FALSE(View().FormShown(FormId::kPastTrack));
    const kvo::raster::LRect legend = g_DlgPastTrack.m_ScaleRect;
    const int x = (legend.left + legend.right) / 2, y = (legend.top + legend.bottom) / 2;
    // Each toggle settles before the next: the toolkit marks a window shown
    // again when a late map of it arrives.
    auto toggled = [&](bool shown) {
        return PumpUntil([&] { return View().FormShown(FormId::kPastTrack) == shown; }, 2000) &&
               (Pump(), View().FormShown(FormId::kPastTrack) == shown);
    };
    MouseAt(wxEVT_LEFT_DOWN, x, y);
    EXPECT_TRUE(toggled(true)) << "the legend click shows the window";
    MouseAt(wxEVT_LEFT_DOWN, x, y);
    EXPECT_TRUE(toggled(false)) << "and hides it";
    View().OnKeyDown(kVkBack);
    EXPECT_TRUE(toggled(true)) << "Backspace shows it";
    View().OnKeyDown(kVkBack);
    EXPECT_TRUE(toggled(false)) << "and hides it";
    // Without the legend a click there is the chart's.
    ShowScale(0);
    Paint();
    MouseAt(wxEVT_LEFT_DOWN, x, y);
    EXPECT_TRUE(toggled(false)) << "no legend, no window";

    // In the info mode the pointer resting on a drawn point shows its text.
    const CPoo* target = nullptr;
    for (const CPoo& p : Track().m_PastTrack)
        if (InView(p) && p.m_ScreenRect.right > p.m_ScreenRect.left) target = &p;
    ASSERT_NE(target, nullptr);
    const int px = (target->m_ScreenRect.left + target->m_ScreenRect.right) / 2;
    const int py = (target->m_ScreenRect.top + target->m_ScreenRect.bottom) / 2;
    View().OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
    ASSERT_EQ(View().m_Mode, kModeInfo);
    MouseAt(wxEVT_MOTION, px, py);
    MouseAt(wxEVT_MOTION, px + 1, py);
    ASSERT_TRUE(View().QuickInfoShown());
    const std::string info = View().QuickInfoWindow()->Edit()->GetValue().utf8_string();
    EXPECT_NE(info.find("PastTrack Point:"), std::string::npos) << info;
    EXPECT_NE(info.find("TripLog:"), std::string::npos) << info;
    View().OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
}

}  // namespace
