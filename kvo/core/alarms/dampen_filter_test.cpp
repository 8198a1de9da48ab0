/*
 * Runs sample sequences through the dampening filters and checks what is handed out at each step,
 * then checks that the settings survive the profile. Single filters come from a table of rows,
 * each with its own settings, inputs and expected outputs. Tests that need ticks, the fix's two
 * components or profile keys go through a whole DampenFilters, because ticking and key names live
 * there. Sample order matters throughout, since a filter keeps its sum, count and last value from
 * one call to the next.
 */
#include "kvo/core/alarms/dampen_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

struct Case {
    const char* what;
    int mode, count, seconds, calibrate;
    double cal1;
    int kind;
    double min, duz;
    std::vector<double> in;
    std::vector<double> out;
    int ticks_before_each = 0;  // one-second ticks before each sample
};

// Sets the first component's settings only: m_Cal2 stays 0, and a longitude would ignore min and
// duz, so the rows use kinds 0 and 2. The accumulators start at zero.
CDampenFilter Make(const Case& c) {
    CDampenFilter f;
    f.m_nMode = c.mode;
    f.m_nCount = c.count;
    f.m_nSeconds = c.seconds;
    f.m_bCalibrate = c.calibrate;
    f.m_Cal1 = c.cal1;
    f.m_Min = c.min;
    f.m_Duz = c.duz;
    return f;
}

TEST(DampenFilter, TableOfSampleRuns) {
    const Case cases[] = {
        {"off with calibration adds the offset at once",
         -1,
         1,
         1,
         1,
         0.5,
         0,
         0,
         1000,
         {6.0},
         {6.5}},
        {"count 3 holds the first sample, averages at the third",
         0,
         3,
         1,
         0,
         0,
         0,
         0,
         1000,
         {5, 6, 7, 8, 9, 10},
         {5, 5, 6, 8, 8, 9}},
        {"count 1 hands every sample out", 0, 1, 1, 0, 0, 0, 0, 1000, {3, 4}, {3, 4}},
        {"COG 365 wraps to 5", -1, 1, 1, 0, 0, 2, 0, 360, {365}, {5}},
        {"COG -400 is refused after one wrap and passes raw",
         -1,
         1,
         1,
         0,
         0,
         2,
         0,
         360,
         {-400},
         {-400}},
        {"courses across north average to north", 0, 2, 1, 0, 0, 2, 0, 360, {359, 1}, {359, 0}},
        {"courses either side of south average to south",
         0,
         2,
         1,
         0,
         0,
         2,
         0,
         360,
         {170, 190},
         {170, 180}},
        {"wind angles across the stern average to the stern",
         0,
         2,
         1,
         0,
         0,
         2,
         -180,
         180,
         {179, -179},
         {179, -180}},
        {"a value beyond the limits passes raw and stays out of the average",
         0,
         2,
         1,
         0,
         0,
         0,
         -80,
         80,
         {50, 81, 52},
         {50, 81, 51}},
        {"calibrated value beyond the limit passes raw, uncalibrated",
         -1,
         1,
         1,
         1,
         2.0,
         0,
         0,
         10,
         {9.0},
         {9.0}},
    };
    for (const Case& c : cases) {
        // A new filter for each row, so that a window left half full by one row cannot leak into
        // the next. In the count 3 row, 5 is held for two calls, the third returns 18 / 3 = 6, and
        // 8 then opens a new window and is handed out at once.
        CDampenFilter f = Make(c);
        for (size_t i = 0; i < c.in.size(); ++i)
            EXPECT_NEAR(f.DampenValue(c.in[i], c.kind), c.out[i], 1e-9) << c.what << " #" << i;
    }
}

TEST(DampenFilter, SecondsWindowHandsOutFirstSampleThenTheAverage) {
    DampenFilters filters;
    // A reference, so the settings land in the filter that TickSeconds advances; a copy would
    // never see a tick.
    CDampenFilter& sog = filters.m_FilterSog;
    sog.m_nMode = CDampenFilter::kModeSeconds;
    sog.m_nSeconds = 3;
    // Samples every half second: 4, 5, 6, 7, ... The window ends at the first
    // sample after the fourth tick.
    std::vector<double> out;
    double v = 4;
    for (int half = 0; half < 10; ++half) {
        // Ticks fall before samples 2, 4, 6 and 8, counting from 0. The window ends when the
        // elapsed seconds exceed 3, not when they reach it, so the third tick is not enough.
        if (half > 0 && half % 2 == 0) filters.TickSeconds();
        out.push_back(sog.DampenValue(v, 0));
        v += 1;
    }
    // Before the first window ends the first sample stands (never 0.0).
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(out[i], 4.0) << i;
    // The ninth sample (after tick 4) ends the window: mean of 4..12.
    EXPECT_DOUBLE_EQ(out[8], 8.0);
    // The tenth sample, 13, opens a new window, but the filter is already primed, so the last
    // average stands. A count window would hand out 13 here.
    EXPECT_DOUBLE_EQ(out[9], 8.0);
    // Ticks restart at 0 for filters in another mode.
    EXPECT_EQ(filters.m_FilterCog.m_Elapsed1, 0);
}

// -179.9 lies more than half a turn below the mean 179.9, so it is summed as 180.1. The average of
// 180 then wraps to -180, because the averaged range leaves out its upper end.
TEST(DampenFilter, LongitudeAveragesAcrossTheDateLine) {
    DampenFilters filters;
    CDampenFilter& fix = filters.m_FilterFix;
    fix.m_nMode = CDampenFilter::kModeCount;
    // Mode and count apply to both components; the sums, counters and last values are kept per
    // component.
    fix.m_nCount = 2;
    EXPECT_DOUBLE_EQ(fix.DampenValue(179.9, 1), 179.9);
    EXPECT_NEAR(fix.DampenValue(-179.9, 1), -180.0, 1e-9);
    // Latitude (first component) keeps its own window.
    EXPECT_DOUBLE_EQ(fix.DampenValue(10.0, 0), 10.0);
    EXPECT_DOUBLE_EQ(fix.DampenValue(12.0, 0), 11.0);
    // Latitude 81 is beyond the filter's 80 and passes raw.
    EXPECT_DOUBLE_EQ(fix.DampenValue(81.0, 0), 81.0);
}

TEST(DampenFilter, ProfileKeysDefaultsAndThousandths) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    DampenFilters filters;
    filters.LoadSettings(profile);
    // A fresh profile: seconds 3, count 1, dampening off.
    EXPECT_EQ(filters.m_FilterFix.m_nSeconds, 3);
    // These are the defaults of Load for missing keys. They differ from the reset values in the
    // seconds, 3 against 1, which is why both are checked.
    EXPECT_EQ(filters.m_FilterFix.m_nCount, 1);
    EXPECT_EQ(filters.m_FilterFix.m_nMode, -1);
    // "Reset All" gives seconds 1.
    filters.ResetAll();
    EXPECT_EQ(filters.m_FilterFix.m_nSeconds, 1);

    // Saved as whole thousandths: 1.5 is cut to 1, so this offset comes back below as 0.001, while
    // 2.5 and -0.3 are exact in thousandths and return unchanged.
    filters.m_FilterSog.m_Cal1 = 0.0015;
    filters.m_FilterHdg.m_Cal1 = 2.5;
    filters.m_FilterStw.m_Cal1 = -0.3;
    filters.m_FilterFix.m_nMode = 0;
    filters.m_FilterFix.m_nCount = 5;
    filters.SaveSettings(profile);
    EXPECT_EQ(profile.GetString("Settings\\Customise", "Dsogcal1", ""), "1");
    EXPECT_EQ(profile.GetString("Settings\\Customise", "Dfixsec_or_cnt", ""), "0");
    EXPECT_EQ(profile.GetString("Settings\\Customise", "Dfixcnt", ""), "5");

    // A second object starts from the reset values, so the offsets and the count it shows after
    // loading came through the profile.
    DampenFilters again;
    again.LoadSettings(profile);
    EXPECT_DOUBLE_EQ(again.m_FilterSog.m_Cal1, 0.001);
    // Heading and log offsets keep their own keys and no longer overwrite
    // each other.
    EXPECT_DOUBLE_EQ(again.m_FilterHdg.m_Cal1, 2.5);
    EXPECT_DOUBLE_EQ(again.m_FilterStw.m_Cal1, -0.3);
    EXPECT_EQ(again.m_FilterFix.m_nCount, 5);
}

TEST(DampenFilter, HeadingOffsetFallsBackToTheOldSharedKey) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    // Must be written before LoadSettings. The shared value serves as the default for the missing
    // offset keys, so 1500 thousandths load as 1.5.
    profile.WriteString("Settings\\Customise", "NA", "1500");
    DampenFilters filters;
    filters.LoadSettings(profile);
    EXPECT_DOUBLE_EQ(filters.m_FilterHdg.m_Cal1, 1.5);
    // The fallback covers both offsets of the heading and log filters, hence the check on the
    // second one; the sog filter has no fallback and gets 0.
    EXPECT_DOUBLE_EQ(filters.m_FilterStw.m_Cal2, 1.5);
    EXPECT_DOUBLE_EQ(filters.m_FilterSog.m_Cal1, 0.0);
}

TEST(DampenFilter, OffsetsSurviveLoadAndSaveUnchanged) {
    // Every whole number of thousandths must come back as itself; a plain
    // truncation of the binary product loses one on some of them (-8190).
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    for (const char* text : {"-8190", "-8187", "-4095", "-3", "0", "5", "1001", "8190", "65526"}) {
        profile.WriteString("Settings\\Customise", "Dcogcal1", text);
        DampenFilters filters;
        filters.LoadSettings(profile);
        filters.SaveSettings(profile);
        // Compared as text, so the number must be written in the same form as it was read, with no
        // decimals or rounding.
        EXPECT_EQ(profile.GetString("Settings\\Customise", "Dcogcal1", ""), text);
    }
}

}  // namespace
