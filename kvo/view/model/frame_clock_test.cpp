#include "kvo/view/model/frame_clock.h"

#include <gtest/gtest.h>

namespace {

// 2024-03-05 00:00:00 UTC, a Tuesday.
constexpr int64_t kDay = 1709596800;

int64_t At(int h, int m, int s) {
    return kDay + h * 3600 + m * 60 + s;
}

TEST(FrameClock, PaneTextShowsTheInstrumentsTimeWhenThereIsOne) {
    EXPECT_EQ(ClockPaneText(At(6, 30, 5), At(1, 2, 3)), "UTC: Tue 05-03-24  06:30.05");
    EXPECT_EQ(ClockPaneText(0, At(23, 59, 59)), "GMT: Tue 05-03-24  23:59.59");
}

TEST(FrameClock, BellStrikesByHalfHourOfTheDay) {
    struct Case {
        int h, m, strikes;
    } cases[] = {{0, 0, 8}, {0, 30, 1}, {1, 30, 3},  {4, 0, 8},   {4, 30, 1},
                 {8, 0, 8}, {12, 0, 8}, {16, 30, 1}, {23, 30, 7}, {19, 0, 6}};
    for (const Case& c : cases) {
        auto strikes = ShipsBellStrikes(At(c.h, c.m, 0) - 1, At(c.h, c.m, 0), 1);
        ASSERT_TRUE(strikes.has_value()) << c.h << ":" << c.m;
        EXPECT_EQ(*strikes, c.strikes) << c.h << ":" << c.m;
    }
}

TEST(FrameClock, BellFiresOnceWhenTheHalfHourIsCrossedEvenByALateTick) {
    // The tick that would have shown 12:30:00 came late: 12:29:59 -> 12:30:02.
    EXPECT_EQ(ShipsBellStrikes(At(12, 29, 59), At(12, 30, 2), 3), 1);
    // The next tick does not strike again.
    EXPECT_FALSE(ShipsBellStrikes(At(12, 30, 2), At(12, 30, 3), 1).has_value());
    // Two ticks within the same second (a fast timer) strike once.
    EXPECT_EQ(ShipsBellStrikes(At(12, 29, 59), At(12, 30, 0), 1), 1);
    EXPECT_FALSE(ShipsBellStrikes(At(12, 30, 0), At(12, 30, 0), 0).has_value());
    // No half hour in between: silence.
    EXPECT_FALSE(ShipsBellStrikes(At(12, 0, 1), At(12, 29, 59), 119).has_value());
}

TEST(FrameClock, BellKeepsSilentAfterLongGapsAndBackwardClocks) {
    EXPECT_FALSE(ShipsBellStrikes(At(10, 0, 0), At(12, 30, 0), 9000).has_value());
    EXPECT_FALSE(ShipsBellStrikes(At(12, 30, 5), At(12, 29, 0), -65).has_value());
    // A daylight-saving jump of the wall clock from 01:59:59 to 03:00:00 is one
    // real second: the 03:00 bell strikes.
    EXPECT_EQ(ShipsBellStrikes(At(1, 59, 59), At(3, 0, 0), 1), 6);
}

TEST(FrameClock, AlarmClockFiresWhenItsMinuteIsCrossed) {
    EXPECT_TRUE(AlarmClockDue(630.0f, At(6, 29, 59), At(6, 30, 0)));
    EXPECT_TRUE(AlarmClockDue(630.0f, At(6, 29, 59), At(6, 30, 1)));  // late tick
    EXPECT_FALSE(AlarmClockDue(630.0f, At(6, 30, 0), At(6, 30, 1)));  // once
    EXPECT_FALSE(AlarmClockDue(630.0f, At(6, 30, 1), At(6, 31, 0)));
    EXPECT_TRUE(AlarmClockDue(0.0f, At(23, 59, 59), At(0, 0, 0) + 86400));
    EXPECT_TRUE(AlarmClockDue(629.9999f, At(6, 29, 59), At(6, 30, 0)));
    // A gap of two minutes still finds 06:30 inside it.
    EXPECT_TRUE(AlarmClockDue(630.0f, At(6, 28, 30), At(6, 30, 30)));
    EXPECT_FALSE(AlarmClockDue(630.0f, At(6, 0, 0), At(7, 0, 0)));
}

}  // namespace
