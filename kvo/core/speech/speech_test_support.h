#pragma once
// The speech channels' tests: a recording voice and sound output, a data
// root in a temporary folder, a pinned time zone and a fixed UTC clock, and
// a bounded wait for the announcement workers.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "platform/sound/recording_sound.h"
#include "platform/speech/speech_engine.h"
#include "testing/test_support.h"

namespace kvo::speech::testing {

// The UTC time CUtcClock reads in these tests.
inline int64_t g_FakeUtc = 0;
inline int64_t FakeUtcNow() {
    return g_FakeUtc;
}

// Waits (bounded) until every announcement worker has ended.
inline bool AwaitAnnouncements() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RunningAnnouncementWorkers() > 0 || g_bAnnouncing.load() != 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Makes `file` a WAV of `text` spoken by espeak-ng.
inline void MakeSpokenWav(const std::filesystem::path& file, const std::string& text) {
    const std::string command = "espeak-ng -w '" + file.string() + "' '" + text + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class SpeechChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "LogFiles");
        std::filesystem::create_directories(TtsFolder());
        kvo::util::SetProgramPathForTests((root / "KVO").string());
        // The program finds its data root at start; the voices are below it.
        ASSERT_EQ(CUtils::GetDataRootPath(), root.string() + "/");
        kvo::speech::SetSpeechEngine(voice);
        kvo::sound::SetSoundOutput(sound);
        SetUtcNowSource(&FakeUtcNow);
        // 14:32:15 in the pinned zone (UTC+3): 11:32:15 UTC on 1 June 2026.
        g_FakeUtc = 1780313535;
    }
    void TearDown() override {
        voice->HoldNextUtterances(false);
        EXPECT_TRUE(AwaitAnnouncements());
        WaitForSignals();
        SetUtcNowSource(nullptr);
        kvo::sound::SetSoundOutput(nullptr);
        kvo::speech::SetSpeechEngine(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    std::filesystem::path TtsFolder() const { return root / "Media" / "Sounds" / "TTS"; }
    // Starts the channel's pending announcement and waits for it.
    void Speak(CSpeechChannel& channel) {
        channel.StartPending();
        ASSERT_TRUE(AwaitAnnouncements());
    }
    std::vector<std::string> Spoken() const { return voice->Spoken(); }
    std::vector<std::string> TakeSpoken() {
        auto spoken = voice->Spoken();
        voice = std::make_shared<kvo::speech::RecordingSpeech>();
        kvo::speech::SetSpeechEngine(voice);
        return spoken;
    }

    kvo::testing::ScopedTimeZone zone{"XST-3"};
    kvo::testing::TempDir dir;
    std::filesystem::path root = dir.path();
    std::shared_ptr<kvo::speech::RecordingSpeech> voice =
        std::make_shared<kvo::speech::RecordingSpeech>();
    std::shared_ptr<kvo::sound::RecordingSound> sound =
        std::make_shared<kvo::sound::RecordingSound>();
};

}  // namespace kvo::speech::testing
