// The two interpolation passes on the knot rows.
#include "kvo/weather/polars/polar_interpolate.h"

#include <gtest/gtest.h>

namespace {

using namespace kvo::polars;

PolarCell& At(PolarTable& t, int row, int angle) {
    return t.Cell(row, PolarTable::PolarAngleToIndex(angle));
}

void Put(PolarTable& t, int row, int angle, float average, int count = 12) {
    At(t, row, angle).average = average;
    At(t, row, angle).count = count;
}

TEST(PolarInterpolate, ARowWithOnlyItsPlus180CellGetsTheSameAtMinus180) {
    PolarTable t;
    Put(t, 5, 180, 6.0f);
    InterpolatePass1(t);
    EXPECT_FLOAT_EQ(At(t, 5, -180).average, 6.0f);
    EXPECT_EQ(At(t, 5, -180).count, kMarkMirrored);
}

TEST(PolarInterpolate, ANearlyEmptyRowIsFilledFromTheRowsAboveAndBelow) {
    PolarTable t;
    for (int a = -180; a <= 180; ++a) Put(t, 9, a, 3.0f);
    Put(t, 10, 100, 4.0f);  // one filled cell only
    Put(t, 12, 50, 6.0f);
    InterpolatePass1(t);
    // P + (Q - P) / 3 with row 9 above and row 12 below.
    EXPECT_FLOAT_EQ(At(t, 10, 50).average, 3.0f + (6.0f - 3.0f) / 3.0f);
    EXPECT_EQ(At(t, 10, 50).count, kMarkFromRows);
    EXPECT_EQ(At(t, 10, 100).count, 12);
    // Row 11 is filled from row 10, filled earlier in the pass.
    EXPECT_FLOAT_EQ(At(t, 11, 50).average,
                    At(t, 10, 50).average + (6.0f - At(t, 10, 50).average) / 2.0f);
}

TEST(PolarInterpolate, RowZeroIsNeverFilledFromOtherRows) {
    PolarTable t;
    Put(t, 1, 30, 5.0f);
    InterpolatePass1(t);
    EXPECT_EQ(At(t, 0, 30).count, 0);
}

TEST(PolarInterpolate, AGapAcrossHeadToWindFallsToZeroAndRisesAgain) {
    PolarTable t;
    Put(t, 8, -40, 5.0f);
    Put(t, 8, 40, 5.0f);
    Put(t, 8, -41, 5.0f);  // two cells on the port side, so pass 1 leaves the row
    InterpolatePass2(t);
    EXPECT_NEAR(At(t, 8, -39).average, 4.875, 1e-5);
    EXPECT_NEAR(At(t, 8, 0).average, 0.0, 1e-5);
    EXPECT_NEAR(At(t, 8, 1).average, 0.125, 1e-5);
    EXPECT_NEAR(At(t, 8, 39).average, 4.875, 1e-5);
    EXPECT_EQ(At(t, 8, 0).count, kMarkHeadToWind);
}

TEST(PolarInterpolate, AGapAlongOneSideIsAStraightLine) {
    PolarTable t;
    Put(t, 8, 30, 4.0f);
    Put(t, 8, 60, 6.0f);
    InterpolatePass2(t);
    EXPECT_NEAR(At(t, 8, 31).average, 4.0 + 2.0 / 30, 1e-5);
    EXPECT_NEAR(At(t, 8, 59).average, 5.933, 1e-3);
    EXPECT_EQ(At(t, 8, 45).count, kMarkAlongRow);
    EXPECT_EQ(At(t, 8, 29).count, 0);  // before the first filled angle
}

TEST(PolarInterpolate, ARowsTailFallsFromItsLastMeasuredCellWhichKeepsItsValue) {
    PolarTable t;
    Put(t, 8, 30, 4.0f);
    Put(t, 8, 79, 5.0f);
    InterpolatePass2(t);
    EXPECT_FLOAT_EQ(At(t, 8, 79).average, 5.0f);
    EXPECT_EQ(At(t, 8, 79).count, 12);
    EXPECT_NEAR(At(t, 8, 129).average, 2.5, 1e-5);  // 5 / 100 per degree
    EXPECT_EQ(At(t, 8, 129).count, kMarkTail);
    EXPECT_NEAR(At(t, 8, 179).average, 0.0, 1e-5);
    EXPECT_EQ(At(t, 8, 180).count, 0);
}

}  // namespace
