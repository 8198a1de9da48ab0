// A save whose flush to the disk fails (a full or failing card): the old
// profile stays, the failure is reported, and nothing is left open. A save
// behind whose flush the disk holds up keeps no reader waiting.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {
std::atomic<bool> g_fail_fsync{false};
// While set, a flush waits as a busy disk makes it wait; g_in_fsync says one does.
std::atomic<bool> g_hold_fsync{false};
std::atomic<bool> g_in_fsync{false};
}  // namespace

// Stands in for the C library's fsync in this test program, so a flush can
// be made to fail as a failing disk would, or to take as long as a busy one.
extern "C" int fsync(int fd) {
    if (g_fail_fsync) {
        errno = EIO;
        return -1;
    }
    g_in_fsync = true;
    while (g_hold_fsync) std::this_thread::yield();
    g_in_fsync = false;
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

// The condition within a deadline long enough for any machine.
template <class Condition>
bool Within(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(ProfileStoreFlush, ASaveBehindHeldUpByTheDiskKeepsNoReaderWaiting) {
    TempDir dir;
    {
        ProfileStore p(dir / "kvo.ini");
        g_hold_fsync = true;
        p.WriteStringSavedBehind("Settings\\SerialPorts", "COM1", "/dev/ttyUSB0");
        ASSERT_TRUE(Within([] { return g_in_fsync.load(); })) << "the worker never saved";
        // Asked on another thread, so that a reader kept waiting fails the
        // test instead of hanging it.
        auto read = std::async(std::launch::async, [&p] {
            return p.GetString("Settings\\SerialPorts", "COM1", "") + " " +
                   std::to_string(p.ValueNames("Settings\\SerialPorts").size());
        });
        const bool answered = read.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        // A save asked for while the worker's is on its way lands after it.
        auto later = std::async(std::launch::async,
                                [&p] { return p.WriteString("Settings", "Name", "later"); });
        g_hold_fsync = false;
        EXPECT_TRUE(answered) << "a reader waited for the disk";
        EXPECT_EQ(read.get(), "/dev/ttyUSB0 1");
        EXPECT_TRUE(later.get());
    }  // the store waits for its worker
    ProfileStore again(dir / "kvo.ini");
    EXPECT_EQ(again.GetString("Settings\\SerialPorts", "COM1", ""), "/dev/ttyUSB0");
    EXPECT_EQ(again.GetString("Settings", "Name", ""), "later");
}

TEST(ProfileStoreFlush, ASaveBehindIsInTheFileOnceTheStoreIsGone) {
    TempDir dir;
    {
        ProfileStore p(dir / "kvo.ini");
        p.WriteStringSavedBehind("Settings\\SerialPorts", "COM2", "/dev/ttyACM0");
        EXPECT_EQ(p.GetString("Settings\\SerialPorts", "COM2", ""), "/dev/ttyACM0");
    }
    EXPECT_EQ(ProfileStore(dir / "kvo.ini").GetString("Settings\\SerialPorts", "COM2", ""),
              "/dev/ttyACM0");
}

}  // namespace
