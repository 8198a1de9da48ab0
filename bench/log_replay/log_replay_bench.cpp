// Replays a 100 000-line log through the hub's replay timer at the highest
// speed and prints lines per second and the longest tick.
//
//   log_replay_bench [log]   replays the given log
//   log_replay_bench         repeats the demo voyage (GPS, gyro, sounder,
//                            wind, satellites and AIS) to 100 000 lines in
//                            $TMPDIR/kvo-replay-bench.log first
//
// The highest speed is the speed factor 10 times the pacing's most lines,
// 50: 500 lines a 1100 ms tick. Each tick is timed as the UI thread would
// run it, with the raw-data window shown (its echo kept as the window keeps
// it, cleared at 10 000 characters), so the longest tick is how long the
// replay holds the UI thread at once; the window's own drawing is not in it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/log_replay/replay_bench_log.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/targets_panel.h"

namespace {

constexpr size_t kLines = 100000;

class QuietPanel : public PanelMessageSink {
  public:
    void Post(const std::string&, int, Colour, bool) override {}
};
class QuietTargets : public TargetsPanelSink {
  public:
    void Post(const std::string&, uint32_t) override {}
};
class QuietPrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string&, const std::string&, Buttons) override { return true; }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}
};

// The raw-data window as far as the replay touches it.
class ShownWindow : public RawNmeaWindowLink {
  public:
    void SetItemText(int, const std::string& text) override { last = text; }
    void EnableItem(int, bool) override {}
    size_t RawTextLength() const override { return raw.size(); }
    void SetRawText(const std::string& text) override { raw = text; }
    void InsertRawTextAtTop(const std::string& text) override { raw.insert(0, text); }
    void ShowHubValues() override {}
    int SelectedPage() const override { return kPageSatellites; }
    void RedrawSatellites() override {}
    std::string raw, last;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path path = argc > 1
                                           ? std::filesystem::path(argv[1])
                                           : MakeReplayBenchLog("kvo-replay-bench.log", kLines);
    const size_t lines = CountLogLines(path);
    if (lines == 0) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return 1;
    }

    QuietPanel quiet;
    QuietTargets quiet_targets;
    QuietPrompt prompt;
    SetMessagesPanelSink(&quiet);
    SetTargetsPanelSink(&quiet_targets);
    SetUserPrompt(&prompt);
    ShownWindow window;
    auto hub = std::make_unique<kvoNMEA>();
    hub->m_pWindow = &window;
    hub->m_bVisible = 1;
    hub->m_ReplaySpeed = 10;
    if (hub->StartLogReplay(path.string()) != 1) {
        std::fprintf(stderr, "cannot replay %s\n", path.string().c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    double total = 0, longest = 0;
    int ticks = 0;
    while (hub->m_ReplayProgress.timer_running) {
        // Every tick at the pacing's most lines.
        hub->m_ReplayLines = 50;
        const auto start = Clock::now();
        hub->OnTimer(kReplayTimerId);
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        longest = std::max(longest, took);
        ++ticks;
    }
    std::printf(
        "log_replay: %zu lines of %s at the highest speed (500 lines a 1100 ms tick) in %d ticks: "
        "%.3f s of replay work, %.0f lines/s; the longest tick %.2f ms (%.2f%% of the tick's "
        "period)\n",
        lines, path.string().c_str(), ticks, total, lines / total, longest * 1000.0,
        longest * 100.0 / 1.1);
    SetUserPrompt(nullptr);
    SetTargetsPanelSink(nullptr);
    SetMessagesPanelSink(nullptr);
    return 0;
}
