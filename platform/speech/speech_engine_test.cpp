#include "platform/speech/speech_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sound/recording_sound.h"

using namespace kvo::speech;

// espeak-ng really speaks: the samples are audio of about the length of the words.
TEST(EspeakSpeech, SynthesisesAudibleSpeechOfPlausibleLength) {
    Synthesis s = EspeakSpeech::Synthesise("Depth below keel, three metres.");
    ASSERT_GT(s.rate, 8000);
    ASSERT_FALSE(s.samples.empty());
    const double seconds = double(s.samples.size()) / s.rate;
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 6.0);
    double energy = 0;
    for (int16_t v : s.samples) energy += double(v) * v;
    const double rms = std::sqrt(energy / s.samples.size());
    EXPECT_GT(rms, 300.0) << "speech is silent";

    const double short_seconds = double(EspeakSpeech::Synthesise("Time").samples.size()) / s.rate;
    EXPECT_LT(short_seconds, seconds / 2);
}

TEST(EspeakSpeech, SpeaksThroughTheSoundOutput) {
    auto rec = std::make_shared<kvo::sound::RecordingSound>();
    kvo::sound::SetSoundOutput(rec);
    EspeakSpeech engine;
    EXPECT_TRUE(engine.Speak("Ships bells"));
    auto events = rec->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, kvo::sound::SoundEvent::kPcm);
    EXPECT_GT(events[0].samples, 1000u);
    kvo::sound::SetSoundOutput(nullptr);
}
