#include "kvo/view/dialogs/about/about_form.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "platform/process/program_launcher.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;

class AboutBox : public ::testing::Test {
  protected:
    AboutBox() {
        fs::create_directories(dir / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::shell::SetOpener(&opener);
        form.m_Report = "Tidewisp - v9.0.4\r\n";
    }
    ~AboutBox() override {
        kvo::shell::SetOpener(nullptr);
        kvo::process::SetLauncher(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    kvo::shell::RecordingOpener opener;
    CAboutDialogForm form;
};

TEST_F(AboutBox, EveryLinkAndDocumentOpensThroughTheShell) {
    kvo::testing::WriteFileText(dir / "readme.txt", "read me");
    kvo::testing::WriteFileText(dir / "QuickStart.pdf", "%PDF");
    for (const CAboutDialogForm::Link& link : form.Links()) form.OnLink(link.id);
    form.OnViewReadMeFile();
    form.OnViewQuickStartCard();
    ASSERT_EQ(opener.requests.size(), 5u);
    EXPECT_EQ(opener.requests[0].path, "https://www.tidewisp.example/");
    EXPECT_EQ(opener.requests[1].path, "https://www.tidewisp.example/resellers/index.htm");
    EXPECT_EQ(opener.requests[2].path.rfind("mailto:support@tidewisp.example?SUBJECT=KVO%20Info"
                                            "&BODY=KVOv9.0.4%0B%0A",
                                            0),
              0u)
        << opener.requests[2].path;
    EXPECT_EQ(opener.requests[3].path, (dir / "readme.txt").string());
    EXPECT_EQ(opener.requests[4].path, (dir / "QuickStart.pdf").string());
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_NE(CAboutDialogForm::ResellerNote().find("reseller code"), std::string::npos);

    // A missing card and a link nothing can open are told.
    fs::remove(dir / "QuickStart.pdf");
    form.OnViewQuickStartCard();
    opener.result = false;
    form.OnLink(CAboutDialogForm::kHomeLink);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].rfind("File Not Found: " + (dir / "QuickStart.pdf").string(), 0),
              0u);
    EXPECT_EQ(prompt.messages[1],
              "File Not Found: No program found to open https://www.tidewisp.example/");
}

TEST_F(AboutBox, PickwellIsTheSettingAndItsFailuresAreTold) {
    kvo::process::RecordingLauncher launcher;
    kvo::process::SetLauncher(&launcher);
    form.OnRunPickwell();  // none set
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("Error Loading 'ORVANE Pickwell' Program: The ORVANE "
                                       "Pickwell program was not found.",
                                       0),
              0u);
    EXPECT_TRUE(launcher.started.empty());

    form.m_PickwellPath = "/opt/orvane/pickwell";
    form.OnRunPickwell();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].args, (std::vector<std::string>{"hithere"}));
    EXPECT_EQ(prompt.messages.size(), 1u);  // running: nothing to tell
    launcher.Finish(3);
    kvo::uiqueue::DrainUiQueue();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1],
              "Error Loading 'ORVANE Pickwell' Program: \"/opt/orvane/pickwell\" ended with "
              "status 3.");

    launcher.result = ENOENT;
    form.OnRunPickwell();
    ASSERT_EQ(prompt.messages.size(), 3u);
    EXPECT_NE(prompt.messages[2].find("\"/opt/orvane/pickwell\": No such file or directory"),
              std::string::npos);
}

TEST_F(AboutBox, ARealPickwellRunsWhileTheProgramGoesOn) {
    // A program that waits for its terminal's line: the box returns at once.
    kvo::testing::PtyPair line;
    const fs::path script = dir / "pickwell.sh";
    kvo::testing::WriteFileText(script,
                                "#!/bin/sh\nread answer < " + line.Path() + "\nexit \"$answer\"\n");
    fs::permissions(script, fs::perms::owner_all);
    form.m_PickwellPath = script.string();
    const auto start = std::chrono::steady_clock::now();
    form.OnRunPickwell();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(prompt.messages.empty());
    ASSERT_TRUE(line.Send("4\n"));
    EXPECT_TRUE(kvo::testing::DrainUiUntil([&] { return !prompt.messages.empty(); }));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_NE(prompt.messages[0].find("ended with status 4."), std::string::npos);
}

}  // namespace
