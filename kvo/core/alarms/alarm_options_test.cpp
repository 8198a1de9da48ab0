#include "kvo/core/alarms/alarm_options.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "testing/test_support.h"

using kvo::profile::ProfileStore;

// Loads the fresh defaults back into g_NavTools after each test, so other
// tests of the program see the record as it starts.
class AlarmOptions : public ::testing::Test {
  protected:
    void TearDown() override {
        for (AlarmSound* a : {&g_NavTools.DepthHi, &g_NavTools.DepthLo, &g_NavTools.N2DXTE,
                              &g_NavTools.N2DOffCourse, &g_NavTools.Alarm1, &g_NavTools.Alarm2})
            *a = AlarmSound{};
        kvo::testing::TempDir empty;
        ProfileStore fresh(empty / "kvo.ini");
        g_AlarmOptions.LoadSettings(fresh);
        g_NavTools.TicsTocsAndBeeps = 0;
    }
    kvo::testing::TempDir dir;
};

TEST_F(AlarmOptions, AFreshProfileGivesTheDefaults) {
    ProfileStore store(dir / "kvo.ini");
    g_NavTools.TicsTocsAndBeeps = 0;
    g_AlarmOptions.LoadSettings(store);
    EXPECT_EQ(g_NavTools.TicsTocsAndBeeps, 1);
    EXPECT_FLOAT_EQ(g_NavTools.DepthHi.threshold, 10.0f);
    EXPECT_FLOAT_EQ(g_NavTools.DepthLo.threshold, 0.5f);
    EXPECT_FLOAT_EQ(g_NavTools.N2DXTE.threshold, 500.0f);
    EXPECT_FLOAT_EQ(g_NavTools.N2DOffCourse.threshold, 5.0f);
    EXPECT_FLOAT_EQ(g_NavTools.Alarm1.threshold, 0.0f);
    for (const AlarmSound* a : {&g_NavTools.DepthHi, &g_NavTools.DepthLo, &g_NavTools.N2DXTE,
                                &g_NavTools.N2DOffCourse, &g_NavTools.Alarm1, &g_NavTools.Alarm2}) {
        EXPECT_EQ(a->def_count, 1);
        EXPECT_EQ(a->defs[0].enable, 0);
        EXPECT_EQ(a->defs[0].type, "PCBEEP");
    }
    EXPECT_EQ(g_NavTools.DepthLo.defs[0].def, "1000,200|2000,200|1000,300|2000,400");
    EXPECT_EQ(g_NavTools.Alarm2.defs[0].def, "2000,100|2000,100|2000,100");
    EXPECT_EQ(g_NavTools.AISMsgReceived, 0);
    EXPECT_EQ(g_NavTools.ShipsBell, 0);
    EXPECT_EQ(g_NavTools.NewTarget, 1);
    EXPECT_EQ(g_NavTools.Timer1, 1);
}

TEST_F(AlarmOptions, SaveKeepsTheSectionOrderAndRoundsOnlyTheDepths) {
    ProfileStore store(dir / "kvo.ini");
    g_AlarmOptions.LoadSettings(store);
    g_NavTools.DepthHi.threshold = 12.5f;
    g_NavTools.DepthLo.threshold = 2.3f;
    g_NavTools.N2DXTE.threshold = 2.5f;
    g_NavTools.Alarm1.threshold = 930.0f;
    g_NavTools.TicsTocsAndBeeps = 7;
    g_AlarmOptions.SaveSettings(store);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthHighValue", 0), 125);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthLowValue", 0), 23);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "N2DXTEValue", 0), 2);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "Alarm1Value", 0), 930);

    std::vector<std::string> plain;
    for (const auto& name : store.ValueNames("Settings\\Alarms"))
        if (name.find('_') == std::string::npos) plain.push_back(name);
    EXPECT_EQ(plain, (std::vector<std::string>{
                         "TicsTocsAndBeeps", "DepthHighValue", "DepthLowValue", "N2DXTEValue",
                         "N2DOffCourseValue", "AISMsgReceived", "DistressMsgRec",
                         "NewCollisionThreat", "NewTargetinSafeZone", "NewTarget", "WPTArrival",
                         "WPTAnchor", "ShipsBell", "ShipsBellDW", "Timer1", "Alarm1Value",
                         "Alarm1Freq", "Alarm2Value", "Alarm2Freq"}));
    EXPECT_EQ(store.ValueNames("Settings\\Alarms")[1], "DepthHi_types");

    ProfileStore again(dir / "kvo.ini");
    g_AlarmOptions.LoadSettings(again);
    EXPECT_FLOAT_EQ(g_NavTools.DepthHi.threshold, 12.5f);
    EXPECT_FLOAT_EQ(g_NavTools.DepthLo.threshold, 2.3f);
    EXPECT_EQ(g_NavTools.TicsTocsAndBeeps, 1);  // any non-zero value loads as 1
}

TEST(AlarmClockThreshold, PadsToFourDigits) {
    const struct {
        const char* text;
        int threshold;
    } cases[] = {{"930", 930}, {"0930", 930}, {"7", 7}, {"2400", 2400}, {"", 0}, {"12345", 2345}};
    for (const auto& c : cases) EXPECT_EQ(AlarmClockThreshold(c.text), c.threshold) << c.text;
}

TEST_F(AlarmOptions, SixAlarmsOfTenDefinitionsRoundTripToTheSameFile) {
    const char* kinds[] = {"PCBEEP", "WAV", "TTS", "KAM"};
    int n = 0;
    for (AlarmSound* a : {&g_NavTools.DepthHi, &g_NavTools.DepthLo, &g_NavTools.N2DXTE,
                          &g_NavTools.N2DOffCourse, &g_NavTools.Alarm1, &g_NavTools.Alarm2}) {
        a->def_count = AlarmSound::kMaxDefs;
        for (AlarmSoundDef& d : a->defs) {
            ++n;
            d = {};
            d.type = kinds[n % 4];
            d.def =
                d.type == "KAM" ? "$PKVOA,3,1,0,-2,7,13,50,2000*" : "sound " + std::to_string(n);
            d.enable = n % 2;
            d.autocancel = n % 3 == 0;
            d.rpt_delay = n % 7;
            d.rpt_multipletimes = n % 5;
            d.delay_secmin = n;
            if (d.type == "KAM") {
                d.kam_module = 3;
                d.kam_volume = "-2";
                d.kam_frequency = 7;
                d.kam_duration = 13;
                d.kam_repeat_count = 50;
                d.kam_repeat_delay = 2000;
            }
        }
    }
    g_NavTools.DepthHi.threshold = 12.5f;
    g_NavTools.Alarm2.threshold = 2359.0f;
    g_NavTools.Alarm2Freq = 1;
    ProfileStore first(dir / "first.ini");
    g_AlarmOptions.SaveSettings(first);

    ProfileStore reread(dir / "first.ini");
    g_AlarmOptions.LoadSettings(reread);
    EXPECT_EQ(g_NavTools.DepthHi.defs[2].kam_volume, "-2");  // slot 2 is a module sound
    ProfileStore second(dir / "second.ini");
    g_AlarmOptions.SaveSettings(second);
    const std::string text = kvo::testing::ReadFileText(dir / "first.ini");
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "second.ini"), text);
    EXPECT_NE(text.find("Alarm2_4_kam_repeat_delay=2000"), std::string::npos);
    EXPECT_NE(text.find("DepthHighValue=125"), std::string::npos);
}
