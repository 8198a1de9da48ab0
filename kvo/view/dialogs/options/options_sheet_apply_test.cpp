// The sheet's pages are applied only when they were opened; "Manage
// PastTracks ..." applies them as OK does; the monitor width and the
// auto-centre limits are checked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvo/view/dialogs/options/options_sheet.h"
#include "kvo/view/dialogs/options/options_test_support.h"

namespace {

using optionstest::OptionsTest;
using Strings = std::vector<std::string>;

// Fixture for runs that end in OK or "Manage PastTracks ...". The base class puts the globals back
// first, then this constructor adds the ship, so a test starts with a position and AIS data that
// raise no message. A test may therefore demand an exact count of messages.
class SheetApply : public OptionsTest {
  protected:
    SheetApply() {
        // Without a position CopyIn would fall back to its own and write that into g_NMEA.
        ShipAt(-33.86, 151.21);
        // Complete AIS data, so the AIS page has nothing to warn of.
        ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
        // A + B is 14 and C + D is 4, so neither sum is zero; the nine-digit MMSI below matters
        // too, because the AIS page warns of a shorter one.
        ship.A = 10;
        ship.B = 4;
        ship.C = 2;
        ship.D = 2;
        ship.Draught = 1.8f;
        ship.MMSI = 503123456;
        ship.IMO = 1234567;
        ship.Name = "SOUTHERN CROSS";
        ship.Callsign = "VKA1234";
        ship.Destination = "LORD HOWE";
    }
    // Calls of the library that are not the copy-in's look at the chart centre.
    static Strings MarineCalls() {
        // Keeps the calls that begin with one of two names, in the order they were made.
        // ovSetBuoyName(...) is left out, since it differs from "ovSetBuoys" in its last letters.
        Strings found;
        for (const std::string& c : kvo::chartlib::RecordedCalls())
            if (c.rfind("ovSetMarinePresentationMode", 0) == 0 || c.rfind("ovSetBuoys", 0) == 0)
                found.push_back(c);
        return found;
    }
};

TEST_F(SheetApply, TheBuoyageGoesToTheLibraryOnlyFromAnOpenedPageAndFirst) {
    // ovSetBuoys(1) is expected in both passes, so the presentation mode call alone tells whether
    // the page was applied. The lists are compared in order: the mode has to come before the
    // buoys.
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "opened" : "never opened");
        kvo::chartlib::StartRecording();
        CDlgOptionsForm sheet(view);
        sheet.CopyIn();
        if (opened) sheet.OnPageActivated(CDlgOptionsForm::kCustomSettings);
        // Set in both passes. In the first the page was never opened, so this choice must not
        // reach the library as a presentation mode.
        sheet.m_DisplayPage.m_NavAids = 1;  // "INT - IALA"
        sheet.Finish(CDlgOptionsForm::kResultOk);
        EXPECT_EQ(MarineCalls(), opened
                                     ? (Strings{"ovSetMarinePresentationMode(0)", "ovSetBuoys(1)"})
                                     : (Strings{"ovSetBuoys(1)"}));
        kvo::chartlib::StopRecording();
    }
}

TEST_F(SheetApply, OpenedPagesAreReadBeforeTheyAreApplied) {
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    // Opened in the reverse of the tab order on purpose: the AIS page is 3 and Ship's Position 0,
    // and Finish must still read 0 before 3.
    sheet.OnPageActivated(CDlgOptionsForm::kAisStaticData);
    sheet.OnPageActivated(CDlgOptionsForm::kShipsPosition);
    std::vector<int> read;
    sheet.m_ReadPageControls = [&](int page) {
        read.push_back(page);
        // The form holds the valid 503123456 until this hook clears it. Had the page been applied
        // before it was read, there would be no warning.
        if (page == CDlgOptionsForm::kAisStaticData) sheet.m_AisPage.m_MMSIText = "";
    };
    sheet.Finish(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(read,
              (std::vector<int>{CDlgOptionsForm::kShipsPosition, CDlgOptionsForm::kAisStaticData}));
    // The AIS page warns of what it read, and the data is kept as entered.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "Errors with AIS Static Data:  * MMSI number invalid\n * MMSI must be 9-digits\n\n"
              "Please note: invalid data entered for the item(s) listed.\nThis is a warning "
              "message only, however the data will need \nto be corrected before uploading to "
              "the AIS device.\n");
    // The warning does not stop the take-back: the empty text is stored as 0.
    EXPECT_EQ(g_NavTools.ShipStaticData.MMSI, 0);
}

TEST_F(SheetApply, ManagePastTracksTakesEveryOpenedPageAsOkDoes) {
    kvo::chartlib::StartRecording();
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    sheet.OnPageActivated(CDlgOptionsForm::kShipsPosition);
    sheet.OnPageActivated(CDlgOptionsForm::kCustomSettings);
    sheet.OnPageActivated(CDlgOptionsForm::kAisStaticData);
    // What the user chose on the AIS page just before: read only when the
    // page is applied.
    sheet.m_ReadPageControls = [&](int page) {
        if (page != CDlgOptionsForm::kAisStaticData) return;
        // Category and detail are the two digits of the type: 2 * 10 + 6 gives the 26 checked
        // below.
        sheet.m_AisPage.m_TypeCategory = 2;  // "Vessel"
        sheet.m_AisPage.m_TypeDetail = 6;    // "Sailing"
        // The date goes in as year, month, day, hour, minute and comes out as "14-03, 09:30", day
        // first and without the year.
        sheet.m_AisPage.ReadPickers({2026, 3, 14, 9, 30});
    };
    sheet.m_DisplayPage.m_NavAids = 1;
    // The button handler's return value serves as the result of the sheet's run, as it does when
    // the window closes on it.
    sheet.Finish(sheet.m_ShipPage.OnManagePastTracks());
    EXPECT_EQ(g_NavTools.ShipStaticData.ShipType, 26);
    EXPECT_EQ(g_NavTools.ShipStaticData.EtaText, "14-03, 09:30");
    EXPECT_EQ(MarineCalls(), (Strings{"ovSetMarinePresentationMode(0)", "ovSetBuoys(1)"}));
    // The past-track window has to come before the take-back's calls to the view. No "redraw" is
    // in the list because the orientation did not change.
    EXPECT_EQ(view.calls, (Strings{"past track window", "units", "perspective off"}));
}

TEST_F(SheetApply, AnUploadRequestIsTakenAndOneUnderWayIsNotDropped) {
    g_NMEA.m_bAisUploadPending = 1;
    // An upload under way, with a tick count other than 0 so that a restart would show.
    g_NMEA.m_AisUploadTicks = 5;
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    sheet.Finish(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 1);
    EXPECT_EQ(g_NMEA.m_AisUploadTicks, 5);

    CDlgOptionsForm again(view);
    again.CopyIn();
    // The AIS page is not opened here, yet the request is taken: the take-back reads the forms'
    // fields whether or not a page was applied.
    again.m_AisPage.m_UploadRequested = 1;
    again.Finish(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 1);
    EXPECT_EQ(g_NMEA.m_AisUploadTicks, 0);  // the new data goes out twelve times
}

TEST_F(SheetApply, TheMonitorWidthIsASizeOfAScreenOrStaysAsItWas) {
    struct Case {
        const char* typed;
        double width;
        const char* message;  // "" for none
    };
    // The text must match to the letter; "%s" stands for what was typed and is filled in for each
    // case.
    const std::string refused =
        "Screen Dimension Changed: \"%s\" is no width of a screen: enter the width of the "
        "monitor's picture in centimetres, above 0 and at most 100 (for example 30.48).\n\nThe "
        "width stays 30.48 cm.";
    const std::string restart =
        "Screen Dimension Changed: New screen settings will apply when KVO is restarted.";
    // The numbers are compared, not the texts: "30.480" equals 30.48 and brings no restart note.
    // 100 is still a width, 0 is not, and "30cm" is refused for what follows the number.
    for (const Case& c :
         {Case{"30.48", 30.48, ""}, Case{"30.480", 30.48, ""}, Case{"34.5", 34.5, "restart"},
          Case{"100", 100.0, "restart"}, Case{"150", 30.48, "refused"}, Case{"0", 30.48, "refused"},
          Case{"-30", 30.48, "refused"}, Case{"wide", 30.48, "refused"}, Case{"", 30.48, "refused"},
          Case{"30cm", 30.48, "refused"}}) {
        SCOPED_TRACE(c.typed);
        // Put back for each case, since an accepted width such as 34.5 stays in the settings and
        // the next sheet would open with it.
        view.settings.m_ScreenWidth = 30.48;
        prompt.messages.clear();
        CDlgOptionsForm sheet(view);
        sheet.CopyIn();
        EXPECT_EQ(sheet.m_DisplayPage.m_MonitorWidth, "30.48");
        sheet.m_DisplayPage.m_MonitorWidth = c.typed;
        sheet.Finish(CDlgOptionsForm::kResultOk);
        EXPECT_DOUBLE_EQ(view.settings.m_ScreenWidth, c.width);
        const std::string message = c.message;
        if (message.empty()) {
            EXPECT_TRUE(prompt.messages.empty());
        } else {
            ASSERT_EQ(prompt.messages.size(), 1u);
            std::string want = message == "restart" ? restart : refused;
            // Replaces the two characters of "%s"; the empty entry leaves a pair of quotes with
            // nothing between them.
            if (message == "refused") want.replace(want.find("%s"), 2, c.typed);
            EXPECT_EQ(prompt.messages[0], want);
        }
    }
}

// Both auto-centre limits take what the settings loader keeps, 5 to 99 %;
// anything else is refused with a message and the limit stays.
TEST_F(SheetApply, AutoCentreLimitsOutsideFiveToNinetyNineAreRefused) {
    struct Case {
        unsigned typed;
        int kept;  // the setting afterwards; 0: the typed value
    } cases[] = {{5, 0}, {99, 0}, {66, 0}, {0, 40}, {4, 40}, {100, 40}, {150, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (bool edge : {true, false}) {
            // Both limits start at 40, so a refused value shows as 40 and the limit that was not
            // typed can be checked for staying put.
            g_NavTools.AC_Ready = g_NavTools.AC_Return = 40;
            prompt.messages.clear();
            CDlgOptionsForm sheet(view);
            sheet.CopyIn();
            (edge ? sheet.m_ShipPage.m_EdgeLimit : sheet.m_ShipPage.m_CentrePosition) = c.typed;
            sheet.Finish(CDlgOptionsForm::kResultOk);
            // The page's Edge Limit belongs to AC_Ready and its Centre Position to AC_Return; the
            // line below makes sure that the two are not crossed.
            const int got = edge ? g_NavTools.AC_Ready : g_NavTools.AC_Return;
            EXPECT_EQ(edge ? g_NavTools.AC_Return : g_NavTools.AC_Ready, 40);
            // An accepted value such as 5 or 99 must arrive unchanged and without a message; the
            // checks after this block are for refused ones.
            if (!c.kept) {
                EXPECT_EQ(got, static_cast<int>(c.typed));
                EXPECT_TRUE(prompt.messages.empty());
                continue;
            }
            EXPECT_EQ(got, c.kept);
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0],
                      std::string("Auto Centre: ") + (edge ? "Edge Limit " : "Centre Position ") +
                          std::to_string(c.typed) +
                          " % is refused: enter a percentage from 5 to 99.\n\nIt stays 40 %.");
        }
    }
}

TEST_F(SheetApply, AnOrientationChangeRedrawsTheChart) {
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    sheet.m_ShipPage.m_Orientation = 2;
    sheet.Finish(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(view.settings.m_Orientation, 2);
    // The redraw request comes ahead of the units and perspective calls that OK makes as well.
    EXPECT_EQ(view.calls.front(), "redraw");
}

}  // namespace
