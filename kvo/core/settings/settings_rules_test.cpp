// The store's special rules, each against the values its rule names.

#include <gtest/gtest.h>

#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/settings_store.h"
#include "kvo/core/settings/settings_test_support.h"

namespace kvo::settings::test {
namespace {

using kvo::profile::ProfileStore;

// Profile text written as a person would: the file itself doubles the
// backslash of a section name.
std::string Ini(const std::string& text) {
    std::string out;
    bool header = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '[' && (i == 0 || text[i - 1] == '\n')) header = true;
        if (c == '\n') header = false;
        out += c;
        if (header && c == '\\') out += c;
    }
    return out;
}

class SettingsRulesTest : public SettingsStoreTest {
  protected:
    std::unique_ptr<ProfileStore> P(const std::string& ini) { return Profile(Ini(ini)); }
    // Loads `ini`, saves, and returns the saved profile.
    std::unique_ptr<ProfileStore> Cycle(const std::string& ini, Objects& o) {
        std::string text = LoadThenSave(Ini(ini), o);
        return Profile(text, "check.ini");
    }
    std::unique_ptr<ProfileStore> Save(Objects& o) {
        std::filesystem::remove(File("out.ini"));
        auto out = std::make_unique<ProfileStore>(File("out.ini"));
        EXPECT_TRUE(SaveSettings(*out, o.t));
        return out;
    }
};

TEST_F(SettingsRulesTest, AutoCentreThresholdsOutsideFiveTo99AreReplaced) {
    struct Case {
        const char* ready;
        const char* ret;
        int want_ready;
        int want_return;
    };
    const Case cases[] = {
        {"4", "100", 66, 50}, {"5", "99", 5, 99},   {"99", "5", 99, 5},
        {"0", "-3", 66, 50},  {"100", "4", 66, 50},
    };
    for (const Case& c : cases) {
        Objects o;
        auto saved = Cycle(
            std::string("[Settings]\nAC_Ready=") + c.ready + "\nAC_Return=" + c.ret + "\n", o);
        EXPECT_EQ(o.nav.AC_Ready, c.want_ready) << c.ready;
        EXPECT_EQ(o.nav.AC_Return, c.want_return) << c.ret;
        EXPECT_EQ(saved->GetInt("Settings", "AC_Ready", -1), c.want_ready);
        EXPECT_EQ(saved->GetInt("Settings", "AC_Return", -1), c.want_return);
    }
}

TEST_F(SettingsRulesTest, OneShotAisCorrectionForcesNameKeepingAndIsDeleted) {
    auto profile = P("[Settings\\NMEA]\nAISCorrection_lat=1\nAutoSaveAllAISNames=0\n");
    Objects o;
    LoadSettings(*profile, o.t);
    EXPECT_EQ(o.nav.AutoSaveAllAISNames, 1);
    // Gone from the file itself, not only from memory.
    ProfileStore reread(File());
    EXPECT_FALSE(reread.Find("Settings\\NMEA", "AISCorrection_lat"));
    EXPECT_EQ(reread.GetInt("Settings\\NMEA", "AutoSaveAllAISNames", -1), 0);

    auto saved = Save(o);
    EXPECT_FALSE(saved->Find("Settings\\NMEA", "AISCorrection_lat"));
    EXPECT_EQ(saved->GetInt("Settings\\NMEA", "AutoSaveAllAISNames", -1), 1);

    // Without the one-shot the switch is read as stored; a zero one-shot stays.
    Objects p;
    auto plain = P("[Settings\\NMEA]\nAISCorrection_lat=0\nAutoSaveAllAISNames=5\n");
    LoadSettings(*plain, p.t);
    EXPECT_EQ(p.nav.AutoSaveAllAISNames, 1);
    EXPECT_TRUE(ProfileStore(File()).Find("Settings\\NMEA", "AISCorrection_lat"));
}

TEST_F(SettingsRulesTest, NoDataSpeedIsSavedAsZeroAndFractionsAreNotRoundedUp) {
    struct Case {
        float sog;
        int want;
    };
    const Case cases[] = {{-99999.0f, 0}, {-999.0f, 0}, {6.499f, 649}, {0.05f, 5}, {0.29f, 29}};
    for (const Case& c : cases) {
        Objects o;
        o.hub.m_Sog = c.sog;
        auto saved = Save(o);
        EXPECT_EQ(saved->GetInt("Settings", "Speed", -1), c.want) << c.sog;
    }
}

TEST_F(SettingsRulesTest, ApparentWindAngleComesBackInWholeDegrees) {
    Objects o;
    o.hub.m_WindAppAngle = -45.5f;
    EXPECT_EQ(Save(o)->GetInt("Settings", "WAHeading", 0), -4550);

    Objects back;
    auto saved = Cycle("[Settings]\nWAHeading=-4550\n", back);
    EXPECT_FLOAT_EQ(back.hub.m_WindAppAngle, -45.0f);
    EXPECT_EQ(saved->GetInt("Settings", "WAHeading", 0), -4500);
}

TEST_F(SettingsRulesTest, SwitchStoredAsSevenLoadsAndSavesAsOne) {
    Objects o;
    auto saved = Cycle("[Settings\\NMEA]\nLog2File=7\n", o);
    EXPECT_EQ(o.hub.m_bLogRaw, 1);
    EXPECT_EQ(saved->GetInt("Settings\\NMEA", "Log2File", -1), 1);
}

TEST_F(SettingsRulesTest, HomePositionSurvivesSaveAndLoad) {
    // Within the library's whole-metre Mercator: 1 m is 1/111000 of a degree
    // of latitude, less in longitude.
    const double places[][2] = {{-33.8568, 151.2153}, {54.3233, 10.1228},  {0.0, 0.0},
                                {-54.8019, -68.3030}, {64.1466, -21.9426}, {37.8199, -179.9}};
    for (const auto& p : places) {
        Objects o;
        o.hub.m_Lat = p[0];
        o.hub.m_Lng = p[1];
        std::string text = kvo::testing::ReadFileText(Save(o)->path());
        Objects back;
        LoadThenSave(text, back);
        EXPECT_NEAR(back.hub.m_Lat, p[0], 1e-5) << p[0];
        EXPECT_NEAR(back.hub.m_Lng, p[1], 1e-5) << p[1];
    }
}

TEST_F(SettingsRulesTest, HomeIsNorthingFirstAndKeptWithoutAValidPosition) {
    Objects o;
    o.hub.m_Lat = 10.0;
    o.hub.m_Lng = 20.0;
    auto saved = Save(o);
    int north = 0;
    int east = 0;
    ovDegree2Merc(10.0, 20.0, &north, &east);
    EXPECT_EQ(saved->GetInt("Settings", "HomeLat", 0), north);
    EXPECT_EQ(saved->GetInt("Settings", "HomeLon", 0), east);

    // No fix at exit: the home loaded at start is written back.
    Objects nofix;
    auto in = P("[Settings]\nHomeLat=123456\nHomeLon=654321\n");
    LoadSettings(*in, nofix.t);
    nofix.hub.m_Lat = -99999.0;
    nofix.hub.m_Lng = -99999.0;
    ASSERT_TRUE(SaveSettings(*in, nofix.t));
    ProfileStore reread(File());
    EXPECT_EQ(reread.GetInt("Settings", "HomeLat", 0), 123456);
    EXPECT_EQ(reread.GetInt("Settings", "HomeLon", 0), 654321);
}

TEST_F(SettingsRulesTest, LevelAndDisplayScaleComeFromTheChartLibrary) {
    ovSetLevel(7);
    Objects o;
    auto saved = Save(o);
    EXPECT_EQ(saved->GetInt("Settings", "Level", -1), 7);
    EXPECT_EQ(saved->GetInt("Settings", "ZDS", -1), std::abs(ovGetZoomedDisplayScale()));
    ChartScaleAndLevel back = LoadChartScaleAndLevel(*saved);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.zoomed_display_scale, std::abs(ovGetZoomedDisplayScale()));
    ChartScaleAndLevel fresh = LoadChartScaleAndLevel(*Profile("", "empty.ini"));
    EXPECT_EQ(fresh.level, 5);
    EXPECT_EQ(fresh.zoomed_display_scale, 1000000);
    ovSetLevel(5);
}

TEST_F(SettingsRulesTest, ShipWithoutDimensionsHasNoOutline) {
    Objects none;
    auto saved = Cycle("[Settings\\ShipsForm]\nShipShape=1\n", none);
    EXPECT_EQ(none.nav.ShipShape, 0);
    EXPECT_EQ(saved->GetInt("Settings\\ShipsForm", "ShipShape", -1), 0);

    Objects sized;
    saved =
        Cycle("[Settings\\ShipsForm]\nShipShape=1\n[Settings\\ShipStaticData\\AIS]\nC=2\n", sized);
    EXPECT_EQ(sized.nav.ShipShape, 1);
    EXPECT_EQ(saved->GetInt("Settings\\ShipsForm", "ShipShape", -1), 1);

    // Dimensions that cancel out are a ship without dimensions too; huge
    // ones do not overflow the sum.
    Objects odd;
    Cycle(
        "[Settings\\ShipsForm]\nShipShape=1\n[Settings\\ShipStaticData\\AIS]\nA=2147483647\n"
        "B=2147483647\n",
        odd);
    EXPECT_EQ(odd.nav.ShipShape, 1);
}

TEST_F(SettingsRulesTest, RangeRingsAboveTwoLoadAsZero) {
    struct Case {
        const char* stored;
        int want;
    };
    for (const Case& c : {Case{"3", 0}, Case{"2", 2}, Case{"-1", -1}, Case{"1000", 0}}) {
        Objects o;
        Cycle(std::string("[Settings\\ShipsForm]\nRRings=") + c.stored + "\n", o);
        EXPECT_EQ(o.nav.RRings, c.want) << c.stored;
    }
}

TEST_F(SettingsRulesTest, WholePartAndTruncatedTenths) {
    Objects o;
    o.nav.AGdepth = 2.5f;
    o.nav.ShipStaticData.Draught = 2.5f;
    o.nav.WindAlpha = 45.7;
    auto saved = Save(o);
    EXPECT_EQ(saved->GetInt("Settings\\ShipsForm", "AGdepth", -1), 20);
    EXPECT_EQ(saved->GetInt("Settings\\ShipStaticData\\AIS", "Draught", -1), 25);
    EXPECT_EQ(saved->GetInt("Settings\\ShipsForm", "WindAlpha", -1), 450);

    o.nav.ShipStaticData.Draught = 2.35f;
    o.nav.RRingsValue = 1.2345f;
    saved = Save(o);
    EXPECT_EQ(saved->GetInt("Settings\\ShipStaticData\\AIS", "Draught", -1), 23);
    EXPECT_EQ(saved->GetInt("Settings\\ShipsForm", "RRingsValue", -1), 1234);

    Objects back;
    Cycle("[Settings\\ShipsForm]\nAGdepth=20\nRRingsValue=-1500\n", back);
    EXPECT_FLOAT_EQ(back.nav.AGdepth, 2.0f);
    EXPECT_FLOAT_EQ(back.nav.RRingsValue, -1.5f);  // read signed
}

TEST_F(SettingsRulesTest, BoundingBoxDigits) {
    struct Case {
        const char* stored;
        int flags[9];  // flag 0 .. flag 8
        const char* saved;
    };
    const Case cases[] = {
        {"11", {0, 1, 1, 0, 0, 0, 0, 0, 0}, "110000000"},
        {"001001110", {0, 0, 0, 1, 0, 0, 1, 1, 1}, "001001110"},
        {"000000001", {1, 0, 0, 0, 0, 0, 0, 0, 0}, "000000001"},
        {"1x1", {0, 1, 0, 1, 0, 0, 0, 0, 0}, "101000000"},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0}, "000000000"},
        {"1111111115", {1, 1, 1, 1, 1, 1, 1, 1, 1}, "111111111"},
    };
    for (const Case& c : cases) {
        Objects o;
        auto saved =
            Cycle(std::string("[Settings\\ChartDefaults]\nBoundingBoxes=") + c.stored + "\n", o);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(o.view.m_CoverageFlags[i], c.flags[i]) << c.stored;
        EXPECT_EQ(saved->GetString("Settings\\ChartDefaults", "BoundingBoxes", ""), c.saved);
    }
    // Digits other than 0 and 1 go through as they are.
    Objects five;
    auto saved = Cycle("[Settings\\ChartDefaults]\nBoundingBoxes=500000000\n", five);
    EXPECT_EQ(five.view.m_CoverageFlags[1], 5);
    EXPECT_EQ(saved->GetString("Settings\\ChartDefaults", "BoundingBoxes", ""), "500000000");
}

TEST_F(SettingsRulesTest, AntiGroundingSwitchesSoundingsOn) {
    Objects o;
    auto saved = Cycle(
        "[Settings\\ShipsForm]\nAntiGrounding=1\n[Settings\\ChartDefaults]\nShowDepthSoundings=0\n"
        "ShowDepthContourLabels=0\n",
        o);
    EXPECT_EQ(o.view.m_ShowDepthSoundings, 1);
    EXPECT_EQ(o.view.m_ShowDepthContourLabels, 1);
    EXPECT_EQ(saved->GetInt("Settings\\ChartDefaults", "ShowDepthSoundings", -1), 1);

    Objects off;
    Cycle("[Settings\\ChartDefaults]\nShowDepthSoundings=0\n", off);
    EXPECT_EQ(off.view.m_ShowDepthSoundings, 0);
}

TEST_F(SettingsRulesTest, ShowBoundingBoxesIsLimitedToOneOnSave) {
    Objects o;
    auto in = P("[Settings\\ChartDefaults]\nShowBoundingBoxes=1\n");
    LoadSettings(*in, o.t);
    o.view.m_ShowBoundingBoxes = 2;
    auto saved = Save(o);
    EXPECT_EQ(saved->GetInt("Settings\\ChartDefaults", "ShowBoundingBoxes", -1), 1);
    EXPECT_EQ(o.view.m_ShowBoundingBoxes, 1);
}

TEST_F(SettingsRulesTest, PerspectiveIsHeldInSixteenBits) {
    Objects o;
    auto saved =
        Cycle("[Settings\\ChartDefaults]\nPerspectiveAngle=65596\nPerspectiveDistance=-1\n", o);
    EXPECT_EQ(o.view.m_PerspectiveAngle, 60);
    EXPECT_EQ(o.view.m_PerspectiveDistance, 65535);
    EXPECT_EQ(saved->GetInt("Settings\\ChartDefaults", "PerspectiveAngle", -1), 60);
    EXPECT_EQ(saved->GetInt("Settings\\ChartDefaults", "PerspectiveDistance", -1), 65535);
}

TEST_F(SettingsRulesTest, RouteToolBarWordIsNeverRead) {
    Objects o;
    o.view.m_TbRoutes = 9;
    auto saved = Cycle("[Settings\\Windows]\nTBRoutes=1\nTBChartToggles=3\n", o);
    EXPECT_EQ(o.view.m_TbRoutes, 0);
    EXPECT_EQ(o.view.m_TbChartToggles, 1);  // a switch
    EXPECT_EQ(saved->GetInt("Settings\\Windows", "TBRoutes", -1), 0);
}

TEST_F(SettingsRulesTest, TargetLabelSwitchesAreSavedFromTheRecord) {
    Objects o;
    auto in = P("[Settings\\AIS]\nTRGTSshowname=1\n");
    LoadSettings(*in, o.t);
    o.nav.TRGTSshowname = 0;  // "Name" switched off in the Acquired Targets dialog
    EXPECT_EQ(Save(o)->GetInt("Settings\\AIS", "TRGTSshowname", -1), 0);
}

TEST_F(SettingsRulesTest, KeptOnlyKeysComeBackAsRead) {
    Objects o;
    auto saved = Cycle(
        "[Settings\\AIS]\nTRGTStracksJoin=1\nTRGTSautopurge=1\nTRGTS_Tracklength=33\n"
        "ShowSettings=1\n",
        o);
    EXPECT_EQ(saved->GetInt("Settings\\AIS", "TRGTStracksJoin", -1), 1);
    EXPECT_EQ(saved->GetInt("Settings\\AIS", "TRGTSautopurge", -1), 1);
    EXPECT_EQ(saved->GetInt("Settings\\AIS", "TRGTS_Tracklength", -1), 33);
    EXPECT_EQ(saved->GetInt("Settings\\AIS", "ShowSettings", -1), 1);
}

TEST_F(SettingsRulesTest, OtherOwnersKeysAreLeftAlone) {
    const std::string others =
        "RootDataPath=/data/kvo\nCOM1 restore=3\n[Settings\\GRIBS]\nLat1=-30\n"
        "[Settings\\GRIBS\\WindowPos]\nx=4\n[Settings\\Tracks]\nInterval=60\n"
        "[Settings\\Customise]\nDSOG=3\n[Settings\\FuelEngine]\nTank 1 Capacity=1505\n";
    auto profile = P(others);
    Objects o;
    LoadSettings(*profile, o.t);
    o.fuel.m_Tanks[0].capacity = 99.0f;  // saved by the hub, not by the store
    ASSERT_TRUE(SaveSettings(*profile, o.t));
    ProfileStore reread(File());
    EXPECT_EQ(reread.GetString("", "RootDataPath", ""), "/data/kvo");
    EXPECT_EQ(reread.GetInt("", "COM1 restore", 0), 3);
    EXPECT_EQ(reread.GetString("Settings\\GRIBS", "Lat1", ""), "-30");
    EXPECT_EQ(reread.GetInt("Settings\\GRIBS\\WindowPos", "x", 0), 4);
    EXPECT_EQ(reread.GetInt("Settings\\Tracks", "Interval", 0), 60);
    EXPECT_EQ(reread.GetInt("Settings\\Customise", "DSOG", 0), 3);
    EXPECT_EQ(reread.GetInt("Settings\\FuelEngine", "Tank 1 Capacity", 0), 1505);
    EXPECT_EQ(reread.ValueNames("Settings\\FuelEngine").size(), 1u);
    EXPECT_EQ(reread.ValueNames("Settings\\GRIBS").size(), 1u);

    GribRequestArea area;
    LoadGribRequestArea(reread, area);
    EXPECT_EQ(area.m_GribLat1, "-30");
    EXPECT_EQ(area.m_GribLat2, "-60");
    EXPECT_EQ(area.m_GribLng1, "120");
    EXPECT_EQ(area.m_GribLng2, "160");
}

// The alarm configuration's part: called last on load, inside the one save.
class RecordingAlarms : public AlarmSettingsSection {
  public:
    explicit RecordingAlarms(const CNavTools& nav) : m_Nav(nav) {}
    void LoadSettings(ProfileStore& store) override {
        speeds_at_load = m_Nav.Speeds;
        loaded = store.GetInt("Settings\\Alarms", "Alarm1Value", -1);
    }
    void SaveSettings(ProfileStore& store) override {
        store.WriteInt("Settings\\Alarms", "Alarm1Value", 930);
    }
    void SetAlarmClockTimes(const std::string& a1, const std::string& a2) override {
        alarm1 = a1;
        alarm2 = a2;
    }
    int speeds_at_load = -1;
    int loaded = 0;
    std::string alarm1, alarm2;

  private:
    const CNavTools& m_Nav;
};

TEST_F(SettingsRulesTest, AlarmSectionFollowsTheStore) {
    Objects o;
    RecordingAlarms alarms(o.nav);
    o.t.alarms = &alarms;
    o.nav.Alarm1.threshold = 929.99994f;  // 930 after float rounding
    o.nav.Alarm2.threshold = 1745.0f;
    auto in = P("[Settings\\Customise]\nSpeeds=3\n[Settings\\Alarms]\nAlarm1Value=645\n");
    LoadSettings(*in, o.t);
    EXPECT_EQ(alarms.speeds_at_load, 3);
    EXPECT_EQ(alarms.loaded, 645);
    EXPECT_EQ(alarms.alarm1, "930");
    EXPECT_EQ(alarms.alarm2, "1745");
    ASSERT_TRUE(SaveSettings(*in, o.t));
    EXPECT_EQ(ProfileStore(File()).GetInt("Settings\\Alarms", "Alarm1Value", 0), 930);
}

}  // namespace
}  // namespace kvo::settings::test
