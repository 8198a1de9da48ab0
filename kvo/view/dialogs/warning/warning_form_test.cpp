#include "kvo/view/dialogs/warning/warning_form.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace {

using kvo::testing::TempDir;
using kvo::testing::WriteFileText;
using Outcome = WarningStart::Outcome;

TEST(WarningText, LinesEndInCrLfWithOneMoreAtTheEnd) {
    struct Case {
        const char* file;
        const char* shown;
    } cases[] = {
        {"", "\r\n"},
        {"Line one\nLine two\n", "Line one\r\nLine two\r\n\r\n"},
        {"no final break", "no final break\r\n\r\n"},
        {"dos\r\nfile\r\n", "dos\r\nfile\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFileText(dir / "warning.txt", c.file);
        WarningStart start = LoadWarningStart(dir.path());
        EXPECT_EQ(start.outcome, Outcome::kShow);
        EXPECT_EQ(start.text, c.shown) << c.file;
    }
}

TEST(WarningText, SkipFileAcceptsUnseenWithOrWithoutTheText) {
    for (bool with_text : {false, true}) {
        TempDir dir;
        WriteFileText(dir / "warning.txt.skip", "");
        if (with_text) WriteFileText(dir / "warning.txt", "text");
        EXPECT_EQ(LoadWarningStart(dir.path()).outcome, Outcome::kAcceptUnseen);
    }
}

TEST(WarningText, MissingFileStopsWithItsMessageAndCode666) {
    TempDir dir;
    WarningStart start = LoadWarningStart(dir.path());
    EXPECT_EQ(start.outcome, Outcome::kQuit);
    EXPECT_EQ(start.exit_code, 666);
    EXPECT_EQ(start.message, "Sorry \"Warning.txt\" file not found:  \n\n\"" + dir.path().string() +
                                 "/\"\n\n*** Tidewisp can not start **");
}

}  // namespace

namespace {

TEST(WarningForm, TheFormKeepsTheTextAndShowsItWithPlainLineBreaks) {
    TempDir dir;
    WriteFileText(dir / "warning.txt", "First\r\nSecond\n");
    WarningForm form(dir.path());
    EXPECT_EQ(form.Start().outcome, Outcome::kShow);
    EXPECT_EQ(form.m_WarningText, "First\r\nSecond\r\n\r\n");
    EXPECT_EQ(form.DisplayText(), "First\nSecond\n\n");
    EXPECT_EQ(form.Name(), "warning");
    // A lone "\r" is not a line end and stays.
    form.m_WarningText = "a\rb";
    EXPECT_EQ(form.DisplayText(), "a\rb");
}

}  // namespace
