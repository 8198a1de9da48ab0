#pragma once
// The main window as the GUI tests start it: a new document, the frame with
// its chart view started on the test's data root, then shown.
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/model/view_interaction.h"
#include "testing/gui_fixture.h"

namespace kvo::testing {

// Runs the real event loop until the view's start-up, which follows the
// window's first paint, is done and its last redraw painted (false after
// `ms` without). `stop_timers`:
// the view's timers are stopped as soon as the start-up starts them, before
// any of their ticks, for a test that runs the ticks it wants itself.
inline bool FinishStartUp(CTesselView& view, bool stop_timers = false, int ms = 60000) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    Clock::time_point done_at{};
    auto stop = [&] {
        if (stop_timers && view.TimerRunning(ChartViewModel::kTimerIds[0]))
            for (int id : ChartViewModel::kTimerIds) view.KillTimer(id);
    };
    // Done, and the last redraw painted, or two seconds without its paint
    // (a window the display shows nothing of gets none).
    auto finished = [&] {
        if (!view.StartupDone()) return false;
        const auto now = Clock::now();
        if (done_at == Clock::time_point{}) done_at = now;
        return view.PictureCurrent() || now - done_at > std::chrono::seconds(2);
    };
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        stop();
        if (!finished() && Clock::now() < deadline) return;
        check.Stop();
        loop.Exit();
    });
    // A tick of 1 ms comes before any of the view's (100 ms and longer).
    check.Start(1);
    loop.Run();
    stop();
    return view.StartupDone();
}

// `frame` is set as soon as it exists, so a test closes it even when the
// view did not start (false). `client`: the chart's client area; by default
// the frame keeps its own size. Shown, with the whole start-up run.
inline bool StartMainFrame(CTesselDoc& doc, const std::filesystem::path& root, CMainFrame*& frame,
                           wxSize client = wxDefaultSize, bool stop_timers = false) {
    doc.OnNewDocument();
    frame = new CMainFrame(&doc);
    if (client != wxDefaultSize) frame->SetClientSize(client);
    if (!frame->GetActiveView()->OnInitialUpdate(root.string() + "/")) return false;
    frame->Show();
    return FinishStartUp(*frame->GetActiveView(), stop_timers);
}

}  // namespace kvo::testing

namespace kvo::testing {

// A GUI test of the chart in the main window, its client area 1200 x 800
// pixels. The view's timers are stopped and the tests run the ticks they
// want themselves, so no real tick (early or late on a busy machine) comes
// between what a test does and the picture, count or text it reads; a
// fixture that wants the real ticks clears m_StopViewTimers before SetUp.
// Fixtures set their globals up before SetUp and reset them before or
// after TearDown.
class ChartFrameGuiTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(StartMainFrame(m_Doc, DataRoot(), m_Frame, {1200, 800}, m_StopViewTimers));
        if (m_StopViewTimers) StopViewTimers(View());
        Pump();
    }
    void TearDown() override {
        g_CursorId = 206;
        if (m_Frame) m_Frame->Close(true);
        Pump();
        GuiTest::TearDown();
    }
    CTesselView& View() { return *m_Frame->GetActiveView(); }

    bool m_StopViewTimers = true;
    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
};

}  // namespace kvo::testing
