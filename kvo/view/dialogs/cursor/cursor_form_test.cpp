// The cursor form's texts: the template's until the read-out fills them,
// each update sets every text (an empty one blanks its field), and the
// window hears of each update.
#include "kvo/view/dialogs/cursor/cursor_form.h"

#include <gtest/gtest.h>

namespace {

TEST(CursorFormTexts, TheReadOutFillsTheTextsAndTheWindowFollows) {
    CDlgCursorForm form;
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kRange), "00.00 Nm");
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kLat),
              "\xC2\xB1"
              "00\xC2\xB0"
              "00.000");
    int refreshed = 0;
    form.m_OnChanged = [&] { ++refreshed; };
    form.SetTexts(
        {"N 50\xC2\xB0"
         "12.345",
         "W 001\xC2\xB0"
         "23.456",
         "0.61 Nm", "", "", "", ""});
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kRange), "0.61 Nm");
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kRblRange), "");
    form.SetTexts({"", "", "0.60 Nm", "", "", "", ""});
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kLat), "");
    EXPECT_EQ(form.TextOf(CDlgCursorForm::kRange), "0.60 Nm");
    EXPECT_EQ(refreshed, 2);
}

}  // namespace
