// The "Fuel/Engine" page, "Fuel Settings" and the calibration form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/options/fuel_page.h"
#include "kvo/view/dialogs/options/fuel_settings_form.h"
#include "kvo/view/dialogs/options/options_test_support.h"
#include "platform/shell/shell_open.h"

namespace {

using optionstest::OptionsTest;

// Checks how the fuel page and its two forms turn the engine record into text and typed text back
// into the record. The forms work on the global g_NMEA, so the constructor gives each test the
// same table and tanks, and a test changes the record or types into a form and then looks at the
// other side. The opener keeps requests to open files in a list, where the last test reads them.
// It is installed after the members exist and removed before they are destroyed, so the shell
// never holds a dead pointer.
class FuelForms : public OptionsTest {
  protected:
    FuelForms() {
        CFuelEngine& f = g_NMEA.m_Fuel;
        // A row is RPM, speed, rate. The two rows make halfway easy to work out: speed 6 or 1500
        // RPM both give a rate of 7.
        f.m_FuelRates[0] = {1000, 5.0f, 4.0f};
        f.m_FuelRates[1] = {2000, 7.0f, 10.0f};
        // With 150 and 50 set below, the expected 200 remaining counts on the third tank holding
        // 0.
        for (FuelTank& t : f.m_Tanks) t.capacity = 200.0f;
        f.m_Tanks[0].remaining = 150.0f;
        f.m_Tanks[1].remaining = 50.0f;
        g_NavTools.Distances = 1;
        g_NavTools.Speeds = 1;
        kvo::shell::SetOpener(&opener);
    }
    ~FuelForms() override { kvo::shell::SetOpener(nullptr); }
    kvo::shell::RecordingOpener opener;
    CDlgOptions_FuelForm page;
};

TEST_F(FuelForms, TheBurnRateShownAndTheRangeItGives) {
    // Speed 6 is midway between 5 and 7, so the rate is midway between 4 and 10.
    g_NMEA.m_Sog = 6.0f;  // 7.0 at this speed
    CDlgOptions_FuelForm::Display d = page.UpdateDisplay();
    EXPECT_EQ(d.burn_rate, "7.0");
    // 200 remaining at 7.0 an hour, 6 knots: 171.4 nm.
    EXPECT_EQ(d.range, "Range @ " + CUtils::FormatSpeed(6.0f, 1, 1, 1) + " is" +
                           CUtils::FormatDistance(200.0 / 7.0 * 6.0, 1, 1));

    // A typed RPM: the rate at it, and the range divides by that same rate.
    page.OnChangeManualRpm("1500");
    EXPECT_EQ(g_NMEA.m_EngineRPM, 1500);
    // At speed 5 the table alone would give 4.0, so the 7.0 expected next can only come from the
    // typed 1500 RPM. The range is then 200 / 7 * 5, about 142.9.
    g_NMEA.m_Sog = 5.0f;
    d = page.UpdateDisplay();
    EXPECT_EQ(d.burn_rate, "7.0");
    EXPECT_EQ(d.range, "Range @ 1500 RPM is" + CUtils::FormatDistance(200.0 / 7.0 * 5.0, 1, 1));
    EXPECT_EQ(d.rpm, "1500");

    // A measured rate wins.
    g_NMEA.m_Fuel.m_FuelRateReceived = 1;
    // Neither the table nor the typed RPM, which is still set, gives 12.5.
    g_NMEA.m_Fuel.m_BurnRate = 12.5f;
    EXPECT_EQ(page.UpdateDisplay().burn_rate, "12.5");
}

TEST_F(FuelForms, NoRateOrTooSlowGivesNoRange) {
    struct Case {
        const char* what;
        bool manual;
        float sog;
        bool empty_table;
        bool na;
    };
    // A typed RPM lowers the speed needed for a range: 0.3 gives none without it but does with it,
    // while 0.05 is too slow either way. With no table there is no rate to divide by, whatever the
    // speed.
    for (const Case& c : {Case{"slow, no RPM", false, 0.3f, false, true},
                          Case{"slow, with RPM", true, 0.3f, false, false},
                          Case{"drifting, with RPM", true, 0.05f, false, true},
                          Case{"no table", false, 6.0f, true, true},
                          Case{"no table, with RPM", true, 6.0f, true, true}}) {
        SCOPED_TRACE(c.what);
        // The record outlives a round of the loop, so an RPM typed in an earlier case has to be
        // cleared here.
        g_NMEA.m_Fuel.m_ManualRpmSet = 0;
        if (c.manual) page.OnChangeManualRpm("1500");
        // Only the first row is blanked and the second keeps its values: a blank first row is
        // enough to make the table count as empty.
        if (c.empty_table) g_NMEA.m_Fuel.m_FuelRates[0] = FuelRateRow{};
        g_NMEA.m_Sog = c.sog;
        const std::string range = page.UpdateDisplay().range;
        // The size is tested first because compare throws when its start lies past the end, as it
        // would for a text shorter than four characters.
        EXPECT_EQ(range.size() >= 4 && range.compare(range.size() - 4, 4, " N/A") == 0, c.na)
            << range;
        // A division by a zero rate would show up as one of these words in the text.
        EXPECT_EQ(range.find("nan"), std::string::npos);
        EXPECT_EQ(range.find("inf"), std::string::npos);
        g_NMEA.m_Fuel.m_FuelRates[0] = {1000, 5.0f, 4.0f};
    }
}

TEST_F(FuelForms, TanksBarsAndTotals) {
    // Fuel in a tank of capacity 0: the percentage comes out as if the capacity were 1, 50 / 1 or
    // 5000%, and the bar stops at 100.
    g_NMEA.m_Fuel.m_Tanks[2].capacity = 0.0f;
    g_NMEA.m_Fuel.m_Tanks[2].remaining = 50.0f;
    const CDlgOptions_FuelForm::Display d = page.UpdateDisplay();
    EXPECT_EQ(d.bars[0], 75);
    EXPECT_EQ(d.percents[0], "75%");
    EXPECT_EQ(d.bars[2], 100);  // clamped by the bar
    EXPECT_EQ(d.percents[2], "5000%");
    EXPECT_EQ(d.total_capacity, "400");
    EXPECT_EQ(d.remaining, "250");
    // Index 3 is the total of the three tanks: 150 + 50 + 50.
    EXPECT_EQ(d.levels[3], "250");
    // The exact figure is 62.5, and the bar takes whole numbers.
    EXPECT_EQ(d.bars[3], 62);  // 250 / 400
    EXPECT_EQ(d.tank_names[1], "Tank 2");
    EXPECT_EQ(d.unit, "Ltr");
    EXPECT_EQ(d.rate_unit, "Ltr/hr");
    EXPECT_EQ(d.cost, "1.20");
    EXPECT_EQ(d.temperature, "0.0 °C");
    EXPECT_EQ(d.oil_pressure, "0 psi");
    EXPECT_EQ(d.engine_hours, "0.00");
}

TEST_F(FuelForms, TheManualRpmTakesOneTo5999) {
    for (const char* text : {"6000", "0", "-5", "fast", ""}) {
        // Set afresh for each text, so a refused one that still wrote an RPM would be seen.
        g_NMEA.m_EngineRPM = 800;
        page.OnChangeManualRpm(text);
        EXPECT_EQ(g_NMEA.m_Fuel.m_ManualRpmSet, 0) << text;
        EXPECT_EQ(g_NMEA.m_EngineRPM, 800) << text;
    }
    page.OnChangeManualRpm("5999");
    EXPECT_EQ(g_NMEA.m_Fuel.m_ManualRpmSet, 1);
    EXPECT_EQ(g_NMEA.m_Fuel.m_ManualRpm, 5999);
    page.OnVolumeUnits(1);
    page.OnCurrency(3);
    // The choice made just before has to survive, hence the 3 expected below.
    page.OnCurrency(9);  // no such entry
    EXPECT_EQ(page.UpdateDisplay().unit, "Gal");
    EXPECT_EQ(page.UpdateDisplay().currency, 3);
}

TEST_F(FuelForms, TheSettingsFormChangesTheRecordAsTyped) {
    CDlgFuelSettingsForm form;
    g_NMEA.m_Sog = 6.0f;
    form.LoadControls();
    EXPECT_FLOAT_EQ(form.m_Rate, 7.0f);
    EXPECT_EQ(form.m_Remaining[0], "150");
    form.m_Remaining[2] = "42.5";
    form.OnVolumeChanged();
    EXPECT_FLOAT_EQ(g_NMEA.m_Fuel.m_Tanks[2].remaining, 42.5f);
    // Raised first so that the check below can see it drop: a typed rate replaces the measured one
    // and clears the flag, or the record would still call it measured.
    g_NMEA.m_Fuel.m_FuelRateReceived = 1;
    form.m_Rate = 9.5f;
    form.OnRateChanged();
    EXPECT_FLOAT_EQ(g_NMEA.m_Fuel.m_BurnRate, 9.5f);
    EXPECT_EQ(g_NMEA.m_Fuel.m_FuelRateReceived, 0);
    const CDlgFuelSettingsForm::Labels l = form.UpdateLabels();
    // Three tanks of 200, shown here with one decimal, unlike on the page.
    EXPECT_EQ(l.total_capacity, "600.0");
    EXPECT_EQ(l.price, "Price per Ltr");
    EXPECT_EQ(l.unit_in_brackets, "(Ltr)");
    EXPECT_EQ(l.rate_unit, "Ltr/hr @" + CUtils::FormatSpeed(6.0f, 1, 1, 1));
}

// A remaining volume is a number, 0 or more: anything else leaves the tank
// as it was (the profile would have turned it into 0 or a wrong figure) and
// OK says which tank to correct.
TEST_F(FuelForms, ABadRemainingVolumeKeepsTheTankAndIsRefusedOnOk) {
    // 150 is both the starting volume and the mark of a refused text, so no accepted case may use
    // it. "1OO" is spelt with letters, "1e999" is too big for a double, and "1e39" fits a double
    // but not the float the tank holds.
    struct Case {
        const char* typed;
        float remaining;  // tank 2 afterwards
    } cases[] = {{"42.5", 42.5f}, {" 7 ", 7.0f},     {"0", 0.0f},
                 {"-5", 150.0f},  {"1OO", 150.0f},   {"abc", 150.0f},
                 {"", 150.0f},    {"1e999", 150.0f}, {"1e39", 150.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g_NMEA.m_Fuel.m_Tanks[1].remaining = 150.0f;
        CDlgFuelSettingsForm form;
        form.LoadControls();
        form.m_Remaining[1] = c.typed;
        form.OnVolumeChanged();
        EXPECT_FLOAT_EQ(g_NMEA.m_Fuel.m_Tanks[1].remaining, c.remaining);
        // The message counts tanks from 1, so index 1 is "Tank 2".
        EXPECT_EQ(form.Check(), c.remaining == 150.0f
                                    ? "Tank 2 Volume Remaining: please enter a number, 0 or more."
                                    : "");
    }
}

TEST_F(FuelForms, TheCalibrationFormReadsAndListsTheTable) {
    kvo::testing::WriteFileText(dir / "LogFiles" / "!FuelRate.txt",
                                "RPM\tSPD\tRATE\n------\n800\t3.5\t1.5\n1600\t6.2\t5.25\n");
    CDlgFuelCalibrateForm form;
    // The fixture's rows for 1000 and 2000 RPM are already in the table; finding 800 and 1600 in
    // the list shows that the file replaced them.
    form.OnInitDialog();  // the table holds rows: read afresh
    EXPECT_EQ(form.m_FilePath, (dir / "LogFiles" / "!FuelRate.txt").string());
    ASSERT_EQ(form.m_RateList.size(), 2u);
    // 5.25 lies exactly halfway and is expected as 5.2, as printf-style rounding to the even digit
    // gives.
    EXPECT_EQ(form.m_RateList[1], (std::vector<std::string>{"1600", "6.2", "5.2"}));

    kvo::testing::WriteFileText(dir / "other.txt", "h\n900\t4.0\t2.0\n");
    // Loading replaces the rows and doesn't add to them: one row is left of two, and the engine's
    // own table starts at 900 as well.
    form.OnLoadFile((dir / "other.txt").string());
    ASSERT_EQ(form.m_RateList.size(), 1u);
    EXPECT_EQ(g_NMEA.m_Fuel.m_FuelRates[0].rpm, 900);

    // Help, the spreadsheet beside it and the file itself open through the shell.
    kvo::testing::WriteFileText(dir / "!FuelRate_help.txt", "help");
    // Shares its folder and name with the loaded other.txt and differs only in the extension,
    // which is how the form finds it.
    kvo::testing::WriteFileText(dir / "other.XLS", "xls");
    form.OnQuickHelp();
    form.OnOpenSpreadsheet();
    form.OnOpenInEditor();
    ASSERT_EQ(opener.requests.size(), 3u);
    EXPECT_EQ(opener.requests[0].path, (dir / "!FuelRate_help.txt").string());
    EXPECT_EQ(opener.requests[1].path, (dir / "other.XLS").string());
    EXPECT_EQ(opener.requests[2].path, (dir / "other.txt").string());
    // No spreadsheet: nothing opens.
    form.m_FilePath = (dir / "LogFiles" / "!FuelRate.txt").string();
    // The path now points at a file with no .XLS beside it, so the count of requests must stay at
    // 3.
    form.OnOpenSpreadsheet();
    EXPECT_EQ(opener.requests.size(), 3u);
}

}  // namespace
