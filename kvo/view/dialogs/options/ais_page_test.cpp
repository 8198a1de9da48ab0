/*
 * Exercises the AIS page's data without a window. The fixture starts from a complete set of ship
 * data, so a test breaks just the value it is about and any other complaint would show up as a
 * failure. Questions to the user go to the fixture's prompt, which gives a preset answer and
 * records the messages, letting the upload test check both the wording and the effect of yes and
 * no.
 */
#include "kvo/view/dialogs/options/ais_page.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "kvo/view/dialogs/options/options_test_support.h"

namespace {

using optionstest::OptionsTest;

class AisPage : public OptionsTest {
  protected:
    // These values must pass every check in ValidateStaticData: nonzero length, beam and draught,
    // a nine-digit MMSI, an IMO number in range and no empty text. A check added there needs a
    // valid value here, or the "complete" case fails.
    AisPage() {
        page.m_DimA = 10;
        page.m_DimB = 4;
        page.m_DimC = 2;
        page.m_DimD = 2;
        page.m_Draught = 1.8f;
        page.m_MMSIText = "503123456";
        page.m_IMOText = "1234567";
        page.m_ShipName = "SOUTHERN CROSS";
        page.m_Callsign = "VKA1234";
        page.m_Destination = "LORD HOWE";
    }
    CDlgOptions_AISForm page;
};

TEST_F(AisPage, EachFailedCheckGivesItsLineInOrder) {
    struct Case {
        const char* what;
        std::function<void(CDlgOptions_AISForm&)> change;
        const char* lines;
    };
    // The expected lines are compared as a whole, so their order counts as well. The MMSI cases
    // separate the checks: "ninedigit" has the right length but parses to 0, and "-50312345"
    // reaches nine characters only with its sign. The IMO case 1000000000 is the first value above
    // the limit.
    const Case cases[] = {
        {"complete", [](CDlgOptions_AISForm&) {}, ""},
        {"A + B 0", [](CDlgOptions_AISForm& p) { p.m_DimA = p.m_DimB = 0; },
         " * Ship's Dimensions invalid\n"},
        {"C + D 0", [](CDlgOptions_AISForm& p) { p.m_DimC = p.m_DimD = 0; },
         " * Ship's Dimensions invalid\n"},
        {"draught 0", [](CDlgOptions_AISForm& p) { p.m_Draught = 0.0f; },
         " * Ship's Dimensions invalid\n"},
        {"MMSI of 8 digits", [](CDlgOptions_AISForm& p) { p.m_MMSIText = "12345678"; },
         " * MMSI must be 9-digits\n"},
        {"MMSI empty", [](CDlgOptions_AISForm& p) { p.m_MMSIText = ""; },
         " * MMSI number invalid\n * MMSI must be 9-digits\n"},
        {"MMSI negative", [](CDlgOptions_AISForm& p) { p.m_MMSIText = "-50312345"; },
         " * MMSI number must be positive\n"},
        {"MMSI words", [](CDlgOptions_AISForm& p) { p.m_MMSIText = "ninedigit"; },
         " * MMSI number invalid\n"},
        {"IMO empty", [](CDlgOptions_AISForm& p) { p.m_IMOText = ""; }, " * IMO Number invalid\n"},
        {"IMO too big", [](CDlgOptions_AISForm& p) { p.m_IMOText = "1000000000"; },
         " * IMO Number invalid\n"},
        {"IMO negative", [](CDlgOptions_AISForm& p) { p.m_IMOText = "-1"; },
         " * IMO Number invalid\n"},
        {"texts empty",
         [](CDlgOptions_AISForm& p) { p.m_ShipName = p.m_Callsign = p.m_Destination = ""; },
         " * No Name entered for ship\n * No Call Sign entered\n * Next Destination not "
         "entered\n"},
        {"everything", [](CDlgOptions_AISForm& p) { p = CDlgOptions_AISForm(); },
         " * Ship's Dimensions invalid\n * MMSI number invalid\n * MMSI must be 9-digits\n * IMO "
         "Number invalid\n * No Name entered for ship\n * No Call Sign entered\n * Next "
         "Destination not entered\n"},
    };
    for (const Case& c : cases) {
        // Working on a copy keeps one case's damage out of the next.
        CDlgOptions_AISForm p = page;
        c.change(p);
        EXPECT_EQ(p.ValidateStaticData(), c.lines) << c.what;
    }
}

TEST_F(AisPage, ListsLabelsAndPickers) {
    EXPECT_EQ(CDlgOptions_AISForm::StatusList().size(), 13u);
    EXPECT_EQ(CDlgOptions_AISForm::PositionDeviceList().size(), 9u);
    EXPECT_EQ(CDlgOptions_AISForm::TypeCategoryList()[4], "Special craft");
    const auto& special = CDlgOptions_AISForm::FillShipTypeDetails(4);
    ASSERT_EQ(special.size(), 10u);
    EXPECT_EQ(special[0], "Pilot");
    // Category 6 has no list of its own and gets the shared hazard list, whose first entry is
    // empty.
    const auto& cargo = CDlgOptions_AISForm::FillShipTypeDetails(6);
    ASSERT_EQ(cargo.size(), 5u);
    EXPECT_EQ(cargo[0], "");
    EXPECT_EQ(CDlgOptions_AISForm::FillShipTypeDetails(2)[6], "Sailing");

    page.m_DimA = 10;
    page.m_DimB = 5;
    page.m_DimC = 0;
    page.m_DimD = 0;
    page.UpdateDimensionLabels();
    EXPECT_EQ(page.m_LengthText, "Length = 15");
    EXPECT_EQ(page.m_BeamText, "Beam = 0");
    // A length of 15 does not help while the beam is 0; either sum being zero is enough for the
    // line.
    EXPECT_EQ(page.ValidateStaticData(), " * Ship's Dimensions invalid\n");

    // 2026-05-20 12:00 UTC; a stored month and day of 0 show today's.
    const int64_t now = 1779278400;
    page.m_ETAMonth = 0;
    page.m_ETADay = 0;
    page.m_ETAHour = 7;
    page.m_ETAMinute = 45;
    // The expected date goes through the same local time conversion as the page, so the test holds
    // in any time zone.
    std::tm today{};
    const std::time_t t = now;
    localtime_r(&t, &today);
    const CDlgOptions_AISForm::EtaPickers shown = page.OnSetActive(now);
    EXPECT_EQ(shown.year, today.tm_year + 1900);
    EXPECT_EQ(shown.month, today.tm_mon + 1);
    EXPECT_EQ(shown.day, today.tm_mday);
    EXPECT_EQ(shown.hour, 7);
    EXPECT_EQ(shown.minute, 45);

    // A day its month lacks shows as the month's last; the picker holds a real date.
    page.m_ETAMonth = 2;
    page.m_ETADay = 31;
    // The year comes from `now`, and February 2026 has 28 days.
    EXPECT_EQ(page.OnSetActive(now).day, 28);
}

TEST_F(AisPage, AnEtaTimeNotAvailableStaysSoUnlessTheUserSetsOne) {
    page.m_ETAMonth = 6;
    page.m_ETADay = 10;
    // An hour of 24 alone makes the time "not available", even with an ordinary minute of 0.
    page.m_ETAHour = 24;
    page.m_ETAMinute = 0;
    CDlgOptions_AISForm::EtaPickers shown = page.OnSetActive(1779278400);
    EXPECT_EQ(shown.hour, 0);
    EXPECT_EQ(shown.minute, 0);
    // Handing back exactly what was shown stands for a user who left the time alone.
    page.ReadPickers(shown);
    EXPECT_EQ(page.m_ETAHour, 24);  // untouched: still "not available"
    EXPECT_TRUE(page.EtaTimeNotAvailable());
    // Changing the hour alone is enough: the pair 14:00 no longer matches the 00:00 shown, so both
    // parts are stored.
    shown.hour = 14;
    page.ReadPickers(shown);
    EXPECT_EQ(page.m_ETAHour, 14);
    EXPECT_EQ(page.m_ETAMinute, 0);
    EXPECT_FALSE(page.EtaTimeNotAvailable());
}

TEST_F(AisPage, TheUploadAsksNamingThePortAndNeedsCompleteData) {
    view.ais_com = 5;
    // The data is complete, so the question is asked and this refusal is the sole reason for the
    // false result.
    prompt.answer = false;
    EXPECT_FALSE(page.OnUploadStaticDataToVHF(view));
    EXPECT_EQ(page.m_UploadRequested, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.buttons[0], UserPrompt::kYesNo);
    // The prompt records the caption, a colon and the text as one string. The port number 5 set
    // above appears as "COM5".
    EXPECT_EQ(prompt.messages[0],
              "Upload Ship's AIS Static Data: Turn on the VHF AIS or DSC transponding device,\n... "
              "ensure that it is correctly connected to the PC serial port \nCOM5,  and prepare "
              "it for Data Input.\n(may not be necessary with all radios).\n\nRemember to "
              "refresh the transponder whenever this data changes.\nData transmission will not "
              "begin until the Ship's Form is closed.\n\nUpload and Refresh data in the "
              "transponder now?");

    prompt.answer = true;
    EXPECT_TRUE(page.OnUploadStaticDataToVHF(view));
    EXPECT_EQ(page.m_UploadRequested, 1);

    CDlgOptions_AISForm incomplete = page;
    // The copy carries the request accepted just before; without this reset the check for 0 below
    // could not show that the refusal requests nothing.
    incomplete.m_UploadRequested = 0;
    incomplete.m_Callsign = "";
    prompt.messages.clear();
    // The preset answer is still yes, so only the missing call sign can stop the upload. The
    // single message recorded is the refusal, which shows that the upload question was not
    // reached.
    EXPECT_FALSE(incomplete.OnUploadStaticDataToVHF(view));
    EXPECT_EQ(incomplete.m_UploadRequested, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "Static Data Incomplete:  * No Call Sign entered\n\nPlease correct the item(s) "
              "listed and try again.");
}

}  // namespace
