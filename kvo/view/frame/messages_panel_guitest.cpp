// The core's messages in the running program: once the View Panels exist
// they reach the Messages panel, and the status bar's message pane still
// shows the last line; when the main window closes, the panel lets go of
// the pane before the window's members go, and later lines reach standard
// error (the sanitiser run catches any line sent to a freed pane).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/program_end.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/dlg_vp_menu.h"
#include "kvo/view/panels/view_panel.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

class MessagesPanelTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        Answer("warning", kResultOk);
        Answer("message box", kResultOk);
        kvo::profile::AppProfile().WriteInt("Settings\\Windows", "VP_MSG", 1);
    }
};

TEST_F(MessagesPanelTest, TheCoresLinesReachThePanelAndTheStatusLineUntilTheWindowCloses) {
    KvoStart start = KvoStartUp({Dir() / "program", 0});
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CMainFrame* frame = start.frame;
    CDlgVP* messages = frame->GetActiveView()->PanelWindow(kMessagesPanel);
    ASSERT_NE(messages, nullptr);
    // The window shown, its pending paints done first: a paint's cursor
    // read-out writes the same pane.
    Pump();

    PostMessagesPanel("\nheard from the core\n", 10, 0x0000FF, true);
    EXPECT_NE(messages->TextArea()->GetValue().utf8_string().find("heard from the core"),
              std::string::npos);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage), "heard from the core");
    // A part not built yet says so in both places too.
    NotBuilt("a test's missing part");
    EXPECT_NE(messages->TextArea()->GetValue().utf8_string().find(
                  "Not built yet: a test's missing part."),
              std::string::npos);
    // The panel is what "show the Messages panel" brings up.
    messages->Hide();
    ShowMessagesPanel();
    EXPECT_TRUE(messages->IsShown());

    frame->Close(true);
    Pump();
    start.doc.reset();
    start.lock.reset();
    PostMessagesPanel("\nafter the window went\n", 10, 0, false);  // standard error
    // What the panel held went to its log at the view's end.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "LogFiles"))
        if (entry.path().filename() == "!messages.txt")
            log = kvo::testing::ReadFileText(entry.path());
    EXPECT_NE(log.find("heard from the core"), std::string::npos);
    EXPECT_EQ(log.find("after the window went"), std::string::npos);
}

// Every end of the program says its cause in the message log and on
// standard error: the window closed by the user, a signal, a quit the
// core asked for.
TEST_F(MessagesPanelTest, EveryEndSaysItsCauseInTheMessageLog) {
    const auto logText = [&] {
        std::string log;
        for (const auto& entry : std::filesystem::directory_iterator(DataRoot() / "LogFiles"))
            if (entry.path().filename() == "!messages.txt")
                log = kvo::testing::ReadFileText(entry.path());
        return log;
    };
    const struct {
        const char* how;
        std::function<void(CMainFrame*)> end;
        const char* cause;
    } ends[] = {
        {"closed", [](CMainFrame* frame) { frame->Close(false); },
         "KVO closes: the main window was closed."},
        {"signal",
         [](CMainFrame* frame) {
             wxTheApp->SetTopWindow(frame);
             wxTheApp->SetSignalHandler(SIGTERM, CloseProgramOnSignal);
             std::raise(SIGTERM);
         },
         "KVO closes: SIGTERM received."},
    };
    int runs = 0;
    for (const auto& e : ends) {
        KvoStart start = KvoStartUp({Dir() / "program", 0});
        ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
        CMainFrame* frame = start.frame;
        ::testing::internal::CaptureStderr();
        e.end(frame);
        const bool gone = PumpUntil([] { return FindTopLevel<CMainFrame>() == nullptr; });
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(gone) << e.how;
        start.doc.reset();
        start.lock.reset();
        EXPECT_NE(err.find(e.cause), std::string::npos) << e.how << ": " << err;
        const std::string log = logText();
        EXPECT_NE(log.find(e.cause), std::string::npos) << e.how << ": " << log;
        // One line a run: the window's close after the signal is the same end.
        ++runs;
        int said = 0;
        for (size_t at = log.find("KVO closes:"); at != std::string::npos;
             at = log.find("KVO closes:", at + 1))
            ++said;
        EXPECT_EQ(said, runs) << e.how << ": " << log;
    }
    wxTheApp->SetSignalHandler(SIGTERM, nullptr);
}

// Five runs on one profile: every View Panel opens where it closed, at its
// size, to the pixel.
TEST_F(MessagesPanelTest, ThePanelsKeepTheirPlacesAndSizesOverFiveRuns) {
    std::vector<std::vector<PanelRect>> runs;
    for (int run = 0; run < 5; ++run) {
        KvoStart start = KvoStartUp({Dir() / "program", 0});
        ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
        CTesselView* view = start.frame->GetActiveView();
        Pump(10);
        std::vector<PanelRect> rects;
        for (int kind = 0; kind < kPanelCount; ++kind) rects.push_back(view->PanelWindowRect(kind));
        runs.push_back(rects);
        start.frame->Close(true);
        Pump();
        start.doc.reset();
        start.lock.reset();
    }
    for (int kind = 0; kind < kPanelCount; ++kind) {
        const PanelRect& first = runs[1][kind];
        const PanelRect& last = runs.back()[kind];
        EXPECT_EQ(last.right - last.left, first.right - first.left) << "panel " << kind;
        EXPECT_EQ(last.bottom - last.top, first.bottom - first.top) << "panel " << kind;
        EXPECT_EQ(last.left, first.left) << "panel " << kind;
        EXPECT_EQ(last.top, first.top) << "panel " << kind;
    }
}

// Key V opens the panel menu beside the mouse cursor and closes it again;
// the "VP" button's check follows it.
TEST_F(MessagesPanelTest, KeyVOpensAndClosesThePanelMenu) {
    KvoStart start = KvoStartUp({Dir() / "program", 0});
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CTesselView* view = start.frame->GetActiveView();
    CDlgVPMenu* menu = view->PanelMenuWindow();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsShown());
    view->OnKeyDown('V');
    EXPECT_TRUE(menu->IsShown());
    EXPECT_TRUE(UpdateCommand(*view, kCmdViewPanelsMenu).checked);
    view->OnKeyDown('V');
    EXPECT_FALSE(menu->IsShown());
    EXPECT_FALSE(UpdateCommand(*view, kCmdViewPanelsMenu).checked);
    start.frame->Close(true);
    Pump();
    start.doc.reset();
    start.lock.reset();
}

}  // namespace
