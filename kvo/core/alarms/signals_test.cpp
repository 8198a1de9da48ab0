#include "kvo/core/alarms/signals.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/data_root.h"
#include "platform/sound/recording_sound.h"
#include "testing/test_support.h"

using namespace kvo::sound;

class Signals : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "LogFiles");
        std::filesystem::create_directories(root / "Media" / "Sounds");
        kvo::util::SetProgramPathForTests((root / "KVO").string());
        // A signal an earlier test left sounding would swallow this test's
        // first one of its kind.
        WaitForSignals();
        // Installed after the wait, because a job picks up its output when it starts to play; a
        // leftover signal would otherwise be recorded in this test.
        SetSoundOutput(rec);
    }
    // Waits first, so that no queued job starts while the output and the path are being put back.
    void TearDown() override {
        WaitForSignals();
        SetSoundOutput(nullptr);
        kvo::util::SetProgramPathForTests("");
        g_NavTools.TicsTocsAndBeeps = 0;
    }
    // Call this before asking for the signal: the file is looked up in the caller's thread when
    // the signal is queued. The returned path is what the expected file event holds.
    std::string AddSound(const std::string& name) {
        const auto path = root / "Media" / "Sounds" / name;
        kvo::testing::WriteFileText(path, "RIFF");
        return path.string();
    }
    // Declared before root, which is initialised from it; members are built in declaration order.
    kvo::testing::TempDir dir;
    std::filesystem::path root = dir.path();
    std::shared_ptr<RecordingSound> rec = std::make_shared<RecordingSound>();
};

// Code 10 is absent because it has no beeps to fall back on; the bells test covers it.
TEST_F(Signals, EachCodeSoundsItsPattern) {
    using P = std::vector<SoundEvent>;
    const SoundEvent t2000_100 = ToneEvent(2000, 100);
    const P general{t2000_100, t2000_100, t2000_100};
    const struct {
        int code;
        P expected;
    } cases[] = {
        {1, {ToneEvent(200, 300), ToneEvent(400, 300)}},
        {21, {ToneEvent(200, 300), ToneEvent(400, 300)}},
        {2, {ToneEvent(700, 150), ToneEvent(950, 100)}},
        {3, {ToneEvent(2000, 300), ToneEvent(300, 300), ToneEvent(2000, 300), ToneEvent(300, 300)}},
        {4, general},
        {5, {ToneEvent(500, 5)}},
        {6, {ToneEvent(2000, 30)}},  // no AL_ping.wav yet
        {7, {ToneEvent(3000, 300), ToneEvent(2000, 200)}},
        {8, {ToneEvent(2000, 200), ToneEvent(3000, 400)}},
        {9, {ToneEvent(2000, 200), ToneEvent(2000, 200), ToneEvent(2000, 200)}},
        {11, {ToneEvent(2000, 200), ToneEvent(2000, 200)}},
        {12, {ToneEvent(2000, 200)}},
        {13, {ToneEvent(2000, 200), ToneEvent(2000, 200)}},
        {14,
         {ToneEvent(1000, 200), ToneEvent(2000, 200), ToneEvent(1000, 300), ToneEvent(2000, 400)}},
        {15, {ToneEvent(2000, 300), ToneEvent(3000, 100), ToneEvent(2000, 300)}},
        {16, general},
        {20, general},
        {0, general},
        {22, general},
        {-3, general},
    };
    for (const auto& c : cases) {
        rec->Clear();
        PlaySignal(c.code, 1, 0);
        // Also needed between cases: codes 1 and 21 share one key, as do all the general alarms,
        // so a second request made while the first still sounds would be merged and leave no
        // events.
        WaitForSignals();
        EXPECT_EQ(rec->Events(), c.expected) << "code " << c.code;
        rec->Clear();
        PlaySignal(c.code, 0, 0);
        WaitForSignals();
        EXPECT_TRUE(rec->Events().empty()) << "code " << c.code << " disabled";
    }
}

// No waits are needed between these four, as their keys differ and the one worker plays them in
// the order queued. Code 6 starts the ping once and code 8 twice, which gives three ping events.
TEST_F(Signals, SoundFilesPlayWhenPresentWhateverTheirCase) {
    const std::string ping = AddSound("AL_ping.wav");
    const std::string tada = AddSound("al_tada.wav");  // spelled otherwise on disk
    const std::string mob = AddSound("AL_SOUND7.WAV");
    PlaySignal(6, 1, 0);
    PlaySignal(8, 1, 0);
    PlaySignal(11, 1, 0);
    PlaySignal(13, 1, 0);
    WaitForSignals();
    EXPECT_EQ(rec->Events(),
              (std::vector<SoundEvent>{FileEvent(ping), FileEvent(ping), FileEvent(ping),
                                       FileEvent(tada), FileEvent(mob)}));
}

TEST_F(Signals, ShipsBellsPlayTheirFileOrNothing) {
    const std::string three = AddSound("3Bells.wav");
    PlaySignal(10, 1, 3);
    PlaySignal(10, 1, 4);  // no such file: silence
    // Bells are keyed by file name, so without this wait the direct call below could be merged
    // with the first request and only one event recorded.
    WaitForSignals();
    PlayShipsBells(3);
    WaitForSignals();
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{FileEvent(three), FileEvent(three)}));

    const struct {
        int hour, minute, bells;
    } times[] = {{0, 30, 1}, {4, 0, 8}, {12, 30, 1}, {0, 0, 8}, {1, 0, 2}, {23, 30, 7}, {8, 0, 8}};
    // For example, 23:30 gives (46 + 1) % 8 = 7, and 4:00 gives 8 % 8 = 0, which is read as 8.
    for (const auto& t : times)
        EXPECT_EQ(ShipsBellsAt(t.hour, t.minute), t.bells) << t.hour << ":" << t.minute;
}

TEST_F(Signals, FeedbackBeepsFollowTheirSwitch) {
    g_NavTools.TicsTocsAndBeeps = 0;
    BeepClick();
    BeepIfEnabled(5000, 30);
    BeepError();
    WaitForSignals();
    EXPECT_TRUE(rec->Events().empty());
    // The switch is read when a beep is asked for, not when it sounds, so it must be set before
    // the calls.
    g_NavTools.TicsTocsAndBeeps = 1;
    BeepClick();
    BeepIfEnabled(5000, 30);
    BeepError();
    WaitForSignals();
    EXPECT_EQ(rec->Events(), (std::vector<SoundEvent>{ToneEvent(1000, 10), ToneEvent(2000, 50),
                                                      ToneEvent(5000, 30), ToneEvent(500, 150)}));
}
