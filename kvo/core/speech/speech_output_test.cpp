#include "kvo/core/speech/speech_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/speech/speech_engine.h"

using kvo::speech::RecordingSpeech;

class SpeechOutput : public ::testing::Test {
  protected:
    void SetUp() override { kvo::speech::SetSpeechEngine(voice); }
    void TearDown() override {
        voice->HoldNextUtterances(false);
        kvo::speech::SetSpeechEngine(nullptr);
    }
    // Waits (bounded) until the voice has been asked `n` utterances.
    void AwaitSpoken(size_t n) {
        for (int i = 0; i < 500 && voice->Spoken().size() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(voice->Spoken().size(), n);
    }
    std::shared_ptr<RecordingSpeech> voice = std::make_shared<RecordingSpeech>();
};

TEST_F(SpeechOutput, RepeatsAreOneUtterance) {
    SpeakText("Depth 3", 3, 0);
    SpeakText("Depth 3", 0, 0);
    SpeakText("Depth 3", -2, 0);
    EXPECT_EQ(voice->Spoken(),
              (std::vector<std::string>{"Depth 3), Depth 3), Depth 3", "Depth 3", "Depth 3"}));
    EXPECT_EQ(g_bVoiceBusy.load(), 0);
}

TEST_F(SpeechOutput, ASecondRequestWhileSpeakingIsDroppedAtOnce) {
    voice->HoldNextUtterances(true);
    std::thread first([] { SpeakText("first", 1, 0); });
    AwaitSpoken(1);
    const auto start = std::chrono::steady_clock::now();
    SpeakText("second", 1, 0);
    SpeakTextNow(35734, 1, 0);
    // The first is held until released below: a wait for it would last.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    voice->HoldNextUtterances(false);
    first.join();
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"first"});
    EXPECT_EQ(g_bSpeakNowBusy.load(), 0);
}

TEST_F(SpeechOutput, SpeakNowTakesItsTextFromTheStringTable) {
    SpeakTextNow(35734, 1, 0);
    SpeakTextNow(std::string("Time"), 2, 0);
    EXPECT_EQ(voice->Spoken(),
              (std::vector<std::string>{"Depth below keel, is not known.", "Time), Time"}));
}

TEST_F(SpeechOutput, AnnouncementWorkerClaimsItsFlag) {
    EXPECT_EQ(SpeakTextThread(nullptr), 0);
    g_bAnnouncing = 1;
    EXPECT_EQ(SpeakTextThread("dangerous target"), 0);
    EXPECT_EQ(g_bAnnouncing.load(), 1);  // not touched
    g_bAnnouncing = 0;
    EXPECT_TRUE(voice->Spoken().empty());

    StartSpeakTextThread("dangerous target");
    AwaitSpoken(1);
    for (int i = 0; i < 500 && g_bAnnouncing.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(g_bAnnouncing.load(), 0);
    EXPECT_EQ(voice->Spoken(), std::vector<std::string>{"dangerous target"});
}
