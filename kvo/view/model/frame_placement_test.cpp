#include "kvo/view/model/frame_placement.h"

#include <gtest/gtest.h>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

using kvo::profile::ProfileStore;

const ScreenRect kWork{0, 0, 1920, 1080};

struct PlacementTest : ::testing::Test {
    kvo::testing::TempDir dir;
    ProfileStore profile{dir / "kvo.ini"};
    int MinMax() const { return profile.GetInt("Settings\\Windows", "pos_minmax", -1); }
};

TEST_F(PlacementTest, FirstStartWritesMinMaxAndOpensMaximised) {
    FramePlacement p = RestoreFramePlacement(profile, kWork);
    EXPECT_TRUE(p.maximise);
    EXPECT_EQ(MinMax(), 1);
    EXPECT_EQ(p.normal.left, 40);
    EXPECT_EQ(p.normal.right, 1880);
    EXPECT_EQ(p.normal.top, 60);
    EXPECT_EQ(p.normal.bottom, 1020);
}

TEST_F(PlacementTest, ANormalWindowComesBackWhereItWas) {
    StoreFramePlacement(profile, {100, 50, 900, 700}, false);
    FramePlacement p = RestoreFramePlacement(profile, kWork);
    EXPECT_FALSE(p.maximise);
    EXPECT_EQ(MinMax(), 0);
    EXPECT_EQ(p.normal.left, 100);
    EXPECT_EQ(p.normal.top, 50);
    EXPECT_EQ(p.normal.right, 900);
    EXPECT_EQ(p.normal.bottom, 700);
}

TEST_F(PlacementTest, AWindowClosedMaximisedOrMinimisedReopensMaximised) {
    StoreFramePlacement(profile, {0, 0, 1920, 1080}, true);
    FramePlacement p = RestoreFramePlacement(profile, kWork);
    EXPECT_TRUE(p.maximise);
    EXPECT_EQ(p.normal.left, 40);
    EXPECT_EQ(p.normal.bottom, 1020);
}

TEST_F(PlacementTest, AWindowStoredOffEveryScreenOrTooSmallIsBroughtBack) {
    for (ScreenRect stored : {ScreenRect{3000, 100, 3800, 700}, ScreenRect{10, 10, 60, 60}}) {
        StoreFramePlacement(profile, stored, false);
        FramePlacement p = RestoreFramePlacement(profile, kWork);
        EXPECT_EQ(p.normal.left, 40);
        EXPECT_EQ(p.normal.right, 1880);
    }
}

}  // namespace
