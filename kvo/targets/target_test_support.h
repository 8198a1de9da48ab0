#pragma once
// For the target tests: the program-wide switches target drawing reads,
// kept and put back by tests that change them (the settings record itself
// cannot be copied), a clock for the targets that the tests set, and a
// chart view: 800 x 600 pixels centred on 52 N 4 E at level 9, with a
// raster in the view's y-up mapping.

#include <gtest/gtest.h>

#include <cstdint>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/targets.h"
#include "platform/raster/dc.h"

namespace targettest {

inline int64_t g_now = 1700000000;
inline int64_t Now() {
    return g_now;
}

class SavedDrawSwitches {
  public:
    SavedDrawSwitches() {
        for (size_t i = 0; i < kCount; ++i) m_Values[i] = *Fields()[i];
    }
    ~SavedDrawSwitches() {
        for (size_t i = 0; i < kCount; ++i) *Fields()[i] = m_Values[i];
    }
    SavedDrawSwitches(const SavedDrawSwitches&) = delete;
    SavedDrawSwitches& operator=(const SavedDrawSwitches&) = delete;

  private:
    static constexpr size_t kCount = 13;
    static int* const* Fields() {
        static int* const fields[kCount] = {
            &g_NavTools.Declutter,         &g_NavTools.TRGTSpointer,
            &g_NavTools.TRGTSusecog,       &g_NavTools.TRGTSdrawlabel,
            &g_NavTools.TRGTSshowmmsi,     &g_NavTools.TRGTSshowname,
            &g_NavTools.TRGTSshowcallsign, &g_NavTools.Vector,
            &g_NavTools.ShipShapeScale,    &g_NavTools.BaseStationMode,
            &g_NavTools.TrackJoin,         &g_NavTools.NewCollisionThreat,
            &g_NavTools.Distances};
        return fields;
    }
    int m_Values[kCount];
};

inline constexpr int kViewWidth = 800;
inline constexpr int kViewHeight = 600;
inline constexpr double kViewLat = 52.0;
inline constexpr double kViewLon = 4.0;

class ChartViewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        g_now = 1700000000;
        SetTargetClock(&Now);
        SetActiveChartViewBottom([] { return kViewHeight; });
        ovSetChartRegion(0, 0, kViewWidth, kViewHeight);
        ovSetPerspectiveView(0);
        ovSetRotAngle(0);
        ovSetExpFactor(1.0);
        ovSetLevel(9);
        int north = 0, east = 0;
        ovDegree2Merc(kViewLat, kViewLon, &north, &east);
        ovHome(north, east);
        dc.SetYUpMapping(kViewHeight);
    }
    void TearDown() override {
        ovSetRotAngle(0);
        SetActiveChartViewBottom(nullptr);
        SetTargetClock(nullptr);
    }
    // Targets drawn with their pointer, labels (MMSI, call sign, name) and a
    // short vector, by heading, no declutter, not to scale, no base station.
    static void ShowLabelledTargets() {
        g_NavTools.Declutter = 0;
        g_NavTools.TRGTSpointer = 1;
        g_NavTools.TRGTSusecog = 0;
        g_NavTools.TRGTSdrawlabel = 1;
        g_NavTools.TRGTSshowmmsi = 1;
        g_NavTools.TRGTSshowname = 1;
        g_NavTools.TRGTSshowcallsign = 1;
        g_NavTools.Vector = 2;
        g_NavTools.ShipShapeScale = 0;
        g_NavTools.BaseStationMode = 0;
    }
    kvo::raster::Raster raster{kViewWidth, kViewHeight, 0xE0D0B0};
    kvo::raster::DC dc{raster};
    SavedDrawSwitches switches;
};

// Labelled targets, their tracks joined, drawn as plain symbols at every
// scale (never to scale): the set-up of the pixel-for-pixel pass tests.
class LabelledShipsFixture : public ChartViewFixture {
  protected:
    void SetUp() override {
        ChartViewFixture::SetUp();
        ShowLabelledTargets();
        g_NavTools.ShipShapeScale = 1 << 30;
        g_NavTools.TrackJoin = 1;
    }
};

// A chart of many colours from `seed`, so that a pixel put back wrongly shows.
inline kvo::raster::Raster PatternedChart(int width, int height, uint32_t seed) {
    kvo::raster::Raster r(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            r.SetPixel(x, y, (seed >> 8) & 0xFFFFFF);
        }
    return r;
}

}  // namespace targettest
