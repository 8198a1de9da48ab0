/*
 * Checks the display state, the stored switches, the call recorder and the searches through the
 * library's public calls, reading back through getters or the test-only functions of
 * kvo::chartlib. The library keeps one shared display state, so the fixture replaces it before
 * each test. Within a test the calls build on each other, and their order matters. Several tests
 * make a refused call and then check that the earlier value is still there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/chart_state.h"
#include "chartlib/ovlib.h"

namespace {

class ChartView : public ::testing::Test {
  protected:
    // State() returns one static object for the whole process; without this reset, a level or zoom
    // left by one test would reach the next.
    void SetUp() override { kvo::chartlib::State() = kvo::chartlib::ChartState{}; }
};

// The scales must fall strictly: ovGetLevelLetter keeps the last level whose scale is at least the
// one asked, so two equal scales would give the wrong letter.
TEST_F(ChartView, LevelsHaveFallingScalesAndLetters) {
    uint32_t previous = UINT32_MAX;
    for (short level = 0; level <= OV_LEVEL_DUZ; ++level) {
        ASSERT_EQ(ovSetLevel(level), 0);
        EXPECT_EQ(ovGetLevel(), level);
        const uint32_t scale = ovGetScale();
        EXPECT_LT(scale, previous);
        previous = scale;
        EXPECT_EQ(ovGetLevelLetter(scale), kvo::chartlib::kLevels[level].letter);
    }
    // One below the finest scale is still met by every level, so the search ends on the last
    // letter.
    EXPECT_EQ(ovGetLevelLetter(ovGetScale() - 1), kvo::chartlib::kLevels[OV_LEVEL_DUZ].letter);
    EXPECT_EQ(ovSetLevel(-1), 1);
    EXPECT_EQ(ovSetLevel(OV_LEVEL_DUZ + 1), 1);
    EXPECT_EQ(ovGetLevel(), OV_LEVEL_DUZ);
}

TEST_F(ChartView, ChangeLevelStopsAtBothEnds) {
    ovSetLevel(1);
    EXPECT_EQ(ovChangeLevel(-1), 0);
    EXPECT_EQ(ovGetLevel(), 0);
    EXPECT_EQ(ovChangeLevel(-1), OV_NO_FURTHER_LEVEL);
    EXPECT_EQ(ovGetOverZoomState(), 0);
    // Under-zooming allowed: one more step out, shown as under-zoom.
    EXPECT_EQ(ovSetUnderZoomPossible(1), 0);
    // The level is already 0, so the step halves the zoom factor instead, from 1.0 to 0.5.
    EXPECT_EQ(ovChangeLevel(-1), 0);
    EXPECT_LT(ovGetOverZoomState(), 0);
    EXPECT_EQ(ovSetUnderZoomPossible(0), 1);

    ovSetLevel(OV_LEVEL_DUZ);
    // Undoes the 0.5 left from under-zooming. Otherwise the over-zoom step below would only reach
    // 0.5 * 2 = 1.0, and the state would read 0.
    ovSetExpFactor(1.0);
    EXPECT_EQ(ovChangeLevel(1), OV_NO_FURTHER_LEVEL);
    ovSetOverZoom(1);
    EXPECT_EQ(ovChangeLevel(1), 0);
    EXPECT_GT(ovGetOverZoomState(), 0);
    EXPECT_EQ(ovGetLevel(), OV_LEVEL_DUZ);
}

TEST_F(ChartView, ExpansionFactorIsKeptWithinItsLimits) {
    ovSetExpFactor(100.0);
    EXPECT_DOUBLE_EQ(ovGetExpFactor(), ovGetDuzZoomFactor());
    ovSetExpFactor(0.01);
    EXPECT_DOUBLE_EQ(ovGetExpFactor(), 0.15);
    // The setter refuses NaN before std::clamp, which is not defined for it; the 0.15 must
    // survive.
    EXPECT_EQ(ovSetExpFactor(std::nan("")), 1);
    EXPECT_DOUBLE_EQ(ovGetExpFactor(), 0.15);
}

TEST_F(ChartView, HomeDatumRegionAndFix) {
    ovHome(1234567, -7654321);
    int n = 0, e = 0;
    ovGetHome(&n, &e);
    EXPECT_EQ(n, 1234567);
    EXPECT_EQ(e, -7654321);
    EXPECT_EQ(ovSetDatumOffset(-46, 120), 0);
    EXPECT_EQ(ovSetDatumOffset(500000, 0), 1);  // not a datum shift: refused
    EXPECT_EQ(kvo::chartlib::State().datumNorth, -46);
    EXPECT_EQ(ovSetChartRegion(0, 0, 1920, 1080), 0);
    EXPECT_EQ(kvo::chartlib::RegionWidth(), 1920);
    EXPECT_EQ(kvo::chartlib::RegionHeight(), 1080);
    int x = 10, y = 80;
    // Turns y from downward to upward within the region: 1080 - 80 = 1000.
    ovgiWinPix2LibPix(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 1000);
}

TEST_F(ChartView, SwitchesAreStoredAndReadable) {
    using namespace kvo::chartlib;
    EXPECT_EQ(Switch("ovSetGrid"), -1);
    ovSetGrid(1);
    ovSetBoundings(0x101);  // the low byte is what counts
    ovSetExist(147, 0);
    ovSetCoverage(6, 1);
    ovSetMeasuringUnitConversion(9, 268);
    EXPECT_EQ(Switch("ovSetGrid"), 1);
    EXPECT_EQ(Switch("ovSetBoundings"), 1);
    EXPECT_EQ(ObjectExist(147), 0);
    // Codes, levels and kinds that were not set must show their defaults: 1 here, 0 for coverage,
    // -1 for a unit.
    EXPECT_EQ(ObjectExist(411), 1);
    EXPECT_EQ(Coverage(6), 1);
    EXPECT_EQ(Coverage(7), 0);
    EXPECT_EQ(MeasuringUnit(9), 268);
    EXPECT_EQ(MeasuringUnit(2), -1);
    ovSetNamesRotationMode(0);
    EXPECT_EQ(ovGetNamesRotationMode(), 0);
}

TEST_F(ChartView, RecorderKeepsCallsInOrder) {
    using namespace kvo::chartlib;
    ovSetGrid(1);  // before recording: not kept
    StartRecording();
    ovSetExist(412, 1);
    ovSetPerspectiveView(0);
    int n, e;
    ovDegree2Merc(1.5, 2.25, &n, &e);
    StopRecording();
    ovSetGrid(0);
    // Output pointers leave no trace in the line, and the list stays readable after recording has
    // stopped.
    EXPECT_EQ(RecordedCalls(),
              (std::vector<std::string>{"ovSetExist(412,1)", "ovSetPerspectiveView(0)",
                                        "ovDegree2Merc(1.5,2.25)"}));
}

TEST_F(ChartView, WithoutChartFilesSearchesAndStationsFindNothing) {
    unsigned char buffer[300 * OV_NEAR_OBJECT_SIZE] = {};
    int count = 19;
    EXPECT_EQ(ovGetNearestPorts(0, 0, 244, buffer, &count), 0);
    EXPECT_EQ(count, 0);
    count = 19;
    ovGetNearestObjects(0, 0, 242, buffer, &count);
    EXPECT_EQ(count, 0);
    count = 300;
    // Nothing is found, so the radius doubles from 17 up to 8 times its start, 136, before the
    // call returns 0 and ends the loop.
    int radius = 17;
    while (ovFindNearExt(0x1ffff, 10, 10, buffer, &count, &radius)) {
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ovFindNear(0x1ffff, 10, 10, buffer), 0);
    EXPECT_EQ(ovGetNumOfCartridges(), 0);
    EXPECT_NE(ovGetCdgInfo(0, buffer), 0);
    EXPECT_EQ(ovExpandObject(buffer, buffer), 0);
    ovDate d{2026, 12, 19};
    EXPECT_EQ(ovStartPrediction(1, 2, &d, 0.25), 0);
    // Starts at 1, 1 so that the zero speed below proves the failed call cleared the result.
    ovStreamPrediction p{1, 1};
    EXPECT_NE(ovGetStreamPrediction(buffer, &d, nullptr, &p), 0);
    EXPECT_EQ(p.speed, 0.0f);
}

}  // namespace
