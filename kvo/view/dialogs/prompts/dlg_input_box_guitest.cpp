// The input box through the dialog base: the answerer sets the form's values
// and picks any result code, which the caller reads back; and the window
// itself, driven by a timer in the user's place.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/prompts/dlg_input_box.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class InputBoxTest : public kvo::testing::GuiTest {
  protected:
    // The box as the waypoint tool asks for a name.
    static void AskForAName(CDlgInputBox& box) {
        // Input() hands out the box's own form by reference, so these calls set what the next
        // DoModal() shows. m_bMore goes in as the request for the extra button, and the tests read
        // the same flag afterwards as the answer. The second check box gets no label.
        InputBoxForm& f = box.Input();
        f.SetCaption("Add new Chart Marker (Waypoint)");
        f.SetPrompt("Provide a personalised name for your waypoint");
        f.SetText("Wpt 3");
        f.SetCheck1(1, "Save wpt when program ends");
        f.m_bMore = true;
    }
};

TEST_F(InputBoxTest, TheAnswererSetsTheValuesAndTheyComeBackThroughTheControls) {
    // "Input Box" is the form's Name(), not the caption the user sees. The answer has to be set
    // before DoModal(), which asks the answerer where it would otherwise wait for a user.
    Answer("Input Box", kResultOk, [](DialogForm& form) {
        auto& f = dynamic_cast<InputBoxForm&>(form);
        EXPECT_EQ(f.m_Text, "Wpt 3") << "the caller's values reach the answerer";
        f.m_Text = "Anchorage";
        f.m_Check1 = 0;
    });
    CDlgInputBox box(nullptr);
    AskForAName(box);
    EXPECT_EQ(box.DoModal(), kResultOk);
    EXPECT_EQ(box.Input().GetText(), "Anchorage");
    EXPECT_EQ(box.Input().GetCheck1(), 0);
    // The flag went in as true, so false here shows that the run cleared it and that the extra
    // button did not end it.
    EXPECT_FALSE(box.Input().m_bMore);
    // The window shows what the values are.
    auto* edit = dynamic_cast<wxTextCtrl*>(box.FindWindow(CDlgInputBox::kIdEdit));
    // The next line uses the pointer, so a missing control has to end the test here.
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue().utf8_string(), "Anchorage");
    // One run asks one question; the element reads below need at least that one.
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "Add new Chart Marker (Waypoint)");
    EXPECT_EQ(Questions()[0].text, "Provide a personalised name for your waypoint");
}

TEST_F(InputBoxTest, AnyResultCodeReachesTheCaller) {
    struct Case {
        int result;
        void (*fill)(InputBoxForm& f);
        const char* text_after;
        bool more_after;
    } cases[] = {
        {kResultCancel, [](InputBoxForm& f) { f.m_Text = "typed, then cancelled"; }, "Wpt 3",
         false},
        {kResultOk, [](InputBoxForm& f) { f.PressMore(); }, "Wpt 3", true},
        {42, [](InputBoxForm&) {}, "Wpt 3", false},
    };
    for (const Case& c : cases) {
        // The lambda keeps its own copy of the function pointer, so it does not refer to the loop
        // variable.
        auto fill = c.fill;
        Answer("Input Box", c.result,
               [fill](DialogForm& form) { fill(dynamic_cast<InputBoxForm&>(form)); });
        // A new box for each case, so that neither a text nor a set m_bMore carries over from the
        // case before.
        CDlgInputBox box(nullptr);
        AskForAName(box);
        EXPECT_EQ(box.DoModal(), c.result);
        EXPECT_EQ(box.Input().GetText(), c.text_after) << c.result;
        EXPECT_EQ(box.Input().m_bMore, c.more_after) << c.result;
    }
}

TEST_F(InputBoxTest, MessageBoxesGoThroughTheSameAnswerer) {
    struct Case {
        kvo::view::MessageButtons buttons;
        int result;
    } cases[] = {
        {kvo::view::MessageButtons::kOk, kResultOk},
        {kvo::view::MessageButtons::kYesNo, kvo::view::kResultNo},
        {kvo::view::MessageButtons::kYesNoCancel, kvo::view::kResultYes},
        {kvo::view::MessageButtons::kRetryCancel, kvo::view::kResultRetry},
    };
    for (const Case& c : cases) {
        Answer("message box", c.result);
        EXPECT_EQ(
            kvo::view::MessageBox(nullptr, "Can't add more RTMs", "Unhandled Error", c.buttons),
            c.result);
    }
    // The four calls use the same caption, so looking at the last question is enough.
    EXPECT_EQ(Questions().back().caption, "Unhandled Error");
}

// The window in the user's hands: the extra button ends it with OK and the
// check box is read however it ends.
TEST_F(InputBoxTest, TheExtraButtonEndsWithOkAndTheCheckBoxIsRead) {
    // Without an answerer DoModal() opens the real window and returns only when something ends it,
    // so the timer has to be running before the call.
    kvo::view::SetModalAnswerer(nullptr);
    CDlgInputBox box(nullptr);
    AskForAName(box);
    bool more_shown = false, second_hidden = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // A tick that comes before the modal loop does nothing and leaves the timer running; the
        // next one tries again 50 ms later.
        if (!box.IsModal()) return;
        // Stopped before the click, so that a second tick cannot press the button again.
        timer.Stop();
        // Read while the window is up and compared after DoModal() has returned.
        more_shown = box.FindWindow(CDlgInputBox::kIdMore)->IsShown();
        second_hidden = !box.FindWindow(CDlgInputBox::kIdCheck2)->IsShown();
        dynamic_cast<wxCheckBox*>(box.FindWindow(CDlgInputBox::kIdCheck1))->SetValue(false);
        dynamic_cast<wxTextCtrl*>(box.FindWindow(CDlgInputBox::kIdEdit))->SetValue("Reef");
        // A made-up click given straight to the button's handlers; it needs no mouse and is
        // handled before ProcessEvent returns.
        wxCommandEvent click(wxEVT_BUTTON, CDlgInputBox::kIdMore);
        click.SetEventObject(box.FindWindow(CDlgInputBox::kIdMore));
        box.FindWindow(CDlgInputBox::kIdMore)->GetEventHandler()->ProcessEvent(click);
    });
    timer.Start(50);
    EXPECT_EQ(box.DoModal(), kResultOk);
    EXPECT_TRUE(more_shown);
    EXPECT_TRUE(second_hidden) << "a check box without a label stays hidden";
    EXPECT_TRUE(box.Input().m_bMore);
    EXPECT_EQ(box.Input().GetText(), "Reef");
    // The box went in as 1 and the timer cleared it, so 0 proves that the control was read back.
    EXPECT_EQ(box.Input().GetCheck1(), 0);
}

}  // namespace
