// The shortcuts card's buttons: each document through the shell, with its
// own message when the file or a viewer is missing; the keyboard button
// starts the configured keyboard and ignores one that cannot start.
#include "kvo/view/dialogs/shortcuts/shortcuts_form.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "platform/process/program_launcher.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

class ShortcutsCard : public ::testing::Test {
  protected:
    ShortcutsCard() {
        // A folder with "LogFiles" is a data root.
        std::filesystem::create_directories(dir / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::shell::SetOpener(&opener);
        kvo::process::SetLauncher(&launcher);
    }
    ~ShortcutsCard() override {
        kvo::shell::SetOpener(nullptr);
        kvo::process::SetLauncher(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    kvo::shell::RecordingOpener opener;
    kvo::process::RecordingLauncher launcher;
    CDlgShortcutsForm card;
};

TEST_F(ShortcutsCard, DocumentsOpenFromTheDataRootOrSayWhatIsMissing) {
    // No card: its own box, and the shell is not asked.
    card.OnQuickStartCard();
    EXPECT_TRUE(opener.requests.empty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Error Viewing the QuickStart Card: ", 0), 0u);

    kvo::testing::WriteFileText(dir / "QuickStart.pdf", "%PDF");
    card.OnQuickStartCard();
    card.OnUserManual();  // handed over without looking for it
    ASSERT_EQ(opener.requests.size(), 2u);
    EXPECT_EQ(opener.requests[0].path, (dir / "QuickStart.pdf").string());
    EXPECT_EQ(opener.requests[1].path, (dir / "KVO Manual.pdf").string());
    EXPECT_EQ(prompt.messages.size(), 1u);

    opener.result = false;
    card.OnQuickStartCard();
    card.OnUserManual();
    ASSERT_EQ(prompt.messages.size(), 3u);
    EXPECT_EQ(prompt.messages[1].rfind("PDF viewer not found: ", 0), 0u);
    EXPECT_EQ(prompt.messages[2].rfind("File Not Found: ", 0), 0u);
}

TEST_F(ShortcutsCard, TheKeyboardStartsWithoutWaitingAndAMissingOneIsIgnored) {
    card.OnKeyboard();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, "onboard");
    EXPECT_TRUE(launcher.started[0].args.empty());
    launcher.result = ENOENT;
    card.OnKeyboard();
    EXPECT_EQ(launcher.started.size(), 2u);
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(ShortcutsCard, TheCardListsTheMouseLinesAndEveryFunctionKey) {
    for (const char* line :
         {"[RightClick]   - Show detailed Chart Data", "[Middle Drag] - Zoom to Window",
          "[Wheel]           - Zoom In/Out large steps",
          "[Middle Click] - Pan to clicked position"})
        EXPECT_NE(CDlgShortcutsForm::MouseText().find(line), std::string::npos) << line;
    for (int f = 1; f <= 12; ++f) {
        const std::string key = "[F" + std::to_string(f) + "]";
        EXPECT_NE(CDlgShortcutsForm::KeyboardText().find(key), std::string::npos) << key;
    }
    EXPECT_NE(CDlgShortcutsForm::KeyboardText().find(
                  "[Alt-Space] - Pan to exact Position, Level and Scale"),
              std::string::npos);
}

}  // namespace
