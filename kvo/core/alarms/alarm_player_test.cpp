#include "kvo/core/alarms/alarm_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kvo/core/speech/speech_output.h"
#include "platform/sound/recording_sound.h"
#include "platform/speech/speech_engine.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/test_support.h"

using namespace kvo::sound;

namespace {

AlarmSoundDef Def(const char* type, const std::string& text, int repeats = 1, int delay = 5) {
    AlarmSoundDef d;
    d.type = type;
    d.def = text;
    d.enable = 1;
    d.rpt_multipletimes = repeats;
    d.rpt_delay = delay;
    return d;
}

// The alarm module's side: the sentences as the player hands them over.
class RecordingAlarmModule : public AlarmModuleOutput {
  public:
    RecordingAlarmModule() { SetAlarmModuleOutput(this); }
    ~RecordingAlarmModule() override { SetAlarmModuleOutput(nullptr); }
    void SendToAlarmModule(const std::string& sentence) override { sent.push_back(sentence); }
    std::vector<std::string> sent;
};

}  // namespace

class AlarmPlayer : public ::testing::Test {
  protected:
    void SetUp() override {
        SetSoundOutput(rec);
        kvo::speech::SetSpeechEngine(voice);
    }
    void TearDown() override {
        SetSoundOutput(nullptr);
        kvo::speech::SetSpeechEngine(nullptr);
    }
    std::shared_ptr<RecordingSound> rec = std::make_shared<RecordingSound>();
    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
};

TEST_F(AlarmPlayer, BeepPatternsRepeatWithTheirPause) {
    PlaySoundDefinition(Def("PCBEEP", "700,150|950,100", 2, 5));
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{ToneEvent(700, 150), ToneEvent(950, 100),
                                                      PauseEvent(5000), ToneEvent(700, 150),
                                                      ToneEvent(950, 100), PauseEvent(5000)}));
    rec->Clear();
    PlaySoundDefinition(
        Def("PCBEEP", "700|950,100|x,y", 1, 1));  // pairs that do not read are skipped
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{ToneEvent(950, 100), PauseEvent(1000)}));
}

TEST_F(AlarmPlayer, WavFilesRepeatAndAMissingFileBeepsThreeTimesOnce) {
    kvo::testing::TempDir dir;
    const std::string wav = (dir / "alarm.wav").string();
    kvo::testing::WriteFileText(wav, "RIFF");
    PlaySoundDefinition(Def("WAV", wav, 2, 3));
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{FileEvent(wav), PauseEvent(3000),
                                                      FileEvent(wav), PauseEvent(3000)}));
    rec->Clear();
    PlaySoundDefinition(Def("WAV", wav, 0));
    EXPECT_TRUE(rec->Events().empty());
    PlaySoundDefinition(Def("WAV", (dir / "gone.wav").string(), 4));
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{ToneEvent(2000, 30), ToneEvent(2000, 30),
                                                      ToneEvent(2000, 30)}));
}

// The output refuses every file, as it does one that does not read as WAV.
class RefusingSound : public RecordingSound {
  public:
    bool PlayFileAsync(const std::filesystem::path&) override { return false; }
};

TEST_F(AlarmPlayer, AWavFileThatWillNotPlayBeepsThreeTimesOnce) {
    auto refusing = std::make_shared<RefusingSound>();
    SetSoundOutput(refusing);
    kvo::testing::TempDir dir;
    const std::string wav = (dir / "corrupt.wav").string();
    kvo::testing::WriteFileText(wav, "not a wave");
    PlaySoundDefinition(Def("WAV", wav, 4, 3));
    EXPECT_EQ(refusing->Events(), (std::vector<SoundEvent>{ToneEvent(2000, 30), ToneEvent(2000, 30),
                                                           ToneEvent(2000, 30)}));
}

TEST_F(AlarmPlayer, SpeechAndUnknownTypes) {
    PlaySoundDefinition(Def("TTS", "Shallow water", 2));
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"Shallow water), Shallow water"});
    PlaySoundDefinition(Def("tts", "ignored"));
    PlaySoundDefinition(Def("", "ignored"));
    EXPECT_EQ(voice->Spoken().size(), 1u);
    EXPECT_TRUE(rec->Events().empty());
}

TEST_F(AlarmPlayer, TheAlarmModuleGetsItsSentenceThroughItsOutput) {
    AlarmSoundDef d = Def("KAM", "");
    d.kam_module = 2;
    d.kam_volume = "+1";
    d.kam_frequency = 4;
    d.kam_duration = 10;
    d.kam_repeat_count = 3;
    d.kam_repeat_delay = 500;
    {
        RecordingAlarmModule module;
        std::thread worker([&d] { PlaySoundDefinition(d); });
        worker.join();
        EXPECT_TRUE(module.sent.empty());  // the worker only hands it over
        kvo::uiqueue::DrainUiQueue();
        EXPECT_EQ(module.sent, std::vector<std::string>{"$PKVOA,2,1,0,+1,4,10,3,500*"});
    }
    PlaySoundDefinition(d);  // no output: dropped quietly
    kvo::uiqueue::DrainUiQueue();
}

TEST_F(AlarmPlayer, OnlyEnabledDefinitionsBelowTheCountSound) {
    AlarmSound alarm;
    alarm.def_count = 2;
    alarm.defs[0] = Def("PCBEEP", "100,1", 1, 0);
    alarm.defs[1] = Def("PCBEEP", "200,1", 1, 0);
    alarm.defs[1].enable = 0;
    alarm.defs[7] = Def("PCBEEP", "800,1", 1, 0);  // a removed definition stays silent
    EXPECT_EQ(PlayAlarmSound(&alarm), 0);
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{ToneEvent(100, 1), PauseEvent(0)}));
    EXPECT_EQ(PlayAlarmSound(nullptr), 0);
}

TEST_F(AlarmPlayer, SoundsOnAWorkerWithoutBlockingTheCaller) {
    AlarmSound alarm;
    alarm.defs[0] = Def("TTS", "Deep water");
    voice->HoldNextUtterances(true);
    const auto start = std::chrono::steady_clock::now();
    StartAlarmSound(&alarm);
    alarm.defs[0].def = "changed after the start";  // the worker plays its own copy
    // The voice is held until released below: a wait for it would last.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    for (int i = 0; i < 500 && voice->Spoken().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    voice->HoldNextUtterances(false);
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"Deep water"});
    for (int i = 0; i < 1000 && ActiveAlarmSoundings() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(ActiveAlarmSoundings(), 0);
}
