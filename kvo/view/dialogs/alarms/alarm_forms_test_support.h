#pragma once
// What the tests of the alarm and dampening forms share: a profile and a
// data root of their own, a recording sound output and voice, the user's
// answers recorded, and the alarm settings of g_NavTools back at their
// defaults after each test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kvo/core/alarms/alarm_options.h"
#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "platform/profile/profile_store.h"
#include "platform/sound/recording_sound.h"
#include "platform/speech/speech_engine.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/test_support.h"

namespace formtest {

using RecordingPrompt = ::RecordingPrompt;

// Resets the alarm block of g_NavTools to what a fresh profile gives.
inline void LoadFreshAlarmSettings() {
    for (AlarmSound* a : {&g_NavTools.DepthHi, &g_NavTools.DepthLo, &g_NavTools.N2DXTE,
                          &g_NavTools.N2DOffCourse, &g_NavTools.Alarm1, &g_NavTools.Alarm2})
        *a = AlarmSound{};
    kvo::testing::TempDir empty;
    kvo::profile::ProfileStore fresh(empty / "kvo.ini");
    g_AlarmOptions.LoadSettings(fresh);
    g_AlarmOptions.SetAlarmClockTimes("0", "0");
    g_NavTools.DscMsgReceived = 0;
    g_NavTools.RouteTurning = 0;
    g_NavTools.Depths = 0;
}

// The shallow alarm switched off with a second sound, a beep of 1500 Hz for
// 100 ms, enabled: sounding it plays that beep alone.
inline AlarmSound& ShallowAlarmWithOneBeep() {
    AlarmSound& lo = g_NavTools.DepthLo;
    lo.def_count = 2;
    lo.defs[0].enable = 0;  // the alarm is off: its first sound stays silent
    lo.defs[1] = {};
    lo.defs[1].type = "PCBEEP";
    lo.defs[1].def = "1500,100";
    lo.defs[1].enable = 1;
    lo.defs[1].rpt_delay = 0;
    return lo;
}

class FormTest : public ::testing::Test {
  protected:
    // In the constructor, so the forms of a fixture find the data root.
    FormTest() {
        std::filesystem::create_directories(dir / "LogFiles");
        std::filesystem::create_directories(dir / "Media" / "Sounds");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::sound::SetSoundOutput(sound);
        kvo::speech::SetSpeechEngine(voice);
        LoadFreshAlarmSettings();
    }
    void TearDown() override {
        AwaitSoundings();
        kvo::uiqueue::DrainUiQueue();
        kvo::sound::SetSoundOutput(nullptr);
        kvo::speech::SetSpeechEngine(nullptr);
        kvo::util::SetProgramPathForTests("");
        LoadFreshAlarmSettings();
        g_NavTools.TicsTocsAndBeeps = 0;
    }
    // The alarm workers run on their own: wait (bounded) until they are done.
    static void AwaitSoundings() {
        for (int i = 0; i < 2000 && ActiveAlarmSoundings() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(ActiveAlarmSoundings(), 0);
    }
    std::string SoundFile(const std::string& name) {
        const auto path = dir / "Media" / "Sounds" / name;
        kvo::testing::WriteFileText(path, "RIFF");
        return path.string();
    }

    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
};

}  // namespace formtest
