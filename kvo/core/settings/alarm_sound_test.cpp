#include "kvo/core/settings/alarm_sound.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

using kvo::profile::AppProfile;

class AlarmSoundProfile : public ::testing::Test {
  protected:
    void SetUp() override { kvo::profile::UseAppProfileFile(dir / "kvo.ini"); }
    kvo::testing::TempDir dir;
};

TEST_F(AlarmSoundProfile, AFreshProfileGivesOneDisabledDefaultDefinition) {
    AlarmSound a;
    a.Load("DepthHi", "PCBEEP", "2000,300|3000,100|2000,300");
    EXPECT_EQ(a.def_count, 1);
    EXPECT_EQ(a.defs[0].type, "PCBEEP");
    EXPECT_EQ(a.defs[0].def, "2000,300|3000,100|2000,300");
    EXPECT_EQ(a.defs[0].description, "PCBEEP:(2000,300|3000,100|2000,300)");
    EXPECT_EQ(a.defs[0].enable, 0);
    EXPECT_EQ(a.defs[0].rpt_multipletimes, 1);
    EXPECT_EQ(a.defs[0].rpt_delay, 5);
}

TEST_F(AlarmSoundProfile, CountsOutsideOneToTenAreClamped) {
    const struct { int stored, loaded; } cases[] = {{12, 10}, {0, 1}, {-4, 1}, {3, 3}};
    for (const auto& c : cases) {
        AppProfile().WriteInt("Settings\\Alarms", "Alarm1_types", c.stored);
        AlarmSound a;
        a.Load("Alarm1", "PCBEEP", "2000,100|2000,100|2000,100");
        EXPECT_EQ(a.def_count, c.loaded) << c.stored;
        a.def_count = c.stored;
        a.Save("Alarm1");
        EXPECT_EQ(a.def_count, c.loaded);
        EXPECT_EQ(AppProfile().GetInt("Settings\\Alarms", "Alarm1_types", 0), c.loaded);
    }
}

TEST_F(AlarmSoundProfile, SaveWritesEveryKeyInOrderAndLoadGivesItBack) {
    AlarmSound a;
    a.def_count = 2;
    a.defs[0] = {};
    a.defs[0].type = "WAV";
    a.defs[0].def = "/data/Media/Sounds/AL_ping.wav";
    a.defs[0].enable = 1;
    a.defs[0].rpt_delay = 7;
    a.defs[0].rpt_multipletimes = 3;
    a.defs[0].delay_secmin = 2;
    a.defs[1].type = "TTS";
    a.defs[1].def = "Shallow water";
    a.defs[1].autocancel = 0;
    a.defs[2].type = "PCBEEP";  // beyond the count: not written
    a.Save("DepthLo");

    const auto names = AppProfile().ValueNames("Settings\\Alarms");
    const std::vector<std::string> suffixes{"_type",
                                            "_def",
                                            "_enable",
                                            "_autocancel",
                                            "_rpt_onceonly",
                                            "_rpt_delay",
                                            "_rpt_delayunit",
                                            "_rpt_multipletimes",
                                            "_delay_firstsounding",
                                            "_delay_timecounter",
                                            "_delay_secmin"};
    std::vector<std::string> expected{"DepthLo_types"};
    for (const char* slot : {"DepthLo_0", "DepthLo_1"})
        for (const auto& s : suffixes) expected.push_back(slot + s);
    EXPECT_EQ(names, expected);

    AlarmSound b;
    b.Load("DepthLo", "PCBEEP", "1000,200|2000,200|1000,300|2000,400");
    EXPECT_EQ(b.def_count, 2);
    EXPECT_EQ(b.defs[0].type, "WAV");
    EXPECT_EQ(b.defs[0].def, "/data/Media/Sounds/AL_ping.wav");
    EXPECT_EQ(b.defs[0].description, "WAV:/data/Media/Sounds/AL_ping.wav");
    EXPECT_EQ(b.defs[0].enable, 1);
    EXPECT_EQ(b.defs[0].rpt_delay, 7);
    EXPECT_EQ(b.defs[0].rpt_multipletimes, 3);
    EXPECT_EQ(b.defs[0].delay_secmin, 2);
    EXPECT_EQ(b.defs[1].description, "TTS:Shallow water");
    EXPECT_EQ(b.defs[1].autocancel, 0);
}

TEST_F(AlarmSoundProfile, ADefaultTextTakesTheAlarmsOwnTypeAndPattern) {
    AppProfile().WriteString("Settings\\Alarms", "N2DXTE_0_type", "WAV");
    AppProfile().WriteString("Settings\\Alarms", "N2DXTE_0_def", "default");
    AlarmSound a;
    a.Load("N2DXTE", "PCBEEP", "700,150|950,100");
    EXPECT_EQ(a.defs[0].type, "PCBEEP");
    EXPECT_EQ(a.defs[0].def, "700,150|950,100");
}

TEST(DescribeDef, NamesEachKind) {
    const struct {
        const char* type;
        const char* def;
        const char* text;
    } cases[] = {
        {"WAV", "a.wav", "WAV:a.wav"},
        {"TTS", "hello", "TTS:hello"},
        {"PCBEEP", "1,2", "PCBEEP:(1,2)"},
        {"PCBEEPX", "1,2", "PCBEEP:(1,2)"},
        {"KAM", "", "KAM:"},
        {"", "x", "not defined"},
        {"wav", "a.wav", "not defined"},
    };
    for (const auto& c : cases) {
        AlarmSoundDef d;
        d.type = c.type;
        d.def = c.def;
        EXPECT_EQ(DescribeDef(d), c.text) << c.type;
    }
}

TEST_F(AlarmSoundProfile, AlarmModuleDefinitionsKeepTheirSentenceFieldsAfterTheOtherKeys) {
    AlarmSound a;
    a.def_count = 2;
    a.defs[0].type = "KAM";
    a.defs[0].def = "$PKVOA,2,1,0,+1,4,10,3,500*";
    a.defs[0].kam_module = 2;
    a.defs[0].kam_volume = "+1";
    a.defs[0].kam_frequency = 4;
    a.defs[0].kam_duration = 10;
    a.defs[0].kam_repeat_count = 3;
    a.defs[0].kam_repeat_delay = 500;
    a.defs[1].type = "TTS";  // other kinds write no module keys
    a.defs[1].def = "Deep water";
    a.defs[1].kam_module = 4;
    a.Save("DepthHi");

    const auto names = AppProfile().ValueNames("Settings\\Alarms");
    ASSERT_EQ(names.size(), 1u + 17u + 11u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 11, names.begin() + 18),
              (std::vector<std::string>{"DepthHi_0_delay_secmin", "DepthHi_0_kam_module",
                                        "DepthHi_0_kam_volume", "DepthHi_0_kam_frequency",
                                        "DepthHi_0_kam_duration", "DepthHi_0_kam_repeat_count",
                                        "DepthHi_0_kam_repeat_delay"}));
    EXPECT_EQ(names[18], "DepthHi_1_type");

    AlarmSound b;
    b.Load("DepthHi", "PCBEEP", "2000,300|3000,100|2000,300");
    const AlarmSoundDef& k = b.defs[0];
    EXPECT_EQ(k.description, "KAM:$PKVOA,2,1,0,+1,4,10,3,500*");
    EXPECT_EQ(std::tie(k.kam_module, k.kam_volume, k.kam_frequency, k.kam_duration,
                       k.kam_repeat_count, k.kam_repeat_delay),
              std::make_tuple(2, std::string("+1"), 4, 10, 3, 500));
    EXPECT_EQ(b.defs[1].kam_module, 0);

    // A module definition saved before the fields were kept loads them as built.
    for (const char* key : {"_kam_module", "_kam_volume", "_kam_frequency", "_kam_duration",
                            "_kam_repeat_count", "_kam_repeat_delay"})
        AppProfile().DeleteValue("Settings\\Alarms", std::string("DepthHi_0") + key);
    AlarmSound older;
    older.Load("DepthHi", "PCBEEP", "2000,300|3000,100|2000,300");
    const AlarmSoundDef& o = older.defs[0];
    EXPECT_EQ(o.type, "KAM");
    EXPECT_EQ(std::tie(o.kam_module, o.kam_volume, o.kam_frequency, o.kam_duration,
                       o.kam_repeat_count, o.kam_repeat_delay),
              std::make_tuple(0, std::string(), 0, 0, 0, 0));
}
