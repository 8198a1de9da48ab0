/*
 * Runs the whole options sheet without its window and checks what it leaves in the settings, the
 * hub, the chart view and the chart library. A test stores values, lets CopyIn fill the forms,
 * plays the user by writing to form fields, and ends with Finish. Repairs made by CopyIn must
 * outlast Cancel, while the user's own changes must reach the globals through OK alone. Since the
 * settings are globals, the tests depend on the fixture putting them back, and the order of the
 * recorded calls is part of what is checked.
 */
#include "kvo/view/dialogs/options/options_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kvo/view/dialogs/options/options_test_support.h"

namespace {

using optionstest::OptionsTest;
using Strings = std::vector<std::string>;

class OptionsSheet : public OptionsTest {
  protected:
    // Gives CopyIn a position to work with; the fallback test takes it away again.
    OptionsSheet() { ShipAt(-33.86, 151.21); }
    // One run of the sheet: copy in, `between` (the user's work), finish.
    void Run(int result, const std::function<void(CDlgOptionsForm&)>& between = {}) {
        // Each run has a sheet of its own, gone when Run returns, so checks made afterwards see
        // what was stored and not what a form still holds.
        CDlgOptionsForm sheet(view);
        sheet.CopyIn();
        // `between` is empty by default, and calling an empty std::function would throw.
        if (between) between(sheet);
        sheet.Finish(result);
    }
};

// The repairs of the copy-in, each with the page value shown and the value
// the setting keeps afterwards, whatever the user answers.
TEST_F(OptionsSheet, RepairsAreShownAndKeptEvenAfterCancel) {
    // One row: `store` plants a value, `shown` reads it while the sheet is open, and `kept` reads
    // the setting after Cancel. `kept` returns double so that whole and fractional settings share
    // one comparison.
    struct Case {
        const char* what;
        std::function<void()> store;
        std::function<int(const CDlgOptionsForm&)> shown;
        int expected_shown;
        std::function<double()> kept;
        double expected_kept;
    };
    // The lambdas below hold this reference across all rows. It stays good because
    // FreshSheetSettings assigns into the same record.
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    // Not every row is a repair: ship type 37 and ETA minute 60 must come through unchanged. Rows
    // whose `shown` ignores the sheet, such as the label, read the global while the sheet is still
    // open, which proves that CopyIn itself wrote the repair and not the end of the run.
    const Case cases[] = {
        {"ship type 37", [&] { ship.ShipType = 37; },
         [](const CDlgOptionsForm& s) {
             // Joins the two list positions back into the type: 3 * 10 + 7 = 37.
             return s.m_AisPage.m_TypeCategory * 10 + s.m_AisPage.m_TypeDetail;
         },
         37, [&] { return ship.ShipType; }, 37},
        {"ship type 99", [&] { ship.ShipType = 99; },
         [](const CDlgOptionsForm& s) {
             // Here page and setting part: the page shows category 0 and detail 0, while the
             // stored 99 is left alone after Cancel.
             return s.m_AisPage.m_TypeCategory * 10 + s.m_AisPage.m_TypeDetail;
         },
         0, [&] { return ship.ShipType; }, 99},
        {"dimension 1200", [&] { ship.A = 1200; },
         [](const CDlgOptionsForm& s) { return s.m_AisPage.m_DimA; }, 0, [&] { return ship.A; }, 0},
        {"status 13", [&] { ship.NavStatus = 13; },
         [](const CDlgOptionsForm& s) { return s.m_AisPage.m_NavStatus; }, 0,
         [&] { return ship.NavStatus; }, 0},
        {"ETA hour 25", [&] { ship.EtaHour = 25; },
         [](const CDlgOptionsForm& s) { return s.m_AisPage.m_ETAHour; }, 1,
         [&] { return ship.EtaHour; }, 1},
        {"ETA minute 60 stays", [&] { ship.EtaMinute = 60; },
         [](const CDlgOptionsForm& s) { return s.m_AisPage.m_ETAMinute; }, 60,
         [&] { return ship.EtaMinute; }, 60},
        {"MMSI 0", [&] { ship.MMSI = 0; },
         [](const CDlgOptionsForm& s) { return std::stoi(s.m_AisPage.m_MMSIText); }, 999999999,
         [&] { return ship.MMSI; }, 999999999},
        {"coordinates 7", [] { g_NavTools.Coordinates = 7; },
         [](const CDlgOptionsForm& s) { return s.m_DisplayPage.m_Coordinates; }, 1,
         [] { return g_NavTools.Coordinates; }, 1},
        {"depth in fathoms", [] { g_NavTools.Depths = 2; },
         [](const CDlgOptionsForm& s) { return s.m_DisplayPage.m_Depths; }, 0,
         [] { return g_NavTools.Depths; }, 0},
        {"graticule 5", [this] { view.settings.m_ShowGraticule = 5; },
         [](const CDlgOptionsForm& s) { return s.m_DisplayPage.m_ShowGraticule; }, 0,
         [this] { return view.settings.m_ShowGraticule; }, 0},
        {"label 4", [] { g_NavTools.Label = 4; },
         [](const CDlgOptionsForm&) { return g_NavTools.Label; }, 2,
         [] { return g_NavTools.Label; }, 2},
        {"vector -1", [] { g_NavTools.Vector = -1; },
         [](const CDlgOptionsForm&) { return g_NavTools.Vector; }, 3,
         [] { return g_NavTools.Vector; }, 3},
        {"orientation 9", [this] { view.settings.m_Orientation = 9; },
         [](const CDlgOptionsForm& s) { return s.m_ShipPage.m_Orientation; }, 0,
         [this] { return view.settings.m_Orientation; }, 0},
        {"DR heading 400", [] { g_NMEA.m_SimCourse = 400.0f; },
         [](const CDlgOptionsForm& s) { return int(s.m_ShipPage.m_DRHeading); }, 45,
         [] { return g_NMEA.m_SimCourse; }, 45.0},
        {"DR speed 0", [] { g_NMEA.m_SimSpeed = 0.0f; },
         [](const CDlgOptionsForm& s) { return int(s.m_ShipPage.m_DRSpeed); }, 5,
         [] { return g_NMEA.m_SimSpeed; }, 5.0},
        {"wind angle 120", [] { g_NavTools.WindAlpha = 120.0; },
         [](const CDlgOptionsForm&) { return int(g_NavTools.WindAlpha); }, 45,
         [] { return g_NavTools.WindAlpha; }, 45.0},
        {"look-ahead 11", [] { g_NavTools.AGlookahead = 11; },
         [](const CDlgOptionsForm&) { return g_NavTools.AGlookahead; }, 2,
         [] { return g_NavTools.AGlookahead; }, 2},
        {"past track 2", [] { g_ShowPastTrack = 2; },
         [](const CDlgOptionsForm& s) { return s.m_ShipPage.m_ShowPastTrack; }, 0,
         [] { return g_ShowPastTrack; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keeps one row's value out of the next. The view's settings and the hub are not covered
        // by this call, so their repaired values stay for the later rows.
        optionstest::FreshSheetSettings();
        c.store();
        // No row expects -1, so a value that was never read fails the check.
        int shown = -1;
        // Read after CopyIn and before Finish, the moment at which the user would see the page.
        Run(CDlgOptionsForm::kResultCancel, [&](CDlgOptionsForm& s) { shown = c.shown(s); });
        EXPECT_EQ(shown, c.expected_shown);
        EXPECT_DOUBLE_EQ(c.kept(), c.expected_kept);
    }
}

TEST_F(OptionsSheet, OkWithNoChangeTakesTheRepairedValuesBack) {
    ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
    ship.ShipType = 37;
    // A + B is 15 and C + D is 4, so the ship shape may stay on; compare the next test, where A +
    // B is 0.
    ship.A = 10;
    ship.B = 5;
    ship.C = 2;
    ship.D = 2;
    ship.MMSI = 503123456;
    // Ten characters, of which the first seven are kept.
    ship.Callsign = "VKA1234XYZ";
    ship.Name = "Ça Ira, the twenty-first char";
    g_NavTools.ShipShape = 1;
    g_NavTools.ShipShapeScale = 25000;  // none of the list's
    // No page is opened, so these values go through CopyIn and the take-back alone, without any
    // page's apply step.
    Run(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(ship.ShipType, 37);
    EXPECT_EQ(g_NavTools.ShipShapeScale, 20000);
    EXPECT_EQ(g_NavTools.ShipShape, 1);
    EXPECT_EQ(ship.MMSI, 503123456);
    EXPECT_EQ(ship.Callsign, "VKA1234");
    EXPECT_EQ(ship.Name, "Ça Ira, the twenty-f");  // twenty characters, "Ç" one of them
    EXPECT_EQ(ship.EtaText, "01-01, 00:00");       // day and month 0 repaired to 1
    // OK by itself starts no AIS upload; that needs a request from the AIS page.
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 0);
}

TEST_F(OptionsSheet, TheShipShapeNeedsTheAisDimensions) {
    g_NavTools.ShipShape = 1;
    // The width is given and the length is not: C + D is 6, but A + B stays 0, and that is enough
    // to switch the shape off.
    g_NavTools.ShipStaticData.C = 3;
    g_NavTools.ShipStaticData.D = 3;  // A + B = 0
    Run(CDlgOptionsForm::kResultOk);
    EXPECT_EQ(g_NavTools.ShipShape, 0);
}

TEST_F(OptionsSheet, SwitchingDeadReckoningOnSetsTheShipsMotionAtOnce) {
    // Motion and clock start at values unlike those typed below, so each overwrite can be seen.
    g_NMEA.m_Sog = 2.0f;
    g_NMEA.m_Cog = 10.0f;
    g_NMEA.m_Hdg = 12.0f;
    g_NMEA.m_SimClock = 777;
    Run(CDlgOptionsForm::kResultOk, [](CDlgOptionsForm& s) {
        // The change from off to on is what counts: it clears the clock and copies speed 6.5 and
        // heading 270 into the ship's motion, the heading into both m_Hdg and m_Cog.
        s.m_ShipPage.m_DRMode = 1;
        s.m_ShipPage.m_DRSpeed = 6.5f;
        s.m_ShipPage.m_DRHeading = 270.0f;
    });
    EXPECT_EQ(g_NMEA.m_bSimulate, 1);
    EXPECT_EQ(g_NMEA.m_SimClock, 0);
    EXPECT_FLOAT_EQ(g_NMEA.m_Sog, 6.5f);
    EXPECT_FLOAT_EQ(g_NMEA.m_Hdg, 270.0f);
    EXPECT_FLOAT_EQ(g_NMEA.m_Cog, 270.0f);

    // Left on, a new speed and heading go to dead reckoning only.
    g_NMEA.m_Sog = 3.0f;
    // Marks the clock again: with dead reckoning already on, OK must not clear it.
    g_NMEA.m_SimClock = 555;
    Run(CDlgOptionsForm::kResultOk, [](CDlgOptionsForm& s) {
        s.m_ShipPage.m_DRSpeed = 8.0f;
        s.m_ShipPage.m_DRHeading = 90.0f;
    });
    EXPECT_FLOAT_EQ(g_NMEA.m_SimSpeed, 8.0f);
    EXPECT_FLOAT_EQ(g_NMEA.m_SimCourse, 90.0f);
    EXPECT_FLOAT_EQ(g_NMEA.m_Sog, 3.0f);
    // Still the 270 of the first run; the new heading of 90 went to m_SimCourse and no further.
    EXPECT_FLOAT_EQ(g_NMEA.m_Cog, 270.0f);
    EXPECT_EQ(g_NMEA.m_SimClock, 555);
}

TEST_F(OptionsSheet, PositionsWithoutAFixStartAtTheFallback) {
    // Undoes the fixture's position. The chart centre has to be cleared as well, because the entry
    // fields are filled from it.
    g_NMEA.m_Lat = 0.0;
    g_NMEA.m_Lng = 0.0;
    ovHome(0, 0);
    CDlgOptionsForm sheet(view);
    sheet.CopyIn();
    // The fallback is written to the hub itself, not just shown on the page.
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lat, -33.0);
    EXPECT_DOUBLE_EQ(g_NMEA.m_Lng, 155.0);
    EXPECT_DOUBLE_EQ(sheet.m_ShipPage.m_SavedLat, -33.0);
    EXPECT_DOUBLE_EQ(sheet.m_ShipPage.m_EntryLat, -33.0);
    EXPECT_DOUBLE_EQ(sheet.m_ShipPage.m_EntryLon, 155.0);

    // The chart centre comes from the library.
    ShipAt(-20.5, 148.75);
    CDlgOptionsForm again(view);
    again.CopyIn();
    // Compared with a tolerance because ShipAt passes the centre to the library in whole chart
    // units, so the degrees do not come back exactly.
    EXPECT_NEAR(again.m_ShipPage.m_EntryLat, -20.5, 1e-4);
    EXPECT_NEAR(again.m_ShipPage.m_EntryLon, 148.75, 1e-4);
}

TEST_F(OptionsSheet, TheChartLibraryHearsTheDisplayChoicesInOrder) {
    ChartViewStoredValues& v = view.settings;
    // Ones and zeros are mixed so that a switch passed to the wrong call is likely to show.
    v.m_BuoyNames = 1;
    v.m_SubmergedObjectsDepths = 0;
    v.m_ShowSeaBed = 1;
    // Stored as 0 while the user picks 1 below; the expected ovSetGrid(1) proves that the page's
    // value is taken back before the library is told.
    v.m_ShowGraticule = 0;
    v.m_ShowDepthContourLabels = 1;
    v.m_ShowDepthSoundings = 1;
    v.m_ShowTidesCurrents = 0;
    v.m_ShowBoundingBoxes = 1;
    v.m_Text = 1;
    v.m_Roads = 0;
    v.m_Airports = 1;
    v.m_MultiMediaIcons = 0;
    v.m_RestrictedZones = 1;
    v.m_DynamicShading = 3;  // passed as 1
    kvo::chartlib::StartRecording();
    Run(CDlgOptionsForm::kResultOk, [](CDlgOptionsForm& s) {
        s.m_DisplayPage.m_ShowGraticule = 1;  // the user's choice
        // Starts the recording afresh after CopyIn, so its look at the chart centre is left out
        // and the list holds the calls of Finish alone.
        kvo::chartlib::StopRecording();
        kvo::chartlib::StartRecording();
    });
    // The full list in order: one call more, one less or two swapped fails the test. No
    // presentation mode is in it, since the Custom Settings page was not opened.
    const Strings expected = {
        "ovSetBuoys(1)",          "ovSetBuoyName(1)",      "ovSetUnderWaterObj(0)",
        "ovSetNatureOfSeabed(1)", "ovSetGrid(1)",          "ovSetDepthLabels(1)",
        "ovSetExist(147,1)",      "ovSetTidesCurrents(0)", "ovSetBoundings(1)",
        "ovSetNames(1)",          "ovSetRoads(0)",         "ovSetAirport(1)",
        "ovSetExist(1,1)",        "ovSetExist(411,0)",     "ovSetExist(412,1)",
        "ovSetExist(413,1)",      "ovSetExist(414,1)",     "ovSetExist(415,1)",
        "ovSetExist(416,1)",      "ovSetExist(417,1)",     "ovSetExist(418,1)",
        "ovSetExist(419,1)",      "ovSetExist(420,1)",     "ovSetDynamicColoring(1)"};
    EXPECT_EQ(kvo::chartlib::RecordedCalls(), expected);
    // The view: units first, then the perspective through its toggle.
    EXPECT_EQ(view.calls, (Strings{"units", "perspective off"}));
}

TEST_F(OptionsSheet, CancelTakesNothingBack) {
    g_NavTools.Speeds = 1;
    kvo::chartlib::StartRecording();
    Run(CDlgOptionsForm::kResultCancel, [](CDlgOptionsForm& s) {
        // Even an opened page is neither applied nor taken back when the user cancels.
        s.OnPageActivated(CDlgOptionsForm::kCustomSettings);
        s.m_DisplayPage.m_Speeds = 3;
        s.m_ShipPage.m_DRMode = 1;
        s.m_AisPage.m_UploadRequested = 1;
    });
    EXPECT_EQ(g_NavTools.Speeds, 1);
    EXPECT_EQ(g_NMEA.m_bSimulate, 0);
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 0);
    EXPECT_TRUE(view.calls.empty());
    // The library was only asked for the chart centre.
    const Strings calls = kvo::chartlib::RecordedCalls();
    // Stops the test here on a wrong count, as the lines below index into the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "ovGetHome()");
    // Compares the beginning alone, because the arguments depend on the ship's position.
    EXPECT_EQ(calls[1].rfind("ovMerc2Degree(", 0), 0u);
}

}  // namespace
