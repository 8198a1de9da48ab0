// Zoom to an area: the scale from the width in longitude, the centre from
// the middle, corners in either order, across the 180 degree meridian.

#include "kvo/view/scale/zoom_to_area.h"

#include <gtest/gtest.h>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

struct Zoom : ::testing::Test {
    void SetUp() override {
        SetActiveChartViewBottom([] { return 600; });
        ovSetChartRegion(0, 0, 800, 600);
        ovSetPerspectiveView(0);
        ovSetExpFactor(1.0);
        SetLevel(2);
        Centre(10, 10);
    }
    void TearDown() override { SetActiveChartViewBottom(nullptr); }
    static void Centre(double lat, double lon) {
        int n = 0, e = 0;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
    }
    struct Result {
        short level;
        double lat, lon;
    };
    static Result Now() {
        int n = 0, e = 0;
        ovGetHome(&n, &e);
        double lat = 0, lon = 0;
        ovMerc2Degree(n, e, &lat, &lon);
        return {ovGetLevel(), lat, lon};
    }
};

TEST_F(Zoom, CornersInEitherOrderGiveTheSameChart) {
    // From a chart near the box: the middle is measured in whole pixels of
    // the level the chart is at.
    SetLevel(7);
    Centre(32.6, -79.6);
    ZoomToArea(-79.95, -79.85, 32.80, 32.70, 1920, 600);
    const Result a = Now();
    SetLevel(7);
    Centre(32.6, -79.6);
    ZoomToArea(-79.85, -79.95, 32.70, 32.80, 1920, 600);
    const Result b = Now();
    EXPECT_EQ(a.level, b.level);
    EXPECT_NEAR(a.lat, b.lat, 1e-6);
    EXPECT_NEAR(a.lon, b.lon, 1e-6);
    EXPECT_GT(a.level, 7) << "a small harbour zooms in";
    // The box's middle is the view's middle afterwards (within the pixel of
    // the level the centre was measured at).
    int x = 0, y = 0;
    DegreeToScreen(32.75, -79.90, &x, &y, 0);
    const double pixelsPerDegree = 800.0 / 360.0 * (1 << a.level);
    const double onePixelBefore = 1.0 / (800.0 / 360.0 * (1 << 7));
    EXPECT_NEAR(x, 400, pixelsPerDegree * onePixelBefore * 2 + 2);
    EXPECT_NEAR(y, 300, pixelsPerDegree * onePixelBefore * 2.5 + 2);
}

TEST_F(Zoom, ABoxAcrossTheAntimeridianIsNarrow) {
    ZoomToArea(179.5, -179.5, -17.0, -18.0, 1920, 600);
    const short across = Now().level;
    SetLevel(2);
    ZoomToArea(-0.5, 0.5, -17.0, -18.0, 1920, 600);
    EXPECT_EQ(across, Now().level) << "one degree wide either way";
}

TEST_F(Zoom, SetDisplayScaleStepsUntilPassedAndStopsAtTheEnd) {
    SetLevel(5);
    const uint32_t here = GetDisplayScale();
    SetDisplayScale(here);
    EXPECT_EQ(ovGetLevel(), 4) << "the same scale still steps out once";
    SetDisplayScale(1);
    EXPECT_EQ(ovGetLevel(), OV_LEVEL_DUZ) << "stops at the last level";
}

}  // namespace
