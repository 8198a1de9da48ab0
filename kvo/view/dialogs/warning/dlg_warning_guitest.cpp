// The warning dialog as the user sees it: its text in the edit control and
// the two buttons that end it. A timer plays the user's part.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "kvo/view/dialogs/warning/dlg_warning.h"
#include "testing/gui_fixture.h"

namespace {

// Runs `act` on the dialog once it is up and modal; the timer lives as long
// as the returned object.
std::unique_ptr<wxTimer> WhenShown(CDlgWarning& dialog, std::function<void(CDlgWarning&)> act) {
    auto timer = std::make_unique<wxTimer>();
    wxTimer* t = timer.get();
    auto acted = std::make_shared<bool>(false);
    t->Bind(wxEVT_TIMER, [t, &dialog, act, acted](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        if (!*acted) {
            *acted = true;
            act(dialog);
            return;
        }
        // The act did not end the dialog: end it, so the test fails instead of hanging.
        t->Stop();
        ADD_FAILURE() << "the dialog stayed open";
        dialog.EndModal(wxID_CANCEL);
    });
    t->Start(50);
    return timer;
}

// The user's own clicks: no answerer.
struct DlgWarningTest : kvo::testing::GuiTest {
    void SetUp() override {
        GuiTest::SetUp();
        kvo::view::SetModalAnswerer(nullptr);
        kvo::testing::WriteFileText(Dir() / "warning.txt", "First line\nSecond line\n");
    }
};

TEST_F(DlgWarningTest, ShowsTheTextAndAcceptsOnTheFirstButton) {
    CDlgWarning dialog(nullptr, Dir());
    std::string shown;
    bool ok_has_focus = false;
    auto timer = WhenShown(dialog, [&](CDlgWarning& d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(CDlgWarning::kIdWarningEdit));
        ASSERT_NE(edit, nullptr);
        shown = edit->GetValue().utf8_string();
        EXPECT_FALSE(edit->IsEditable());
        ok_has_focus = wxWindow::FindFocus() == d.FindWindow(wxID_OK);
        EXPECT_EQ(d.FindWindow(wxID_OK)->GetLabel().utf8_string(),
                  "        I have read the Warning \n and I ACCEPT these conditions");
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(d.FindWindow(wxID_OK));
        d.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog.DoModal(), CDlgWarning::kAccepted);
    EXPECT_EQ(dialog.GetTitle(), "kVo - Warning and Disclaimer");
    EXPECT_EQ(dialog.Warning().m_WarningText, "First line\r\nSecond line\r\n\r\n");
    EXPECT_EQ(shown, "First line\nSecond line\n\n");
    EXPECT_TRUE(ok_has_focus);
}

TEST_F(DlgWarningTest, TheSecondButtonDeclines) {
    CDlgWarning dialog(nullptr, Dir());
    auto timer = WhenShown(dialog, [](CDlgWarning& d) {
        auto* decline = dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL));
        ASSERT_NE(decline, nullptr);
        EXPECT_EQ(decline->GetLabel().utf8_string(),
                  "             I have read the Warning \n and I DON'T ACCEPT these conditions");
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(decline);
        decline->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(dialog.DoModal(), CDlgWarning::kDeclined);
}

}  // namespace

namespace {

// Through the answerer: the dialog is not shown; its name and text are the
// question, and the answer's result decides.
struct WarningThroughTheAnswerer : kvo::testing::GuiTest {};

TEST_F(WarningThroughTheAnswerer, TheAnswersResultAcceptsOrDeclines) {
    kvo::testing::WriteFileText(Dir() / "warning.txt", "Use at your own risk.\n");
    Answer("warning", kvo::view::kResultOk);
    CDlgWarning accepted(nullptr, Dir());
    EXPECT_EQ(accepted.DoModal(), CDlgWarning::kAccepted);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "kVo - Warning and Disclaimer");
    EXPECT_EQ(Questions()[0].text, "Use at your own risk.\r\n\r\n");
    // The edit shows the form's text, through its validator.
    auto* edit = dynamic_cast<wxTextCtrl*>(accepted.FindWindow(CDlgWarning::kIdWarningEdit));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().utf8_string(), "Use at your own risk.\n\n");

    Answer("warning", kvo::view::kResultCancel);
    CDlgWarning declined(nullptr, Dir());
    EXPECT_EQ(declined.DoModal(), CDlgWarning::kDeclined);
}

}  // namespace
