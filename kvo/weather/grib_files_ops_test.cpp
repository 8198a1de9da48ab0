// The File Management window's file operations: the standard name, archive
// and delete with the tree in step, the drop report, and the outside
// folder's pane; nothing ever replaces another file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "kvo/weather/grib_files_form.h"
#include "kvo/weather/grib_inbox.h"
#include "kvo/weather/grib_overlay_testing.h"
#include "platform/profile/profile_store.h"

namespace {

namespace fs = std::filesystem;
using grib_testing::RecordingPrompt;
using kvo::testing::ReadFileText;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

// Wind and pressure issued on 5 March 2007, forecasts 0, 6 and 12 hours.
fs::path WindPressure() {
    return kvo::testing::SourceDir() / "kvo/weather/testdata/wind_pressure_20070305.grib1";
}

class FileOps : public ::testing::Test {
  protected:
    FileOps() {
        fs::create_directories(inbox);
        fs::create_directories(outside);
        form.m_InboxFolder = inbox.string() + "/";
        form.m_OutsideFolder = outside.string() + "/";
        form.Attach(g_Grib);
    }
    // The file in the inbox under `name`, the tree built, its first message selected.
    void Load(const std::string& name) {
        fs::copy_file(WindPressure(), inbox / name);
        form.BuildTree(inbox.string(), 0);
        ASSERT_GT(form.m_ItemCount, 0);
        form.OnTreeSelChanged(form.m_Items[1]);
    }
    int ItemsOf(const std::string& path) const {
        int n = 0;
        for (int s = 1; s <= form.m_ItemCount; ++s) {
            const GribMessage* r = form.m_Tree.Record(form.m_Items[static_cast<size_t>(s)]);
            n += r && r->m_FilePath == path;
        }
        return n;
    }
    TempDir dir;
    fs::path inbox = dir / "INBOX", outside = dir / "outside";
    GribFilesForm form;
};

TEST_F(FileOps, RenameGivesTheStandardNameAndNeverReplacesAFile) {
    RecordingPrompt prompt;
    prompt.answer = true;
    Load("WIND.GRB");
    EXPECT_TRUE(form.m_RenameEnabled && form.m_ArchiveEnabled && form.m_DeleteEnabled);
    form.OnRename();
    ASSERT_GE(prompt.boxes.size(), 2u);
    EXPECT_EQ(prompt.boxes[0].text, "Rename to: 20070305_WP_00_06_12.grb");
    EXPECT_EQ(prompt.boxes[1].caption, "GRIB File Delete");
    EXPECT_FALSE(fs::exists(inbox / "WIND.GRB"));
    EXPECT_EQ(ItemsOf((inbox / "20070305_WP_00_06_12.grb").string()), 9);
    EXPECT_EQ(form.m_ItemCount, 9);

    // A file of the standard name already there: refused, both stay.
    fs::copy_file(WindPressure(), inbox / "other.grb");
    form.BuildTree(inbox.string(), 0);
    form.OnTreeSelChanged(form.m_Items[10]);
    ASSERT_EQ(form.m_Tree.Record(form.m_Items[10])->m_FilePath, (inbox / "other.grb").string());
    prompt.boxes.clear();
    form.OnRename();
    EXPECT_EQ(prompt.boxes.back().caption, "Failed to move file");
    EXPECT_TRUE(fs::exists(inbox / "other.grb"));
    EXPECT_EQ(form.m_ItemCount, 18);
}

TEST_F(FileOps, RenamingAndDecliningTheDeletionKeepsBothFiles) {
    RecordingPrompt prompt;
    Load("WIND.GRB");
    // Yes to the name, No to the deletion.
    struct Answers : UserPrompt {
        int asked = 0;
        bool MessageBox(const std::string&, const std::string&, Buttons) override {
            return ++asked == 1;
        }
        std::string ChooseFolder(const std::string&) override { return ""; }
        void RequestQuit(int) override {}
    } answers;
    SetUserPrompt(&answers);
    form.OnRename();
    SetUserPrompt(nullptr);
    EXPECT_TRUE(fs::exists(inbox / "WIND.GRB"));
    EXPECT_TRUE(fs::exists(inbox / "20070305_WP_00_06_12.grb"));
    EXPECT_EQ(ItemsOf((inbox / "WIND.GRB").string()), 9);
    EXPECT_EQ(form.m_ItemCount, 9);
}

TEST_F(FileOps, ArchiveMovesTheFileAndAsksBeforeReplacingAnArchivedOne) {
    RecordingPrompt prompt;
    prompt.answer = true;
    Load("WIND.GRB");
    form.OnArchive();
    EXPECT_EQ(prompt.boxes[0].caption, "GRIB File Archive");
    EXPECT_EQ(prompt.boxes[0].text.rfind("The file: 'WIND.GRB'\n\nwill be copied", 0), 0u);
    EXPECT_TRUE(fs::exists(inbox / "archived" / "WIND.GRB"));
    EXPECT_FALSE(fs::exists(inbox / "WIND.GRB"));
    EXPECT_EQ(form.m_ItemCount, 0);
    EXPECT_EQ(form.m_Selected, 0) << "the selection went with its item";

    // The same name again: the question, and No keeps both files and the tree.
    fs::remove(inbox / "archived" / "WIND.GRB");
    WriteFileText(inbox / "archived" / "WIND.GRB", "older");
    Load("WIND.GRB");
    prompt.boxes.clear();
    struct Answers : UserPrompt {
        int asked = 0;
        bool MessageBox(const std::string&, const std::string&, Buttons) override {
            return ++asked == 1;
        }
        std::string ChooseFolder(const std::string&) override { return ""; }
        void RequestQuit(int) override {}
    } answers;
    SetUserPrompt(&answers);
    form.OnArchive();
    SetUserPrompt(&prompt);
    EXPECT_EQ(answers.asked, 2);
    EXPECT_EQ(ReadFileText(inbox / "archived" / "WIND.GRB"), "older");
    EXPECT_TRUE(fs::exists(inbox / "WIND.GRB"));
    EXPECT_EQ(form.m_ItemCount, 9);
    // Yes replaces it.
    form.OnArchive();
    EXPECT_EQ(ReadFileText(inbox / "archived" / "WIND.GRB"), ReadFileText(WindPressure()));
    EXPECT_EQ(form.m_ItemCount, 0);
}

TEST_F(FileOps, DeleteRemovesTheFileAndItsMessagesAndNothingWithoutARecord) {
    RecordingPrompt prompt;
    prompt.answer = true;
    Load("WIND.GRB");
    const GribTreeItem group = form.m_Tree.Parent(form.m_Items[1]);
    form.OnTreeSelChanged(group);
    form.OnDelete();
    EXPECT_TRUE(prompt.boxes.empty()) << "a group carries no record";
    form.OnTreeSelChanged(form.m_Items[3]);
    form.OnDelete();
    EXPECT_EQ(prompt.boxes[0].caption, "GRIB File Delete");
    EXPECT_FALSE(fs::exists(inbox / "WIND.GRB"));
    EXPECT_EQ(form.m_ItemCount, 0);
    EXPECT_FALSE(form.m_Tree.Exists(group));
}

TEST_F(FileOps, DroppedFilesAreReportedInOneBox) {
    RecordingPrompt prompt;
    fs::copy_file(WindPressure(), dir / "a.grb");
    fs::copy_file(WindPressure(), dir / "b.bin");
    fs::copy_file(WindPressure(), dir / "c");
    WriteFileText(dir / "notes.txt", "hello");
    const std::vector<std::string> three = {(dir / "a.grb").string(), (dir / "b.bin").string(),
                                            (dir / "c").string()};
    form.OnDropFiles(three);
    ASSERT_EQ(prompt.boxes.size(), 1u);
    EXPECT_EQ(prompt.boxes[0].caption, "Result of Files Drag&Drop");
    std::string expected;
    for (const std::string& p : three) expected += "\nAdding...\t" + p + "\nGRIB File Added:\t" + p;
    EXPECT_EQ(prompt.boxes[0].text, expected);
    EXPECT_EQ(form.m_ItemCount, 27);
    EXPECT_TRUE(fs::exists(inbox / "b.bin") && fs::exists(dir / "b.bin"));

    const std::string text = (dir / "notes.txt").string(), gone = (dir / "gone.grb").string();
    form.OnDropFiles({text});
    EXPECT_EQ(prompt.boxes[1].caption, "Result of File Drag&Drop");
    EXPECT_EQ(prompt.boxes[1].text, "\nNot a GRIB file:\t" + text);
    form.OnDropFiles({gone});
    EXPECT_EQ(prompt.boxes[2].text, "\nCan't open file:\t" + gone);
    EXPECT_FALSE(fs::exists(inbox / "notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
}

TEST_F(FileOps, AFileFromTheOutsideFolderTakesAFreeNameAndMoves) {
    RecordingPrompt prompt;
    form.RefreshFolderList();
    EXPECT_EQ(form.m_FolderList, std::vector<std::string>{"<< no GRIB files found >>"});
    form.OnFolderClick(0);
    EXPECT_FALSE(form.m_FolderLoadEnabled);

    WriteFileText(outside / "notes.txt", "not grib");
    fs::copy_file(WindPressure(), outside / "WIND.GRB");
    fs::copy_file(WindPressure(), inbox / "WIND.GRB");
    form.RefreshFolderList();
    ASSERT_EQ(form.m_FolderList, std::vector<std::string>{"WIND.GRB"});
    EXPECT_NE(form.FolderCaption().find("Files in Folder : "), std::string::npos);
    form.OnFolderClick(0);
    EXPECT_TRUE(form.m_FolderLoadEnabled);
    form.OnLoadFolder();
    EXPECT_TRUE(prompt.boxes.empty());
    EXPECT_TRUE(fs::exists(inbox / "WIND001.GRB"));
    EXPECT_FALSE(fs::exists(outside / "WIND.GRB"));
    EXPECT_FALSE(fs::exists(outside / "WIND001.GRB")) << "never renamed in its own folder";
    EXPECT_EQ(ItemsOf((inbox / "WIND001.GRB").string()), 9);
    EXPECT_TRUE(form.m_FolderList.empty());

    // A file gone meanwhile: the list is refreshed.
    form.m_FolderList = {"gone.grb"};
    form.OnFolderClick(0);
    form.OnLoadFolder();
    EXPECT_EQ(form.m_FolderList, std::vector<std::string>{"<< no GRIB files found >>"});
    EXPECT_FALSE(form.m_FolderLoadEnabled);
}

TEST(GribFileSettings, TheOutsideFolderDefaultsToTheDownloadFolder) {
    TempDir dir;
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    const char* oldDownload = getenv("XDG_DOWNLOAD_DIR");
    const std::string savedDownload = oldDownload ? oldDownload : "";
    unsetenv("XDG_DOWNLOAD_DIR");
    WriteFileText(dir / "user-dirs.dirs",
                  "# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    kvo::profile::ProfileStore profile(dir / "kvo.ini");
    GribFilesForm form;
    form.LoadFileSettings(profile);
    EXPECT_EQ(form.m_OutsideFolder, std::string(getenv("HOME")) + "/Téléchargements/");
    setenv("XDG_DOWNLOAD_DIR", "/media/boat/dl", 1);
    form.LoadFileSettings(profile);
    EXPECT_EQ(form.m_OutsideFolder, "/media/boat/dl/");
    if (oldDownload)
        setenv("XDG_DOWNLOAD_DIR", savedDownload.c_str(), 1);
    else
        unsetenv("XDG_DOWNLOAD_DIR");
    EXPECT_EQ(form.m_SplitHeight, 188);
    profile.WriteString("Settings\\GRIBS", "Files_Airmail", "/srv//grib");
    profile.WriteInt("Settings\\GRIBS", "Files_SplitHgt", 240);
    form.LoadFileSettings(profile);
    EXPECT_EQ(form.m_OutsideFolder, "/srv/grib/");
    EXPECT_EQ(form.m_SplitHeight, 240);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
