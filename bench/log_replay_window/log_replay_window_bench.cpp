// Replays a 100 000-line log through the "Raw NMEA Data" window at the
// highest speed and prints lines per second and the worst stall of the UI
// thread.
//
//   log_replay_window_bench [log]   replays the given log
//   log_replay_window_bench         repeats the demo voyage to 100 000 lines
//                                   in $TMPDIR/kvo-replay-window-bench.log
//
// Unlike log_replay_bench (the hub alone, its echo into a string), this
// one echoes into the real window, shown, and lets the toolkit paint after
// every tick. A stall is one replay tick (500 lines: the speed factor 10
// times the pacing's most lines, 50) plus the event handling and painting
// that follow it before the event loop is free again: how long a click or
// a timer of the chart view waits at worst. The ticks run back to back, not
// 1100 ms apart, so that the run is short; the work per tick is the same.

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/log_replay/replay_bench_log.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"

namespace {

constexpr size_t kLines = 100000;

class QuietPanel : public PanelMessageSink {
  public:
    void Post(const std::string&, int, Colour, bool) override {}
};
class QuietPrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string&, const std::string&, Buttons) override { return true; }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("log_replay_window: skipped (no display; run it under xvfb-run)\n");
        return 0;
    }
    const std::filesystem::path path =
        argc > 1 ? std::filesystem::path(argv[1])
                 : MakeReplayBenchLog("kvo-replay-window-bench.log", kLines);
    const size_t lines = CountLogLines(path);
    if (lines == 0) {
        std::fprintf(stderr, "cannot read %s\n", path.string().c_str());
        return 1;
    }
    wxApp::SetInstance(new wxApp());
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets\n");
        return 1;
    }
    wxTheApp->CallOnInit();

    QuietPanel quiet;
    QuietPrompt prompt;
    SetMessagesPanelSink(&quiet);
    SetUserPrompt(&prompt);
    auto* window = new CDlgRawNmea(nullptr);
    window->Show();
    wxYield();
    g_NMEA.m_ReplaySpeed = 10;
    if (g_NMEA.StartLogReplay(path.string()) != 1) {
        std::fprintf(stderr, "cannot replay %s\n", path.string().c_str());
        return 1;
    }
    // The bench runs the ticks itself, back to back.
    window->KillTimer(kReplayTimerId);

    using Clock = std::chrono::steady_clock;
    double total = 0, worst = 0;
    int ticks = 0;
    while (g_NMEA.m_ReplayProgress.timer_running) {
        g_NMEA.m_ReplayLines = 50;
        const auto start = Clock::now();
        g_NMEA.OnTimer(kReplayTimerId);
        window->Update();  // the echo and the counters painted
        wxYield();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        total += took;
        worst = std::max(worst, took);
        ++ticks;
    }
    std::printf(
        "log_replay_window: %zu lines of %s at the highest speed (500 lines a tick) through the "
        "shown window in %d ticks: %.3f s, %.0f lines/s; the worst UI stall %.2f ms (%.2f%% of "
        "the 1100 ms tick)\n",
        lines, path.string().c_str(), ticks, total, lines / total, worst * 1000.0,
        worst * 100.0 / 1.1);
    window->Destroy();
    wxYield();
    SetUserPrompt(nullptr);
    SetMessagesPanelSink(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
