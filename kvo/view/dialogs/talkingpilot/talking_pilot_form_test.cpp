#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/speech/speech_test_support.h"
#include "kvo/hub/hub.h"
#include "platform/profile/profile_store.h"

using namespace kvo::speech::testing;
using F = TalkingPilotForm;

namespace {

int64_t g_SteadyMs = 0;
int64_t FakeSteadyMs() {
    return g_SteadyMs;
}

}  // namespace

class TalkingPilot : public SpeechChannelTest {
  protected:
    void SetUp() override {
        SpeechChannelTest::SetUp();
        g_SteadyMs = 5000;
        form.SetUp(profile);
        form.OnInitDialog();
    }
    void TearDown() override {
        g_NMEA.m_DepthKeel = 0;
        g_NMEA.m_Cog = 0;
        g_NMEA.m_OutLeg.m_bLegActive = 0;
        SpeechChannelTest::TearDown();
    }
    // `ms` milliseconds pass, then the window's timer fires.
    void Pass(int64_t ms, bool visible = true) {
        g_SteadyMs += ms;
        form.OnTimer(visible);
        ASSERT_TRUE(AwaitAnnouncements());
    }
    kvo::profile::ProfileStore profile{root / "profile.ini"};
    F form{&FakeSteadyMs};
};

TEST_F(TalkingPilot, StartsFromTheStartUpConfigurationAndSavesEveryChannel) {
    EXPECT_EQ(form.m_Heading.m_SayBefore, "Heading");
    EXPECT_EQ(form.m_Heading.m_SayAfter, "degrees");
    EXPECT_EQ(form.m_Depth.m_SayAfter, "metres");
    EXPECT_EQ(form.m_Timer.m_SayAfter, "to go");
    EXPECT_EQ(form.m_Time.m_SayBefore, "The time is");
    EXPECT_EQ(form.m_N2D.m_AlertValue, "500");
    EXPECT_EQ(form.m_Speed.m_nPeriod, 15);
    EXPECT_EQ(form.m_Heading.m_VoiceName, "Window's Default");
    EXPECT_FALSE(form.List(F::kHeadingVoices)->enabled);

    form.m_Targets.m_bEnabled = 1;
    form.m_Timer.m_nPeriod = 3;
    form.OnDestroy(profile);
    kvo::profile::ProfileStore reread(root / "profile.ini");
    for (const char* prefix : {"cog", "depth", "speed", "time", "timer", "targets", "n2d"})
        for (int i = 1; i <= 12; ++i)
            EXPECT_TRUE(reread.Find("Settings\\Quenbry", prefix + std::to_string(i)))
                << prefix << i;
    TalkingPilotForm again;
    again.SetUp(reread);
    EXPECT_EQ(again.m_Targets.m_bEnabled, 1);
    EXPECT_EQ(again.m_Timer.m_nPeriod, 3);

    // Feet and fathoms alike say "feet".
    g_NavTools.Depths = 2;
    TalkingPilotForm fathoms;
    fathoms.SetUp(kvo::profile::ProfileStore(root / "fresh.ini"));
    g_NavTools.Depths = 0;
    EXPECT_EQ(fathoms.m_Depth.m_SayAfter, "feet");
    EXPECT_TRUE(fathoms.m_Depth.m_bFeet);
}

TEST_F(TalkingPilot, PagesShowHideAndRelabelTheirControls) {
    const struct {
        int page;
        const char *title, *alert, *auto_text, *choice1, *sayBefore;
        bool voices, autoShown, alertShown, targetsText, n2dGroup;
    } cases[] = {
        {1, "Heading", "Steer to course", "Auto (use N2D)", "Use COG Mag", "Say before", true, true,
         true, false, false},
        {2, "Speed", "Speed alert", "if Faster", "BoatSpeed (LOG)", "Say before", true, true, true,
         false, false},
        {3, "Depth", "Depth alert", "if Deeper", "Depth Below Keel", "Say before", true, true, true,
         false, false},
        {4, "Targets", "", "", "", "Say before", false, false, false, true, false},
        {5, "N2D", "XTE larger than", "", "", "Range to Dest", false, false, true, false, true},
    };
    const int lists[] = {0, F::kHeadingVoices, F::kSpeedVoices, F::kDepthVoices, 0, 0};
    for (const auto& k : cases) {
        form.ShowPage(k.page);
        EXPECT_EQ(form.Text(F::kPageTitle), k.title) << k.page;
        EXPECT_TRUE(form.IsShown(F::kPageTitle));
        EXPECT_FALSE(form.IsShown(F::kPageZeroText));
        EXPECT_EQ(form.Text(F::kAlert), k.alert);
        EXPECT_EQ(form.Text(F::kChoice1), k.choice1);
        EXPECT_EQ(form.Text(F::kSayBefore), k.sayBefore);
        EXPECT_EQ(form.IsShown(F::kSelectVoice), k.voices) << k.page;
        if (lists[k.page]) {
            EXPECT_TRUE(form.IsShown(lists[k.page]));
        }
        EXPECT_EQ(form.IsShown(F::kAuto), k.autoShown) << k.page;
        EXPECT_EQ(form.IsShown(F::kAlert), k.alertShown) << k.page;
        EXPECT_EQ(form.IsShown(F::kTargetsText), k.targetsText) << k.page;
        EXPECT_EQ(form.IsShown(F::kN2DGroup), k.n2dGroup) << k.page;
        for (int other : {F::kHeadingVoices, F::kSpeedVoices, F::kDepthVoices})
            if (other != lists[k.page]) {
                EXPECT_FALSE(form.IsShown(other)) << k.page;
            }
    }
    form.ShowPage(0);
    EXPECT_TRUE(form.IsShown(F::kPageZeroText));
    EXPECT_NE(form.Text(F::kPageZeroText).find("espeak-ng"), std::string::npos);
    EXPECT_EQ(form.Text(F::kPageZeroText).find("MS Speech"), std::string::npos);
    for (int id : {F::kPageTitle, F::kRepeat, F::kAlert, F::kHeadingVoices})
        EXPECT_FALSE(form.IsShown(id)) << id;
    EXPECT_TRUE(form.IsShown(F::kTimeTitle));
    EXPECT_FALSE(form.IsShown(F::kTimeVoices));

    // Steer to course: no texts around the value, no digit by digit.
    form.ShowPage(1);
    form.SetChecked(F::kAlert, true);
    form.OnCheckClicked(F::kAlert);
    EXPECT_FALSE(form.IsEnabled(F::kSayBefore));
    EXPECT_FALSE(form.IsEnabled(F::kEachNumber));
    EXPECT_TRUE(form.IsEnabled(F::kAlertValue));
    EXPECT_EQ(form.m_Heading.m_bSayBefore, 0);
}

TEST_F(TalkingPilot, ATitleClickSwitchesItsChannelAndColour) {
    form.ShowPage(2);
    EXPECT_EQ(form.TitleColours(F::kPageTitle).background, F::kOff.background);
    form.OnTitleClicked(F::kPageTitle);
    EXPECT_EQ(form.m_Speed.m_bEnabled, 1);
    EXPECT_EQ(form.TitleColours(F::kPageTitle).background, F::kOn.background);
    EXPECT_EQ(form.TitleColours(F::kPageTitle).text, F::kOn.text);
    form.m_Speed.m_nSeconds = 9;
    form.OnTitleClicked(F::kPageTitle);
    EXPECT_EQ(form.m_Speed.m_bEnabled, 0);
    EXPECT_EQ(form.m_Speed.m_nSeconds, 0);
    EXPECT_EQ(form.TitleColours(F::kPageTitle).text, F::kOff.text);
}

TEST_F(TalkingPilot, ATimerCountsDownOnTheSteadyClockAcrossALateTick) {
    g_NavTools.Timer1 = 1;
    form.SetText(F::kTimerPeriod, "2");
    form.SetChecked(F::kTimerMinutes, true);
    form.OnRadioClicked(F::kTimerMinutes);
    form.OnTitleClicked(F::kTimerTitle);
    ASSERT_EQ(form.m_Timer.m_bEnabled, 1);
    for (int i = 0; i < 30; ++i) Pass(1000);
    EXPECT_EQ(form.Text(F::kTimerTitle), "Timer   [01:31]");
    Pass(1000);
    EXPECT_EQ(form.Text(F::kTimerTitle), "Timer   [01:30]");
    Pass(400);  // less than a second: no step
    EXPECT_EQ(form.m_Timer.m_nSeconds, 31);
    // One tick comes 2.5 s late.
    Pass(2100);
    EXPECT_EQ(form.m_Timer.m_nSeconds, 33);
    while (form.m_Timer.m_bEnabled && g_SteadyMs < 200000) Pass(1000);
    EXPECT_EQ(form.Text(F::kTimerTitle), "Timer");
    EXPECT_EQ(form.TitleColours(F::kTimerTitle).background, F::kOff.background);
    EXPECT_FALSE(form.IsChecked(F::kTimerEnabled));
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{
                  "Timer, 2 minutes  to go", "Timer, 1 minute and30 seconds  to go",
                  "Timer, 60 seconds to go", "Timer, 50 seconds to go", "Timer, 40 seconds to go",
                  "Timer, 30 seconds to go", "25 seconds", "20 seconds", "15 seconds", "10", "5!",
                  "4!", "3!", "2!", "1!", "GO!"}));
    WaitForSignals();
    EXPECT_EQ(sound->Events().size(), 2u);  // signal 11
}

TEST_F(TalkingPilot, OnlyTheLastDueAnnouncementOfALateTickIsSpoken) {
    form.m_Heading.m_bEnabled = 1;
    form.m_Heading.m_nPeriod = 1;
    form.m_Heading.m_bEachNumber = 0;
    g_NMEA.m_Cog = 62.0f;
    Pass(5000);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Heading, 62degrees."});

    // Every channel off: nothing counts and nothing is said.
    TakeSpoken();
    form.m_Heading.m_bEnabled = 0;
    for (int i = 0; i < 100; ++i) Pass(1000);
    EXPECT_TRUE(Spoken().empty());
    EXPECT_EQ(form.m_Time.m_nSeconds, 0);
}

TEST_F(TalkingPilot, ChoicesThatCannotBeKeptFlipBackWithTheirNotice) {
    form.ShowPage(3);
    g_NMEA.m_DepthKeel = -99999.0f;
    form.SetChecked(F::kChoice1, true);
    form.OnRadioClicked(F::kChoice1);
    ASSERT_TRUE(AwaitAnnouncements());
    EXPECT_EQ(form.m_Depth.m_nChoice, 0);
    EXPECT_TRUE(form.IsChecked(F::kChoice0));
    EXPECT_EQ(TakeSpoken(), std::vector<std::string>{"Depth below keel, is not known."});
    g_NMEA.m_DepthKeel = 4.5f;
    form.OnRadioClicked(F::kChoice1);
    EXPECT_EQ(form.m_Depth.m_nChoice, 1);

    form.ShowPage(1);
    form.SetChecked(F::kAlert, true);
    form.OnCheckClicked(F::kAlert);
    form.SetChecked(F::kAuto, true);
    form.OnCheckClicked(F::kAuto);
    ASSERT_TRUE(AwaitAnnouncements());
    EXPECT_EQ(form.m_Heading.m_bAuto, 0);
    EXPECT_FALSE(form.IsChecked(F::kAuto));
    EXPECT_EQ(TakeSpoken(), std::vector<std::string>{"No destination point is active"});
    g_NMEA.m_OutLeg.m_bLegActive = 1;
    form.SetChecked(F::kAuto, true);
    form.OnCheckClicked(F::kAuto);
    EXPECT_EQ(form.m_Heading.m_bAuto, 1);
}

TEST_F(TalkingPilot, TestSpeaksTheSentenceThenTheShortAndLongReports) {
    form.OnTest();
    ASSERT_TRUE(AwaitAnnouncements());
    EXPECT_EQ(Spoken(),
              (std::vector<std::string>{"This a test of KVO's Talking Pilot,  ",
                                        "The time is), 1432", "Time, 1432, and 15 seconds"}));
}

TEST_F(TalkingPilot, TheCaptionNamesTheAudioOutput) {
    sound->devices = {};
    form.OnShow();
    EXPECT_EQ(form.Caption(), "Talking Pilot           [No Audio Output Devices found]");
    sound->devices = {"Loudspeaker", "Headphones"};
    form.OnShow();
    EXPECT_EQ(form.Caption(), "Talking Pilot           [Audio Output Device : \"Loudspeaker\"]");
}

TEST_F(TalkingPilot, ShipsBellsSpinsAndVoiceChoice) {
    const int bells = g_NavTools.ShipsBell;
    form.SetChecked(F::kShipsBells, false);
    form.OnShipsBells();
    ASSERT_TRUE(AwaitAnnouncements());
    EXPECT_EQ(g_NavTools.ShipsBell, 0);
    EXPECT_EQ(TakeSpoken(), std::vector<std::string>{"Ships Bells, have been disabled."});
    EXPECT_FALSE(form.IsEnabled(F::kDogwatch));
    const auto twoBells = root / "Media" / "Sounds" / "2Bells.wav";
    MakeSpokenWav(twoBells, "ding ding");
    form.SetChecked(F::kShipsBells, true);
    form.OnShipsBells();
    WaitForSignals();
    ASSERT_EQ(sound->Events().size(), 1u);
    EXPECT_EQ(sound->Events()[0].file, twoBells.string());
    EXPECT_TRUE(form.IsEnabled(F::kDogwatch));
    g_NavTools.ShipsBell = bells;

    // Spins step their edit within its range.
    form.ShowPage(1);
    form.SetText(F::kRepeat, "999");
    form.OnSpin(F::kRepeatSpin, true);
    EXPECT_EQ(form.m_Heading.m_nRepeat, 999);
    form.SetText(F::kAlertValue, "0");
    form.OnSpin(F::kAlertSpin, false);
    EXPECT_EQ(form.m_Heading.m_AlertValue, "0");
    form.OnSpin(F::kAlertSpin, true);
    EXPECT_EQ(form.m_Heading.m_AlertValue, "1");
    // A period typed as no number keeps the one before.
    form.SetText(F::kPeriod, "ten");
    form.ReadControls();
    EXPECT_EQ(form.m_Heading.m_nPeriod, 15);

    // A recorded voice: its step, and every number said from its files.
    form.m_Heading.m_VoiceList.items.push_back({"ANNA", 10});
    form.m_Heading.m_bEachNumber = 0;
    form.OnVoiceChosen(F::kHeadingVoices, 1);
    EXPECT_EQ(form.m_Heading.m_nStep, 10);
    EXPECT_EQ(form.m_Heading.m_bEachNumber, 1);
    EXPECT_FALSE(form.IsEnabled(F::kEachNumber));
    form.OnVoiceChosen(F::kHeadingVoices, 0);
    EXPECT_EQ(form.m_Heading.m_nStep, 0);
    EXPECT_TRUE(form.IsEnabled(F::kEachNumber));
}
