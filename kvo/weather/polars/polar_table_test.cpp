// The polar table's addressing: angle columns, knot rows, the true wind
// angle of live data, lookups that never leave the table, and the optimum
// pair of a side and direction.
#include "kvo/weather/polars/polar_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PolarTable, AnglesMapToColumnsWithBothDownwindEndsApart) {
    const struct {
        int angle, column;
    } cases[] = {{-500, 0}, {-181, 0},  {-180, 0},  {-1, 179}, {0, 180},
                 {1, 181},  {180, 360}, {181, 360}, {999, 360}};
    for (const auto& c : cases)
        EXPECT_EQ(PolarTable::PolarAngleToIndex(c.angle), c.column) << c.angle;
}

TEST(PolarTable, WindSpeedsRoundToKnotRowsAndStopAtTheLastOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double knots;
        int row;
    } cases[] = {{0, 0},   {0.4, 0}, {0.5, 1},  {11.49, 11}, {11.5, 12}, {59.6, 60},
                 {60, 60}, {75, 60}, {1e9, 60}, {-3, 0},     {nan, 0},   {INFINITY, 0}};
    for (const auto& c : cases) EXPECT_EQ(PolarTable::KnotRow(c.knots), c.row) << c.knots;
}

TEST(PolarTable, TheTrueWindAngleIsCourseMinusWindFoldedAndRounded) {
    const struct {
        double cog, twd;
        int angle;
    } cases[] = {
        {0, 45, -45}, {0, 315, 45}, {10, 350, 20}, {350, 10, -20}, {0, 180, 180},  {180, 0, 180},
        {90, 90, 0},  {0, 0.5, -1}, {0, 359.5, 1}, {0, 44.6, -45}, {720, 45, -45},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PolarTable::TrueWindAngle(c.cog, c.twd), c.angle) << c.cog << " " << c.twd;
}

TEST(PolarTable, StartsEmptyAndNoLookupLeavesTheTable) {
    PolarTable table;
    for (int row : {0, 30, 60, 82})
        for (int column : {0, 180, 360, 364}) EXPECT_EQ(table.Cell(row, column).average, 0);
    table.Cell(82, 364).average = 7;
    table.Cell(0, 0).average = 3;
    const PolarTable& read = table;
    EXPECT_EQ(read.Cell(83, 364).average, 0) << "a row past the end reads as empty";
    EXPECT_EQ(read.Cell(-1, 0).average, 0);
    EXPECT_EQ(read.Cell(0, 365).average, 0);
    EXPECT_EQ(read.Optimum(83).starboard_upwind_speed, 0);
    // Writes stay inside: clamped to the nearest cell.
    table.Cell(500, 900).count = 4;
    EXPECT_EQ(read.Cell(82, 364).count, 4);

    table.Optimum(12).port_upwind_speed = 5;
    table.ClearTable();
    EXPECT_EQ(read.Cell(82, 364).average, 0);
    EXPECT_EQ(read.Cell(0, 0).average, 0);
    EXPECT_EQ(read.Optimum(12).port_upwind_speed, 0);
}

TEST(PolarTable, TheOptimumPairFollowsTheSideAndDirection) {
    PolarOptimumRow row{5.8f, -42, 6.5f, -150, 5.9f, 41, 6.6f, 152};
    const struct {
        int twa;
        float speed;
        int angle;
    } cases[] = {{0, 5.9f, 41},    {45, 5.9f, 41},    {90, 5.9f, 41},
                 {91, 6.6f, 152},  {180, 6.6f, 152},  {-1, 5.8f, -42},
                 {-90, 5.8f, -42}, {-91, 6.5f, -150}, {-180, 6.5f, -150}};
    for (const auto& c : cases) {
        const PolarOptimum best = PolarTable::OptimumFor(row, c.twa);
        EXPECT_EQ(best.speed, c.speed) << c.twa;
        EXPECT_EQ(best.angle, c.angle) << c.twa;
    }
}

}  // namespace
