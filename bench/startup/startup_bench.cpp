// The program's start-up as the sailor waits for it, against an empty frame
// of the same toolkit made and shown in the same run and first (it pays the
// toolkit's first window):
//   - the time from the start to the main window mapped (as the X server,
//     asked on a connection of the bench's own, reports the window
//     viewable), beside the empty frame's time to its own map, and their
//     ratio; the chart view's first paint and the end of the start-up;
//   - a line per step of the start-up (the main frame made, the chart
//     library, the steps of the start-up queue that the event loop runs
//     after the window is shown, the window shown): how long each held the
//     UI thread;
//   - the longest the UI thread left its event loop unanswered from the
//     start to the start-up's end (a 1 ms timer's longest gap): a step, a
//     paint or a layout alike.
//
//   startup_bench
//
// The aims: the main window maps within 2.5 times the empty frame; no step
// and no other pass holds the UI thread over 100 ms. The data root is a copy
// of the checkout's demo one, as `make run` has it; the profile is a fresh
// one seeded from the demo's first-start profile. The warning dialog, which
// the program shows over the mapped window, is not shown. Runs under a
// display (xvfb-run).

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"
#include "x_map_watch.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every event the toolkit hands the program, by its time and kind: within a
// long hold, what the time went on.
class EventLog : public wxEventFilter {
  public:
    EventLog() { wxEvtHandler::AddFilter(this); }
    ~EventLog() override { wxEvtHandler::RemoveFilter(this); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        // The probe's own ticks and the idle passes say nothing.
        if (type != wxEVT_TIMER && type != wxEVT_IDLE && type != wxEVT_UPDATE_UI) {
            const char* name = type == wxEVT_PAINT                ? "paint"
                               : type == wxEVT_SIZE               ? "size"
                               : type == wxEVT_SHOW               ? "show"
                               : type == wxEVT_ERASE_BACKGROUND   ? "erase"
                               : type == wxEVT_MOVE               ? "move"
                               : type == wxEVT_NC_PAINT           ? "nc paint"
                               : type == wxEVT_ACTIVATE           ? "activate"
                               : type == wxEVT_SET_FOCUS          ? "focus"
                               : type == wxEVT_CREATE             ? "create"
                               : type == wxEVT_SYS_COLOUR_CHANGED ? "colours"
                               : type == wxEVT_MOTION             ? "motion"
                                                                  : nullptr;
            std::string what = name ? name : "event " + std::to_string(type);
            if (wxObject* object = event.GetEventObject())
                what += " of " + wxString(object->GetClassInfo()->GetClassName()).utf8_string();
            m_Events.push_back({Clock::now(), what});
        }
        return Event_Skip;
    }
    struct Seen {
        Clock::time_point at;
        std::string what;
    };
    const std::vector<Seen>& Events() const { return m_Events; }

  private:
    std::vector<Seen> m_Events;
};

// What the event loop saw of one window from `start` on.
struct Watched {
    Clock::time_point start;
    double mappedMs = -1;
    double paintedMs = -1;
    double doneMs = -1;
    // The longest gap between two passes of the 1 ms probe: how long the UI
    // thread once kept its event loop waiting.
    double longestHoldMs = 0;
    // Every gap over 50 ms: from, to, on the steady clock.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> longHolds;
};

// Runs the real event loop until `top` is mapped, `painted` is set and
// `done` holds, or 20 seconds pass; a 1 ms timer watches meanwhile.
void RunUntil(const MapWatch& x, wxWindow* top, const bool& painted,
              const std::function<bool()>& done, Watched& w) {
    wxGUIEventLoop loop;
    wxTimer probe;
    Clock::time_point last = Clock::now();
    const auto deadline = last + std::chrono::seconds(20);
    auto check = [&] {
        const auto now = Clock::now();
        w.longestHoldMs = std::max(w.longestHoldMs, Ms(last, now));
        if (Ms(last, now) > 50) w.longHolds.emplace_back(last, now);
        last = now;
        if (w.mappedMs < 0 && x.Mapped(top)) w.mappedMs = Ms(w.start, now);
        if (w.doneMs < 0 && done()) w.doneMs = Ms(w.start, now);
        if ((w.mappedMs >= 0 && painted && w.doneMs >= 0) || now > deadline) {
            probe.Stop();
            loop.Exit();
        }
    };
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { check(); });
    probe.Start(1);
    // The window may be mapped already.
    check();
    if (probe.IsRunning()) loop.Run();
}

// An empty frame of the main window's size, made and shown.
Watched EmptyFrame(const MapWatch& x) {
    Watched w;
    w.start = Clock::now();
    auto* frame =
        new wxFrame(nullptr, wxID_ANY, "an empty frame", wxDefaultPosition, wxSize(1280, 800));
    bool painted = false;
    frame->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        if (!painted) w.paintedMs = Ms(w.start, Clock::now());
        painted = true;
        e.Skip();
    });
    frame->Show();
    RunUntil(
        x, frame, painted, [] { return true; }, w);
    frame->Destroy();
    wxYield();
    return w;
}

struct MainWindowRun {
    Watched watched;
    // Each step and how long it held the UI thread.
    std::vector<std::pair<std::string, double>> steps;
    // Each hold over 50 ms, with what of the start-up ran in it.
    std::vector<std::string> holds;
};

MainWindowRun MainWindow(const MapWatch& x, const std::string& dataRoot) {
    MainWindowRun run;
    EventLog events;
    Watched& w = run.watched;
    w.start = Clock::now();
    auto doc = std::make_unique<CTesselDoc>();
    auto* frame = new CMainFrame(doc.get());
    if (!frame->created()) {
        std::fprintf(stderr, "the main window could not be created\n");
        return run;
    }
    doc->OnNewDocument();
    CTesselView* view = frame->GetActiveView();
    bool painted = false;
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        if (!painted) w.paintedMs = Ms(w.start, Clock::now());
        painted = true;
        e.Skip();
    });
    // The frame's making is the first step.
    view->m_StartupSteps.clear();
    view->NoteStartupStep("the main frame made");
    view->m_StartupSteps.front().began = w.start;
    if (!view->OnInitialUpdate(dataRoot)) {
        std::fprintf(stderr, "the chart library did not start on %s\n", dataRoot.c_str());
        frame->Destroy();
        return run;
    }
    view->NoteStartupStep("the main window shown");
    frame->Show();
    view->EndStartupStep();
    RunUntil(
        x, frame, painted, [view] { return view->StartupDone(); }, w);
    for (const auto& step : view->m_StartupSteps)
        run.steps.emplace_back(step.text, Ms(step.began, step.ended));
    for (const auto& [from, to] : w.longHolds) {
        std::string line = std::to_string(static_cast<int>(Ms(from, to))) + " ms from " +
                           std::to_string(static_cast<int>(Ms(w.start, from))) + " ms:";
        double inSteps = 0;
        for (const auto& step : view->m_StartupSteps)
            if (step.ended > from && step.began < to) {
                line += " " + step.text + ";";
                inSteps += Ms(std::max(step.began, from), std::min(step.ended, to));
            }
        line += " " + std::to_string(static_cast<int>(Ms(from, to) - inSteps)) +
                " ms outside the steps; events:";
        const auto& seen = events.Events();
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].at < from || seen[i].at > to) continue;
            const auto until = i + 1 < seen.size() ? std::min(seen[i + 1].at, to) : to;
            if (Ms(seen[i].at, until) >= 5)
                line += " " + seen[i].what + " " +
                        std::to_string(static_cast<int>(Ms(seen[i].at, until))) + " ms;";
        }
        run.holds.push_back(line);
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
    const MapWatch x;
    if (!x.Usable()) {
        std::fprintf(stderr, "startup_bench: cannot ask the X server about the windows\n");
        return 1;
    }

    const Watched empty = EmptyFrame(x);
    const MainWindowRun main = MainWindow(x, dataRoot);
    const Watched& w = main.watched;
    std::printf("startup_bench: the demo data root, a fresh profile\n");
    double worst = 0;
    for (const auto& [text, ms] : main.steps) {
        std::printf("  %-48s %8.1f ms%s\n", text.c_str(), ms, ms > 100 ? "  over 100 ms" : "");
        worst = std::max(worst, ms);
    }
    const double ratio = empty.mappedMs > 0 ? w.mappedMs / empty.mappedMs : 0;
    std::printf(
        "  the main window mapped at %.1f ms, its chart first painted at %.1f ms,"
        " the start-up done at %.1f ms\n",
        w.mappedMs, w.paintedMs, w.doneMs);
    std::printf("  an empty frame mapped at %.1f ms (first painted at %.1f ms); %.2f times\n",
                empty.mappedMs, empty.paintedMs, ratio);
    std::printf("  the longest the UI thread held its event loop: %.1f ms (longest step %.1f ms)\n",
                w.longestHoldMs, worst);
    for (const std::string& hold : main.holds) std::printf("    a hold of %s\n", hold.c_str());
    std::printf(
        "  aims: mapped within 2.5 times the empty frame: %s; nothing holds the UI thread "
        "over 100 ms: %s\n",
        w.mappedMs > 0 && ratio <= 2.5 ? "met" : "NOT met",
        w.doneMs >= 0 && worst <= 100 && w.longestHoldMs <= 100 ? "met" : "NOT met");
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
