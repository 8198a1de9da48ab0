// The program's start-up as the sailor waits for it: the main frame made,
// the chart view's initial update step by step (the start-up sequence, the
// chart library, the last track, the weather components, the other forms),
// then shown until the chart view's first paint; beside it an empty frame
// of the same toolkit made and shown until its first paint, in the same
// run and first (it pays the toolkit's first window).
//
//   startup_bench
//
// Prints a line per step (how long it held the UI thread), the time to the
// main window's first paint and to the empty frame's, their ratio, and the
// aims: the main window within 2.5 times the empty frame, no step over
// 100 ms. The data root is a copy of the checkout's demo one, as `make run`
// has it; the profile is a fresh one seeded from the demo's first-start
// profile.
// The warning dialog, which the program shows after the window, is not
// part of the wait and is not shown. Runs under a display (xvfb-run).

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the event loop until `painted` is set or ten seconds pass.
bool PumpUntilPainted(const bool& painted) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!painted && Clock::now() < deadline) {
        wxYield();
        if (!painted) wxMilliSleep(1);
    }
    return painted;
}

// An empty frame of the main window's size, made and shown: the time to
// its first paint.
double EmptyFrameMs() {
    const auto start = Clock::now();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "KVO", wxDefaultPosition, wxSize(1280, 800));
    bool painted = false;
    Clock::time_point at;
    frame->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        if (!painted) at = Clock::now();
        painted = true;
        e.Skip();
    });
    frame->Show();
    const bool ok = PumpUntilPainted(painted);
    frame->Destroy();
    wxYield();
    return ok ? Ms(start, at) : -1;
}

struct MainWindowRun {
    double firstPaintMs = -1;
    // Each step and how long it held the UI thread.
    std::vector<std::pair<std::string, double>> steps;
};

MainWindowRun MainWindow(const std::string& dataRoot) {
    MainWindowRun run;
    const auto start = Clock::now();
    auto doc = std::make_unique<CTesselDoc>();
    auto* frame = new CMainFrame(doc.get());
    if (!frame->created()) {
        std::fprintf(stderr, "the main window could not be created\n");
        return run;
    }
    doc->OnNewDocument();
    CTesselView* view = frame->GetActiveView();
    bool painted = false;
    Clock::time_point paintedAt;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        if (!painted) paintedAt = Clock::now();
        painted = true;
        e.Skip();
    });
    view->m_StartupSteps.clear();
    view->NoteStartupStep("the main frame made");
    // The frame's making is the first step.
    view->m_StartupSteps.front().began = start;
    if (!view->OnInitialUpdate(dataRoot)) {
        std::fprintf(stderr, "the chart library did not start on %s\n", dataRoot.c_str());
        frame->Destroy();
        return run;
    }
    view->NoteStartupStep("shown, until the chart view's first paint");
    frame->Show();
    if (PumpUntilPainted(painted)) run.firstPaintMs = Ms(start, paintedAt);
    const auto& steps = view->m_StartupSteps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Clock::time_point end = i + 1 < steps.size() ? steps[i + 1].began : paintedAt;
        run.steps.emplace_back(steps[i].text, Ms(steps[i].began, end));
    }
    frame->Close(true);
    for (int i = 0; i < 20; ++i) wxYield();
    doc.reset();
    return run;
}

}  // namespace

int main(int, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("startup_bench: skipped (no display; run it under xvfb-run)\n");
        return 0;
    }
    kvo::testing::TempDir dir;
    // A copy of the demo data root: the program writes its logs, tracks and
    // routes there.
    const std::filesystem::path root = dir.path() / "demo";
    std::filesystem::copy(std::string(KVO_SOURCE_DIR) + "/demo", root,
                          std::filesystem::copy_options::recursive);
    const std::string dataRoot = root.string();
    // Any question the start-up asks is answered "OK" and printed.
    setenv("KVO_TEST_ANSWER", "ok", 1);
    setenv("KVO_RUNTIME_DIR", (dir.path() / "run").c_str(), 1);
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::profile::AppProfile().SeedFrom(std::filesystem::path(dataRoot) / kFirstStartProfile);

    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start wxWidgets\n");
        return 1;
    }
    wxTheApp->CallOnInit();

    const double empty = EmptyFrameMs();
    const MainWindowRun main = MainWindow(dataRoot);
    std::printf("startup_bench: the demo data root, a fresh profile\n");
    double worst = 0;
    for (const auto& [text, ms] : main.steps) {
        std::printf("  %-48s %8.1f ms%s\n", text.c_str(), ms, ms > 100 ? "  over 100 ms" : "");
        worst = std::max(worst, ms);
    }
    const double ratio = empty > 0 ? main.firstPaintMs / empty : 0;
    std::printf("  main window to its first paint %.1f ms; an empty frame %.1f ms; %.2f times\n",
                main.firstPaintMs, empty, ratio);
    std::printf("  aims: within 2.5 times the empty frame: %s; no step over 100 ms: %s\n",
                main.firstPaintMs > 0 && ratio <= 2.5 ? "met" : "NOT met",
                worst <= 100 ? "met" : "NOT met");
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
