#pragma once
// Tests on the demo harbour: the chart library started on the demo's chart
// file with the tests' harmonics file (chartlib/testdata/charleston.tcd,
// which the first chart folder holds), never the system's.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "testing/test_support.h"

namespace kvo::chartlib::testing {

inline std::string TestDataFolder() {
    return (kvo::testing::SourceDir() / "chartlib" / "testdata").string();
}
inline std::string DemoChartsFolder() {
    return (kvo::testing::SourceDir() / "demo" / "DemoCharts").string();
}

class DemoHarbour : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetForTests();
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, TestDataFolder().c_str());
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, DemoChartsFolder().c_str());
        m_Init = ovInit();
    }
    void TearDown() override { ResetForTests(); }

    // The near-object entry of the first object of `code` near a position,
    // searched at level `level` around it.
    ovNearObject ObjectAt(double lat, double lon, int code, short level = 10) {
        int n, e;
        ovDegree2Merc(lat, lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        ovSetChartRegion(0, 0, 800, 600);
        int x, y;
        ovMerc2Screen(e, n, &x, &y);
        ovNearObject found[50];
        const int count = ovFindNear(0x1ffff, x, y, found);
        for (int i = 0; i < count; ++i)
            if (found[i].code == code) return found[i];
        ADD_FAILURE() << "no object " << code << " at " << lat << ", " << lon;
        return ovNearObject{};
    }

    int m_Init = -1;
};

// The demo's stations, where their harmonics records put them.
inline constexpr double kTideLat = 32.7808, kTideLon = -79.9236;
inline constexpr double kStreamLat = 32.7560, kStreamLon = -79.8703;

}  // namespace kvo::chartlib::testing
