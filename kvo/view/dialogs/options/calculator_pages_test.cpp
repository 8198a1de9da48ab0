// The "Calculators" and "Conversions" pages.

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/dialogs/options/calculators_page.h"
#include "kvo/view/dialogs/options/conversions_page.h"
#include "kvo/view/dialogs/options/options_test_support.h"
#include "platform/process/program_launcher.h"

namespace {

using optionstest::OptionsTest;

// The preset flag is shared by the whole program run, not held by the page, so it is cleared both
// before and after each test. Without the constructor's call a test would depend on which tests
// ran earlier; without the destructor's, it would leave its mark on later ones.
class Calculators : public OptionsTest {
  protected:
    Calculators() { CDlgOptions_CalcForm::ForgetPresetsForTests(); }
    ~Calculators() override { CDlgOptions_CalcForm::ForgetPresetsForTests(); }
    CDlgOptions_CalcForm page;
};

TEST_F(Calculators, HeightOfEyeNineFeet) {
    page.OnSetActive();  // the presets: 9 ft, 3 m, 25 °C, 77 °F
    page.m_HeightFeet = 9;
    page.OnChange(CDlgOptions_CalcForm::kHeightFeet);
    // 9 ft times 0.3048 is 2.7432 m, and the partner edit holds whole numbers.
    EXPECT_EQ(page.m_HeightMetres, 2);  // 2.74, cut
    // The root of 9 is 3, so the distance is 1.17 * 3 = 3.51 nm. The other four texts come from
    // that unrounded figure: 3.5 nm exactly would give 6482 metres, not 6501.
    EXPECT_EQ(page.m_HorizonNm, "3.5 nm");
    EXPECT_EQ(page.m_HorizonFeet, "21327 feet");
    EXPECT_EQ(page.m_HorizonKm, "6.5 km");
    EXPECT_EQ(page.m_HorizonMetres, "6501 mtrs");
    EXPECT_EQ(page.m_HorizonMiles, "4.0 miles");
}

TEST_F(Calculators, WaterlineThirtyFeetAndWindChill) {
    page.m_WaterlineFeet = 30;
    page.OnChange(CDlgOptions_CalcForm::kWaterlineFeet);
    EXPECT_EQ(page.m_WaterlineMetres, 9);
    // 1.3 times the root of 30 is 7.12 knots; the large hull gets that divided by 1.05 and the
    // multihull text 1.15 times it.
    EXPECT_EQ(page.m_HullLight, "7.1 kn");
    EXPECT_EQ(page.m_HullLarge, "6.8 kn");
    EXPECT_EQ(page.m_HullMulti, "8.2 kn");

    // No wind has been set yet, so this step checks only the converted temperature; the chill
    // texts are checked after the wind is entered.
    page.m_AirF = 41;
    page.OnChange(CDlgOptions_CalcForm::kAirF);
    EXPECT_EQ(page.m_AirC, 5);
    page.m_WindMph = 20;
    page.OnChange(CDlgOptions_CalcForm::kWindMph);
    // 20 mph is 17.38 knots, cut to 17. The chill is computed from the mph value, so this cut does
    // not affect it.
    EXPECT_EQ(page.m_WindKnots, 17);
    EXPECT_EQ(page.m_ChillF, "19.7 °F");
    EXPECT_EQ(page.m_ChillC, "-6.8 °C");
}

// Conversions cut toward zero on both sides of it: -7 °C is 19.4 °F, but the integer division
// turns -12.6 into -12 and gives 20, while 0 °F is -17.8 °C and gives -17.
TEST_F(Calculators, TemperaturesAndThePresetsOnce) {
    struct Case {
        CDlgOptions_CalcForm::Field field;
        int typed;
        int partner;
    };
    for (const Case& c :
         {Case{CDlgOptions_CalcForm::kAirC, 25, 77}, Case{CDlgOptions_CalcForm::kAirC, -10, 14},
          Case{CDlgOptions_CalcForm::kAirC, -7, 20}, Case{CDlgOptions_CalcForm::kAirF, 0, -17},
          Case{CDlgOptions_CalcForm::kAirF, 77, 25}}) {
        // A fresh page per case starts with both temperatures at 0, so no partner value is left
        // over from the case before.
        CDlgOptions_CalcForm p;
        (c.field == CDlgOptions_CalcForm::kAirC ? p.m_AirC : p.m_AirF) = c.typed;
        p.OnChange(c.field);
        EXPECT_EQ(c.field == CDlgOptions_CalcForm::kAirC ? p.m_AirF : p.m_AirC, c.partner)
            << c.typed;
    }
    // The conversions above do not use up the presets; only an activation does, so this one still
    // fills them in.
    page.OnSetActive();
    EXPECT_EQ(page.m_AirC, 25);
    EXPECT_EQ(page.m_HeightFeet, 9);
    EXPECT_EQ(page.m_HorizonNm, "3.5 nm");
    CDlgOptions_CalcForm later;  // a later sheet in the same run
    later.OnSetActive();
    // The second page finds the flag already set. It keeps its zero members, and because nothing
    // was computed its result texts stay empty.
    EXPECT_EQ(later.m_AirC, 0);
    EXPECT_EQ(later.m_HorizonNm, "");
}

TEST_F(Calculators, ThePagesOwnWritesStartNoFurtherConversion) {
    // A window that reports each write of an edit as a change, as some do.
    int writes = 0;
    // The callback plays the window and reports both partner edits as changed while the page is
    // still inside its own write. The page must ignore these calls, or the truncated partner would
    // be converted back over the typed value.
    page.m_WriteControls = [&] {
        ++writes;
        page.OnChange(CDlgOptions_CalcForm::kHeightMetres);
        page.OnChange(CDlgOptions_CalcForm::kWindKnots);
    };
    page.m_HeightFeet = 10;
    page.OnChange(CDlgOptions_CalcForm::kHeightFeet);
    // One change gives one write. A nested conversion would write again and raise this count.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(page.m_HeightMetres, 3);
    EXPECT_EQ(page.m_HeightFeet, 10);  // not 9 (3 m back in feet)
    page.m_WindMph = 21;
    page.OnChange(CDlgOptions_CalcForm::kWindMph);
    EXPECT_EQ(page.m_WindKnots, 18);
    EXPECT_EQ(page.m_WindMph, 21);  // not 20 (18 kn back in mph)
}

TEST_F(Calculators, NegativeHeightsAndLengthsShowNoResult) {
    // A valid height comes first so that the horizon texts are filled, and the later check for
    // empty texts shows that they were cleared.
    page.m_HeightFeet = 9;
    page.OnChange(CDlgOptions_CalcForm::kHeightFeet);
    page.m_HeightMetres = -2;
    page.OnChange(CDlgOptions_CalcForm::kHeightMetres);
    // The partner is still converted for a negative height: -2 m is -6.56 ft, cut toward zero to
    // -6. Only the results are blanked.
    EXPECT_EQ(page.m_HeightFeet, -6);
    for (const std::string* t : {&page.m_HorizonNm, &page.m_HorizonFeet, &page.m_HorizonKm,
                                 &page.m_HorizonMetres, &page.m_HorizonMiles})
        EXPECT_EQ(*t, "");
    page.m_WaterlineFeet = -30;
    page.OnChange(CDlgOptions_CalcForm::kWaterlineFeet);
    EXPECT_EQ(page.m_HullLight, "");
    EXPECT_EQ(page.m_HullMulti, "");
    page.m_WindMph = -5;
    page.OnChange(CDlgOptions_CalcForm::kWindMph);
    EXPECT_EQ(page.m_ChillF, "");
}

TEST_F(OptionsTest, AnglesInParts) {
    CDlgConversionsForm page;
    // The minus sign covers the whole angle: 33 + 30.5 / 60 = 33.508333, then negated. A decimal
    // point in the minutes leaves no use for seconds, so that edit is disabled.
    CDlgConversionsForm::AngleResult r = page.ConvertAngle("-33", "30.5", "");
    EXPECT_EQ(r.decimal, "-33.50833333");
    EXPECT_TRUE(r.minutes_enabled);
    EXPECT_FALSE(r.seconds_enabled);
    EXPECT_EQ(r.decimal_minutes, CUtils::FormatLatLong(-33.50833333333333, 4, "long"));
    // A decimal point in the degrees makes both other parts irrelevant; the 10 minutes and 10
    // seconds passed here add nothing.
    r = page.ConvertAngle("12.5", "10", "10");
    EXPECT_EQ(r.decimal, "12.50000000");
    EXPECT_FALSE(r.minutes_enabled);
    EXPECT_FALSE(r.seconds_enabled);
    // With no decimal point anywhere all three parts count: 10 + 30 / 60 + 36 / 3600 = 10.51.
    r = page.ConvertAngle("10", "30", "36");
    EXPECT_EQ(r.decimal, "10.51000000");
    EXPECT_TRUE(r.seconds_enabled);
    EXPECT_EQ(r.dms, CUtils::FormatLatLongDms(10.51, ""));
    EXPECT_EQ(page.ConvertAngle("", "", "").decimal, "0.00000000");
}

TEST_F(OptionsTest, OneNauticalMileInEveryUnit) {
    CDlgConversionsForm page;
    int writes = 0;
    page.m_WriteControls = [&] {
        ++writes;  // a window reporting its own writes as changes
        // Every unit is reported, including the typed one, so an unguarded page would convert and
        // write without end.
        for (int u = 0; u < CDlgConversionsForm::kDistanceUnits; ++u)
            page.OnDistanceChanged(CDlgConversionsForm::DistanceUnit(u));
    };
    page.m_Distance[CDlgConversionsForm::kNauticalMiles] = "1";
    page.OnDistanceChanged(CDlgConversionsForm::kNauticalMiles);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kNauticalMiles], "1");  // as typed
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kMetres], "1852.0");
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kKilometres], "1.852");
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kFeet], "6076.1");
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kFathoms], "1012.7");
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kStatuteMiles], "1.151");

    // Feet to fathoms uses its own factor of one sixth, giving 1.0; the metres come from 6 *
    // 0.3048 = 1.8288.
    page.m_Distance[CDlgConversionsForm::kFeet] = "6";
    page.OnDistanceChanged(CDlgConversionsForm::kFeet);
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kFathoms], "1.0");
    EXPECT_EQ(page.m_Distance[CDlgConversionsForm::kMetres], "1.8");
}

TEST_F(OptionsTest, VariationAtTheShipsPositionIsTheMagneticModels) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The model is asked for the whole current year, so the expected variation moves with the date
    // of the run and is never a fixed number.
    const float year = float(tm.tm_year + 1900);
    CDlgConversionsForm page;
    // Off Sydney, and off Hobart as the chart centre.
    ShipAt(-33.86, 151.21);
    g_NMEA.m_Lat = -33.86;
    g_NMEA.m_Lng = 151.21;
    page.m_True = 100.0f;
    page.OnTrueChanged();
    const double variation = kvo::wmm::FieldAt(-33.86, 151.21, 0.0, year).declination;
    // Magnetic is true minus easterly variation, so the result is smaller than 100.
    EXPECT_NEAR(page.m_Mag, 100.0 - variation, 0.01);
    EXPECT_GT(variation, 10.0);  // easterly, some 12.9 degrees in 2025
    page.m_Mag = 350.0f;
    page.OnMagChanged();
    // Going back adds the variation, which passes north here: 350 + 12.9 is 362.9, and the bearing
    // must wrap to 2.9.
    EXPECT_NEAR(page.m_True, std::fmod(350.0 + variation, 360.0), 0.01);

    // The chart centre; switching clears both bearings.
    int north = 0, east = 0;
    // The chart centre is held in integer Mercator coordinates and converted back to degrees by
    // the page, and the comparison below allows 0.02 instead of 0.01.
    ovDegree2Merc(-43.0, 147.5, &north, &east);
    ovHome(north, east);
    page.OnPositionChoice(1);
    EXPECT_EQ(page.m_True, 0.0f);
    EXPECT_EQ(page.m_Mag, 0.0f);
    page.m_True = 100.0f;
    page.OnTrueChanged();
    const double there = kvo::wmm::FieldAt(-43.0, 147.5, 0.0, year).declination;
    EXPECT_NEAR(page.m_Mag, 100.0 - there, 0.02);
}

TEST_F(OptionsTest, TheKeyboardIsTheConfiguredProgram) {
    kvo::process::RecordingLauncher launcher;
    kvo::process::SetLauncher(&launcher);
    CDlgConversionsForm page;
    page.OnKeyboard();
    // The next line reads the first entry, so the test must stop here if nothing was started.
    ASSERT_EQ(launcher.started.size(), 1u);
    // No program has been written to the profile at this point, so this is the name used by
    // default.
    EXPECT_EQ(launcher.started[0].program, "onboard");
    EXPECT_TRUE(prompt.messages.empty());

    kvo::profile::AppProfile().WriteString("Settings", "OnScreenKeyboard", "/opt/kbd/florence");
    // The launcher now reports failure. The attempt is still recorded, and the user must get
    // exactly one message naming the configured program.
    launcher.result = ENOENT;
    page.OnKeyboard();
    EXPECT_EQ(launcher.started.back().program, "/opt/kbd/florence");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("\"/opt/kbd/florence\" could not be started"),
              std::string::npos);
    // The launcher is a local object, so the global pointer to it is cleared while the object
    // still exists.
    kvo::process::SetLauncher(nullptr);
}

}  // namespace
