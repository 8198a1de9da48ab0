// The controller's level and zoom decisions against the chart library's
// call recorder: the level change inward from a scale of 500, the
// under-zoom setting read and put back, the within-level zoom, the
// expansion steps at their limits, the datum shift from the settings and
// the sector wedge.

#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/raster.h"
#include "testing/test_support.h"

namespace {

using kvo::chartlib::RecordedCalls;
using kvo::chartlib::StartRecording;

// The library keeps its state between calls, so it is reset on both sides of each test. The 800 by
// 600 region matches the raster used for the sector points.
struct ScaleCtl : ::testing::Test {
    void SetUp() override {
        kvo::chartlib::ResetForTests();
        ovSetChartRegion(0, 0, 800, 600);
    }
    void TearDown() override {
        kvo::chartlib::StopRecording();
        kvo::chartlib::ResetForTests();
    }
    // The recorded calls whose name starts with one of `names`.
    static std::vector<std::string> Calls(std::initializer_list<const char*> names) {
        // The bracket is part of the match, so a name does not also catch longer names that begin
        // with it. The result keeps the order in which the calls were made, whatever the order of
        // `names`, and the tests below rely on that for sequences.
        std::vector<std::string> out;
        for (const std::string& c : RecordedCalls())
            for (const char* n : names)
                if (c.rfind(std::string(n) + "(", 0) == 0) out.push_back(c);
        return out;
    }
};

TEST_F(ScaleCtl, ALevelStepInwardNeedsAScaleOfAtLeast500) {
    const struct {
        uint32_t scale;
        bool byLevel;
    } cases[] = {{500, true}, {499, false}, {100000, true}};
    // 500 and 499 sit on either side of the limit in CanZoomInByLevel. Level and expansion are set
    // anew in each round because the step before has changed one or the other.
    for (const auto& k : cases) {
        ovSetLevel(5);
        ovSetExpFactor(1.0);
        kvo::chartlib::SetScaleForTests(k.scale);
        StartRecording();
        EXPECT_EQ(ZoomStep(1, false), 0);
        const auto changes = Calls({"ovChangeLevel"});
        EXPECT_EQ(changes.size(), k.byLevel ? 1u : 0u) << k.scale;
        if (k.byLevel) {
            EXPECT_EQ(ovGetLevel(), 6);
        } else {
            // Below the limit the step falls back to the expansion factor, 1.0 x 1.2, and the
            // level is left alone.
            EXPECT_EQ(Calls({"ovSetExpFactor"}), std::vector<std::string>{"ovSetExpFactor(1.2)"});
        }
    }
    kvo::chartlib::SetScaleForTests(0);
}

TEST_F(ScaleCtl, OutwardAtLevelZeroOnlyWhileUnderZoomingIsAllowedAndTheSettingStays) {
    for (int allowed : {0, 1}) {
        ovSetLevel(0);
        ovSetExpFactor(1.0);
        ovSetUnderZoomPossible(allowed);
        StartRecording();
        EXPECT_EQ(CanZoomOutByLevel(), allowed == 1);
        // Reading the setting takes exactly two calls, one that writes 1 and one that puts the old
        // value back. The round with 0 is the telling one, as with 1 both calls look alike.
        EXPECT_EQ(
            Calls({"ovSetUnderZoomPossible"}),
            (std::vector<std::string>{"ovSetUnderZoomPossible(1)",
                                      "ovSetUnderZoomPossible(" + std::to_string(allowed) + ")"}));
        // The setter returns the former value, so writing the same value again serves as a read.
        EXPECT_EQ(ovSetUnderZoomPossible(allowed), allowed) << "put back as it was";
    }
    // Over-zoomed at level 0: out by level whatever the setting.
    ovSetUnderZoomPossible(0);
    // Expansion 2.0 at level 0 makes the over-zoom state positive, which CanZoomOutByLevel accepts
    // without looking at the under-zoom setting.
    ovSetExpFactor(2.0);
    EXPECT_TRUE(CanZoomOutByLevel());
}

TEST_F(ScaleCtl, TheWithinLevelZoomChangesLevelPastOne) {
    ovSetLevel(6);
    ovSetExpFactor(0.85);  // 0.85 x 1.2 = 1.02
    StartRecording();
    EXPECT_EQ(ZoomStep(1, true), 0);
    // The order counts as well: the level changes first, then the expansion is set for the new
    // level.
    EXPECT_EQ(Calls({"ovChangeLevel", "ovSetExpFactor"}),
              (std::vector<std::string>{"ovChangeLevel(1)", "ovSetExpFactor(0.9)"}));
    EXPECT_EQ(ovGetLevel(), 7);
    // 0.8 x 1.2 = 0.96 is still within 1.0, so this step only raises the expansion.
    ovSetExpFactor(0.8);
    StartRecording();
    EXPECT_EQ(ZoomStep(1, true), 0);
    EXPECT_TRUE(Calls({"ovChangeLevel"}).empty());
    EXPECT_NEAR(ovGetExpFactor(), 0.96, 1e-12);
    // Outward below 0.15 changes level too.
    ovSetExpFactor(0.17);
    StartRecording();
    // 0.17 x 0.8333 is about 0.142, below the lowest zoom of 0.15.
    ZoomStep(-1, true);
    EXPECT_EQ(Calls({"ovChangeLevel"}), std::vector<std::string>{"ovChangeLevel(-1)"});
}

TEST_F(ScaleCtl, TheExpansionStepsStopAtTheirLimits) {
    ovSetLevel(OV_LEVEL_DUZ);
    // Starting at the upper limit itself, a further factor of 1.2 must be refused with 4.
    ovSetExpFactor(ovGetDuzZoomFactor());
    EXPECT_EQ(StepExpansionFactor(1), 4);
    // 0.16 x 0.8333 is about 0.133, under 0.15, so the step is refused and the factor must keep
    // its value.
    ovSetExpFactor(0.16);
    EXPECT_EQ(StepExpansionFactor(-1), 4);
    EXPECT_DOUBLE_EQ(ovGetExpFactor(), 0.16) << "nothing changed";
    ovSetExpFactor(1.0);
    EXPECT_EQ(StepExpansionFactor(-1), 0);
    EXPECT_DOUBLE_EQ(ovGetExpFactor(), 0.8333333333333334);
}

TEST_F(ScaleCtl, ResetExpansionAndSetLevelAtTrueScale) {
    ovSetLevel(8);
    ovSetExpFactor(2.5);
    StartRecording();
    ResetExpansion();
    // The list also fixes the sequence inside SetLevel: both factors are set before the level is
    // chosen. The last entry shows that the current level, 8, is the one chosen again.
    EXPECT_EQ(Calls({"ovSetUseTrueScale", "ovSetAutoExpFactor", "ovSetExpFactor", "ovSetLevel"}),
              (std::vector<std::string>{"ovSetUseTrueScale(3)", "ovSetAutoExpFactor(1)",
                                        "ovSetExpFactor(1)", "ovSetLevel(8)"}));
    StartRecording();
    EXPECT_EQ(InitChangeLevelMode(), 0);
    EXPECT_EQ(RecordedCalls(), std::vector<std::string>{"ovSetChangeLevelMode(2)"});
    StartRecording();
    SetLightAnimation(0);
    // The calls are compared unfiltered: the sectors are switched on even when the animation is
    // switched off.
    EXPECT_EQ(RecordedCalls(),
              (std::vector<std::string>{"ovSetLightSectors(1)", "ovSetLightAnimation(0)"}));
}

TEST_F(ScaleCtl, TheDatumShiftFromTheSettings) {
    kvo::testing::TempDir dir;
    // The settings go to a file in a temporary directory, so the test neither reads nor changes a
    // user's own.
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    int north = 0, east = 0;
    ovDegree2Merc(50.0, -4.0, &north, &east);
    ovHome(north, east);
    // The shifts start at 9, so the zeros checked below must have been written by the call.
    double lat = 9, lon = 9;
    for (const char* none : {"0", "0.0"}) {
        profile.WriteString("Settings", "LAT Offset", none);
        profile.WriteString("Settings", "LNG Offset", none);
        StartRecording();
        EXPECT_EQ(ApplyDatumOffset(&lat, &lon, false), 0);
        EXPECT_TRUE(Calls({"ovSetDatumOffset"}).empty()) << "no shift: nothing is called";
        EXPECT_EQ(lat, 0.0);
    }
    profile.WriteString("Settings", "LAT Offset", "1.5");
    profile.WriteString("Settings", "LNG Offset", "-3");
    StartRecording();
    EXPECT_EQ(ApplyDatumOffset(&lat, &lon, false), 0);
    // Minutes become degrees: 1.5 / 60 = 0.025 and -3 / 60 = -0.05.
    EXPECT_DOUBLE_EQ(lat, 0.025);
    EXPECT_DOUBLE_EQ(lon, -0.05);
    int shiftedNorth = 0, shiftedEast = 0;
    // The expected offset is built from the shifted centre, 50 + 0.025 and -4 - 0.05, and then
    // taken as centre minus shifted centre.
    ovDegree2Merc(50.025, -4.05, &shiftedNorth, &shiftedEast);
    EXPECT_EQ(Calls({"ovSetDatumOffset"}),
              std::vector<std::string>{"ovSetDatumOffset(" + std::to_string(north - shiftedNorth) +
                                       "," + std::to_string(east - shiftedEast) + ")"});
    StartRecording();
    // The file still holds 1.5 and -3. A reset ignores them and clears the library's offset with
    // zeros.
    EXPECT_EQ(ApplyDatumOffset(&lat, &lon, true), 0);
    EXPECT_EQ(lat, 0.0);
    EXPECT_EQ(RecordedCalls(), std::vector<std::string>{"ovSetDatumOffset(0,0)"});
}

TEST_F(ScaleCtl, TheSectorRimLiesTenDegreesEitherSideOfItsAngle) {
    SectorPoint pts[4];
    MakeSectorPoints(1000, 2000, pts, 0.0, 10, 1.0f);
    EXPECT_EQ(pts[0], (SectorPoint{2000, 1000}));
    EXPECT_EQ(pts[3], pts[0]);
    const double r = 1200.0;
    EXPECT_EQ(pts[1], (SectorPoint{2000 + int(std::trunc(r * std::cos(10 * M_PI / 180))),
                                   1000 + int(std::trunc(r * std::sin(10 * M_PI / 180)))}));
    // Exact equality holds because both rim points are truncated towards zero, so the rounding is
    // the same on either side of east.
    EXPECT_EQ(pts[2].east, pts[1].east);
    EXPECT_EQ(pts[2].north - 1000, -(pts[1].north - 1000)) << "mirrored about east";
    // Truncation to whole units turns the rim slightly: 208 over 1181 is about 9.99 degrees, hence
    // the tolerance.
    EXPECT_NEAR(std::atan2(pts[1].north - 1000, pts[1].east - 2000) * 180 / M_PI, 10.0, 0.1);
    // Screen points: the library's y counts up from the client's bottom.
    kvo::raster::Raster raster(800, 600);
    kvo::raster::DC dc(raster);
    kvo::raster::Point screen[4];
    MercToLogicalPoints(pts, screen, 4, dc, {0, 0, 800, 600});
    int x = 0, y = 0;
    ovMerc2Screen(pts[1].east, pts[1].north, &x, &y);
    // The new dc has no mapping set, so the expected point is just the library's x and the flipped
    // y.
    EXPECT_EQ(screen[1], (kvo::raster::Point{x, 600 - y}));
}

}  // namespace
