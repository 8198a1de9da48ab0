// Taking a file into the GRIB inbox: the name it gets, that nothing there
// is ever replaced, and that a failed copy leaves nothing behind.
#include "kvo/weather/grib_inbox.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/weather/grib_files_form.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::testing::ReadFileText;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

TEST(GribInbox, TheFirstFourBytesSayWhatAFileIs) {
    TempDir dir;
    WriteFileText(dir / "a.bin", "GRIB\x01\x02");
    WriteFileText(dir / "b.bin", "GRI");
    WriteFileText(dir / "c.bin", "not a grib");
    EXPECT_EQ(IsGribFile((dir / "a.bin").string()), kIsGribFile);
    EXPECT_EQ(IsGribFile((dir / "b.bin").string()), kNotGribFile) << "too short";
    EXPECT_EQ(IsGribFile((dir / "c.bin").string()), kNotGribFile);
    EXPECT_EQ(IsGribFile((dir / "missing.bin").string()), kGribFileUnreadable);
}

TEST(GribInbox, ANameKeepsOnlyItsSafeBaseName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/sailor/Downloads/reply.grb", "reply.grb"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Mail\\Forecast.MSG", "Forecast.MSG"},
        {"/tmp/..", "dropped.grb"},
        {"/tmp/.", "dropped.grb"},
        {"/tmp/folder/", "dropped.grb"},
        {"", "dropped.grb"},
        {"we\x01ird\n.bin", "weird.bin"},
        {"..\\..\\win\\evil.grb", "evil.grb"},
        {"a<b>c:d|e?f*g\"h.grb", "abcdefgh.grb"},
        {"x..y.grb", "xy.grb"},
        {". .", "dropped.grb"},
        {".hidden.grb", "hidden.grb"},
    };
    for (const auto& c : cases) EXPECT_EQ(SafeInboxName(c.path), c.name) << c.path;
}

TEST(GribInbox, AnExistingFileIsNeverReplaced) {
    TempDir src, inbox;
    const std::string folder = inbox.path().string() + "/";
    WriteFileText(src / "wind.grb", "GRIB new");
    WriteFileText(inbox / "wind.grb", "GRIB old");
    WriteFileText(inbox / "wind001.grb", "GRIB older");
    const InboxCopy copy = BringIntoInbox((src / "wind.grb").string(), folder, false);
    ASSERT_TRUE(copy.ok) << copy.error;
    EXPECT_EQ(copy.path, folder + "wind002.grb");
    EXPECT_EQ(ReadFileText(inbox / "wind.grb"), "GRIB old");
    EXPECT_EQ(ReadFileText(inbox / "wind001.grb"), "GRIB older");
    EXPECT_EQ(ReadFileText(inbox / "wind002.grb"), "GRIB new");
    EXPECT_EQ(FreeInboxName(folder, "noext"), "noext");
    WriteFileText(inbox / "noext", "x");
    EXPECT_EQ(FreeInboxName(folder, "noext"), "noext001");
    // A link in the inbox takes its name too, and is never written through.
    fs::create_symlink(src / "elsewhere.grb", inbox / "link.grb");
    WriteFileText(src / "link.grb", "GRIB linked");
    const InboxCopy linked = BringIntoInbox((src / "link.grb").string(), folder, false);
    ASSERT_TRUE(linked.ok);
    EXPECT_EQ(linked.path, folder + "link001.grb");
    EXPECT_FALSE(fs::exists(src / "elsewhere.grb"));
    EXPECT_EQ(ReadFileText(src / "wind.grb"), "GRIB new") << "the dropped file stays";
}

TEST(GribInbox, ALargeFileIsCopiedWhole) {
    TempDir src, inbox;
    // More than a few copy blocks, with a short last one.
    std::string bytes = "GRIB";
    for (int i = 0; i < 12345; ++i) bytes += static_cast<char>(i * 7);
    WriteFileText(src / "big.bin", bytes);
    const InboxCopy copy =
        BringIntoInbox((src / "big.bin").string(), inbox.path().string() + "/", false);
    ASSERT_TRUE(copy.ok) << copy.error;
    EXPECT_EQ(ReadFileText(copy.path), bytes);
}

// Reading a folder fails at once: a short first block that is an error,
// not the end of the data. The empty copy is removed and the error said.
TEST(GribInbox, AReadErrorIsNotTheEndAndLeavesNoPartialCopy) {
    TempDir src, inbox;
    fs::create_directories(src / "folder.grb");
    const InboxCopy copy =
        BringIntoInbox((src / "folder.grb").string(), inbox.path().string() + "/", false);
    EXPECT_FALSE(copy.ok);
    EXPECT_EQ(copy.error, "read error");
    EXPECT_TRUE(fs::is_empty(inbox.path()));
}

TEST(GribInbox, AFileAlreadyInTheInboxStaysWhereItIs) {
    TempDir inbox;
    WriteFileText(inbox / "here.grb", "GRIB");
    const std::string folder = inbox.path().string() + "/";
    const InboxCopy copy = BringIntoInbox(folder + "here.grb", folder, true);
    ASSERT_TRUE(copy.ok);
    EXPECT_EQ(copy.path, folder + "here.grb");
    EXPECT_EQ(std::distance(fs::directory_iterator(inbox.path()), fs::directory_iterator()), 1);
}

TEST(GribInbox, TheFileManagerReportsWhatItTook) {
    TempDir src, inbox;
    GribFilesForm form;
    form.m_InboxFolder = inbox.path().string();  // without its '/'
    WriteFileText(src / "odd.dat", "GRIB");
    const std::string took = AddGribFile(form, (src / "odd.dat").string(), 1);
    EXPECT_EQ(took, "\nGRIB File Added:\t" + (src / "odd.dat").string());
    EXPECT_TRUE(fs::exists(inbox / "odd.dat"));
    EXPECT_TRUE(fs::exists(src / "odd.dat")) << "a dropped file is copied";
    fs::create_directories(src / "bad.dat");
    EXPECT_EQ(AddGribFile(form, (src / "bad.dat").string(), 1), "\nFailed to move file:\tbad.dat");
}

}  // namespace
