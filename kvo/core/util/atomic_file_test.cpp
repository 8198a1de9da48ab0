// Whole-file saves where the file system has no hard links (FAT and exFAT
// memory sticks and cards): a free name is still written, a taken one still
// kept, and archive copies still land beside each other.
#include "kvo/core/util/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kvo/core/util/utils.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::testing::ReadFileText;
using kvo::testing::WriteFileText;

// What link() answers on vfat.
int NoHardLinks(const char*, const char*) {
    errno = EPERM;
    return -1;
}

struct NoHardLinksTest : ::testing::Test {
    void SetUp() override { SetLinkForTests(NoHardLinks); }
    void TearDown() override { SetLinkForTests(nullptr); }
    kvo::testing::TempDir dir;
};

TEST_F(NoHardLinksTest, AFreeNameIsWrittenAndATakenOneKept) {
    const std::string fresh = (dir / "new.wpt").string();
    const std::string taken = (dir / "old.wpt").string();
    WriteFileText(taken, "old");
    const struct {
        std::string path;
        bool written, exists;
        std::string text;
    } cases[] = {
        {fresh, true, false, "new"},
        {taken, false, true, "old"},
    };
    for (const auto& c : cases) {
        std::string why;
        bool exists = !c.exists;
        EXPECT_EQ(WriteFileAtomically(c.path, "new", &why, false, &exists), c.written)
            << c.path << ": " << why;
        EXPECT_EQ(exists, c.exists) << c.path;
        EXPECT_EQ(ReadFileText(c.path), c.text) << c.path;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
        << "no temporary is left behind";
}

TEST_F(NoHardLinksTest, ArchiveCopiesTakeTheNextFreeName) {
    WriteFileText(dir / "Passage.rte", "first");
    const std::string folder = dir.path().string() + "/";
    EXPECT_EQ(CUtils::ArchiveFile(folder, "Passage.rte", ""), 1);
    WriteFileText(dir / "Passage.rte", "second");
    EXPECT_EQ(CUtils::ArchiveFile(folder, "Passage.rte", ""), 1);
    std::vector<std::string> copies;
    for (const auto& e : fs::directory_iterator(dir / "archived"))
        copies.push_back(ReadFileText(e.path()));
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"first", "second"}));
}

}  // namespace

namespace {

// The process's umask as another thread sees it, from /proc (which reading
// leaves as it is); -1 where the kernel does not show it.
int UmaskSeenFromOutside() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return int(std::strtol(line.c_str() + 6, nullptr, 8));
    return -1;
}

// Files other threads create while a save runs must get the user's mode:
// the save never lets the umask drop to nothing, not even for a moment.
TEST(AtomicFile, ASaveNeverClearsTheUmaskOtherThreadsCreateFilesWith) {
    if (UmaskSeenFromOutside() < 0) GTEST_SKIP() << "no Umask line in /proc/self/status";
    kvo::testing::TempDir dir;
    // The umask as the program started with it: what saved files follow.
    const mode_t before = ::umask(022);
    ::umask(before);
    std::atomic<bool> done{false};
    std::atomic<int> cleared{0};
    std::thread watcher([&] {
        while (!done)
            if (UmaskSeenFromOutside() == 0) ++cleared;
    });
    const std::string path = (dir / "list.txt").string();
    for (int i = 0; i < 3000 && cleared == 0; ++i) ASSERT_TRUE(WriteFileAtomically(path, "x"));
    done = true;
    watcher.join();
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~before));
}

}  // namespace

// A file written in parts is whole only once committed: until then,
// and when the writer is dropped uncommitted, the old file stands and no
// temporary stays behind; a folder that cannot hold the file says why.
TEST(AtomicFile, AFileWrittenInPartsAppearsWholeOnlyWhenCommitted) {
    kvo::testing::TempDir dir;
    const fs::path file = dir / "big.gpx";
    WriteFileText(file, "old");
    auto temporaries = [&dir] {
        return std::count_if(fs::directory_iterator(dir.path()), fs::directory_iterator(),
                             [](const fs::directory_entry& e) {
                                 return e.path().filename().string().find(".tmp-") !=
                                        std::string::npos;
                             });
    };
    {
        AtomicFileWriter dropped(file.string());
        ASSERT_TRUE(dropped.Write("never "));
        EXPECT_EQ(temporaries(), 1);
    }
    EXPECT_EQ(ReadFileText(file), "old");
    EXPECT_EQ(temporaries(), 0);

    AtomicFileWriter writer(file.string());
    for (const char* part : {"one ", "", "two ", "three"}) ASSERT_TRUE(writer.Write(part));
    EXPECT_EQ(ReadFileText(file), "old");
    std::string error;
    ASSERT_TRUE(writer.Commit(&error)) << error;
    EXPECT_EQ(ReadFileText(file), "one two three");
    EXPECT_EQ(temporaries(), 0);

    AtomicFileWriter nowhere((dir / "no such folder" / "x.gpx").string());
    EXPECT_FALSE(nowhere.Write("text"));
    EXPECT_FALSE(nowhere.Commit(&error));
    EXPECT_EQ(error, std::strerror(ENOENT));
}
