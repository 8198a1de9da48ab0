/*
 * Checks who gets the lock when several holders want it: two objects in one process, a child that
 * died holding it, and a child that is still alive. The fixture points the runtime folder into a
 * temporary folder, so the tests never touch the user's real lock. The tests with a second process
 * fork a child and learn its result through the exit code or a pipe.
 */
#include "platform/instance/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "testing/test_support.h"

namespace {

using kvo::instance::InstanceLock;
using kvo::instance::LockResult;

class InstanceLockTest : public ::testing::Test {
  protected:
    // The "run" folder is only named here; TryAcquire creates it, which also leaves a test free to
    // put something else in its place.
    void SetUp() override { setenv("KVO_RUNTIME_DIR", (m_Dir.path() / "run").c_str(), 1); }
    void TearDown() override { unsetenv("KVO_RUNTIME_DIR"); }
    kvo::testing::TempDir m_Dir;
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    auto first = std::make_unique<InstanceLock>("_KVO_ROCKS_");
    ASSERT_EQ(first->TryAcquire(), LockResult::kAcquired) << first->error();
    EXPECT_EQ(first->TryAcquire(), LockResult::kAcquired);  // asking again is harmless

    // Refused even within one process, because flock belongs to the open file and each
    // InstanceLock opens the file for itself.
    InstanceLock second("_KVO_ROCKS_");
    EXPECT_EQ(second.TryAcquire(), LockResult::kAlreadyHeld);
    EXPECT_FALSE(second.held());

    InstanceLock other("another-name");
    EXPECT_EQ(other.TryAcquire(), LockResult::kAcquired);

    first.reset();
    EXPECT_EQ(second.TryAcquire(), LockResult::kAcquired);
}

TEST_F(InstanceLockTest, LockFileOfADeadProcessNeverBlocks) {
    // A child takes the lock and dies without any clean-up, as a crash would.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        InstanceLock lock("_KVO_ROCKS_");
        // _exit skips the destructor of lock, so only the kernel's closing of the descriptor
        // releases it.
        _exit(lock.TryAcquire() == LockResult::kAcquired ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    InstanceLock lock("_KVO_ROCKS_");
    EXPECT_TRUE(std::filesystem::exists(lock.file()));  // the stale file is still there
    EXPECT_EQ(lock.TryAcquire(), LockResult::kAcquired);
}

TEST_F(InstanceLockTest, ALivingHolderInAnotherProcessBlocks) {
    // The ready pipe tells the parent that the child has tried the lock; the done pipe keeps the
    // child alive until the parent has looked.
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        InstanceLock lock("_KVO_ROCKS_");
        char c = lock.TryAcquire() == LockResult::kAcquired ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    InstanceLock lock("_KVO_ROCKS_");
    EXPECT_EQ(lock.TryAcquire(), LockResult::kAlreadyHeld);
    (void)!write(done[1], &c, 1);
    // The child must be gone before the next try, as its lock lasts until its process ends.
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(lock.TryAcquire(), LockResult::kAcquired);
}

TEST_F(InstanceLockTest, AnUnusableRuntimeFolderIsReportedNotTakenForAnotherCopy) {
    // With a plain file at that path mkdir fails with EEXIST, which TryAcquire lets pass; the
    // folder check after it gives kUnavailable.
    kvo::testing::WriteFileText(m_Dir.path() / "run", "a file where the folder should be");
    InstanceLock lock("_KVO_ROCKS_");
    EXPECT_EQ(lock.TryAcquire(), LockResult::kUnavailable);
    EXPECT_FALSE(lock.error().empty());
}

}  // namespace
