// The target layer: which targets each pass draws, the erase of the last
// drawing whatever the pass decides, the flash phase, and the hit test.
#include "kvo/view/targets/target_layer.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/target_draw.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/targets/targets_view_test_support.h"

// Fontconfig keeps its configuration until the process ends; LeakSanitizer
// would report it (the library's, not ours).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using targettest::kViewLat;
using targettest::kViewLon;

class TargetLayerTest : public targettest::ChartViewFixture {
  protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        hub.hub.m_Lat = kViewLat - 0.02;
        hub.hub.m_Lng = kViewLon;
        hub.hub.m_Cog = 0.0f;
        hub.hub.m_Sog = 6.0f;
        g_NavTools.ShowTargets = 1;
    }
    CTargets& Add(int32_t mmsi, double northDeg, double eastDeg, float cog, float sog) {
        auto t = std::make_unique<CTargets>();
        t->m_Mmsi = mmsi;
        t->m_Lat = kViewLat + northDeg;
        t->m_Lon = kViewLon + eastDeg;
        t->m_Cog = cog;
        t->m_Sog = sog;
        t->m_Kind = kTargetKindAis;
        CTargets& ref = *t;
        hub.hub.m_TargetList.push_back(std::move(t));
        return ref;
    }
    bool ChartAsPainted() const { return raster.SamePixels(painted); }
    void Paint() { painted = raster; }

    hubtest::TestHub hub;
    TargetDisplaySettings display;
    CRadar radar{hub.hub, display};
    targettest::RecordingWarnings warnings;
    TargetLayer layer{hub.hub, radar, warnings};
    kvo::raster::Raster painted;
};

TEST_F(TargetLayerTest, WithDangerousOnlyATargetIsDrawnOnlyWhileItIsDangerous) {
    radar.m_Display.TRGTSdangerous = 1;
    CTargets& closing = Add(244000001, 0.0, 0.0, 180.0f, 6.0f);  // head on
    CTargets& far = Add(244000002, 0.0, 0.05, 90.0f, 6.0f);      // running away east
    layer.DrawTargetsAndWarn(dc, 0, 0);
    EXPECT_EQ(closing.m_Drawn, 1);
    EXPECT_EQ(far.m_Drawn, 0);
    EXPECT_EQ(warnings.alarms, 1);
    closing.m_Cog = 0.0f;  // turns away: no longer dangerous
    closing.m_Sog = 9.0f;
    layer.DrawTargetsAndWarn(dc, 1, 0);
    EXPECT_EQ(closing.m_Drawn, 0) << "its dangerous symbol is erased and not drawn again";
}

TEST_F(TargetLayerTest, AutoHideDropsATargetOneSecondPastTheInactiveLimit) {
    radar.m_Display.TRGTSautohide = 1;
    radar.m_Display.TRGTS_Inactive = 9;
    CTargets& t = Add(244000003, 0.01, 0.0, 90.0f, 5.0f);
    t.m_Created = targettest::g_now - 9 * 60;  // exactly the limit: still drawn
    Paint();
    layer.DrawTargetsAndWarn(dc, 1, 0);
    EXPECT_EQ(t.m_Drawn, 1);
    targettest::g_now += 1;
    layer.DrawTargetsAndWarn(dc, 1, 0);
    EXPECT_EQ(t.m_Drawn, 0);
    // Its symbol went with the erase pass; only its position dot is left.
    int differing = 0;
    for (int y = 0; y < targettest::kViewHeight; ++y)
        for (int x = 0; x < targettest::kViewWidth; ++x)
            differing += raster.Pixel(x, y) != painted.Pixel(x, y);
    EXPECT_LE(differing, 12);
}

TEST_F(TargetLayerTest, HiddenTargetsAndTargetsWithoutAPositionAreNotDrawn) {
    CTargets& hidden = Add(244000004, 0.01, 0.01, 90.0f, 5.0f);
    hidden.m_Visible = 0;
    CTargets& nowhere = Add(244000005, 0.0, 0.0, 90.0f, 5.0f);
    nowhere.m_Lat = 0.0;
    nowhere.m_Lon = 0.0;
    layer.DrawTargetsAndWarn(dc, 0, 0);
    EXPECT_EQ(hidden.m_Drawn, 0);
    EXPECT_EQ(nowhere.m_Drawn, 0);
    EXPECT_EQ(layer.HitTestTarget(0, 0), nullptr);
}

TEST_F(TargetLayerTest, TheSecondTickFlashesADangerousTargetAndLeavesTheChartAsItWas) {
    CTargets& t = Add(244000006, 0.0, 0.0, 180.0f, 6.0f);
    Paint();
    layer.OnSecondTick(dc);
    const uint32_t first = t.m_DrawnState.m_Colour;
    layer.OnSecondTick(dc);
    const uint32_t second = t.m_DrawnState.m_Colour;
    EXPECT_NE(first, second);
    EXPECT_TRUE((first == kvo::targetdraw::kRed && second == kvo::targetdraw::kBlue) ||
                (first == kvo::targetdraw::kBlue && second == kvo::targetdraw::kRed));
    EXPECT_EQ(warnings.alarms, 1) << "one alarm for the approach";
    t.Draw(dc, 1, 0, 9, 1, 1, 0, 0);  // the last drawing taken away by hand
    int differing = 0;
    for (int y = 0; y < targettest::kViewHeight; ++y)
        for (int x = 0; x < targettest::kViewWidth; ++x)
            differing += raster.Pixel(x, y) != painted.Pixel(x, y);
    EXPECT_LE(differing, 12) << "only the position dot stays";
}

TEST_F(TargetLayerTest, APaintAfterAFreshChartForgetsTheOldDrawings) {
    CTargets& t = Add(244000007, 0.01, 0.0, 0.0f, 12.0f);  // running away
    layer.DrawTargetsAndWarn(dc, 0, 0);
    ASSERT_EQ(t.m_Drawn, 1);
    radar.m_Display.TRGTSdangerous = 1;  // the target is no longer drawn
    raster.Fill(0xE0D0B0);     // the chart drawn anew
    Paint();
    layer.DrawTargetsAndWarn(dc, 0, 0);
    EXPECT_EQ(t.m_Drawn, 0);
    layer.DrawTargetsAndWarn(dc, 1, 0);
    EXPECT_TRUE(ChartAsPainted()) << "nothing is erased that is not there";
}

TEST_F(TargetLayerTest, OfTwoOverlappingTargetsTheFirstIsHit) {
    CTargets& first = Add(244000008, 0.0, 0.0, 90.0f, 5.0f);
    // The second ten pixels east of the first: their rectangles overlap.
    int x = 0, y = 0;
    DegreeToScreen(first.m_Lat, first.m_Lon, &x, &y, 0);
    double lat = 0, lon = 0;
    ScreenToDegree(x + 10, y, &lat, &lon, 0);
    Add(244000009, lat - kViewLat, lon - kViewLon, 90.0f, 5.0f);
    layer.DrawTargetsAndWarn(dc, 0, 0);
    const TargetRect r = first.m_HitRect;
    EXPECT_EQ(layer.HitTestTarget(r.left, r.top), &first);
    EXPECT_EQ(layer.HitTestTarget(r.right, r.top), hub.hub.m_TargetList[1].get())
        << "the right edge is outside the first";
    EXPECT_EQ(layer.HitTestTarget(r.left - 30, r.top), nullptr);
}

TEST_F(TargetLayerTest, NothingIsDrawnWhileTargetsAreNotShown) {
    CTargets& t = Add(244000010, 0.01, 0.0, 90.0f, 5.0f);
    radar.m_Display.TRGTSshowall = 0;
    layer.OnPaint(dc);
    layer.OnSecondTick(dc);
    EXPECT_EQ(t.m_Drawn, 0);
    radar.m_Display.TRGTSshowall = 1;
    layer.OnPaint(dc);
    EXPECT_EQ(t.m_Drawn, 1);
}

}  // namespace
