#pragma once
// A chart view for the target tests: 800 x 600 pixels centred on 52 N
// 4 E at level 9, with a raster in the view's y-up mapping; a clock the
// tests set; and warning outputs that record instead of sounding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/targets/draw_switches_test_support.h"
#include "kvo/targets/targets.h"
#include "kvo/view/targets/dangerous_target_warning.h"
#include "platform/raster/dc.h"

namespace targettest {

inline constexpr int kViewWidth = 800;
inline constexpr int kViewHeight = 600;
inline constexpr double kViewLat = 52.0;
inline constexpr double kViewLon = 4.0;

inline int64_t g_now = 1700000000;
inline int64_t Now() {
    return g_now;
}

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
        SetActiveChartViewBottom(nullptr);
        SetTargetClock(nullptr);
    }
    kvo::raster::Raster raster{kViewWidth, kViewHeight, 0xE0D0B0};
    kvo::raster::DC dc{raster};
    SavedDrawSwitches switches;
};

// Records what the warning would sound and say; the targets channel is on.
class RecordingWarnings : public DangerWarningOutputs {
  public:
    void SoundCollisionAlarm() override { ++alarms; }
    bool TargetsChannelEnabled() override { return channel; }
    bool SpeechBusy() override { return busy; }
    void Speak(const std::string& text) override { spoken.push_back(text); }
    int alarms = 0;
    bool channel = true;
    bool busy = false;
    std::vector<std::string> spoken;
};

}  // namespace targettest
