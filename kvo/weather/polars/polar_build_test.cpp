// Filling the polar table: the 30 % acceptance rule, the filters, the
// columns and rows samples land in, the optimum search and the Beaufort
// and summary merges.
#include "kvo/weather/polars/polar_build.h"

#include <gtest/gtest.h>

namespace {

using namespace kvo::polars;

// A point sailing `sog` knots on course `cog` in `tws` knots of true wind
// from `twd`, away from any charted position (so magnetic is true).
PolarSample Sample(float sog, float tws = 10, float cog = 45, float twd = 0) {
    PolarSample s;
    s.sog = sog;
    s.tws = tws;
    s.cog = cog;
    s.twd = twd;
    return s;
}

const PolarCell& CellAt(const PolarTable& t, int row, int angle) {
    return t.Cell(row, PolarTable::PolarAngleToIndex(angle));
}

TEST(PolarBuild, AFirstSampleIsAlwaysTakenAndLaterOnesWithinThirtyPercentInclusive) {
    const struct {
        float second;
        bool taken;
    } cases[] = {{7.0f, true}, {13.0f, true}, {6.9f, false}, {13.1f, false}, {10.0f, true}};
    for (const auto& c : cases) {
        PolarTable t;
        ASSERT_TRUE(AddSample(t, Sample(10.0f)));
        EXPECT_EQ(AddSample(t, Sample(c.second)), c.taken) << c.second;
        EXPECT_EQ(CellAt(t, 10, 45).count, c.taken ? 2 : 1) << c.second;
    }
}

TEST(PolarBuild, TheRunningStatisticsAreTheSamplesMeanExtremesAndPopulationDeviation) {
    PolarTable t;
    for (float x : {5.0f, 6.0f, 4.0f, 5.5f}) AddSample(t, Sample(x));
    const PolarCell& c = CellAt(t, 10, 45);
    EXPECT_EQ(c.count, 4);
    EXPECT_NEAR(c.average, 5.125, 1e-6);
    EXPECT_FLOAT_EQ(c.minimum, 4.0f);
    EXPECT_FLOAT_EQ(c.maximum, 6.0f);
    // Population deviation of 5, 6, 4, 5.5.
    EXPECT_NEAR(c.deviation, 0.7395, 1e-4);
    const PolarCell& record = t.Cell(10, kRowRecordColumn);
    EXPECT_EQ(record.count, 4);
}

TEST(PolarBuild, SamplesLandInTheirWindRowAndAngleColumn) {
    const struct {
        float tws, cog, twd;
        int row, column;
    } cases[] = {
        {75.0f, 45, 0, 60, 225}, {0.4f, 45, 0, 0, 225},   // rows clamp and round
        {10, 180, 0, 10, 360},   {10, 0.4f, 180, 10, 0},  // dead downwind: +180 and -180 apart
        {10, 350, 10, 10, 160},                           // port side: -20
    };
    for (const auto& c : cases) {
        PolarTable t;
        AddSample(t, Sample(5, c.tws, c.cog, c.twd));
        EXPECT_EQ(t.Cell(c.row, c.column).count, 1) << c.tws << " " << c.cog << " " << c.twd;
    }
}

TEST(PolarBuild, FiltersDropWhatTheyAreForAndMissingValuesAlways) {
    PolarFilters speed;  // speed on, heading off, maximum 15
    PolarFilters heading{false, true, "15"};
    PolarFilters none{false, false, "15"};
    auto with = [](float sog, float spd, float hdg, float cog) {
        PolarSample s = Sample(sog, 10, cog);
        s.spd = spd;
        s.hdg = hdg;
        return s;
    };
    const struct {
        PolarSample s;
        const PolarFilters* filters;
        bool passes;
    } cases[] = {
        {with(1.8f, 0, 0, 45), &speed, false},          // too slow
        {with(5.0f, 0, 0, 45), &speed, true},           // no boat speed: SOG and maximum only
        {with(5.0f, 7.0f, 0, 45), &speed, false},       // speeds 2 kn apart
        {with(16.0f, 0, 0, 45), &speed, false},         // above the maximum
        {with(5.0f, 0, 359.5f, 0.5f), &heading, true},  // 1 degree apart across north
        {with(5.0f, 0, 359, 1), &heading, false},       // 2 degrees apart
        {with(5.0f, 0, 40, 45), &heading, false},      {with(1.0f, 9.0f, 40, 45), &none, true},
        {with(kMissing, 0, 0, 45), &none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PassesFilters(c.s, *c.filters), c.passes)
            << c.s.sog << " " << c.s.spd << " " << c.s.hdg << " " << c.s.cog;
    PolarSample noWind = Sample(5);
    noWind.tws = kMissing;
    EXPECT_FALSE(PassesFilters(noWind, none));
    noWind = Sample(5);
    noWind.twd = kMissing;
    EXPECT_FALSE(PassesFilters(noWind, none));
}

TEST(PolarBuild, TheOptimumIsTheBestVelocityMadeGoodOfEachSideAndDirection) {
    PolarTable t;
    UpdateOptimum(t, 10, 5.0f, 40);  // VMG 3.83
    EXPECT_EQ(t.Optimum(10).starboard_upwind_angle, 40);
    UpdateOptimum(t, 10, 5.5f, 45);  // 3.89 replaces it
    EXPECT_EQ(t.Optimum(10).starboard_upwind_angle, 45);
    UpdateOptimum(t, 10, 5.5f, 50);  // 3.54 does not
    EXPECT_EQ(t.Optimum(10).starboard_upwind_angle, 45);
    EXPECT_FLOAT_EQ(t.Optimum(10).starboard_upwind_speed, 5.5f);
    // The lowest tracker starts at 0 on a cleared table: a positive VMG is
    // never a downwind optimum.
    EXPECT_EQ(t.Optimum(10).starboard_downwind_speed, 0);
    UpdateOptimum(t, 10, 7.0f, -150);
    EXPECT_EQ(t.Optimum(10).port_downwind_angle, -150);
    EXPECT_EQ(t.Optimum(10).port_upwind_speed, 0);
}

TEST(PolarBuild, MinimumsOfZeroNeverLowerABeaufortOrSummaryMinimum) {
    PolarTable t;
    // Knot rows 11 to 16 are force 4.
    t.Cell(11, 225) = {3, 5.0f, 4.0f, 6.0f, 0.5f, 0, 0};
    t.Cell(12, 225) = {2, 6.0f, 0.0f, 7.0f, 0.3f, 0, 0};
    BuildBeaufortRows(t);
    const PolarCell& merged = t.Cell(74, 225);
    EXPECT_EQ(merged.count, 5);
    EXPECT_FLOAT_EQ(merged.minimum, 4.0f);
    EXPECT_FLOAT_EQ(merged.maximum, 7.0f);
    EXPECT_FLOAT_EQ(merged.merge_count, 6.0f);  // knot rows 11..16
    const PolarCell& summary = t.Cell(74, kAllAnglesColumn);
    EXPECT_EQ(summary.count, 5);
    EXPECT_FLOAT_EQ(summary.minimum, 4.0f);
    EXPECT_FLOAT_EQ(t.Cell(74, kStarboardColumn).maximum, 7.0f);
    EXPECT_EQ(t.Cell(74, kPortColumn).count, 0);
}

TEST(PolarBuild, SummariesMergeEveryAngleAndOptimumsComeFromTheAverages) {
    PolarTable t;
    t.Cell(8, PolarTable::PolarAngleToIndex(45)) = {4, 5.0f, 0, 0, 0.2f, 0, 0};
    t.Cell(8, PolarTable::PolarAngleToIndex(-140)) = {2, 6.0f, 0, 0, 0.4f, 0, 0};
    ComputeSummaries(t, true);
    const PolarCell& all = t.Cell(8, kAllAnglesColumn);
    EXPECT_EQ(all.count, 6);
    EXPECT_FLOAT_EQ(all.merge_count, 361.0f);
    EXPECT_FLOAT_EQ(all.maximum, 6.0f);
    EXPECT_FLOAT_EQ(all.minimum, 5.0f);  // minimums set from the averages
    EXPECT_EQ(t.Optimum(8).starboard_upwind_angle, 45);
    EXPECT_EQ(t.Optimum(8).port_downwind_angle, -140);
}

TEST(PolarBuild, TreeLabelsAndLiveWindAddressTheirRows) {
    EXPECT_EQ(RowForSpeed(12, false), 12);
    EXPECT_EQ(RowForSpeed(99, false), 60);
    EXPECT_EQ(RowForSpeed(4, true), 74);
    EXPECT_EQ(RowForSpeed(20, true), 82);
    EXPECT_EQ(DisplayRow(12.6, false), 13);
    EXPECT_EQ(DisplayRow(12.6, true), 74);
}

}  // namespace
