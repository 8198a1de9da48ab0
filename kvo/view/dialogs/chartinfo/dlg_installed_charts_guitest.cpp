// The "Installed Orvane Charts" window on the demo data root, opened for
// real and driven as a user would: the categories with the demo chart and
// the world background, one branch open at a time, and "Run ORVANE
// Pickwell" through the shell layer (a recording double here).
#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/view/dialogs/chartinfo/dlg_installed_charts.h"
#include "platform/shell/shell_open.h"
#include "testing/gui_fixture.h"

namespace {

using F = CDlgInstalledChartsForm;
using kvo::view::kResultOk;
using kvo::view::kResultShowWindow;

// The messages the core would show, kept.
class RecordingPrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string& text, const std::string&, Buttons) override {
        messages.push_back(text);
        return true;
    }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}
    std::vector<std::string> messages;
};

class InstalledChartsWindow : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The test's copy of the demo data root's charts, with the tests'
        // harmonics extract first so the system's is never read.
        const std::string harmonics =
            (kvo::testing::SourceDir() / "chartlib" / "testdata").string();
        const std::string demo = (DataRoot() / "DemoCharts").string();
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, harmonics.c_str());
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, demo.c_str());
        ASSERT_EQ(ovInit(), OV_INIT_OK);
        kvo::shell::SetOpener(&opener);
        SetUserPrompt(&prompt);
        Answer(F().Name(), kResultShowWindow);
    }
    void TearDown() override {
        kvo::shell::SetOpener(nullptr);
        GuiTest::TearDown();
    }

    // Runs the dialog; `act` plays the user once it is up, then OK ends it.
    int Run(const std::string& pickwellPath, const std::function<void(CDlgInstalledCharts&)>& act) {
        CDlgInstalledChartsForm form;
        CDlgInstalledCharts dialog(nullptr, form, pickwellPath);
        bool acted = false;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!dialog.IsModal() || acted) return;
            acted = true;
            timer.Stop();
            Pump(5);
            act(dialog);
            Press(dialog, wxID_OK);
        });
        timer.Start(50);
        const int result = dialog.RunModal();
        EXPECT_TRUE(acted);
        return result;
    }
    static void Press(wxWindow& dialog, int id) {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent press(wxEVT_BUTTON, id);
        press.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(press);
    }
    // The control's items as the form's outline writes them.
    static std::string Outline(const wxTreeCtrl& tree, wxTreeItemId parent, int depth = 0) {
        std::string text;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree.GetFirstChild(parent, cookie); i.IsOk();
             i = tree.GetNextChild(parent, cookie)) {
            text += std::string(2 * static_cast<size_t>(depth), ' ') +
                    tree.GetItemText(i).utf8_string() + "\n";
            text += Outline(tree, i, depth + 1);
        }
        return text;
    }
    static wxTreeItemId Find(const wxTreeCtrl& tree, wxTreeItemId parent,
                             const std::string& start) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree.GetFirstChild(parent, cookie); i.IsOk();
             i = tree.GetNextChild(parent, cookie)) {
            if (tree.GetItemText(i).utf8_string().rfind(start, 0) == 0) return i;
            if (wxTreeItemId found = Find(tree, i, start); found.IsOk()) return found;
        }
        return {};
    }

    kvo::shell::RecordingOpener opener;
    RecordingPrompt prompt;
};

TEST_F(InstalledChartsWindow, TheDemoChartAndTheBackgroundShowUnderTheirCategories) {
    std::string shown, caption;
    bool collapsedAtFirst = false;
    const int result = Run("", [&](CDlgInstalledCharts& d) {
        caption = d.GetTitle().utf8_string();
        wxTreeCtrl& tree = *d.Tree();
        shown = Outline(tree, tree.GetRootItem());
        const wxTreeItemId demoRoot = Find(tree, tree.GetRootItem(), "[01] VELA Demo Charts");
        ASSERT_TRUE(demoRoot.IsOk());
        collapsedAtFirst = !tree.IsExpanded(demoRoot);
    });
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(caption, "Installed Orvane Charts");
    EXPECT_TRUE(collapsedAtFirst);
    EXPECT_EQ(shown,
              "Background Charts\n"
              "  00: WW0B0001  [01-01-2026] World background (Natural Earth land)\n"
              "    Release v1 [Date: 23585]\n"
              "    Levels: x14 - Marine\n"
              "[01] VELA Demo Charts\n"
              "  01: DMUC0001  [15-01-2026] Charleston Harbor, South Carolina (demo)\n"
              "    Release v3 [Date: 23599]\n"
              "    Levels: x6 - Marine\n"
              "CREST Demo Charts\n"
              "Cartridge Charts\n"
              "VELA Licensed Chart Files\n"
              "CREST Licensed Chart Files\n"
              "------------------------\n"
              "{Unknown}\n");
    // The About box's figures of the same charts.
    EXPECT_EQ(CChartInfoTree().GetChartCountText(),
              "ORVANE charts installed = 2\n"
              "(includes DemoCharts; Licensed Charts; Chart Cartridges)\n---------\n");
    EXPECT_EQ(
        CChartInfoTree().GetChartLibraryVersionLine().rfind("ORVANE Library Ver:\t1.0.0.0 R  (", 0),
        0u);
    EXPECT_EQ(CChartInfoTree().GetCardFsVersionLine(),
              "CARDSTORE Library Ver:\t3.3.0 R  (20-12-2005)\n");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(InstalledChartsWindow, SelectingAChartOpensItsBranchAndClosesTheOneBefore) {
    bool demoOpen = false, demoRootOpen = false, demoClosed = false, backgroundOpen = false;
    Run("", [&](CDlgInstalledCharts& d) {
        wxTreeCtrl& tree = *d.Tree();
        const wxTreeItemId demoRoot = Find(tree, tree.GetRootItem(), "[01] VELA Demo Charts");
        const wxTreeItemId demo = Find(tree, tree.GetRootItem(), "01: DMUC0001");
        const wxTreeItemId background = Find(tree, tree.GetRootItem(), "00: WW0B0001");
        ASSERT_TRUE(demo.IsOk() && background.IsOk());
        tree.SelectItem(demo);
        Pump(2);
        demoOpen = tree.IsExpanded(demo);
        demoRootOpen = tree.IsExpanded(demoRoot);
        tree.SelectItem(background);
        Pump(2);
        demoClosed = !tree.IsExpanded(demo) && !tree.IsExpanded(demoRoot);
        backgroundOpen = tree.IsExpanded(background) && tree.IsVisible(background);
    });
    EXPECT_TRUE(demoOpen);
    EXPECT_TRUE(demoRootOpen);
    EXPECT_TRUE(demoClosed);
    EXPECT_TRUE(backgroundOpen);
}

TEST_F(InstalledChartsWindow, RunPickwellOpensTheProgramThroughTheShellOnlyWhenItIsSet) {
    Run("", [&](CDlgInstalledCharts& d) { Press(d, F::kRunPickwellId); });
    EXPECT_TRUE(opener.requests.empty());
    EXPECT_TRUE(prompt.messages.empty());

    const std::string pickwell = (Dir() / "Pickwell").string();
    kvo::testing::WriteFileText(Dir() / "Pickwell", "");
    Run(pickwell, [&](CDlgInstalledCharts& d) { Press(d, F::kRunPickwellId); });
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, pickwell);

    // A path naming no file says so and starts nothing.
    const std::string missing = (Dir() / "NoPickwell").string();
    Run(missing, [&](CDlgInstalledCharts& d) { Press(d, F::kRunPickwellId); });
    EXPECT_EQ(opener.requests.size(), 1u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind(missing, 0), 0u) << prompt.messages[0];
}

}  // namespace
