// Signals sound on the sound worker: the caller (the UI thread, inside the
// sentence intake) never waits for the speaker, and a burst of one signal
// while it sounds is merged into it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kvo/core/alarms/signals.h"
#include "platform/sound/recording_sound.h"

using namespace kvo::sound;

namespace {

// Records like the test double, and takes the tone's time as a speaker does.
class SpeakerLikeSound : public RecordingSound {
  public:
    void Tone(int hz, int ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        RecordingSound::Tone(hz, ms);
    }
};

class SignalWorker : public ::testing::Test {
  protected:
    void SetUp() override { SetSoundOutput(speaker); }
    void TearDown() override {
        WaitForSignals();
        SetSoundOutput(nullptr);
    }
    std::shared_ptr<SpeakerLikeSound> speaker = std::make_shared<SpeakerLikeSound>();
};

TEST_F(SignalWorker, FiveHundredNewTargetsDoNotHoldTheCaller) {
    // A receiver that brings 500 new ships: 500 signals of 5 ms each.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 500; ++i) PlaySignal(5, 1, 0);
    const auto held = std::chrono::steady_clock::now() - start;
    // Held for every signal the burst would take 2.5 s; a busy machine may
    // take a while for the calls themselves.
    EXPECT_LT(held, std::chrono::milliseconds(1500));
    WaitForSignals();
    // Merged into the one sounding (a few at most, as the burst outlasts it).
    const size_t tones = speaker->Events().size();
    EXPECT_GE(tones, 1u);
    EXPECT_LE(tones, 5u);
}

TEST_F(SignalWorker, DifferentSignalsSoundInTurn) {
    PlaySignal(2, 1, 0);
    PlaySignal(12, 1, 0);
    PlaySignal(2, 0, 0);  // switched off: nothing
    WaitForSignals();
    EXPECT_EQ(speaker->Events(), (std::vector<SoundEvent>{ToneEvent(700, 150), ToneEvent(950, 100),
                                                          ToneEvent(2000, 200)}));
}

}  // namespace
