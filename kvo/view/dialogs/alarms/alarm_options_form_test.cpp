/*
 * Exercises the Alarms form without a window: the tests set control values, call the handlers a
 * window would call, and compare the global settings, the recorded prompts and the recorded sound
 * events with fixed expectations. The fixture resets the alarm settings around each test and gives
 * it a temporary data root, so the form starts from fresh-profile values. Sounds run on workers,
 * so tests that inspect them wait first.
 */
#include "kvo/view/dialogs/alarms/alarm_options_form.h"

#include <gtest/gtest.h>

#include "kvo/core/alarms/signals.h"
#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"
#include "kvo/view/dialogs/alarms/alarm_settings_form.h"

using F = AlarmOptionsForm;
using kvo::sound::FileEvent;
using kvo::sound::PauseEvent;
using kvo::sound::SoundEvent;
using kvo::sound::ToneEvent;

namespace {

class AlarmsDialog : public formtest::FormTest {
  protected:
    void SetUp() override { form.OnInitDialog(); }
    F form;
};

}  // namespace

TEST_F(AlarmsDialog, AFreshProfileShowsTheDefaults) {
    // The zeros for DSC messages and route turning come from LoadFreshAlarmSettings, which assigns
    // both fields itself after loading the empty profile.
    const struct {
        int id;
        int checked;
    } checks[] = {
        {F::kShallowAlarm, 0}, {F::kDeepAlarm, 0}, {F::kXteAlarm, 0},    {F::kOffCourseAlarm, 0},
        {F::kAlarm1, 0},       {F::kAlarm2, 0},    {F::kMouseClicks, 1}, {F::kNewTarget, 1},
        {F::kNewCollision, 1}, {F::kSafeZone, 1},  {F::kDistress, 1},    {F::kDscMsg, 0},
        {F::kAisMsg, 0},       {F::kAnchor, 1},    {F::kArrival, 1},     {F::kRouteTurning, 0},
        {F::kShipsBells, 0},
    };
    for (const auto& c : checks) EXPECT_EQ(form.Check(c.id), c.checked) << c.id;
    EXPECT_EQ(F::Checks().size(), std::size(checks));
    EXPECT_EQ(form.Text(F::kDeepLimit), "10");
    EXPECT_EQ(form.Text(F::kShallowLimit), "0.5");
    EXPECT_EQ(form.Text(F::kXteLimit), "500");
    EXPECT_EQ(form.Text(F::kOffCourseLimit), "5");
    EXPECT_EQ(form.Text(F::kAlarm1Time), "0");
    EXPECT_EQ(form.Radio(F::kAlarm1Once), 0);
    EXPECT_EQ(form.Radio(F::kAlarm2Once), 0);
    EXPECT_EQ(form.Text(F::kDeepUnit), "metres");
    EXPECT_EQ(form.Text(F::kXteUnit), "metres");
    EXPECT_EQ(form.Text(F::kShallowTypes), "Default");
    EXPECT_EQ(form.List(F::kDeepList),
              std::vector<std::string>{"PCBEEP:(2000,300|3000,100|2000,300)"});
    EXPECT_EQ(form.List(F::kShallowList),
              std::vector<std::string>{"PCBEEP:(1000,200|2000,200|1000,300|2000,400)"});
}

TEST_F(AlarmsDialog, TheAlarmAndEventBoxesActAtOnceTheOthersWithOk) {
    form.SetCheck(F::kDeepAlarm, 1);
    form.SetCheck(F::kShipsBells, 1);
    form.SetCheck(F::kAlarm1, 1);
    // This click reads all controls, so the Ships Bells and Alarm 1 ticks set above are stored
    // too.
    form.OnCheckClicked(F::kDeepAlarm);
    // The depth check sees the switch before OK; Ships Bells waits for OK.
    EXPECT_EQ(g_NavTools.DepthHi.defs[0].enable, 1);
    EXPECT_EQ(g_NavTools.ShipsBell, 1);  // read back with the rest of the controls
    form.SetCheck(F::kShipsBells, 0);
    // Ships Bells is not an at_once box, so its click reads nothing and the setting keeps the 1
    // stored earlier.
    form.OnCheckClicked(F::kShipsBells);
    EXPECT_EQ(g_NavTools.ShipsBell, 1);
    form.SetRadio(F::kAlarm1Once, 1);
    ASSERT_TRUE(form.OnOK());
    EXPECT_EQ(g_NavTools.ShipsBell, 0);
    EXPECT_EQ(g_NavTools.Alarm1.defs[0].enable, 1);
    EXPECT_EQ(g_NavTools.Alarm1Freq, 1);
}

// The store keeps depth limits in tenths: 12.5 becomes 125 and 2.3 becomes 23. As 2.3 has no exact
// float, the 23 also shows that saving does not cut it to 22.
TEST_F(AlarmsDialog, ADeepLimitOfTwelveAndAHalfSavesAs125AndComesBack) {
    form.SetText(F::kDeepLimit, "12.5");
    form.SetText(F::kShallowLimit, "2.3");
    ASSERT_TRUE(form.OnOK());
    kvo::profile::ProfileStore store(dir / "alarms.ini");
    g_AlarmOptions.SaveSettings(store);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthHighValue", 0), 125);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthLowValue", 0), 23);

    g_AlarmOptions.LoadSettings(store);
    // A second form holds no texts from the first, so what it shows comes from the settings just
    // loaded.
    F again;
    again.OnInitDialog();
    EXPECT_EQ(again.Text(F::kDeepLimit), "12.5");
    EXPECT_EQ(again.Text(F::kShallowLimit), "2.3");
}

TEST_F(AlarmsDialog, LimitsShowInFeetAndStayInMetresWithoutDrifting) {
    g_NavTools.Depths = 2;  // fathoms: the labels still say feet
    g_NavTools.N2DXTE.threshold = 100.0f;
    // SetUp filled the form in metres; the changed unit shows only after another fill.
    form.FillControls();
    EXPECT_EQ(form.Text(F::kDeepUnit), "feet");
    EXPECT_EQ(form.Text(F::kShallowUnit), "feet");
    EXPECT_EQ(form.Text(F::kXteUnit), "feet");
    EXPECT_EQ(form.Text(F::kDeepLimit), "32.8084");
    EXPECT_EQ(form.Text(F::kXteLimit), "328.084");
    EXPECT_EQ(form.Text(F::kOffCourseLimit), "5");  // degrees, never converted

    // Read back untouched, again and again: the limits stay exactly as kept.
    for (int i = 0; i < 3; ++i) {
        // Any at_once box triggers a full read. The limit texts equal those last shown, so
        // ReadControls skips them.
        form.OnCheckClicked(F::kNewTarget);
        form.FillControls();
    }
    // Compared exactly, not approximately: an untouched limit must keep its very value.
    EXPECT_EQ(g_NavTools.DepthHi.threshold, 10.0f);
    EXPECT_EQ(g_NavTools.N2DXTE.threshold, 100.0f);

    form.SetText(F::kShallowLimit, "6");
    form.SetText(F::kXteLimit, "1000");
    ASSERT_TRUE(form.OnOK());
    EXPECT_FLOAT_EQ(g_NavTools.DepthLo.threshold, 1.8288f);
    EXPECT_FLOAT_EQ(g_NavTools.N2DXTE.threshold, 304.8f);
    kvo::profile::ProfileStore store(dir / "alarms.ini");
    g_AlarmOptions.SaveSettings(store);
    // 1.8288 metres is 18 in whole tenths. The cross-track limit is saved in whole metres with the
    // fraction dropped, so 304.8 gives 304, not 305.
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "DepthLowValue", 0), 18);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "N2DXTEValue", 0), 304);
    EXPECT_EQ(store.GetInt("Settings\\Alarms", "N2DOffCourseValue", 0), 5);
}

TEST_F(AlarmsDialog, AnEditWithoutANumberIsReportedAndItsLimitKept) {
    form.SetText(F::kDeepLimit, "12.5 m");
    form.SetCheck(F::kDeepAlarm, 1);
    EXPECT_EQ(form.ReadControls(), F::kDeepLimit);
    EXPECT_FALSE(form.OnOK());
    // One message from ReadControls and one from OnOK, which reads again and meets the same
    // rejected text.
    EXPECT_EQ(prompt.messages,
              (std::vector<std::string>(2, "KVO Message: Please enter a number.")));
    EXPECT_FLOAT_EQ(g_NavTools.DepthHi.threshold, 10.0f);
    EXPECT_EQ(g_NavTools.DepthHi.defs[0].enable, 1);  // the rest was still read
}

// " 930" and "-930" have four characters, so only the digit test rejects them; "2400" and "1260"
// pass it and fail on the hour and the minute.
TEST_F(AlarmsDialog, AlarmClockTimesTakeOneToFourDigitsOfARealTime) {
    const struct {
        const char* typed;
        bool taken;
        float threshold;
    } cases[] = {
        {"930", true, 930}, {"0930", true, 930}, {"7", true, 7},      {"2359", true, 2359},
        {"0000", true, 0},  {"2400", false, 0},  {"2460", false, 0},  {"1260", false, 0},
        {"12a", false, 0},  {"", false, 0},      {"12345", false, 0}, {" 930", false, 0},
        {"-930", false, 0},
    };
    for (const auto& c : cases) {
        prompt.messages.clear();
        // A value no row expects, so a threshold of 0 proves that the rejection wrote it.
        g_NavTools.Alarm2.threshold = 1234;
        form.SetText(F::kAlarm2Time, c.typed);
        EXPECT_EQ(form.OnTimeEditLeft(F::kAlarm2Time), c.taken) << c.typed;
        EXPECT_EQ(g_NavTools.Alarm2.threshold, c.threshold) << c.typed;
        if (c.taken) {
            EXPECT_TRUE(prompt.messages.empty()) << c.typed;
            // An accepted time stays as typed: "930" is not rewritten as "0930".
            EXPECT_EQ(form.Text(F::kAlarm2Time), c.typed);
        } else {
            EXPECT_EQ(prompt.messages, std::vector<std::string>{std::string(F::kWrongTimeCaption) +
                                                                ": " + F::kWrongTimeText})
                << c.typed;
            EXPECT_EQ(form.Text(F::kAlarm2Time), "0000");
            EXPECT_EQ(g_AlarmOptions.m_strAlarm2Time, "0000");
        }
    }
    // Each edit is tested on its own text; OK checks a time typed last.
    form.SetText(F::kAlarm1Time, "1340");
    form.SetText(F::kAlarm2Time, "99");
    EXPECT_FALSE(form.OnOK());
    // The first clock was accepted before the second failed, so its threshold stays set although
    // OnOK returned false.
    EXPECT_EQ(g_NavTools.Alarm1.threshold, 1340.0f);
    EXPECT_EQ(form.Text(F::kAlarm2Time), "0000");
}

TEST_F(AlarmsDialog, TheShallowButtonSoundsTheAlarmAndOpensItsSettings) {
    AlarmSound& lo = formtest::ShallowAlarmWithOneBeep();
    std::string title;
    // Stands in for the modal dialog: adds a narrator row and writes the rows back to the alarm.
    form.m_RunAlarmSettings = [&](AlarmSettingsForm& dialog) {
        title = dialog.m_strTitle;
        EXPECT_EQ(dialog.m_pAlarm, &lo);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.Rows().size(), 2u);
        dialog.OnKindChanged(AlarmSettingsForm::kNarrator);
        EXPECT_TRUE(dialog.OnAdd());
        dialog.WriteRowsToAlarm();
        return 1;
    };
    form.OnButton(F::kShallowSounds);
    // The alarm sounds on a worker, so its events are complete only after this wait.
    AwaitSoundings();
    EXPECT_EQ(title, "Properties for Depth (Shallow alarm)");
    EXPECT_EQ(sound->Events(), (std::vector<SoundEvent>{ToneEvent(1500, 100), PauseEvent(0)}));
    // The list includes the disabled first definition, since Descriptions goes by def_count and
    // not by enable.
    EXPECT_EQ(form.List(F::kShallowList),
              (std::vector<std::string>{"PCBEEP:(1000,200|2000,200|1000,300|2000,400)",
                                        "PCBEEP:(1500,100)", "TTS:Alarm; Alarm; Alarm"}));

    form.m_RunAlarmSettings = [&](AlarmSettingsForm& dialog) {
        title = dialog.m_strTitle;
        return 2;
    };
    form.OnButton(F::kDeepSounds);
    EXPECT_EQ(title, "Properties for Depth (Deep alarm)");
}

TEST_F(AlarmsDialog, TheOtherButtonsSoundTheirSignalsAndOpenTheTalkingPilot) {
    // Creates the file in the test's sound folder; its full path is what the recorded event must
    // hold.
    const std::string bells = SoundFile("2Bells.wav");
    // Signals sound on their own worker, and the same signal asked for while
    // it sounds is merged into it: let each finish before the next button.
    form.OnButton(F::kXteSounds);
    WaitForSignals();
    form.OnButton(F::kOffCourseSounds);
    WaitForSignals();
    form.OnButton(F::kShipsBellsSounds);
    WaitForSignals();
    // Both limit buttons play the same signal, so its two tones appear twice before the bell file.
    EXPECT_EQ(sound->Events(), (std::vector<SoundEvent>{ToneEvent(700, 150), ToneEvent(950, 100),
                                                        ToneEvent(700, 150), ToneEvent(950, 100),
                                                        FileEvent(bells)}));
    int shown = 0;
    form.OnButton(F::kTalkingPilot);  // nothing to open yet: nothing happens
    form.m_ShowTalkingPilot = [&] { ++shown; };
    form.OnButton(F::kTalkingPilot);
    EXPECT_EQ(shown, 1);
}
