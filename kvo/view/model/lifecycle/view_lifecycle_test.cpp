// The chart view's shut-down order (every timer stopped before anything is
// saved or freed), the one initial update, the cursor form at the bottom
// border and the night colours.

#include "kvo/view/model/lifecycle/view_lifecycle.h"

#include <gtest/gtest.h>

#include "kvo/core/util/system_colours.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/view/panels/view_panels.h"

namespace {

using kvo::raster::Rgb;

// A host that does no work: each call adds one entry to steps, so a test can compare the whole
// sequence at once.
class RecordingShutdown : public ViewShutdownHost {
  public:
    void KillTimer(int id) override { steps.push_back("kill " + std::to_string(id)); }
    void RestoreSystemColours() override { steps.push_back("colours"); }
    void LogPastTrackOnExit() override { steps.push_back("log track"); }
    void SaveLastTrack() override { steps.push_back("save track"); }
    void FlushPastTrack() override { steps.push_back("flush track"); }
    void SaveWaypoints() override { steps.push_back("save waypoints"); }
    void DeleteAllWaypoints() override { steps.push_back("free waypoints"); }
    void DestroyPanels() override { steps.push_back("panels"); }
    void DestroyPanelMenu() override { steps.push_back("panel menu"); }
    void SaveCanvasWindow() override { steps.push_back("canvas"); }
    void SaveGribSettings() override { steps.push_back("grib"); }
    void RemoveAllRoutes() override { steps.push_back("routes"); }
    std::vector<std::string> steps;
};

TEST(ViewShutdown, EveryTimerStopsFirstThenTheSavesInTheirOrder) {
    RecordingShutdown host;
    RunViewShutdown(host);
    // The kills must come in the order of ChartViewModel::kTimerIds and the rest in the order of
    // the step table. Adding, dropping or moving an entry in either fails this test until the list
    // here follows.
    const std::vector<std::string> expected = {
        "kill 5050", "kill 4800",  "kill 1000",  "kill 1999",   "kill 60000",     "kill 100",
        "colours",   "log track",  "save track", "flush track", "save waypoints", "free waypoints",
        "panels",    "panel menu", "canvas",     "grib",        "routes"};
    EXPECT_EQ(host.steps, expected);
}

TEST(ViewShutdown, TheCanvasWindowIsKeptAsTheWeatherWindowsAre) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    // The rectangle is left 12, top 34, right 1600, bottom 1000. The stored text has 01600 before
    // 00034, so writing the fields in the rectangle's own order would fail here.
    SaveCanvasWindow(profile, {12, 34, 1600, 1000});
    EXPECT_EQ(profile.GetString("Settings\\GRIBS\\WindowPos", "Canvas Win", ""),
              "00012 01600 00034 01000");
}

TEST(InitialUpdate, OnlyTheFirstPasses) {
    InitialUpdateGuard guard;
    EXPECT_TRUE(guard.Pass());
    EXPECT_FALSE(guard.Pass());
    // A third call shows that the guard stays shut and does not alternate.
    EXPECT_FALSE(guard.Pass());
}

TEST(CursorForm, ComesUpFromTheBottomBorderNearTheLeftEdge) {
    const kvo::raster::Rect view{100, 50, 1100, 850};
    kvo::raster::Rect place;
    // x 199 is 99 pixels in from left 100, the last column that passes, and y 848 is 850 - 2. The
    // form's top is then 850 - 120 = 730 and its right edge 100 + 300 = 400.
    EXPECT_TRUE(CursorFormPlace(199, 848, view, false, 300, 120, &place));
    EXPECT_EQ(place.left, 100);
    EXPECT_EQ(place.bottom, 850);
    EXPECT_EQ(place.top, 730);
    EXPECT_EQ(place.right, 400);
    EXPECT_FALSE(CursorFormPlace(200, 848, view, false, 300, 120, &place)) << "100 px in";
    // y 847 is 3 pixels above the bottom, one off the only row that counts.
    EXPECT_FALSE(CursorFormPlace(150, 847, view, false, 300, 120, &place)) << "not the border";
    EXPECT_FALSE(CursorFormPlace(150, 848, view, true, 300, 120, &place)) << "already shown";
}

}  // namespace
