#include "kvo/view/model/frame_placement.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <vector>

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
    FramePlacement p = RestoreFramePlacement(profile, {kWork});
    EXPECT_TRUE(p.maximise);
    EXPECT_EQ(MinMax(), 1);
    EXPECT_EQ(p.normal.left, 40);
    EXPECT_EQ(p.normal.right, 1880);
    EXPECT_EQ(p.normal.top, 60);
    EXPECT_EQ(p.normal.bottom, 1020);
}

// The first start's choice is in the file for the next start, and a
// window that reopens maximised does not write it again.
TEST_F(PlacementTest, TheMaximisedChoiceReachesTheFileOnce) {
    const std::filesystem::path file = dir / "first.ini";
    {
        ProfileStore first(file);
        RestoreFramePlacement(first, {kWork});
    }  // its save on its way is made before it goes
    ASSERT_EQ(ProfileStore(file).GetInt("Settings\\Windows", "pos_minmax", -1), 1);
    const auto written = std::filesystem::last_write_time(file);
    std::filesystem::last_write_time(file, written - std::chrono::hours(1));
    {
        ProfileStore next(file);
        EXPECT_TRUE(RestoreFramePlacement(next, {kWork}).maximise);
    }
    EXPECT_EQ(std::filesystem::last_write_time(file), written - std::chrono::hours(1))
        << "the same choice was saved again";
}

TEST_F(PlacementTest, ANormalWindowComesBackWhereItWas) {
    StoreFramePlacement(profile, {100, 50, 900, 700}, false);
    FramePlacement p = RestoreFramePlacement(profile, {kWork});
    EXPECT_FALSE(p.maximise);
    EXPECT_EQ(MinMax(), 0);
    EXPECT_EQ(p.normal.left, 100);
    EXPECT_EQ(p.normal.top, 50);
    EXPECT_EQ(p.normal.right, 900);
    EXPECT_EQ(p.normal.bottom, 700);
}

TEST_F(PlacementTest, AWindowClosedMaximisedOrMinimisedReopensMaximised) {
    StoreFramePlacement(profile, {0, 0, 1920, 1080}, true);
    FramePlacement p = RestoreFramePlacement(profile, {kWork});
    EXPECT_TRUE(p.maximise);
    EXPECT_EQ(p.normal.left, 40);
    EXPECT_EQ(p.normal.bottom, 1020);
}

TEST_F(PlacementTest, AWindowStoredOffEveryScreenOrTooSmallIsBroughtBack) {
    for (ScreenRect stored : {ScreenRect{3000, 100, 3800, 700}, ScreenRect{10, 10, 60, 60}}) {
        StoreFramePlacement(profile, stored, false);
        FramePlacement p = RestoreFramePlacement(profile, {kWork});
        EXPECT_EQ(p.normal.left, 40);
        EXPECT_EQ(p.normal.right, 1880);
    }
}

// Edges near the ends of the number range, as a damaged or hand-edited
// profile may hold them: no window of absurd size, no arithmetic overflow.
TEST_F(PlacementTest, ADamagedPlacementOfAbsurdSizeIsBroughtBack) {
    const ScreenRect damaged[] = {
        {2000000000, 100, 2100000000, 700},
        {-2000000000, 0, 2000000000, 1000},
        {0, -2147483647, 1000, 2147483647},
    };
    for (const ScreenRect& stored : damaged) {
        StoreFramePlacement(profile, stored, false);
        FramePlacement p = RestoreFramePlacement(profile, {kWork});
        EXPECT_EQ(p.normal.left, 40) << stored.left;
        EXPECT_EQ(p.normal.top, 60) << stored.left;
        EXPECT_EQ(p.normal.right, 1880) << stored.left;
        EXPECT_EQ(p.normal.bottom, 1020) << stored.left;
    }
}

// A second screen to the right of the primary one, and one above it.
TEST_F(PlacementTest, AWindowOnAnotherScreenStaysThere) {
    const std::vector<ScreenRect> screens = {kWork, {1920, 0, 3840, 1200}, {0, -1080, 1920, 0}};
    struct Case {
        ScreenRect stored;
        bool maximised;
        ScreenRect expected;
    };
    const Case cases[] = {
        {{2000, 100, 3000, 900}, false, {2000, 100, 3000, 900}},
        {{300, -900, 1500, -100}, false, {300, -900, 1500, -100}},
        // Closed maximised there: maximised there again, un-maximising to a window inside it.
        {{1920, 0, 3840, 1200}, true, {1960, 60, 3800, 1140}},
        // Off every screen: back on the primary one.
        {{5000, 100, 5800, 700}, false, {40, 60, 1880, 1020}},
    };
    for (const Case& c : cases) {
        StoreFramePlacement(profile, c.stored, c.maximised);
        FramePlacement p = RestoreFramePlacement(profile, screens);
        EXPECT_EQ(p.maximise, c.maximised) << c.stored.left;
        EXPECT_EQ(p.normal.left, c.expected.left) << c.stored.left;
        EXPECT_EQ(p.normal.top, c.expected.top) << c.stored.left;
        EXPECT_EQ(p.normal.right, c.expected.right) << c.stored.left;
        EXPECT_EQ(p.normal.bottom, c.expected.bottom) << c.stored.left;
    }
}

}  // namespace
