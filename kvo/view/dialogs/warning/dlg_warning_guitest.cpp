// The warning dialog as the user sees it: its text in the edit control and
// the two buttons that end it. A timer plays the user's part.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/warning/dlg_warning.h"
#include "testing/test_support.h"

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

struct DlgWarningTest : ::testing::Test {
    void SetUp() override {
        kvo::view::SetModalAnswerer(nullptr);
        kvo::testing::WriteFileText(dir / "warning.txt", "First line\nSecond line\n");
    }
    kvo::testing::TempDir dir;
};

TEST_F(DlgWarningTest, ShowsTheTextAndAcceptsOnTheFirstButton) {
    CDlgWarning dialog(nullptr, dir.path());
    std::string shown;
    bool ok_has_focus = false;
    auto timer = WhenShown(dialog, [&](CDlgWarning& d) {
        auto* edit = dynamic_cast<wxTextCtrl*>(d.FindWindow(1253));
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
    EXPECT_EQ(dialog.m_WarningText, "First line\r\nSecond line\r\n\r\n");
    EXPECT_EQ(shown, "First line\nSecond line\n\n");
    EXPECT_TRUE(ok_has_focus);
}

TEST_F(DlgWarningTest, TheSecondButtonDeclines) {
    CDlgWarning dialog(nullptr, dir.path());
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
