// The View Panels under a window manager (openbox, started on the test's
// own display): across runs on one profile every shown panel opens where
// it closed, at its size, and above the chart's main window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/view_panel.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

extern char** environ;

namespace {

using kvo::view::kResultOk;

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        if (pclose(p) != 0) out.clear();
    }
    return out;
}

// The titles of the windows the window manager stacks, bottom first.
std::vector<std::string> StackedTitles() {
    std::vector<std::string> titles;
    const std::string list = Output("xprop -root _NET_CLIENT_LIST_STACKING");
    const size_t hash = list.find('#');
    if (hash == std::string::npos) return titles;
    std::stringstream ids(list.substr(hash + 1));
    std::string id;
    while (std::getline(ids, id, ',')) {
        const std::string name = Output("xprop -id " + id + " WM_NAME");
        const size_t q = name.find('"');
        titles.push_back(q == std::string::npos ? "" : name.substr(q + 1, name.rfind('"') - q - 1));
    }
    return titles;
}

// Where the window manager shows the window of that title: its frame's
// corner on the screen ("+x+y" of its geometry).
std::string PlaceOnScreen(const std::string& title) {
    const std::string info = Output("xwininfo -name \"" + title + "\"");
    const size_t at = info.find("-geometry ");
    if (at == std::string::npos) return "";
    const std::string geometry = info.substr(at + 10, info.find('\n', at) - at - 10);
    const size_t plus = geometry.find_first_of("+-");
    return plus == std::string::npos ? "" : geometry.substr(plus);
}

// Every one of `panels` is stacked above the main window.
bool AboveTheMainWindow(const std::vector<std::string>& panels) {
    const std::vector<std::string> stack = StackedTitles();
    int main = -1;
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i].find("Tidewisp") != std::string::npos) main = static_cast<int>(i);
    if (main < 0) return false;
    for (const std::string& panel : panels) {
        bool above = false;
        for (size_t i = static_cast<size_t>(main) + 1; i < stack.size(); ++i)
            above |= stack[i] == panel;
        if (!above) return false;
    }
    return true;
}

class PanelsUnderWindowManager : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        if (Output("command -v openbox xprop").empty()) GTEST_SKIP() << "openbox or xprop missing";
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        Answer("warning", kResultOk);
        Answer("message box", kResultOk);
        char arg0[] = "openbox", arg1[] = "--sm-disable";
        char* argv[] = {arg0, arg1, nullptr};
        ASSERT_EQ(posix_spawnp(&m_Wm, "openbox", nullptr, nullptr, argv, environ), 0);
        ASSERT_TRUE(PumpUntil(
            [] {
                return !Output("xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id'").empty();
            },
            20000))
            << "openbox manages the display";
    }
    void TearDown() override {
        if (m_Wm > 0) {
            kill(m_Wm, SIGTERM);
            waitpid(m_Wm, nullptr, 0);
        }
        GuiTest::TearDown();
    }
    pid_t m_Wm = 0;
};

TEST_F(PanelsUnderWindowManager, PanelsOpenWhereTheyClosedAboveTheChart) {
    kvo::profile::ProfileStore& p = kvo::profile::AppProfile();
    // Ship's Data and Messages shown, each at a place of its own.
    p.WriteInt("Settings\\Windows", "VP_SHIP", 1);
    p.WriteInt("Settings\\Windows", "VP_MSG", 1);
    const PanelRect stored[] = {{700, 300, 900, 560}, {1000, 420, 1240, 700}};
    for (int kind = 0; kind < 2; ++kind) {
        const std::string key = "VP" + std::to_string(kind) + "_";
        p.WriteInt("Settings\\Windows", key + "left", stored[kind].left);
        p.WriteInt("Settings\\Windows", key + "top", stored[kind].top);
        p.WriteInt("Settings\\Windows", key + "right", stored[kind].right);
        p.WriteInt("Settings\\Windows", key + "bottom", stored[kind].bottom);
    }
    const std::vector<std::string> titles = {"Ship's Data", "Messages"};
    std::string want[] = {"+700+300", "+1000+420"};
    PanelRect sizes[2] = {};
    // Each wait asks xprop and xwininfo again and again: on a busy machine
    // the window manager may take a while.
    for (int run = 0; run < 4; ++run) {
        KvoStart start = KvoStartUp({Dir() / "program", 0});
        ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
        CTesselView* view = start.frame->GetActiveView();
        EXPECT_TRUE(PumpUntil([&] { return AboveTheMainWindow(titles); }, 30000))
            << "run " << run << ": the panels above the chart";
        for (int kind = 0; kind < 2; ++kind) {
            ASSERT_TRUE(view->PanelShown(kind));
            EXPECT_TRUE(PumpUntil([&] { return PlaceOnScreen(titles[kind]) == want[kind]; }, 30000))
                << "run " << run << " " << titles[kind] << " at " << PlaceOnScreen(titles[kind]);
            const PanelRect r = view->PanelWindowRect(kind);
            if (run == 0) sizes[kind] = r;
            EXPECT_EQ(r.right - r.left, sizes[kind].right - sizes[kind].left) << run;
            EXPECT_EQ(r.bottom - r.top, sizes[kind].bottom - sizes[kind].top) << run;
        }
        // The user moves the Messages panel in the second run: the next runs
        // open it there.
        if (run == 1) {
            view->PanelWindow(kMessagesPanel)->Move(1200, 500);
            EXPECT_TRUE(PumpUntil([&] { return PlaceOnScreen("Messages") == "+1200+500"; }, 30000));
            want[kMessagesPanel] = "+1200+500";
        }
        start.frame->Close(true);
        Pump();
        start.doc.reset();
        start.lock.reset();
    }
}

}  // namespace
