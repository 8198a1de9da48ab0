/*
 * Checks how the data root is found, and the file helpers of CUtils, against temporary folders
 * with a scripted user in place of real dialogs. The root is looked for in the program's folder,
 * then in the stored RootDataPath, then by asking the user; a test steers the search by which of
 * these it prepares. The fixture swaps the profile file, the program path and the prompt for the
 * whole process, and takes the last two back after each test. Tests that need no root work in a
 * temporary folder of their own.
 */
#include "kvo/core/util/data_root.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "platform/profile/profile_store.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

namespace {

// Answers at once in the user's place and records what was shown. A test sets `folder` before the
// call; left empty, it stands for a user who chose nothing.
class FakePrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        messages.push_back(caption + ": " + text);
        return true;
    }
    std::string ChooseFolder(const std::string& title) override {
        titles.push_back(title);
        return folder;
    }
    // Only notes the code, so the test runs on after a quit request and can check what was
    // returned.
    void RequestQuit(int code) override { quitCode = code; }

    std::string folder;
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    int quitCode = 0;
};

class DataRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::profile::UseAppProfileFile(tmp / "kvo.ini");
        fs::create_directories(tmp / "bin");
        // The program file itself need not exist, since only its parent folder is used. "bin"
        // starts without LogFiles, so the search passes it by unless a test creates that folder.
        kvo::util::SetProgramPathForTests((tmp / "bin" / "KVO").string());
        SetUserPrompt(&prompt);
    }
    void TearDown() override {
        // The prompt is a member of this fixture and goes with it, so the global pointer has to be
        // cleared first.
        SetUserPrompt(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    std::string Folder(const std::string& name) {
        fs::create_directories(tmp / name);
        return (tmp / name).string();
    }

    TempDir tmp;
    FakePrompt prompt;
};

TEST_F(DataRoot, ProgramFolderWithLogFilesWinsOverTheProfile) {
    fs::create_directories(tmp / "bin" / "LogFiles");
    const std::string other = Folder("other");
    fs::create_directories(tmp / "other" / "LogFiles");
    kvo::profile::AppProfile().WriteString("", "RootDataPath", other);
    EXPECT_EQ(CUtils::GetDataRootPath(), (tmp / "bin").string() + "/");
    // The cached root has no trailing slash, while the returned one does.
    EXPECT_EQ(kvo::util::CachedDataRoot(), (tmp / "bin").string());
    EXPECT_TRUE(prompt.titles.empty());
}

TEST_F(DataRoot, LogFilesMatchesInAnyCase) {
    fs::create_directories(tmp / "bin" / "logfiles");
    EXPECT_EQ(CUtils::GetDataRootPath(), (tmp / "bin").string() + "/");
}

TEST_F(DataRoot, StoredRootKeepsExactlyOneTrailingSlash) {
    const std::string root = Folder("data");
    fs::create_directories(tmp / "data" / "LogFiles");
    // All trailing slashes are cut before one is added back, so the three spellings give the same
    // root.
    for (const std::string& stored : {root, root + "/", root + "//"}) {
        kvo::profile::AppProfile().WriteString("", "RootDataPath", stored);
        EXPECT_EQ(CUtils::GetDataRootPath(), root + "/") << stored;
    }
    // A stored Windows-style path with backslashes reads with '/'.
    std::string back = root;
    for (char& c : back)
        if (c == '/') c = '\\';
    // Backslashes are turned round before the end is trimmed, so the added one counts as a
    // trailing slash too.
    kvo::profile::AppProfile().WriteString("", "RootDataPath", back + "\\");
    EXPECT_EQ(CUtils::GetDataRootPath(), root + "/");
}

TEST_F(DataRoot, ChosenFolderIsStoredAndBecomesARoot) {
    // The picked folder has no LogFiles yet. GetDataRootPath stores the choice and creates the
    // subfolder, which is what makes it a valid root.
    prompt.folder = Folder("picked");
    EXPECT_EQ(CUtils::GetDataRootPath(), prompt.folder + "/");
    ASSERT_EQ(prompt.titles.size(), 1u);
    EXPECT_EQ(prompt.titles[0], "Select the KVO Data Root-Folder ...");
    EXPECT_EQ(kvo::profile::AppProfile().GetString("", "RootDataPath", ""), prompt.folder);
    // The next call finds it without asking again.
    EXPECT_TRUE(fs::is_directory(tmp / "picked" / "LogFiles"));
    // "bin" still holds no LogFiles, so this call gets past it and succeeds through the stored
    // value.
    EXPECT_EQ(CUtils::GetDataRootPath(), prompt.folder + "/");
    EXPECT_EQ(prompt.titles.size(), 1u);
}

TEST_F(DataRoot, NoRootTellsTheUserAndAsksToQuitWith667) {
    prompt.folder = "";
    EXPECT_EQ(CUtils::GetDataRootPath(), "");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "KVO Message: A Valid KVO Data Folder is Required\n\nKVO start-up aborted.");
    EXPECT_EQ(prompt.quitCode, 667);
    // The value is written only for a non-empty choice, so a cancelled dialog leaves the profile
    // as it was.
    EXPECT_FALSE(kvo::profile::AppProfile().Find("", "RootDataPath").has_value());
}

// With no prompt registered, the folder question yields an empty string, and the search ends like
// a cancelled choice instead of waiting for an answer.
TEST_F(DataRoot, WithoutAWindowTheChoiceFailsCleanly) {
    SetUserPrompt(nullptr);
    EXPECT_EQ(CUtils::BrowseForDataRoot(), "");
    EXPECT_EQ(CUtils::GetDataRootPath(), "");
}

TEST_F(DataRoot, DataRootFileFindsPartsInAnyCase) {
    fs::create_directories(tmp / "bin" / "LogFiles");
    fs::create_directories(tmp / "bin" / "Media" / "Sounds");
    WriteFileText(tmp / "bin" / "Media" / "Sounds" / "Bell.wav", "x");
    const std::string root = (tmp / "bin").string() + "/";
    EXPECT_EQ(CUtils::DataRootFile("media\\sounds\\bell.WAV"), root + "Media/Sounds/Bell.wav");
    // Parts that exist take their spelling from the disk, here LogFiles; the log file does not
    // exist, so its name stays as given.
    EXPECT_EQ(CUtils::DataRootFile("logfiles\\!KVO_NMEA_DATA.log"),
              root + "LogFiles/!KVO_NMEA_DATA.log");
    EXPECT_EQ(CUtils::DataRootFile("NewFolder/New.txt"), root + "NewFolder/New.txt");
    EXPECT_TRUE(CUtils::FileExists(root + "MEDIA\\SOUNDS\\BELL.WAV"));
    EXPECT_TRUE(CUtils::PathExists(root + "media/sounds"));
    EXPECT_FALSE(CUtils::FileExists(root + "media/sounds/horn.wav"));
    EXPECT_FALSE(CUtils::FileExists(""));
}

TEST(FileParts, SplitsLikeThePathSplitter) {
    // The folder name has a dot as well, so a split at the wrong place would show.
    const std::string p = "/data/Routes/a.b/b.wpt";
    EXPECT_EQ(CUtils::GetFileNamePart(p, 1), "b");
    EXPECT_EQ(CUtils::GetFileNamePart(p, 2), ".wpt");
    EXPECT_EQ(CUtils::GetFileNamePart(p, 0), "b.wpt");
    // Parts 0 and 3 both give the name with its extension; a number with no meaning, such as 7,
    // gives an empty string.
    EXPECT_EQ(CUtils::GetFileNamePart(p, 3), "b.wpt");
    EXPECT_EQ(CUtils::GetFileNamePart(p, 7), "");
    EXPECT_EQ(CUtils::GetFolderPart(p), "/data/Routes/a.b/");
    // A backslash separates folders here too and is kept as it is, not turned into '/'.
    EXPECT_EQ(CUtils::GetFolder("C:\\kvo\\x.rte"), "C:\\kvo\\");
    EXPECT_EQ(CUtils::GetFileTitlePart("archive.tar.gz"), "archive.tar");
    EXPECT_EQ(CUtils::GetFileExtPart("/a.b/noext"), "");
    // Forbidden characters are dropped rather than replaced, so different names can end up the
    // same.
    EXPECT_EQ(CUtils::MakeValidFileName("a/b:c?"), "abc");
    EXPECT_EQ(CUtils::MakeValidFileName("<x>\\y|\"z\"*"), "xyz");
}

TEST(FileNames, NextFreeNumberedName) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "track", ".trk", 0), "track001");
    WriteFileText(dir / "track001.trk", "");
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "track", ".trk", 0), "track002");
    EXPECT_EQ(CUtils::MakeNextFileName(dir.path().string(), "track", ".trk", 0), "track002");
    // Digits at the end of the given name are counted on from: 012 leads to 013, although no
    // log012 exists in the folder.
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "log012", ".txt", 0), "log013");

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string date =
        StrPrintf("(%04i-%02i-%02i) ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "Track ", ".trk", 1), "Track " + date + "001");

    // Every number taken up to the limit: an empty name.
    WriteFileText(dir / "full998.trk", "");
    WriteFileText(dir / "full999.trk", "");
    // Counting starts after 997, finds 998 and 999 taken and goes on to 1000. Three digits are the
    // least width, not a limit.
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "full997", ".trk", 0), "full1000");
    // Takes f001 to f2999, which leaves no number the search is willing to try. Callers have to
    // expect the empty name.
    for (int n = 1; n < 3000; ++n) WriteFileText(dir / StrPrintf("f%03i.trk", n), "");
    EXPECT_EQ(CUtils::MakeNextFileName(folder, "f", ".trk", 0), "");
}

TEST(FileArchive, CopiesIntoArchivedAndNumbersRepeats) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    WriteFileText(dir / "!WAN_list.txt", "list");
    // Only the folder part of the first argument counts; "anything" names no file and is ignored.
    EXPECT_EQ(CUtils::ArchiveFile(folder + "anything", "!WAN_list.txt", ""), 1);
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "archived" / "!WAN_list.txt"), "list");
    EXPECT_EQ(CUtils::ArchiveFile(folder + "anything", "!WAN_list.txt", ""), 1);
    EXPECT_TRUE(fs::exists(dir / "archived" / "!WAN_list001.txt"));
    // The prefix makes a name not yet taken in "archived", so this third copy gets no number.
    EXPECT_EQ(CUtils::ArchiveFile(folder + "anything", "!WAN_list.txt", "old_"), 1);
    EXPECT_TRUE(fs::exists(dir / "archived" / "old_!WAN_list.txt"));
    EXPECT_TRUE(fs::exists(dir / "!WAN_list.txt"));  // the source stays
    EXPECT_EQ(CUtils::ArchiveFile(folder + "anything", "missing.txt", ""), 0);
}

TEST_F(DataRoot, ArchiveWithoutAFolderUsesTheDataRoot) {
    // Makes "bin" the data root; without it the search would go on to the profile and the user.
    fs::create_directories(tmp / "bin" / "LogFiles");
    WriteFileText(tmp / "bin" / "!FRIENDS_list.txt", "f");
    EXPECT_EQ(CUtils::ArchiveFile("", "!FRIENDS_list.txt", ""), 1);
    EXPECT_TRUE(fs::exists(tmp / "bin" / "archived" / "!FRIENDS_list.txt"));
}

// The GPSU rows show that the first line alone does not decide: the same heading gives 10 or 0 by
// the line after it. "x.1" gets 9 just as "KVO.3" does, so that code does not hang on the letters
// KVO. An empty file and a missing one both give 0.
TEST(RouteFiles, CreatorIsRecognisedFromTheFirstLines) {
    TempDir dir;
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"Software Name and Version\nGPSU 4.20\n", 10},
        {"Software Name and Version\nOther 1.0\n", 0},
        {"TMQ C-PLOT export file\n", 0},
        {"tmq cplot route\n", 11},
        {"KVO.3 route file\n", 9},
        {"x.1\n", 9},
        {"nothing\n", 0},
        {"", 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        const auto file = dir / ("r" + std::to_string(i++) + ".txt");
        WriteFileText(file, c.text);
        EXPECT_EQ(CUtils::SniffRouteFileCreator(file.string()), c.code) << c.text;
    }
    EXPECT_EQ(CUtils::SniffRouteFileCreator((dir / "none.txt").string()), 0);
}

TEST_F(DataRoot, ShellOpenTellsWhenTheFileIsMissingOrUnopened) {
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    const std::string file = (tmp / "doc.pdf").string();
    // A missing file is reported through the prompt and never reaches the opener.
    EXPECT_EQ(CUtils::ShellOpenFile(file), 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].rfind("File Not Found: " + file + "\n\n", 0), 0u);
    EXPECT_TRUE(opener.requests.empty());

    WriteFileText(tmp / "doc.pdf", "%PDF");
    EXPECT_EQ(CUtils::ShellOpenFile(file), 1);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, file);

    opener.result = false;
    EXPECT_EQ(CUtils::ShellOpenFile(file), 0);
    EXPECT_EQ(prompt.messages.back(), "File Not Found: No program found to open " + file);

    opener.requests.clear();
    // Here 1 does not mean that something was opened: a missing file gives it without a request.
    // The call after next gives it too, although the opener still refuses.
    EXPECT_EQ(CUtils::ShellOpenIfExists(tmp.path().string(), "nothing.pdf"), 1);
    EXPECT_TRUE(opener.requests.empty());
    EXPECT_EQ(CUtils::ShellOpenIfExists(tmp.path().string(), "DOC.PDF"), 1);
    ASSERT_EQ(opener.requests.size(), 1u);
    // The request carries the name as the disk spells it, and the slash missing from the folder is
    // put in.
    EXPECT_EQ(opener.requests[0].path, tmp.path().string() + "/doc.pdf");
    // The opener is a local of this test, so the global pointer to it must be cleared before it
    // goes.
    kvo::shell::SetOpener(nullptr);
}

}  // namespace

// An archive copy is written like a save: a temporary file beside it,
// flushed and then put in place, so a copy cut short never stands as the
// archived file; a temporary left by an earlier cut is removed.
TEST(FileArchive, CopyIsWrittenLikeASave) {
    TempDir dir;
    const std::string folder = dir.path().string() + "/";
    const std::string text(100000, 'r');
    WriteFileText(dir / "trip.rte", text);
    fs::create_directories(dir / "archived");
    // The name fits "trip.rte.tmp-*" in the archive folder, so the first copy, which is saved as
    // trip.rte, has to remove it.
    WriteFileText(dir / "archived" / "trip.rte.tmp-Zz9Yy8", "");
    ASSERT_EQ(CUtils::ArchiveFile(folder, "trip.rte", ""), 1);
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "archived" / "trip.rte"), text);
    ASSERT_EQ(CUtils::ArchiveFile(folder, "trip.rte", ""), 1);
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "archived" / "trip001.rte"), text);
    // Runs after both copies, so it covers the planted leftover as well as the temporaries the
    // copies made themselves.
    for (const auto& e : fs::directory_iterator(dir / "archived")) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    }
}
