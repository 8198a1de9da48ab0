// A save whose flush to the disk fails (a full or failing card): the old
// profile stays, the failure is reported, and nothing is left open.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {
std::atomic<bool> g_fail_fsync{false};
}  // namespace

// Stands in for the C library's fsync in this test program, so a flush can
// be made to fail as a failing disk would.
extern "C" int fsync(int fd) {
    if (g_fail_fsync) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

using kvo::profile::ProfileStore;
using kvo::testing::TempDir;

size_t OpenDescriptors() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(ProfileStoreFlush, AFailedFlushKeepsTheOldFileReportsAndLeaksNothing) {
    TempDir dir;
    ProfileStore p(dir / "kvo.ini");
    ASSERT_TRUE(p.WriteString("Settings", "Name", "old"));
    const std::string saved = kvo::testing::ReadFileText(dir / "kvo.ini");

    const size_t before = OpenDescriptors();
    g_fail_fsync = true;
    const bool ok = p.WriteString("Settings", "Name", "new");
    g_fail_fsync = false;

    EXPECT_FALSE(ok);
    EXPECT_NE(p.LastError().find("cannot flush"), std::string::npos) << p.LastError();
    EXPECT_EQ(OpenDescriptors(), before) << "the temporary file is still open";
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "kvo.ini"), saved);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "the temporary file is left behind";
}

}  // namespace
