// The Alarms and Alarm Settings windows as the user drives them: their
// controls' events reach the forms, the forms' values come back into the
// controls, the depth "..." buttons run Alarm Settings modally.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/alarms/alarm_forms_test_support.h"
#include "kvo/view/dialogs/alarms/dlg_alarm_options.h"
#include "kvo/view/dialogs/alarms/dlg_alarm_settings.h"
#include "testing/gui_fixture.h"

namespace {

using F = AlarmOptionsForm;
using S = AlarmSettingsForm;
using kvo::sound::PauseEvent;
using kvo::sound::SoundEvent;
using kvo::sound::ToneEvent;

class AlarmWindows : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        kvo::sound::SetSoundOutput(sound);
        kvo::speech::SetSpeechEngine(voice);
        formtest::LoadFreshAlarmSettings();
    }
    void TearDown() override {
        for (int i = 0; i < 2000 && ActiveAlarmSoundings() > 0; ++i) wxMilliSleep(2);
        Pump(2);
        kvo::sound::SetSoundOutput(nullptr);
        kvo::speech::SetSpeechEngine(nullptr);
        formtest::LoadFreshAlarmSettings();
        GuiTest::TearDown();
    }

    template <class Control>
    static Control& Find(wxWindow& dialog, int id) {
        auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
        if (!control) throw std::runtime_error("no control " + std::to_string(id));
        return *control;
    }
    static std::string Label(wxWindow& dialog, int id) {
        return dialog.FindWindow(id)->GetLabel().utf8_string();
    }
    static std::string Value(wxWindow& dialog, int id) {
        return Find<wxTextCtrl>(dialog, id).GetValue().utf8_string();
    }
    // A click as the toolkit sends it.
    static void Click(wxWindow& dialog, int id) {
        wxWindow* control = dialog.FindWindow(id);
        ASSERT_NE(control, nullptr) << id;
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
            box->SetValue(!box->GetValue());
            wxCommandEvent event(wxEVT_CHECKBOX, id);
            event.SetEventObject(box);
            event.SetInt(box->GetValue());
            box->GetEventHandler()->ProcessEvent(event);
            return;
        }
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    static void Type(wxWindow& dialog, int id, const std::string& text) {
        Find<wxTextCtrl>(dialog, id).SetValue(wxString::FromUTF8(text));
    }
    static std::vector<std::string> Lines(wxWindow& dialog, int id) {
        std::vector<std::string> lines;
        for (const wxString& s : Find<wxListBox>(dialog, id).GetStrings())
            lines.push_back(s.utf8_string());
        return lines;
    }

    // Runs `act` on the first modal Alarm Settings window once it is up; the
    // timer lives as long as the returned object. An act that does not end the
    // window fails the test and cancels it, so nothing waits for a person.
    static std::unique_ptr<wxTimer> WhenSettingsShown(std::function<void(CDlgAlarmSettings&)> act) {
        auto timer = std::make_unique<wxTimer>();
        wxTimer* t = timer.get();
        auto acted = std::make_shared<bool>(false);
        t->Bind(wxEVT_TIMER, [t, act, acted](wxTimerEvent&) {
            auto* dialog = FindTopLevel<CDlgAlarmSettings>();
            if (!dialog || !dialog->IsModal()) return;
            if (!*acted) {
                *acted = true;
                act(*dialog);
                return;
            }
            t->Stop();
            ADD_FAILURE() << "Alarm Settings stayed open";
            dialog->EndModal(kvo::view::kResultCancel);
        });
        t->Start(50);
        return timer;
    }

    formtest::RecordingPrompt prompt;
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
};

TEST_F(AlarmWindows, TheAlarmsWindowShowsTheSettingsAndItsUnitLabels) {
    g_NavTools.Depths = 1;  // feet
    CDlgAlarmOptions dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Alarms");
    for (const F::CheckBinding& c : F::Checks()) EXPECT_EQ(Label(dialog, c.id), c.label);
    EXPECT_EQ(Label(dialog, F::kShallowUnit), "feet");
    EXPECT_EQ(Label(dialog, F::kXteUnit), "feet");
    EXPECT_EQ(Value(dialog, F::kDeepLimit), "32.8084");
    EXPECT_EQ(Value(dialog, F::kOffCourseLimit), "5");
    EXPECT_EQ(Label(dialog, F::kShallowTypes), "Default");
    EXPECT_FALSE(dialog.FindWindow(F::kDeepTypes)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(1211)->IsEnabled());
    EXPECT_EQ(Lines(dialog, F::kShallowList), dialog.Options().List(F::kShallowList));
    EXPECT_FALSE(Lines(dialog, F::kDeepList).empty());

    // Shown again after the unit changed: the labels follow.
    g_NavTools.Depths = 0;
    dialog.Show();
    Pump(3);
    EXPECT_EQ(Label(dialog, F::kDeepUnit), "metres");
    EXPECT_EQ(Value(dialog, F::kDeepLimit), "10");
    dialog.Hide();
}

TEST_F(AlarmWindows, DeepAlarmActsBeforeOkAndMouseClicksWithOk) {
    CDlgAlarmOptions dialog(nullptr);
    dialog.Show();
    const int bells = g_NavTools.ShipsBell;
    Click(dialog, F::kShipsBells);  // waits for OK (or a box that acts at once)
    EXPECT_EQ(g_NavTools.ShipsBell, bells);
    Click(dialog, F::kDeepAlarm);
    EXPECT_EQ(g_NavTools.DepthHi.defs[0].enable, 1);
    // Acting at once reads every control back, the bells' box with it.
    EXPECT_EQ(g_NavTools.ShipsBell, bells ? 0 : 1);
    const int clicks = g_NavTools.TicsTocsAndBeeps;
    Click(dialog, F::kMouseClicks);
    EXPECT_EQ(g_NavTools.TicsTocsAndBeeps, clicks);
    Click(dialog, wxID_OK);
    EXPECT_EQ(g_NavTools.TicsTocsAndBeeps, clicks ? 0 : 1);
    EXPECT_FALSE(dialog.IsShown());
    g_NavTools.TicsTocsAndBeeps = 0;
    g_NavTools.ShipsBell = bells;
}

TEST_F(AlarmWindows, AlarmClockTimesAreCheckedWhenTheFocusLeaves) {
    CDlgAlarmOptions dialog(nullptr);
    dialog.Show();
    struct Case {
        const char* typed;
        bool taken;
        const char* shown;
    };
    for (const Case& c : {Case{"2400", false, "0000"}, Case{"12a", false, "0000"},
                          Case{"1340", true, "1340"}, Case{"930", true, "930"}}) {
        SCOPED_TRACE(c.typed);
        prompt.messages.clear();
        Type(dialog, F::kAlarm1Time, c.typed);
        // Through the edit's own kill-focus handler, as the toolkit calls it.
        wxFocusEvent left(wxEVT_KILL_FOCUS, F::kAlarm1Time);
        left.SetEventObject(dialog.FindWindow(F::kAlarm1Time));
        dialog.FindWindow(F::kAlarm1Time)->GetEventHandler()->ProcessEvent(left);
        Pump(2);
        EXPECT_EQ(Value(dialog, F::kAlarm1Time), c.shown);
        EXPECT_EQ(prompt.messages.size(), c.taken ? 0u : 1u);
        if (!c.taken) {
            EXPECT_EQ(prompt.messages[0],
                      std::string(F::kWrongTimeCaption) + ": " + F::kWrongTimeText);
        }
    }
    EXPECT_EQ(g_NavTools.Alarm1.threshold, 930.0f);
    // OK checks the other edit too, and stays open on a wrong time.
    Type(dialog, F::kAlarm2Time, "2460");
    Click(dialog, wxID_OK);
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(Value(dialog, F::kAlarm2Time), "0000");
    dialog.Hide();
}

TEST_F(AlarmWindows, TheShallowButtonSoundsTheAlarmAndOpensAlarmSettings) {
    formtest::ShallowAlarmWithOneBeep();
    CDlgAlarmOptions dialog(nullptr);
    dialog.Show();
    Answer("Alarm Settings", kvo::view::kResultCancel);
    Click(dialog, F::kShallowSounds);
    for (int i = 0; i < 2000 && ActiveAlarmSoundings() > 0; ++i) wxMilliSleep(2);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].name, "Alarm Settings");
    EXPECT_EQ(Questions()[0].caption, "Properties for Depth (Shallow alarm)");
    EXPECT_EQ(sound->Events(), (std::vector<SoundEvent>{ToneEvent(1500, 100), PauseEvent(0)}));

    Answer("Alarm Settings", kvo::view::kResultCancel);
    Click(dialog, F::kDeepSounds);
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[1].caption, "Properties for Depth (Deep alarm)");
    dialog.Hide();
}

TEST_F(AlarmWindows, AlarmSettingsKindsComposeSpinsAndOkRewriteTheList) {
    kvo::view::SetModalAnswerer(nullptr);  // the user's own clicks
    CDlgAlarmOptions alarms(nullptr);
    alarms.Show();
    struct Seen {
        std::string title, browse_tts, composed_beep, composed_module;
        bool module_enabled_beep = true, frequency_enabled_beep = false, text_enabled_tts = false,
             browse_enabled_wav = false, module_enabled_kam = false;
        std::string spin_top, spin_bottom, typed_top, typed_wrong;
        std::vector<std::string> rows;
    } seen;
    auto timer = WhenSettingsShown([&](CDlgAlarmSettings& d) {
        seen.title = d.GetTitle().utf8_string();
        d.ChooseKind(S::kPcSpeaker);
        seen.composed_beep = Value(d, S::kComposed);
        seen.module_enabled_beep = d.FindWindow(S::kModule)->IsEnabled();
        seen.frequency_enabled_beep = d.FindWindow(S::kFrequency)->IsEnabled();
        d.ChooseKind(S::kNarrator);
        seen.browse_tts = Label(d, S::kBrowse);
        seen.text_enabled_tts = d.FindWindow(S::kText)->IsEnabled();
        d.ChooseKind(S::kWavFile);
        seen.browse_enabled_wav = d.FindWindow(S::kBrowse)->IsEnabled();
        d.ChooseKind(S::kAlarmModule);
        seen.module_enabled_kam = d.FindWindow(S::kModule)->IsEnabled();
        seen.composed_module = Value(d, S::kComposed);
        // The repeat spins stop at 50 and 0.
        for (int i = 0; i < 60; ++i) d.Spin(S::kRepeatSpin, true);
        seen.spin_top = Value(d, S::kRepeat);
        for (int i = 0; i < 60; ++i) d.Spin(S::kRepeatSpin, false);
        seen.spin_bottom = Value(d, S::kRepeat);
        d.Spin(S::kRepeatSpin, true);
        Type(d, S::kBeepRepeat, "999");
        seen.typed_top = Value(d, S::kBeepRepeat);
        Type(d, S::kBeepRepeat, "2x");
        seen.typed_wrong = Value(d, S::kBeepRepeat);
        // A spoken row added, then OK.
        d.ChooseKind(S::kNarrator);
        Click(d, S::kAdd);
        auto& rows = Find<wxListView>(d, S::kSelected);
        for (long i = 0; i < rows.GetItemCount(); ++i)
            seen.rows.push_back(rows.GetItemText(i, 0).utf8_string() + ":" +
                                rows.GetItemText(i, 1).utf8_string());
        Click(d, wxID_OK);
    });
    Click(alarms, F::kShallowSounds);
    timer.reset();
    EXPECT_EQ(seen.title, "Properties for Depth (Shallow alarm)");
    EXPECT_EQ(seen.composed_beep, "Beep (400, 500)");
    EXPECT_FALSE(seen.module_enabled_beep);
    EXPECT_TRUE(seen.frequency_enabled_beep);
    EXPECT_EQ(seen.browse_tts, "TTS sentence:");
    EXPECT_TRUE(seen.text_enabled_tts);
    EXPECT_TRUE(seen.browse_enabled_wav);
    EXPECT_TRUE(seen.module_enabled_kam);
    EXPECT_EQ(seen.composed_module, "$PKVOA,1,1,0,0,4,5,1,500*");
    EXPECT_EQ(seen.spin_top, "50");
    EXPECT_EQ(seen.spin_bottom, "0");
    EXPECT_EQ(seen.typed_top, "50");  // a typed count is kept within 0 to 50 too
    EXPECT_EQ(seen.typed_wrong, "50");
    ASSERT_FALSE(seen.rows.empty());
    EXPECT_EQ(seen.rows.back(), "TTS:Alarm; Alarm; Alarm");

    // OK wrote the rows; the Alarms list shows each definition's description.
    const AlarmSound& lo = g_NavTools.DepthLo;
    EXPECT_EQ(static_cast<size_t>(lo.def_count), seen.rows.size());
    EXPECT_EQ(lo.defs[lo.def_count - 1].type, "TTS");
    EXPECT_EQ(lo.defs[lo.def_count - 1].rpt_multipletimes, 1);
    EXPECT_EQ(Lines(alarms, F::kShallowList), F::Descriptions(lo));
    EXPECT_EQ(Lines(alarms, F::kShallowList).back(), "TTS:Alarm; Alarm; Alarm");
    alarms.Hide();
}

TEST_F(AlarmWindows, TheAlarmsWindowShowsWhatAlarmSettingsLeftAtOnce) {
    kvo::view::SetModalAnswerer(nullptr);
    g_NavTools.DepthLo.defs[0].enable = 1;
    CDlgAlarmOptions alarms(nullptr);
    alarms.Show();
    ASSERT_TRUE(Find<wxCheckBox>(alarms, F::kShallowAlarm).GetValue());
    // The first sound's "Enable" unticked in Alarm Settings, then OK.
    auto timer = WhenSettingsShown([](CDlgAlarmSettings& d) {
        d.SelectRow(0);
        Click(d, S::kEnable);
        Click(d, wxID_OK);
    });
    Click(alarms, F::kShallowSounds);
    timer.reset();
    ASSERT_EQ(g_NavTools.DepthLo.defs[0].enable, 0);
    EXPECT_FALSE(Find<wxCheckBox>(alarms, F::kShallowAlarm).GetValue())
        << "the switch as it is now";
    // The next click reads every switch back: the shallow alarm stays off.
    Click(alarms, F::kDeepAlarm);
    EXPECT_EQ(g_NavTools.DepthLo.defs[0].enable, 0);
    EXPECT_EQ(g_NavTools.DepthHi.defs[0].enable, 1);
    alarms.Hide();
}

TEST_F(AlarmWindows, CancelLeavesTheAlarmAndTheCloseBoxWritesTheRows) {
    kvo::view::SetModalAnswerer(nullptr);
    AlarmSound& hi = g_NavTools.DepthHi;
    const int before = hi.def_count;
    S form;
    form.m_pAlarm = &hi;
    form.m_strTitle = "Properties for Depth (Deep alarm)";
    {
        auto timer = WhenSettingsShown([](CDlgAlarmSettings& d) {
            d.ChooseKind(S::kNarrator);
            Click(d, S::kAdd);
            Click(d, wxID_CANCEL);
        });
        CDlgAlarmSettings dialog(nullptr, form);
        EXPECT_EQ(dialog.RunModal(), kvo::view::kResultCancel);
    }
    EXPECT_EQ(hi.def_count, before);
    {
        auto timer = WhenSettingsShown([](CDlgAlarmSettings& d) {
            d.ChooseKind(S::kNarrator);
            Click(d, S::kAdd);
            d.Close();
        });
        CDlgAlarmSettings dialog(nullptr, form);
        EXPECT_EQ(dialog.RunModal(), kvo::view::kResultCancel);
    }
    EXPECT_EQ(hi.def_count, before + 1);
}

TEST_F(AlarmWindows, TheBeepTestShowsEachBeepWhileTheWindowKeepsRunning) {
    kvo::view::SetModalAnswerer(nullptr);
    AlarmSound& hi = g_NavTools.DepthHi;
    S form;
    form.m_pAlarm = &hi;
    int ticks = 0;
    std::string shown;
    auto timer = WhenSettingsShown([&](CDlgAlarmSettings& d) {
        d.ChooseKind(S::kPcSpeaker);
        Type(d, S::kBeepRepeat, "3");
        Click(d, S::kTestBeepOrModule);
        // The window's own timer keeps firing while the beeps sound.
        wxTimer tick;
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
        tick.Start(20);
        for (int i = 0; i < 300 && d.Settings().SoundTestRunning(); ++i) Pump(1);
        Pump(5);
        shown = Value(d, S::kComposed);
        Click(d, wxID_CANCEL);
    });
    CDlgAlarmSettings dialog(nullptr, form);
    dialog.RunModal();
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(sound->Events(),
              (std::vector<SoundEvent>{ToneEvent(400, 500), PauseEvent(500), ToneEvent(400, 500),
                                       PauseEvent(500), ToneEvent(400, 500)}));
    EXPECT_FALSE(shown.empty());
}

}  // namespace
