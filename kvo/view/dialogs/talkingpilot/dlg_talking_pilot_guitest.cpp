// The Talking Pilot window as the user drives it: the pages showing and
// relabelling their controls, the titles' colours on the screen and their
// clicks, the choices that flip back, the countdown in the Timer title, the
// caption naming the audio output, and a Test that never stalls a timer.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"
#include "platform/profile/profile_store.h"
#include "platform/sound/recording_sound.h"
#include "platform/speech/speech_engine.h"
#include "testing/gui_fixture.h"

namespace {

using F = TalkingPilotForm;

int64_t g_SteadyMs = 1000;
int64_t FakeSteadyMs() {
    return g_SteadyMs;
}

class TalkingPilotWindow : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        kvo::speech::SetSpeechEngine(voice);
        kvo::sound::SetSoundOutput(sound);
        form.SetUp(kvo::profile::AppProfile());
    }
    void TearDown() override {
        voice->HoldNextUtterances(false);
        AwaitWorkers();
        kvo::sound::SetSoundOutput(nullptr);
        kvo::speech::SetSpeechEngine(nullptr);
        g_NMEA.m_DepthKeel = 0;
        GuiTest::TearDown();
    }
    static void AwaitWorkers() {
        PumpUntil([] { return RunningAnnouncementWorkers() == 0; });
    }
    // The dialog shown, its own timer stopped: the test runs the steps.
    void Open(CDlgTalkingPilot& dialog) {
        dialog.Timer().Stop();
        dialog.Pilot().SetClock(&FakeSteadyMs);
        dialog.Show();
        dialog.Raise();
        Pump(30);
    }
    static bool Shown(wxWindow& dialog, int id) { return dialog.FindWindow(id)->IsShown(); }
    static std::string Label(wxWindow& dialog, int id) {
        return dialog.FindWindow(id)->GetLabel().utf8_string();
    }
    static wxColour Pixel(wxWindow& dialog, int id) {
        const wxRect r = dialog.FindWindow(id)->GetRect();
        const int x = r.x + 3, y = r.y + r.height / 2;
        wxColour seen = *wxBLACK;
        for (int i = 0; i < 300 && seen == *wxBLACK; ++i) {
            if (i) Pump(1);
            const wxImage shot = ScreenShot(&dialog);
            seen = wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
        }
        return seen;
    }
    static bool Near(const wxColour& c, uint32_t rgb) {
        auto close = [](int a, int b) { return std::abs(a - b) <= 8; };
        return close(c.Red(), (rgb >> 16) & 0xFF) && close(c.Green(), (rgb >> 8) & 0xFF) &&
               close(c.Blue(), rgb & 0xFF);
    }

    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
    TalkingPilotForm form{&FakeSteadyMs};
};

TEST_F(TalkingPilotWindow, PagesShowHideAndRelabelTheirControls) {
    CDlgTalkingPilot dialog(nullptr, form);
    Open(dialog);
    EXPECT_TRUE(Shown(dialog, F::kPageZeroText));
    EXPECT_NE(Label(dialog, F::kPageZeroText).find("espeak-ng"), std::string::npos);
    EXPECT_FALSE(Shown(dialog, F::kPageTitle));
    EXPECT_TRUE(Shown(dialog, F::kTimerTitle));
    EXPECT_FALSE(Shown(dialog, F::kTimerRepeat));

    dialog.ChoosePage(3);
    EXPECT_TRUE(Shown(dialog, F::kDepthVoices));
    EXPECT_FALSE(Shown(dialog, F::kHeadingVoices));
    EXPECT_EQ(Label(dialog, F::kAlert), "Depth alert");
    EXPECT_EQ(Label(dialog, F::kAuto), "if Deeper");
    EXPECT_EQ(Label(dialog, F::kChoice1), "Depth Below Keel");
    EXPECT_FALSE(Shown(dialog, F::kPageZeroText));

    dialog.ChoosePage(4);
    EXPECT_TRUE(Shown(dialog, F::kTargetsText));
    EXPECT_FALSE(Shown(dialog, F::kRepeat));
    EXPECT_FALSE(Shown(dialog, F::kAlert));

    dialog.ChoosePage(5);
    EXPECT_EQ(Label(dialog, F::kSayBefore), "Range to Dest");
    EXPECT_EQ(Label(dialog, F::kSayAfter), "Time to Dest");
    EXPECT_FALSE(Shown(dialog, F::kAuto));
    EXPECT_FALSE(Shown(dialog, F::kSayBeforeText));

    // Typed text stays with its page's channel across a change of page.
    dialog.ChoosePage(2);
    static_cast<wxTextCtrl*>(dialog.FindWindow(F::kSayBeforeText))->ChangeValue("Boat speed");
    dialog.ChoosePage(1);
    EXPECT_EQ(form.m_Speed.m_SayBefore, "Boat speed");
    EXPECT_EQ(static_cast<wxTextCtrl*>(dialog.FindWindow(F::kSayBeforeText))->GetValue(),
              "Heading");
}

TEST_F(TalkingPilotWindow, ATitleClickTurnsItsChannelGreenOrRed) {
    CDlgTalkingPilot dialog(nullptr, form);
    Open(dialog);
    dialog.ChoosePage(1);
    Pump(10);
    EXPECT_TRUE(Near(Pixel(dialog, F::kPageTitle), F::kOff.background));
    dialog.ClickTitle(F::kPageTitle);
    EXPECT_EQ(form.m_Heading.m_bEnabled, 1);
    Pump(10);
    EXPECT_TRUE(PumpUntil([&] { return Near(Pixel(dialog, F::kPageTitle), F::kOn.background); }));
    EXPECT_TRUE(Near(Pixel(dialog, F::kTimeTitle), F::kOff.background));
    dialog.ClickTitle(F::kPageTitle);
    EXPECT_EQ(form.m_Heading.m_bEnabled, 0);
}

TEST_F(TalkingPilotWindow, ChoicesThatCannotBeKeptFlipBackWithTheirNotice) {
    CDlgTalkingPilot dialog(nullptr, form);
    Open(dialog);
    dialog.ChoosePage(3);
    g_NMEA.m_DepthKeel = 0.0f;
    static_cast<wxRadioButton*>(dialog.FindWindow(F::kChoice1))->SetValue(true);
    dialog.ClickRadio(F::kChoice1);
    AwaitWorkers();
    EXPECT_TRUE(static_cast<wxRadioButton*>(dialog.FindWindow(F::kChoice0))->GetValue());
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"Depth below keel, is not known."});

    dialog.ChoosePage(1);
    static_cast<wxCheckBox*>(dialog.FindWindow(F::kAlert))->SetValue(true);
    dialog.ClickCheck(F::kAlert);
    static_cast<wxCheckBox*>(dialog.FindWindow(F::kAuto))->SetValue(true);
    dialog.ClickCheck(F::kAuto);
    AwaitWorkers();
    EXPECT_FALSE(static_cast<wxCheckBox*>(dialog.FindWindow(F::kAuto))->GetValue());
    EXPECT_EQ(voice->Spoken().back(), "No destination point is active");
}

TEST_F(TalkingPilotWindow, TheTimerTitleCountsDownAndTheCaptionNamesTheOutput) {
    sound->devices = {};
    CDlgTalkingPilot dialog(nullptr, form);
    Open(dialog);
    EXPECT_EQ(dialog.GetTitle().utf8_string(),
              "Talking Pilot           [No Audio Output Devices found]");
    dialog.Hide();
    sound->devices = {"Recording sink"};
    dialog.Show();
    Pump(5);
    EXPECT_EQ(dialog.GetTitle().utf8_string(),
              "Talking Pilot           [Audio Output Device : \"Recording sink\"]");

    static_cast<wxTextCtrl*>(dialog.FindWindow(F::kTimerPeriod))->ChangeValue("90");
    static_cast<wxRadioButton*>(dialog.FindWindow(F::kTimerSeconds))->SetValue(true);
    dialog.ClickRadio(F::kTimerSeconds);
    dialog.ClickTitle(F::kTimerTitle);
    g_SteadyMs += 1000;
    dialog.OnStep();
    EXPECT_EQ(Label(dialog, F::kTimerTitle), "Timer   [01:30]");
    for (int i = 0; i < 95 && form.m_Timer.m_bEnabled; ++i) {
        g_SteadyMs += 1000;
        dialog.OnStep();
        AwaitWorkers();
    }
    EXPECT_EQ(form.m_Timer.m_bEnabled, 0);
    EXPECT_EQ(Label(dialog, F::kTimerTitle), "Timer");
    EXPECT_EQ(voice->Spoken().back(), "GO!");
}

TEST_F(TalkingPilotWindow, ALongTestNeverStopsATimer) {
    CDlgTalkingPilot dialog(nullptr, form);
    Open(dialog);
    voice->HoldNextUtterances(true);
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    timer.Start(20);
    dialog.ClickTest();
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 5 && !voice->Spoken().empty(); }));
    EXPECT_EQ(RunningAnnouncementWorkers(), 1) << "the test is still being spoken";
    timer.Stop();
    voice->HoldNextUtterances(false);
    AwaitWorkers();
    EXPECT_EQ(voice->Spoken().size(), 3u);
}

}  // namespace
