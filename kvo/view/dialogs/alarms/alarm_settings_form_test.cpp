#include "kvo/view/dialogs/alarms/alarm_settings_form.h"

#include <gtest/gtest.h>

#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"

using S = AlarmSettingsForm;

namespace {

class AlarmSettingsDialog : public formtest::FormTest {
  protected:
    void SetUp() override {
        form.m_pAlarm = &g_NavTools.DepthLo;
        form.m_strTitle = "Properties for Depth (Shallow alarm)";
        form.OnInitDialog();
    }
    // The enabled state of the kind-dependent controls, in a fixed order.
    std::vector<bool> KindControls() const {
        std::vector<bool> on;
        for (int id : {S::kBrowse, S::kText, S::kModule, S::kVolume, S::kFrequency, S::kDuration,
                       S::kBeepDelay, S::kBeepRepeat, S::kBeepRepeatSpin, S::kFindModule,
                       S::kTestFileOrSentence, S::kTestBeepOrModule})
            on.push_back(form.IsEnabled(id));
        return on;
    }
    S form;
};

}  // namespace

TEST_F(AlarmSettingsDialog, OpensOnTheAlarmWithThePcSpeakerKind) {
    ASSERT_EQ(form.Rows().size(), 1u);
    EXPECT_EQ(form.Rows()[0].type, "PCBEEP");
    EXPECT_EQ(form.Rows()[0].def, "1000,200|2000,200|1000,300|2000,400");
    EXPECT_EQ(form.Kind(), S::kPcSpeaker);
    EXPECT_EQ(form.m_strComposed, "Beep (400, 500)");
    EXPECT_EQ(S::Items(S::kRepeatDelay)[form.Selection(S::kRepeatDelay)].text,
              std::string("5 sec"));
    EXPECT_EQ(S::Items(S::kBeepDelay)[form.Selection(S::kBeepDelay)].data, 500);
    EXPECT_EQ(S::Items(S::kVolume)[form.Selection(S::kVolume)].text, std::string("0"));
    EXPECT_EQ(S::Items(S::kModule)[form.Selection(S::kModule)].text,
              std::string("Module Internal"));
    EXPECT_TRUE(form.IsEnabled(S::kAdd));
    EXPECT_FALSE(form.IsEnabled(S::kRemove));
    EXPECT_FALSE(form.IsEnabled(S::kTestSelected));
    EXPECT_EQ(form.m_strWavFile, (dir / "Media" / "Sounds" / "AL_alertlong.WAV").string());
}

TEST_F(AlarmSettingsDialog, EachKindSetsItsCaptionTextAndControls) {
    const std::vector<bool> beeps = {false, false, false, false, true,  true,
                                     true,  true,  true,  false, false, true};
    EXPECT_EQ(KindControls(), beeps);

    form.OnKindChanged(S::kNarrator);
    EXPECT_EQ(form.BrowseCaption(), "TTS sentence:");
    EXPECT_EQ(form.m_strText, "Alarm; Alarm; Alarm");
    EXPECT_EQ(form.m_strComposed, "");
    const std::vector<bool> file = {false, true,  false, false, false, false,
                                    false, false, false, false, true,  false};
    EXPECT_EQ(KindControls(), file);

    form.OnTextEdited("Shallow water");
    form.OnKindChanged(S::kWavFile);
    EXPECT_EQ(form.BrowseCaption(), "Browse for WAV file");
    EXPECT_EQ(form.m_strText, form.m_strWavFile);
    std::vector<bool> wav = file;
    wav[0] = true;
    EXPECT_EQ(KindControls(), wav);
    form.OnTextEdited("/boat/sounds/horn.wav");  // the path is the WAV kind's own
    form.OnKindChanged(S::kNarrator);
    EXPECT_EQ(form.m_strText, "Shallow water");
    EXPECT_EQ(form.m_strWavFile, "/boat/sounds/horn.wav");

    form.OnKindChanged(S::kAlarmModule);
    const std::vector<bool> module = {false, false, true, true, true,  true,
                                      true,  true,  true, true, false, true};
    EXPECT_EQ(KindControls(), module);
    EXPECT_EQ(form.BrowseCaption(), "Browse for WAV file");
}

TEST_F(AlarmSettingsDialog, ComposeShowsTheBeepAndTheModuleSentence) {
    form.OnKindChanged(S::kAlarmModule);
    // After "$PKVOA,": module 1, sound, mode 0, volume 0, 4 kHz, 500 ms,
    // one repeat, 500 ms apart.
    EXPECT_EQ(form.m_strComposed, "$PKVOA,1,1,0,0,4,5,1,500*");
    form.OnComboChanged(S::kModule, 3);
    form.OnComboChanged(S::kVolume, 0);
    form.OnComboChanged(S::kDuration, 12);
    form.OnComboChanged(S::kBeepDelay, 10);
    form.OnRepeatEdited(S::kBeepRepeat, 7);
    EXPECT_EQ(form.m_strComposed, "$PKVOA,4,1,0,+3,4,13,7,2000*");
    form.OnKindChanged(S::kPcSpeaker);
    form.OnComboChanged(S::kFrequency, 6);
    EXPECT_EQ(form.m_strComposed, "Beep (700, 10000)");
}

TEST_F(AlarmSettingsDialog, RepeatCountsStopAtZeroAndFifty) {
    form.OnRepeatEdited(S::kBeepRepeat, 50);
    form.OnSpin(S::kBeepRepeatSpin, true);
    EXPECT_EQ(form.m_nBeepRepeat, 50);
    form.OnRepeatEdited(S::kRepeat, 0);
    form.OnSpin(S::kRepeatSpin, false);
    EXPECT_EQ(form.m_nRepeat, 0);
    form.OnSpin(S::kRepeatSpin, true);
    EXPECT_EQ(form.m_nRepeat, 1);
    form.OnRepeatEdited(S::kBeepRepeat, 99);  // typed past the end
    EXPECT_EQ(form.m_nBeepRepeat, 50);
    form.OnRepeatEdited(S::kBeepRepeat, -3);
    EXPECT_EQ(form.m_nBeepRepeat, 0);
}

TEST_F(AlarmSettingsDialog, AddGivesEachKindTheDefinitionThePlayerNeeds) {
    form.OnRepeatEdited(S::kBeepRepeat, 3);
    ASSERT_TRUE(form.OnAdd());
    form.OnKindChanged(S::kWavFile);
    form.OnBrowseChosen("/boat/Media/Sounds/horn.wav");
    EXPECT_EQ(form.m_strText, "/boat/Media/Sounds/horn.wav");
    ASSERT_TRUE(form.OnAdd());
    form.OnKindChanged(S::kNarrator);
    ASSERT_TRUE(form.OnAdd());
    form.OnKindChanged(S::kAlarmModule);
    form.OnComboChanged(S::kVolume, 1);
    ASSERT_TRUE(form.OnAdd());

    const auto& rows = form.Rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].type, "PCBEEP");
    EXPECT_EQ(rows[1].def, "400,500|400,500|400,500");
    EXPECT_EQ(rows[2].type, "WAV");
    EXPECT_EQ(rows[2].def, "/boat/Media/Sounds/horn.wav");
    EXPECT_EQ(rows[3].type, "TTS");
    EXPECT_EQ(rows[3].def, "Alarm; Alarm; Alarm");
    const AlarmSoundDef& k = rows[4];
    EXPECT_EQ(k.type, "KAM");
    EXPECT_EQ(k.def, "$PKVOA,1,1,0,+2,4,5,3,500*");
    EXPECT_EQ(AlarmModuleSentence(k.kam_module, 1, 0, k.kam_volume, k.kam_frequency, k.kam_duration,
                                  k.kam_repeat_count, k.kam_repeat_delay),
              k.def);
    EXPECT_EQ(k.description, "KAM:$PKVOA,1,1,0,+2,4,5,3,500*");
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].enable, 0);
        EXPECT_EQ(rows[i].rpt_delay, 5);
        EXPECT_EQ(rows[i].rpt_multipletimes, 1);
    }
    EXPECT_EQ(form.SelectedRow(), 4);  // the settings now act on the new row

    // What cannot make a sound is refused, with a word why.
    form.OnKindChanged(S::kPcSpeaker);
    form.OnRepeatEdited(S::kBeepRepeat, 0);
    EXPECT_FALSE(form.OnAdd());
    form.OnKindChanged(S::kNarrator);
    form.OnTextEdited("");
    EXPECT_FALSE(form.OnAdd());
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(form.Rows().size(), 5u);
}

TEST_F(AlarmSettingsDialog, AnAlarmNeverHoldsMoreThanTenSounds) {
    form.OnKindChanged(S::kNarrator);
    for (int i = 1; i < AlarmSound::kMaxDefs; ++i) ASSERT_TRUE(form.OnAdd()) << i;
    EXPECT_FALSE(form.OnAdd());
    EXPECT_EQ(prompt.messages,
              std::vector<std::string>{
                  "KVO Message: An alarm holds at most 10 sounds.\nRemove one before adding "
                  "another."});
    form.WriteRowsToAlarm();
    EXPECT_EQ(g_NavTools.DepthLo.def_count, 10);
}

TEST_F(AlarmSettingsDialog, TheSettingsActOnTheSelectedRowAndTravelWithIt) {
    form.OnKindChanged(S::kNarrator);
    ASSERT_TRUE(form.OnAdd());
    ASSERT_TRUE(form.OnAdd());
    form.OnRowSelected(1);
    form.OnEnableChanged(1);
    form.OnAutoCancelChanged(0);
    form.OnRepeatEdited(S::kRepeat, 3);
    form.OnComboChanged(S::kRepeatDelay, 4);  // "30 sec"
    const AlarmSoundDef& one = form.Rows()[1];
    EXPECT_EQ(one.enable, 1);
    EXPECT_EQ(one.autocancel, 0);
    EXPECT_EQ(one.rpt_multipletimes, 3);
    EXPECT_EQ(one.rpt_delay, 30);
    EXPECT_EQ(form.Rows()[0].enable, 0);  // not the slot numbered by the kind
    EXPECT_EQ(form.Rows()[2].enable, 0);

    // Selecting a row shows its settings; removing one hands nothing on.
    form.OnRowSelected(2);
    EXPECT_EQ(form.m_bEnable, 0);
    EXPECT_EQ(form.m_nRepeat, 1);
    EXPECT_EQ(form.Selection(S::kRepeatDelay), 2);
    form.OnRowSelected(0);
    form.OnRemove();
    EXPECT_EQ(form.SelectedRow(), -1);
    EXPECT_FALSE(form.IsEnabled(S::kRemove));
    form.WriteRowsToAlarm();
    const AlarmSound& a = g_NavTools.DepthLo;
    ASSERT_EQ(a.def_count, 2);
    EXPECT_EQ(a.defs[0].enable, 1);
    EXPECT_EQ(a.defs[0].rpt_delay, 30);
    EXPECT_EQ(a.defs[0].description, "TTS:Alarm; Alarm; Alarm");
    EXPECT_EQ(a.defs[1].enable, 0);
}

TEST_F(AlarmSettingsDialog, CancelLeavesTheAlarmAndAnEmptyListSavesOneSlot) {
    form.OnRowSelected(0);
    form.OnEnableChanged(1);
    form.OnRemove();
    EXPECT_EQ(g_NavTools.DepthLo.def_count, 1);  // nothing written without OK
    EXPECT_EQ(g_NavTools.DepthLo.defs[0].enable, 0);
    form.WriteRowsToAlarm();
    EXPECT_EQ(g_NavTools.DepthLo.def_count, 0);
    kvo::profile::ProfileStore store(dir / "alarms.ini");
    g_NavTools.DepthLo.Save("DepthLo", store);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthLo_types", 0), 1);
}

// Removed sounds stay removed: the switched-on alarm sounds nothing, now and
// after the profile has been written and read again, and stays switched on.
TEST_F(AlarmSettingsDialog, RemovedSoundsNeitherSoundNorComeBack) {
    struct Case {
        const char* name;
        int rows_kept;
    } cases[] = {{"every row removed", 0}, {"the added rows removed", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formtest::LoadFreshAlarmSettings();
        AlarmSound& lo = g_NavTools.DepthLo;
        lo.defs[0].enable = 1;  // the alarm is on
        form.OnInitDialog();
        form.OnKindChanged(S::kNarrator);
        ASSERT_TRUE(form.OnAdd());
        form.OnRowSelected(1);
        form.OnEnableChanged(1);
        form.WriteRowsToAlarm();
        ASSERT_EQ(lo.def_count, 2);
        form.OnInitDialog();
        while (static_cast<int>(form.Rows().size()) > c.rows_kept) {
            form.OnRowSelected(static_cast<int>(form.Rows().size()) - 1);
            form.OnRemove();
        }
        form.WriteRowsToAlarm();
        EXPECT_EQ(lo.defs[0].enable, 1);

        kvo::profile::ProfileStore store(dir / (std::string(c.name) + ".ini"));
        lo.Save("DepthLo", store);
        AlarmSound reloaded;
        reloaded.Load("DepthLo", "PCBEEP", "1000,200|2000,200|1000,300|2000,400", store);
        EXPECT_EQ(reloaded.defs[0].enable, 1);
        for (const AlarmSound* a : {&lo, &reloaded}) {
            sound->Clear();
            PlayAlarmSound(a);
            if (c.rows_kept == 0) {
                EXPECT_TRUE(sound->Events().empty());
                EXPECT_EQ(a->defs[0].description, "not defined");
            } else {
                EXPECT_FALSE(sound->Events().empty());  // the first beep pattern stays
            }
            EXPECT_TRUE(voice->Spoken().empty()) << "the removed sentence is spoken";
        }
    }
}

// The first sound of an alarm that is on removed: the next sound becomes the
// first, and the alarm stays on (the first sound's "Enable" is the alarm's
// own switch), whatever that sound's own box said.
TEST_F(AlarmSettingsDialog, RemovingTheFirstSoundKeepsTheAlarmOn) {
    formtest::LoadFreshAlarmSettings();
    AlarmSound& lo = g_NavTools.DepthLo;
    lo.defs[0].enable = 1;
    form.OnInitDialog();
    form.OnKindChanged(S::kNarrator);
    ASSERT_TRUE(form.OnAdd());
    form.OnRowSelected(1);
    form.OnEnableChanged(0);
    form.WriteRowsToAlarm();
    ASSERT_EQ(lo.def_count, 2);
    form.OnInitDialog();
    form.OnRowSelected(0);
    form.OnRemove();
    form.WriteRowsToAlarm();
    EXPECT_EQ(lo.def_count, 1);
    EXPECT_EQ(lo.defs[0].type, "TTS") << "the narrator's sound is the first now";
    EXPECT_EQ(lo.defs[0].enable, 1) << "the alarm is still on";
}

TEST_F(AlarmSettingsDialog, BrowseAsksForAWavFileInTheSoundFolder) {
    const S::BrowseRequest r = form.Browse();
    EXPECT_EQ(r.title, "Select a WAV File...");
    EXPECT_EQ(r.filter, "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*");
    EXPECT_EQ(r.default_ext, "wav");
    EXPECT_EQ(r.initial_name, "*.wav");
    EXPECT_EQ(r.initial_folder, (dir / "Media" / "Sounds").string());
}
