// The demo harbour's objects on the chart: under their layer switches and
// levels, and the stream station's arrow at the stream time.

#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/demo_harbour_fixture.h"
#include "platform/raster/dc.h"

namespace {

using kvo::chartlib::testing::DemoHarbour;
using kvo::chartlib::testing::kStreamLat;
using kvo::chartlib::testing::kStreamLon;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;
using kvo::raster::Raster;

class DemoDraw : public DemoHarbour {
  protected:
    // The chart centred on a position at a level, painted as the view does.
    Raster Paint(double lat, double lon, short level) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        Raster window(400, 300);
        kvo::raster::DC dc(window);
        ovgiSetDC(&dc);
        ovSetChartRegion(0, 0, 400, 300);
        ovgiVirtualScreenCreate();
        ovgiVirtualScreenPrepare();
        ovgiSetUserPalette(OV_PALETTE_DAY);
        ovUpdateScreen();
        ovgiRestorePalette();
        ovgiVirtualScreenFlush();
        ovgiLeaveDC();
        return window;
    }
    // Pixels that differ within `r` of the centre.
    static int ChangedNearCentre(const Raster& a, const Raster& b, int r) {
        int n = 0;
        for (int y = 150 - r; y < 150 + r; ++y)
            for (int x = 200 - r; x < 200 + r; ++x) n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
};

TEST_F(DemoDraw, ObjectsFollowTheirLayerSwitchesAndLevels) {
    const Raster withBuoy = Paint(32.6990, -79.7480, 9);
    ovSetBuoys(0);
    const Raster noBuoys = Paint(32.6990, -79.7480, 9);
    EXPECT_GT(ChangedNearCentre(withBuoy, noBuoys, 8), 40);
    ovSetBuoys(1);
    ovSetExist(17, 0);
    EXPECT_EQ(ChangedNearCentre(Paint(32.6990, -79.7480, 9), noBuoys, 8), 0);
    ovSetExist(17, 1);
    // Buoys show from level 8.
    const Raster wide = Paint(32.6990, -79.7480, 7);
    ovSetBuoys(0);
    EXPECT_EQ(ChangedNearCentre(Paint(32.6990, -79.7480, 7), wide, 8), 0);

    const Raster tide = Paint(kTideLat, kTideLon, 9);
    ovSetTidesCurrents(0);
    EXPECT_GT(ChangedNearCentre(tide, Paint(kTideLat, kTideLon, 9), 10), 100);
}

TEST_F(DemoDraw, TheDatumOffsetMovesTheObjectsWithTheCoast) {
    const Raster plain = Paint(32.6990, -79.7480, 9);
    ovSetBuoys(0);
    const Raster noBuoys = Paint(32.6990, -79.7480, 9);
    ovSetBuoys(1);
    // 60 pixels east and 40 south at level 9 (26.46 metres a pixel).
    ASSERT_EQ(ovSetDatumOffset(-1058, 1588), 0);
    const Raster shifted = Paint(32.6990, -79.7480, 9);
    ovSetBuoys(0);
    const Raster shiftedNoBuoys = Paint(32.6990, -79.7480, 9);
    // The buoy's own pixels: where it stood before, and 60 right, 40 down.
    auto buoyPixels = [](const Raster& with, const Raster& without, int cx, int cy) {
        int n = 0;
        for (int y = cy - 8; y < cy + 8; ++y)
            for (int x = cx - 8; x < cx + 8; ++x) n += with.Pixel(x, y) != without.Pixel(x, y);
        return n;
    };
    const int before = buoyPixels(plain, noBuoys, 200, 150);
    ASSERT_GT(before, 40);
    EXPECT_EQ(buoyPixels(shifted, shiftedNoBuoys, 200, 150), 0);
    EXPECT_EQ(buoyPixels(shifted, shiftedNoBuoys, 260, 190), before);
}

TEST_F(DemoDraw, TheStreamArrowPointsWhereTheStreamSetsAtTheStreamTime) {
    // 11 March 2026: high water about 18:20 UTC; flood before, ebb after.
    ovDate date{2026, 3, 11};
    ovTime flood{15, 0}, ebb{21, 0};
    ovSetStreamDateAndTime(1, &date, &flood);
    const Raster a = Paint(kStreamLat, kStreamLon, 11);
    ovSetStreamDateAndTime(1, &date, &ebb);
    const Raster b = Paint(kStreamLat, kStreamLon, 11);
    EXPECT_GT(ChangedNearCentre(a, b, 40), 100);
    // Flood sets 313 degrees (north-west), ebb 127 degrees (south-east):
    // the shaft's ink lies along the set from the station.
    auto inkAlong = [](const Raster& r, double bearing) {
        const double b = bearing * 3.14159265358979323846 / 180;
        int n = 0;
        for (int d = 8; d <= 14; d += 3) {
            const int x = 200 + static_cast<int>(std::lround(std::sin(b) * d));
            const int y = 150 - static_cast<int>(std::lround(std::cos(b) * d));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    n += r.Pixel(x + dx, y + dy) == kvo::raster::Rgb(0, 40, 160);
        }
        return n;
    };
    EXPECT_GT(inkAlong(a, 313), 6);
    EXPECT_EQ(inkAlong(a, 127), 0);
    EXPECT_GT(inkAlong(b, 127), 6);
    EXPECT_EQ(inkAlong(b, 313), 0);
    // Only the stream stations redrawn on their own: the arrow, nothing else.
    ovSetOneObjectToDraw(OV_CODE_STREAM_STATION);
    EXPECT_EQ(ovUpdateScreenWithOneObject(0), 0);
}

}  // namespace
