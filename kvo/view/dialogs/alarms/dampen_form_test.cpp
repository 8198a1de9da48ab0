/*
 * Drives the form without a window: the tests set texts and call the click, spin and timer
 * handlers, then compare the filters with what the controls would show. The fixture gives each
 * test its own temporary profile, filters and prompt recorder, and runs OnCreate and OnInitDialog
 * as the program would at start-up. Time comes from a global counter that the tests move by hand,
 * so no test waits for a real second.
 */
#include "kvo/view/dialogs/alarms/dampen_form.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

using D = DampenForm;

namespace {

// Shared by all tests and not set back between them, so a test works from the value it finds. The
// form's clock is a plain function pointer, which can carry no state of its own.
int64_t g_clock_ms = 5000000;
int64_t TestClock() {
    return g_clock_ms;
}

// Throws on an unknown title, so a misspelt group fails the test at once instead of checking the
// wrong row.
const D::Quantity& Row(const char* group) {
    for (const D::Quantity& q : D::Quantities())
        if (std::string(q.group) == group) return q;
    throw std::logic_error(group);
}

class DampenDialog : public ::testing::Test {
  protected:
    // The store starts on a file that does not exist yet, so each test begins with the defaults of
    // an empty profile.
    DampenDialog() : store(dir / "kvo.ini"), form(filters, &TestClock) {
        form.OnCreate(store);
        form.OnInitDialog();
    }
    // The order of the members matters: store is built from dir, and form keeps a reference to
    // filters, so both must come first and be destroyed later.
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    formtest::RecordingPrompt prompt;
    DampenFilters filters;
    D form;
};

}  // namespace

TEST_F(DampenDialog, AFreshProfileGivesThreeSecondsOneMessageAndEverythingOff) {
    // Stops here if the table is short; the loops over it would otherwise pass without checking
    // the missing groups.
    ASSERT_EQ(D::Quantities().size(), 7u);
    for (const D::Quantity& q : D::Quantities()) {
        // The 3 comes from loading an empty profile; a reset alone would leave 1, as the reset
        // test below shows.
        EXPECT_EQ(form.Text(q.seconds_edit), "3") << q.group;
        EXPECT_EQ(form.Text(q.count_edit), "1") << q.group;
        EXPECT_EQ(form.Text(q.calibrate_label), "Calibrate");
        EXPECT_EQ(form.Text(q.dampen_label), "Dampen");
        EXPECT_EQ(form.Text(q.by_seconds), "average by seconds");
        EXPECT_EQ(form.LabelColours(q.calibrate_label).background, D::kOff.background);
        EXPECT_EQ(form.LabelColours(q.dampen_label).text, 0xFFFFFFu);
        EXPECT_FALSE(form.IsChecked(q.by_count) || form.IsChecked(q.by_seconds)) << q.group;
        EXPECT_FALSE(form.IsEnabled(q.count_edit) || form.IsEnabled(q.seconds_edit)) << q.group;
        if (q.cal1_edit) {
            EXPECT_EQ(form.Text(q.cal1_edit), "0");
        }
    }
    EXPECT_EQ(form.Text(1274),
              " Calibrate: Use negative if your ship is shown WEST/SOUTH of its correct position.");
    EXPECT_EQ(form.Text(1290),
              " Calibrate: Negative if ANEMOMETER value is to 'port' of the correct heading.");
    // 1294 is kResetAll, which belongs to no group.
    EXPECT_FALSE(form.IsLabel(1294));
}

TEST_F(DampenDialog, DampenTurnsTheCogGroupRedAndSecondsGreenWithOnlyItsEdit) {
    const D::Quantity& cog = Row("COG");
    EXPECT_EQ(cog.dampen_label, 1407);
    form.OnRadioClicked(cog.by_count);
    EXPECT_EQ(form.LabelColours(cog.dampen_label).background, 0x37F564u);  // RGB(55, 245, 100)
    EXPECT_EQ(form.LabelColours(cog.dampen_label).text, 0u);
    EXPECT_TRUE(form.IsEnabled(cog.count_edit));

    // From averaging by count, one click switches dampening off and disables both edits, not just
    // the one in use.
    form.OnLabelClicked(cog.dampen_label);
    EXPECT_EQ(filters.m_FilterCog.m_nMode, CDampenFilter::kModeOff);
    EXPECT_EQ(form.LabelColours(cog.dampen_label).background, 0xE65A5Au);  // RGB(230, 90, 90)
    EXPECT_FALSE(form.IsEnabled(cog.count_edit));
    EXPECT_FALSE(form.IsEnabled(cog.seconds_edit));
    EXPECT_FALSE(form.IsEnabled(cog.seconds_spin));

    form.OnRadioClicked(cog.by_seconds);
    EXPECT_EQ(filters.m_FilterCog.m_nMode, CDampenFilter::kModeSeconds);
    EXPECT_EQ(form.LabelColours(cog.dampen_label).background, D::kOn.background);
    EXPECT_FALSE(form.IsEnabled(cog.count_edit));
    EXPECT_TRUE(form.IsEnabled(cog.seconds_edit));
    EXPECT_TRUE(form.IsChecked(cog.by_seconds));
    EXPECT_FALSE(form.IsChecked(cog.by_count));
    EXPECT_EQ(filters.m_FilterSog.m_nMode, CDampenFilter::kModeOff);  // its neighbour untouched
}

TEST_F(DampenDialog, CalibrateTogglesTheOffsetAndItsEditsReadBack) {
    const D::Quantity& fix = Row("GPS FIX");
    const D::Quantity& log = Row("Boat Speed (LOG)");
    EXPECT_FALSE(form.IsEnabled(fix.cal1_edit));
    form.SetText(fix.cal1_edit, "-0.25");
    form.SetText(fix.cal2_edit, "0.001");
    // The click reads the edits before it toggles, so the offsets reach the filter although their
    // edits were still disabled when the text was set.
    form.OnLabelClicked(fix.calibrate_label);
    EXPECT_EQ(filters.m_FilterFix.m_bCalibrate, 1);
    EXPECT_DOUBLE_EQ(filters.m_FilterFix.m_Cal1, -0.25);
    EXPECT_DOUBLE_EQ(filters.m_FilterFix.m_Cal2, 0.001);
    EXPECT_TRUE(form.IsEnabled(fix.cal1_edit) && form.IsEnabled(fix.cal2_edit));
    EXPECT_EQ(form.LabelColours(fix.calibrate_label).background, D::kOn.background);
    form.OnLabelClicked(fix.calibrate_label);
    EXPECT_EQ(filters.m_FilterFix.m_bCalibrate, 0);

    // This group has no offset edits; its settings button follows the calibration state in their
    // place.
    EXPECT_FALSE(form.IsEnabled(log.settings_button));
    form.OnLabelClicked(log.calibrate_label);
    EXPECT_TRUE(form.IsEnabled(log.settings_button));
    form.OnSettingsButton(log.settings_button);
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{"KVO Message: Sorry, not currently implemented..."});

    // Cleared so that the next comparison sees only the message about the bad number.
    prompt.messages.clear();
    const D::Quantity& sog = Row("SOG");
    form.SetText(sog.count_edit, "five");
    // "five" is refused and the count stays 1, yet the click itself still switches the mode.
    form.OnRadioClicked(sog.by_count);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"KVO Message: Please enter a number."});
    EXPECT_EQ(filters.m_FilterSog.m_nCount, 1);
    EXPECT_EQ(filters.m_FilterSog.m_nMode, CDampenFilter::kModeCount);
}

TEST_F(DampenDialog, ResetAllGivesTheResetValuesAndTheSpinsStopAtOneAndAHundred) {
    for (const D::Quantity& q : D::Quantities()) {
        form.OnRadioClicked(q.by_count);
        form.OnLabelClicked(q.calibrate_label);
        // The next group's click reads this 2 into its filter. The last group's 2 is still only
        // text when the reset comes, so the reset is tried on stored and on unread offsets.
        if (q.cal1_edit) form.SetText(q.cal1_edit, "2");
    }
    form.OnResetAll();
    for (const D::Quantity& q : D::Quantities()) {
        EXPECT_EQ(form.LabelColours(q.calibrate_label).background, D::kOff.background) << q.group;
        EXPECT_EQ(form.LabelColours(q.dampen_label).background, D::kOff.background) << q.group;
        EXPECT_EQ(form.Text(q.count_edit), "1");
        // One second, not the 3 that an empty profile loads.
        EXPECT_EQ(form.Text(q.seconds_edit), "1");
        if (q.cal1_edit) {
            EXPECT_EQ(form.Text(q.cal1_edit), "0");
        }
    }

    const D::Quantity& wind = Row("Apparent WIND speed");
    form.SetText(wind.seconds_edit, "99");
    form.OnSpin(wind.seconds_spin, true);
    // The first step reaches 100 and the second must stay there; below, 2 steps down to 1 and
    // stays.
    form.OnSpin(wind.seconds_spin, true);
    EXPECT_EQ(form.Text(wind.seconds_edit), "100");
    form.SetText(wind.count_edit, "2");
    form.OnSpin(wind.count_spin, false);
    form.OnSpin(wind.count_spin, false);
    EXPECT_EQ(form.Text(wind.count_edit), "1");
}

TEST_F(DampenDialog, TheTimerAdvancesTheWindowsByTheWholeSecondsPassed) {
    form.OnRadioClicked(Row("SOG").by_seconds);
    form.OnRadioClicked(Row("GPS FIX").by_seconds);
    const int64_t start = g_clock_ms;
    g_clock_ms = start + 999;
    // 999 ms is not a whole second, so nothing advances and the time is kept for the next tick.
    form.OnTimer();
    EXPECT_EQ(filters.m_FilterSog.m_Elapsed1, 0);
    g_clock_ms = start + 2500;  // a late tick counts both seconds
    form.OnTimer();
    EXPECT_EQ(filters.m_FilterSog.m_Elapsed1, 2);
    g_clock_ms = start + 3000;  // half a second kept from the late tick
    // The tick at 2500 moved the reference to start + 2000, so exactly 1000 ms have now passed and
    // the total is 3, with nothing lost to rounding.
    form.OnTimer();
    EXPECT_EQ(filters.m_FilterSog.m_Elapsed1, 3);
    EXPECT_EQ(filters.m_FilterFix.m_Elapsed2, 3);
    EXPECT_EQ(filters.m_FilterCog.m_Elapsed1, 0);  // not averaging by seconds

    // A three-second window ends with the first sample after its fourth second.
    filters.m_FilterSog.m_nSeconds = 3;
    // Starts a new window by hand; the form's reference time is start + 3000 at this point.
    filters.m_FilterSog.m_Elapsed1 = 0;
    EXPECT_DOUBLE_EQ(filters.m_FilterSog.DampenValue(4.0, CDampenFilter::kPlain), 4.0);
    g_clock_ms = start + 6999;
    // 3999 ms since the last advance give 3 seconds, which do not yet end the window, so the
    // sample of 6 still returns 4.
    form.OnTimer();
    EXPECT_DOUBLE_EQ(filters.m_FilterSog.DampenValue(6.0, CDampenFilter::kPlain), 4.0);
    g_clock_ms = start + 7000;
    // The reference is now start + 6000, so this tick adds the fourth second. The window ends and
    // gives the mean of 4, 6 and 8, which is 6.
    form.OnTimer();
    EXPECT_DOUBLE_EQ(filters.m_FilterSog.DampenValue(8.0, CDampenFilter::kPlain), 6.0);
}

TEST_F(DampenDialog, TheSettingsSurviveARestart) {
    const D::Quantity& cog = Row("COG");
    const D::Quantity& hdg = Row("Electronic Compass (eg: fluxgate, gyro)");
    form.SetText(cog.cal1_edit, "-1.5");
    // Each click also reads the text set just before it, so the offset is in the filter before the
    // form closes.
    form.OnLabelClicked(cog.calibrate_label);
    form.SetText(cog.seconds_edit, "10");
    form.OnRadioClicked(cog.by_seconds);
    form.SetText(hdg.cal1_edit, "2.25");
    form.OnLabelClicked(hdg.calibrate_label);
    form.OnClose();
    // Same order as at exit: OnClose reads the edits into the filters, then OnDestroy saves the
    // filters.
    form.OnDestroy(store);

    // A second store on the same path, with new filters and a new form, plays the next start;
    // nothing is shared with the first form but the file and the clock.
    kvo::profile::ProfileStore reread(dir / "kvo.ini");
    DampenFilters after;
    D restarted(after, &TestClock);
    restarted.OnCreate(reread);
    restarted.OnInitDialog();
    EXPECT_EQ(after.m_FilterCog.m_bCalibrate, 1);
    EXPECT_EQ(after.m_FilterCog.m_nMode, CDampenFilter::kModeSeconds);
    EXPECT_EQ(restarted.Text(cog.seconds_edit), "10");
    EXPECT_EQ(restarted.Text(cog.cal1_edit), "-1.5");
    EXPECT_EQ(restarted.Text(hdg.cal1_edit), "2.25");  // the compass keeps its own offset
    // The compass offset must not turn up in the boat speed filter, which has no offset edit that
    // would show it.
    EXPECT_EQ(after.m_FilterStw.m_Cal1, 0.0);
    // The mode is stored as its number, and 1 is averaging by seconds.
    EXPECT_EQ(reread.GetString("Settings\\Customise", "Dcogsec_or_cnt", ""), "1");
}
