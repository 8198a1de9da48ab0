// The log replay on its timer's ticks: starting, the buttons, pacing by the
// log's own times on an injected steady clock, the end on the file's own
// end, and the hub's service timer and simulation step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/wan_out_queue.h"
#include "testing/test_support.h"

namespace {

using hubtest::Sentence;

// Stands in for the hub's window: timers and file dialogs are recorded instead of shown, so a test
// decides when a tick comes and which file gets picked. `timers` holds just the running ones, as
// KillTimer erases its entry.
class ReplayWindow : public hubtest::RecordingWindow {
  public:
    void SetTimer(int id, int period_ms) override { timers[id] = period_ms; }
    void KillTimer(int id) override { timers.erase(id); }
    // Keeps a copy of what the hub asked for, then answers with `pick` at once. An empty `pick`
    // plays the cancelled dialog.
    std::string ChooseReplayFile(const ReplayFileDialog& dialog) override {
        dialogs.push_back(dialog);
        return pick;
    }
    // The last state an item was given; -1 when never.
    int Enabled(int id) const {
        // `enabled` is a history in the order the calls came, so the search runs backwards: an
        // item enabled and later disabled gives 0.
        for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
            if (it->first == id) return it->second ? 1 : 0;
        return -1;
    }
    std::map<int, int> timers;
    std::vector<ReplayFileDialog> dialogs;
    std::string pick;
};

// RMC of 32 N 79 W, one a second from 12:00:00, moving north 0.001' a fix.
std::string Rmc(int second) {
    char body[128];
    // The hour stays 12 and the seconds carry into the minutes: Rmc(61) holds 120101 and 3200.061.
    // Time repeats after 3600 fixes and latitude after 1000, so longer logs would have ambiguous
    // lines.
    std::snprintf(body, sizeof body, "GPRMC,12%02d%02d,A,3200.%03d,N,07900.000,W,5.0,0.0,010226,,",
                  second / 60 % 60, second % 60, second % 1000);
    return Sentence(body);
}

// A heading line carries no time, so it gives the pacing nothing to follow. The degrees tell which
// line was taken last.
std::string Hdt(int degrees) {
    return Sentence("GPHDT," + std::to_string(degrees) + ".0,T");
}

// Joins a hub to the recording window and drives the replay by hand. Tick and AdvanceMs are
// separate on purpose: a test can tick with no time passed, or let time pass with no tick.
struct Replay : ::testing::Test {
    Replay() {
        t.hub.m_pWindow = &window;
        t.hub.m_bVisible = 1;
    }
    std::string Write(const std::string& name, const std::string& text) {
        kvo::testing::WriteFileText(dir / name, text);
        return (dir / name).string();
    }
    // Calls the timer handler directly, whatever `timers` says, so ticks can also be sent after
    // the replay has killed its timer.
    void Tick() { t.hub.OnTimer(kReplayTimerId); }
    void AdvanceMs(int64_t ms) { hubtest::g_now_ms += ms; }
    // Ticks 1100 ms apart until the replay ends (at most `most` ticks);
    // the number of ticks taken.
    int RunToEnd(int most = 1000) {
        // The end is read from timer_running, not from m_ReplayState, because state 5 comes one
        // tick before the replay is really over. The -1 after `most` ticks turns an endless replay
        // into a failed check instead of a hang.
        for (int i = 1; i <= most; ++i) {
            AdvanceMs(1100);
            Tick();
            if (!t.hub.m_ReplayProgress.timer_running) return i;
        }
        return -1;
    }
    int Count(const std::string& address) const {
        // Looks up with find, so asking for an address that never came gives 0 and adds no entry
        // to the hub's table.
        auto it = t.hub.m_SentenceCounts.find(address);
        return it == t.hub.m_SentenceCounts.end() ? 0 : it->second;
    }

    kvo::testing::TempDir dir;
    hubtest::TestHub t;
    ReplayWindow window;
    RecordingPrompt prompt;
};

// Twelve lines are no multiple of five: after two batches of five, two lines remain. The last
// batch therefore runs into the file's end, where feeding too much would show as skipped
// sentences.
TEST_F(Replay, APlayedLogFeedsEveryLineSetsTheButtonsAndEndsWithReplayComplete) {
    std::string log;
    for (int s = 0; s < 12; ++s) log += Rmc(s);
    const std::string path = Write("voyage.log", log);
    t.hub.m_Sog = 9.0f;
    t.hub.m_DepthWater = 12.0f;

    ASSERT_EQ(t.hub.StartLogReplay(path), 1);
    // The states these tests meet: 1 started but not yet ticked, 2 playing, 3 paused, 4 no replay,
    // 5 stopped or at the file's end and waiting for the tick that finishes it.
    EXPECT_EQ(t.hub.m_ReplayState, 1);
    EXPECT_EQ(window.timers[kReplayTimerId], 1100);
    EXPECT_EQ(window.ItemText(kCtlDataSource), "voyage.log");
    for (int id : {kCtlSentenceCount, kCtlBytesRead, kCtlTotalBytes})
        EXPECT_EQ(window.ItemText(id), "0");

    // The first tick rewinds and clears what the last voyage left; no line yet.
    window.raw = "old lines";
    Tick();
    EXPECT_EQ(t.hub.m_ReplayState, 2);
    EXPECT_EQ(t.hub.m_Sog, 0.0f);
    EXPECT_EQ(t.hub.m_DepthWater, 0.0f);
    EXPECT_EQ(window.raw, "");
    EXPECT_EQ(t.hub.m_nSentences, 0);

    // Five lines a tick at speed 1; the counters and the echo follow.
    AdvanceMs(1100);
    Tick();
    EXPECT_EQ(t.hub.m_nSentences, 5);
    EXPECT_EQ(window.ItemText(kCtlSentenceCount), "5");
    EXPECT_NE(window.raw.find("$GPRMC,120004"), std::string::npos);
    // The fifth line is Rmc(4), at 32 degrees 0.004 minutes; minutes divided by 60 give the
    // degrees.
    EXPECT_NEAR(t.hub.m_Lat, 32.0 + 0.004 / 60.0, 1e-9);

    EXPECT_GT(RunToEnd(), 0);
    // The per-address counts survive the end of the replay, while m_nSentences and m_nBytes go
    // back to 0 below. A total taken after the end has to come from here.
    EXPECT_EQ(Count("$GPRMC"), 12) << "every line once";
    EXPECT_EQ(t.hub.m_nSkipped, 0) << "no empty lines fed past the end";
    EXPECT_NEAR(t.hub.m_Lat, 32.0 + 0.011 / 60.0, 1e-9) << "the last fix";
    EXPECT_NEAR(t.hub.m_Lng, -79.0, 1e-9);
    EXPECT_EQ(window.timers.count(kReplayTimerId), 0u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0], "Replay complete: voyage.log");
    EXPECT_EQ(t.hub.m_nBytes, 0);
    EXPECT_EQ(t.hub.m_nSentences, 0);
    EXPECT_EQ(t.hub.m_ReplayLines, 0);
    EXPECT_TRUE(t.hub.m_ReplayPath.empty());
    EXPECT_FALSE(t.hub.m_ReplayFile.is_open());
    EXPECT_EQ(window.Enabled(kCtlReplayLogFile), 1);
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_EQ(window.Enabled(id), 0) << id;
    EXPECT_EQ(window.ItemText(kCtlPauseReplay), "Pause");

    // Further ticks (a timer message already on its way) do nothing more.
    Tick();
    // A second message here would mean that the late tick ran the ending again.
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(Replay, TheButtonPicksTheLogWithTheFileDialogAndSetsTheButtons) {
    kvo::testing::TempDir root;
    std::filesystem::create_directories(root / "bin" / "LogFiles");
    // The last part of the program path is dropped: bin/KVO makes bin the data root, which is why
    // the dialog is expected to open in bin/LogFiles. The program file itself need not exist.
    kvo::util::SetProgramPathForTests((root / "bin" / "KVO").string());
    // The picked log lies outside the LogFiles folder, so the replay has to use the path the
    // dialog returned and not build one from the initial folder.
    window.pick = Write("picked.log", Rmc(0));

    t.hub.OnReplayLogFile();
    ASSERT_EQ(window.dialogs.size(), 1u);
    const ReplayFileDialog& d = window.dialogs[0];
    EXPECT_EQ(d.title, "Select LOG File to Replay ...");
    // Description and pattern alternate between the bars, and a double bar closes the list. The
    // comparison is exact, down to the blank after the first pattern.
    EXPECT_EQ(d.filter, "Log Files (*.log)|*.log |Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(d.default_ext, "log");
    EXPECT_EQ(d.initial_folder, (root / "bin" / "LogFiles").string());
    EXPECT_EQ(d.initial_file, (root / "bin" / "LogFiles" / "*.log").string());
    EXPECT_EQ(window.ItemText(kCtlDataSource), "picked.log");
    EXPECT_EQ(window.Enabled(kCtlReplayLogFile), 0);
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        EXPECT_EQ(window.Enabled(id), 1) << id;

    // Cancelled: nothing starts and the buttons stay as they are.
    window.enabled.clear();
    window.pick.clear();
    t.hub.OnReplayLogFile();
    EXPECT_TRUE(window.enabled.empty());
    // The root folder is deleted with this test, so the program path must not go on pointing there
    // for the tests that follow.
    kvo::util::SetProgramPathForTests("");
}

TEST_F(Replay, AStartThatFindsNoFileFailsQuietly) {
    // With no window the start must still come back with 0 rather than use the pointer. The state
    // is 1 even so, which is why timer_running, and not the state, tells whether a replay is under
    // way.
    t.hub.m_pWindow = nullptr;
    EXPECT_EQ(t.hub.StartLogReplay((dir / "missing.log").string()), 0);
    EXPECT_EQ(t.hub.m_ReplayState, 1);
    EXPECT_FALSE(t.hub.m_ReplayProgress.timer_running);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(Replay, PauseStopAndTheSpeedButtons) {
    ASSERT_EQ(t.hub.StartLogReplay(Write("a.log", Rmc(0) + Rmc(1))), 1);
    Tick();
    t.hub.OnPauseReplay();
    EXPECT_EQ(t.hub.m_ReplayState, 3);
    EXPECT_EQ(window.ItemText(kCtlPauseReplay), "Play");
    AdvanceMs(1100);
    Tick();
    EXPECT_EQ(t.hub.m_nSentences, 0) << "paused: nothing is read";
    t.hub.OnPauseReplay();
    EXPECT_EQ(t.hub.m_ReplayState, 2);
    EXPECT_EQ(window.ItemText(kCtlPauseReplay), "Pause");

    // The rows run in order on one hub and the speed carries over: 1 stays 1, four presses make 5,
    // twenty stop at 10, three back give 7. Moving a row changes what the later ones must expect.
    struct Press {
        void (kvoNMEA::*button)();
        int times;
        int speed;
    } presses[] = {
        {&kvoNMEA::OnReplaySlower, 1, 1},  // never below 1
        {&kvoNMEA::OnReplayFaster, 4, 5},
        {&kvoNMEA::OnReplayFaster, 20, 10},  // never above 10
        {&kvoNMEA::OnReplaySlower, 3, 7},
    };
    for (const Press& p : presses) {
        for (int i = 0; i < p.times; ++i) (t.hub.*p.button)();
        EXPECT_EQ(t.hub.m_ReplaySpeed, p.speed);
    }

    // Stopping just marks the state and sets the buttons. The message and the end of the timer
    // come with the next tick, so the timer has to keep running until then.
    t.hub.OnStopReplay();
    EXPECT_EQ(t.hub.m_ReplayState, 5);
    EXPECT_EQ(window.Enabled(kCtlReplayLogFile), 1);
    EXPECT_EQ(window.Enabled(kCtlStopReplay), 0);
    EXPECT_TRUE(prompt.messages.empty()) << "the next tick ends it";
    Tick();
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_FALSE(t.hub.m_ReplayProgress.timer_running);
}

TEST_F(Replay, TheSpeedFactorMultipliesTheLinesOfATick) {
    std::string log;
    for (int i = 0; i < 100; ++i) log += Hdt(i);
    ASSERT_EQ(t.hub.StartLogReplay(Write("hdt.log", log)), 1);
    Tick();
    // Three presses take the speed from 1 to 4, and 4 times 5 lines make 20. The headings count up
    // from 0, so the twentieth line reads 19.
    for (int i = 0; i < 3; ++i) t.hub.OnReplayFaster();
    AdvanceMs(1100);
    Tick();
    EXPECT_EQ(t.hub.m_nSentences, 20);
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 19.0f);
}

// The pacing compares the whole seconds of real time with those of the
// log's own time passed, about every 3.3 s, and feeds a line more or less a
// tick accordingly. Without it a log of 2 lines a second would play at 2.3
// times its speed; with it, logs of 2 and of 6 lines a second both play
// near the speed they were recorded at (a little slower: the seconds are
// whole).
TEST_F(Replay, PacingFollowsTheLogsOwnTimes) {
    for (int lines_a_second : {2, 6}) {
        SCOPED_TRACE(lines_a_second);
        std::string log;
        // 900 seconds of log against about 132 seconds of play: the file cannot run out at the
        // speeds accepted below, so the measurement never includes an ending.
        for (int s = 0; s < 900; ++s) {
            log += Rmc(s);
            for (int k = 1; k < lines_a_second; ++k) log += Hdt(k);
        }
        ASSERT_EQ(t.hub.StartLogReplay(Write("timed.log", log)), 1);
        Tick();
        // The first tick feeds no line, so a second one is needed before m_GpsTime holds a time of
        // this log to measure from.
        AdvanceMs(1100);
        Tick();
        const int64_t played_from = t.hub.m_GpsTime;
        for (int i = 0; i < 120; ++i) {
            AdvanceMs(1100);
            Tick();
        }
        const double log_seconds = static_cast<double>(t.hub.m_GpsTime - played_from);
        const double real_seconds = 120 * 1.1;
        // For 132 real seconds the bounds accept 80 to 138 seconds of log. Five lines every tick
        // would take the log of 2 lines a second through some 300.
        EXPECT_GT(log_seconds / real_seconds, 0.6);
        EXPECT_LT(log_seconds / real_seconds, 1.05);
    }
}

TEST_F(Replay, RunawayPacingComesBackToFifteenAndZeroStartsItAfresh) {
    // Blank lines carry neither sentences nor times, and the clock stands still here. What changes
    // m_ReplayLines is thus the range check alone, not the pacing.
    ASSERT_EQ(t.hub.StartLogReplay(Write("hdt.log", std::string(2000, '\n'))), 1);
    Tick();
    for (int lines : {51, -1}) {
        t.hub.m_ReplayLines = lines;
        Tick();
        EXPECT_EQ(t.hub.m_ReplayLines, 15);
    }
    // Zero is no runaway value: it asks for a fresh start at 5 lines, where 51 and -1 come back to
    // 15.
    t.hub.m_ReplayLines = 0;
    Tick();
    EXPECT_EQ(t.hub.m_ReplayLines, 5);
}

TEST_F(Replay, ALogWithoutTimesKeepsFiveLinesATick) {
    std::string log;
    for (int i = 0; i < 200; ++i) log += Hdt(i % 360);
    ASSERT_EQ(t.hub.StartLogReplay(Write("hdt.log", log)), 1);
    Tick();
    // Eleven seconds span several pacing intervals, so the count of 5 has to hold through them.
    // Fifty of the 200 lines are used, so the end is not reached.
    for (int i = 0; i < 10; ++i) {
        AdvanceMs(1100);
        Tick();
        EXPECT_EQ(t.hub.m_ReplayLines, 5);
    }
    EXPECT_EQ(t.hub.m_nSentences, 50);
}

// Lines a serial port delivers while a log replays count in the intake's
// bytes too; the replay still plays its whole file, and ends at its end.
TEST_F(Replay, SerialDataMeanwhileNeitherEndsTheReplayEarlyNorStretchesIt) {
    std::string log;
    for (int s = 0; s < 40; ++s) log += Rmc(s);
    ASSERT_EQ(t.hub.StartLogReplay(Write("voyage.log", log)), 1);
    Tick();
    for (int i = 0; i < 3; ++i) {
        AdvanceMs(1100);
        Tick();
        // A chatty instrument on port 1: far more bytes than the whole log.
        for (int k = 0; k < 100; ++k) t.hub.ReceiveText(Sentence("IIMTW,18.5,C"), 1);
        // Three ticks of five lines take 15 of the 40, so the replay must still be playing. An end
        // judged by the intake's byte counter would have come by now.
        ASSERT_EQ(t.hub.m_ReplayState, 2) << "tick " << i;
    }
    EXPECT_GT(RunToEnd(), 0);
    EXPECT_EQ(Count("$GPRMC"), 40);
}

TEST_F(Replay, CommentsAndWindowsLineEndsAreReadAsTheLogMeansThem) {
    // The characters between $ and * XOR to 05, not 00. The line is taken all the same with the
    // hub set up as in this fixture.
    const std::string body = "$GPHDT,33.0,T*00";
    const std::string log = "# recorded on board\r\n" + body + "\r\n# end\r\n";
    ASSERT_EQ(t.hub.StartLogReplay(Write("crlf.log", log)), 1);
    Tick();
    AdvanceMs(1100);
    Tick();
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 33.0f);
    EXPECT_EQ(Count("$GPHDT"), 1);
    EXPECT_EQ(t.hub.m_nSkipped, 0) << "comments are not fed";
    EXPECT_FALSE(t.hub.m_ReplayProgress.timer_running && t.hub.m_ReplayState == 2)
        << "the whole file is read: the replay ends at once";
    // Three lines fit into one tick's five, and the bytes of comments and line ends count towards
    // the file's length. The tick that reads the last line therefore already sets state 5.
    EXPECT_EQ(t.hub.m_ReplayState, 5);
}

TEST_F(Replay, AnEmptyLogEndsAtOnce) {
    ASSERT_EQ(t.hub.StartLogReplay(Write("empty.log", "")), 1);
    // The start's tick, the tick that finds the end, the tick that ends.
    EXPECT_EQ(RunToEnd(5), 3);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Replay complete: empty.log"});
}

TEST_F(Replay, TheEndEmptiesTheNetworkOutputQueue) {
    ASSERT_EQ(t.hub.StartLogReplay(Write("one.log", Rmc(0))), 1);
    // Queued after the start, so a queue emptied by StartLogReplay would not pass; the clearing
    // has to happen during the ticks.
    g_WanOutLines.Append("$GPRMC,...");
    EXPECT_GT(RunToEnd(), 0);
    EXPECT_TRUE(g_WanOutLines.Lines().empty());
}

// The first file is left after five of its 30 lines. Those are more bytes than the whole second
// file holds, so a byte count carried over would end the second replay too early, and a kept file
// would show heading 100.
TEST_F(Replay, ASecondStartReplacesTheFileAndBeginsItFromItsStart) {
    std::string first, second;
    for (int i = 0; i < 30; ++i) first += Hdt(100);
    for (int i = 0; i < 3; ++i) second += Hdt(200);
    ASSERT_EQ(t.hub.StartLogReplay(Write("first.log", first)), 1);
    Tick();
    AdvanceMs(1100);
    Tick();
    ASSERT_EQ(t.hub.StartLogReplay(Write("second.log", second)), 1);
    EXPECT_EQ(t.hub.m_ReplayState, 1);
    EXPECT_EQ(window.ItemText(kCtlDataSource), "second.log");
    EXPECT_GT(RunToEnd(), 0);
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 200.0f);
    EXPECT_EQ(prompt.messages, std::vector<std::string>{"Replay complete: second.log"});
}

TEST_F(Replay, PausedBeforeTheFirstTickResumesWithoutTheRewind) {
    ASSERT_EQ(t.hub.StartLogReplay(Write("a.log", Hdt(45))), 1);
    // Set after the start as a marker: the tick that leaves state 1 would clear it to 0. Two
    // presses of Pause go from 1 to 3 to 2 and so pass that tick by, and the next one reads a line
    // at once.
    t.hub.m_Sog = 4.0f;
    t.hub.OnPauseReplay();
    t.hub.OnPauseReplay();
    EXPECT_EQ(t.hub.m_ReplayState, 2);
    Tick();
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 4.0f) << "no clearing: the first tick was skipped";
    EXPECT_FLOAT_EQ(t.hub.m_Hdg, 45.0f);
}

// --- the service timer and the simulation step ----------------------------

TEST(HubServiceTimer, TheFixWatchdogClearsAStaleFixAndItsSatellites) {
    struct Case {
        const char* what;
        int64_t since_fix_ms;
        double lat, lng;
        int valid_after;
    } cases[] = {
        {"fresh fix", 4000, 32.7, -79.9, 1},
        {"stale fix", 4001, 32.7, -79.9, 0},
        {"fresh but at 0, 0", 100, 0.0, 0.0, 0},
        {"only latitude 0", 100, 0.0, -79.9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hubtest::TestHub t;
        t.hub.m_bFixValid = 1;
        t.hub.m_Lat = c.lat;
        t.hub.m_Lng = c.lng;
        t.hub.m_SatelliteTable[0] = {7, 40, 30, 120};
        t.hub.m_FixClock = hubtest::g_now_ms;
        hubtest::g_now_ms += c.since_fix_ms;
        t.hub.OnTimer(kServiceTimerId);
        EXPECT_EQ(t.hub.m_bFixValid, c.valid_after);
        // Taken from the age, not from valid_after: the fix at 0, 0 loses its validity while its
        // satellite keeps number 7.
        const bool stale = c.since_fix_ms > 4000;
        EXPECT_EQ(t.hub.m_SatelliteTable[0].prn, stale ? 0 : 7);
        EXPECT_EQ(t.hub.m_SatelliteTable[0].snr, 40) << "the bars keep their strength";
    }
}

TEST(HubServiceTimer, DepthsThatStopArrivingAgeOut) {
    hubtest::TestHub t;
    t.ShowWindow();
    t.Feed({Sentence("SDDPT,12.5,0.5")});
    // The sentence gives 12.5 below the transducer and an offset of 0.5, which add up to 13.0 of
    // water.
    ASSERT_FLOAT_EQ(t.hub.m_DepthWater, 13.0f);
    hubtest::g_now_ms += 5000;
    t.hub.OnTimer(kServiceTimerId);
    EXPECT_FLOAT_EQ(t.hub.m_DepthWater, 13.0f);
    // The limit includes 5000 ms; at 5001 all three depths go together.
    hubtest::g_now_ms += 1;
    t.hub.OnTimer(kServiceTimerId);
    EXPECT_EQ(t.hub.m_DepthWater, kNoDepth);
    EXPECT_EQ(t.hub.m_DepthKeel, kNoDepth);
    EXPECT_EQ(t.hub.m_DepthTransducer, kNoDepth);
}

TEST(HubServiceTimer, OtherTimerIdsAreNotTheHubs) {
    hubtest::TestHub t;
    t.hub.m_bFixValid = 1;
    // Ten seconds is well past the 4000 ms limit, so a service tick would clear the fix. That it
    // stays shows neither id reached the watchdog.
    hubtest::g_now_ms += 10000;
    t.hub.OnTimer(1000);
    t.hub.OnTimer(kReplayTimerId);  // no replay
    EXPECT_EQ(t.hub.m_bFixValid, 1);
    EXPECT_EQ(t.hub.m_ReplayState, 4);
}

// A wall clock that never moves makes the GPS time exactly comparable. The ship still moves,
// because the step measures elapsed time on the steady clock.
int64_t FixedWallClock() {
    return 1767268800;  // 2026-01-01 12:00:00 UTC
}

TEST(SimulationStep, MovesTheShipOnlyAfterThreeSecondsByTheTimePassed) {
    hubtest::TestHub t;
    t.hub.m_pWallClock = &FixedWallClock;
    t.hub.m_Lat = 32.70;
    t.hub.m_Lng = -79.90;
    t.hub.m_SimSpeed = 6.0f;
    t.hub.m_SimCourse = 45.0f;

    t.hub.SimulateStep();  // the first call only starts the clock
    EXPECT_EQ(t.hub.m_SimClock, hubtest::g_now_ms);
    EXPECT_DOUBLE_EQ(t.hub.m_Lat, 32.70);

    hubtest::g_now_ms += 2999;
    // A step that comes too early must leave m_SimClock alone. Restarting it here would lose these
    // 2999 ms and make the next move 600 s long instead of 603.
    t.hub.SimulateStep();
    EXPECT_DOUBLE_EQ(t.hub.m_Lat, 32.70) << "less than 3 s: nothing";

    hubtest::g_now_ms += 600001;  // ten minutes since the first call
    t.hub.SimulateStep();
    const double moved = CUtils::GreatCircleDistance(32.70, -79.90, t.hub.m_Lat, t.hub.m_Lng);
    EXPECT_NEAR(moved, 6.0 * 603.0 / 3600.0, 1e-6) << "6 kn for the 603 s since the first call";
    // The simulated course is magnetic while m_Cog is true, so the expected value goes through the
    // same conversion at the starting position.
    const double course = CUtils::MagneticToTrue(45.0f, 32.70f, -79.90f, 0);
    EXPECT_NEAR(t.hub.m_Cog, course, 1e-4);
    // Guards the check above: were the variation zero here, a step that forgot to convert would
    // pass too.
    EXPECT_NE(std::lround(course), 45) << "the variation off Charleston is some 8 degrees west";
    EXPECT_FLOAT_EQ(t.hub.m_Sog, 6.0f);
    EXPECT_EQ(t.hub.m_GpsTime, FixedWallClock());
}

TEST(SimulationStep, WithoutASpeedItTakesTheSogThenTheStw) {
    for (float sog : {3.0f, 0.0f}) {
        hubtest::TestHub t;
        t.hub.m_pWallClock = &FixedWallClock;
        t.hub.m_Lat = 32.70;
        t.hub.m_Lng = -79.90;
        t.hub.m_Sog = sog;
        t.hub.m_Stw = 2.0f;
        t.hub.SimulateStep();
        // One hour makes the miles sailed equal to the speed in knots, so a single value serves
        // both checks.
        hubtest::g_now_ms += 3600000;
        t.hub.SimulateStep();
        EXPECT_FLOAT_EQ(t.hub.m_SimSpeed, sog != 0 ? 3.0f : 2.0f);
        EXPECT_NEAR(CUtils::GreatCircleDistance(32.70, -79.90, t.hub.m_Lat, t.hub.m_Lng),
                    t.hub.m_SimSpeed, 1e-3);
    }
}

TEST(SimulationStep, AShipWithoutAPositionStaysWhereItIs) {
    hubtest::TestHub t;
    t.hub.m_pWallClock = &FixedWallClock;
    t.hub.m_Lat = 0.0;  // 0 is "no position": there is nowhere to go from
    t.hub.m_Lng = -79.9;
    t.hub.m_SimSpeed = 6.0f;
    // A marker: the step has to give up before it writes a course, not merely before it moves the
    // ship.
    t.hub.m_Cog = 123.0f;
    t.hub.SimulateStep();
    hubtest::g_now_ms += 3600000;
    t.hub.SimulateStep();
    EXPECT_EQ(t.hub.m_Lat, 0.0);
    EXPECT_EQ(t.hub.m_Lng, -79.9);
    EXPECT_FLOAT_EQ(t.hub.m_Cog, 123.0f);
}

}  // namespace
