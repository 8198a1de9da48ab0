// The About box's window: the report shows in its edit, and every link
// and document goes through the shell layer, never the toolkit's browser;
// the charts button opens the installed charts.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/about/dlg_about.h"
#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"
#include "kvo/view/dialogs/link/dlg_link_static.h"
#include "platform/shell/shell_open.h"
#include "testing/gui_fixture.h"

namespace {

using A = CAboutDialogForm;

// Puts a recording opener in place of the shell's, so that a click is noted in opener.requests and
// no browser or mail program starts.
class AboutWindow : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        kvo::shell::SetOpener(&opener);
    }
    void TearDown() override {
        // The shell layer holds a pointer to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        kvo::shell::SetOpener(nullptr);
        GuiTest::TearDown();
    }
    kvo::shell::RecordingOpener opener;
};

TEST_F(AboutWindow, TheReportShowsInItsEdit) {
    // The result is arranged before the dialog runs, so DoModal returns without a user.
    Answer(A::kCaption, kvo::view::kResultOk);
    CAboutDialog box(nullptr);
    // Set after construction and before DoModal, as the edit takes its text from the form when the
    // dialog runs.
    box.About().m_Report = "Tidewisp - v9.0.4\r\n===\r\nCOM1: Not found\r\n";
    EXPECT_EQ(box.DoModal(), kvo::view::kResultOk);
    auto* edit = dynamic_cast<wxTextCtrl*>(box.FindWindow(A::kReport));
    ASSERT_NE(edit, nullptr);
    // Looks for a piece without a line break, so the check does not depend on how the control
    // stores CR LF.
    EXPECT_NE(edit->GetValue().utf8_string().find("COM1: Not found"), std::string::npos);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "About KVO");
}

TEST_F(AboutWindow, LinksAndDocumentsOpenThroughTheShell) {
    // Without an answerer the dialog runs its real modal loop, and the timer below does the user's
    // part.
    kvo::view::SetModalAnswerer(nullptr);
    CAboutDialog box(nullptr);
    box.About().m_Report = "Tidewisp - v9.0.4\r\n";
    wxTimer timer;
    // DoModal blocks, so the clicks have to come from inside its event loop. The timer repeats
    // every 50 ms until the box is modal and then stops, so the clicks are sent once.
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!box.IsModal()) return;
        timer.Stop();
        box.Move(-3000, -3000);  // off the screen: other tests take pictures of theirs
        for (int id : {A::kHomeLink, A::kResellersLink, A::kSupportMailLink}) {
            auto* link = dynamic_cast<CLinkStatic*>(box.FindWindow(id));
            ASSERT_NE(link, nullptr) << id;
            wxMouseEvent click(wxEVT_LEFT_UP);
            click.SetEventObject(link);
            link->GetEventHandler()->ProcessEvent(click);
            EXPECT_TRUE(link->Link().m_bOpened) << id;
        }
        wxWindow* readMe = box.FindWindow(A::kReadMeButton);
        wxCommandEvent press(wxEVT_BUTTON, A::kReadMeButton);
        press.SetEventObject(readMe);
        readMe->GetEventHandler()->ProcessEvent(press);
        wxWindow* close = box.FindWindow(wxID_OK);
        // Sent last: this press ends the modal loop and lets DoModal return.
        wxCommandEvent done(wxEVT_BUTTON, wxID_OK);
        done.SetEventObject(close);
        close->GetEventHandler()->ProcessEvent(done);
    });
    timer.Start(50);
    EXPECT_EQ(box.DoModal(), kvo::view::kResultOk);
    // Three links and the read-me, recorded in the order in which they were pressed.
    ASSERT_EQ(opener.requests.size(), 4u);
    EXPECT_EQ(opener.requests[0].path, "https://www.tidewisp.example/");
    EXPECT_EQ(opener.requests[1].path, "https://www.tidewisp.example/resellers/index.htm");
    EXPECT_EQ(opener.requests[2].path.rfind("mailto:support@tidewisp.example?", 0), 0u);
    EXPECT_EQ(opener.requests[3].path, (DataRoot() / "readme.txt").string());
}

TEST_F(AboutWindow, TheChartsButtonOpensTheInstalledChartsOnTheLoadedCharts) {
    // The charts of the test's copy of the demo data root, with the tests'
    // harmonics extract first so the system's is never read.
    const std::string harmonics = (kvo::testing::SourceDir() / "chartlib" / "testdata").string();
    const std::string demo = (DataRoot() / "DemoCharts").string();
    // Both folders are added before ovInit, and the harmonics folder must stay first.
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, harmonics.c_str());
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, demo.c_str());
    ASSERT_EQ(ovInit(), OV_INIT_OK);
    // The About box is shown for real so that its button can be pressed, while the installed
    // charts dialog is answered at once. The callback copies the tree's outline then, because that
    // form is not at hand after its dialog has returned.
    Answer(A::kCaption, kvo::view::kResultShowWindow);
    std::string tree;
    Answer(CDlgInstalledChartsForm().Name(), kvo::view::kResultOk, [&](DialogForm& form) {
        tree = dynamic_cast<CDlgInstalledChartsForm&>(form).m_Tree.Outline();
    });
    CAboutDialog box(nullptr);
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!box.IsModal()) return;
        timer.Stop();
        // The ids have different enum types, so both are made int to form one list. The charts
        // button comes first; its dialog is over before the About box is closed.
        for (int id : {int{A::kChartsButton}, int{wxID_OK}}) {
            wxWindow* button = box.FindWindow(id);
            ASSERT_NE(button, nullptr) << id;
            wxCommandEvent press(wxEVT_BUTTON, id);
            press.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(press);
        }
    });
    timer.Start(50);
    EXPECT_EQ(box.DoModal(), kvo::view::kResultOk);
    // Question 0 is the About box and question 1 the dialog opened from it.
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions()[1].caption, "Installed Orvane Charts");
    EXPECT_NE(tree.find("[01] VELA Demo Charts\n  01: DMUC0001  [15-01-2026] Charleston Harbor"),
              std::string::npos)
        << tree;
}

}  // namespace
