// Starting a program without waiting for it: its end arrives through the UI
// queue with its exit status; a missing program is reported at once.

#include "platform/process/program_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace kvo::process {
namespace {

using namespace std::chrono_literals;

TEST(SpawnLauncher, StartsWithoutWaitingAndReportsTheExitStatusOnTheUiThread) {
    kvo::testing::TempDir dir;
    SpawnLauncher launcher;
    int status = -1;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(launcher.Start("/bin/sh",
                             {"-c", "sleep 2; echo \"$1\" > \"$2\"; exit 3", "sh", "auto",
                              (dir / "args").string()},
                             [&](int s) { status = s; }),
              0);
    // Well below the child's 2 s, on a machine however busy.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "Start must not wait";
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return status != -1; }));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "args"), "auto\n");
}

TEST(SpawnLauncher, AProgramEndedByASignalReports128PlusTheSignal) {
    SpawnLauncher launcher;
    int status = -1;
    ASSERT_EQ(launcher.Start("/bin/sh", {"-c", "kill -TERM $$"}, [&](int s) { status = s; }), 0);
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return status != -1; }));
    EXPECT_EQ(status, 128 + 15);
}

TEST(SpawnLauncher, AMissingProgramIsReportedAtOnce) {
    kvo::testing::TempDir dir;
    SpawnLauncher launcher;
    bool ended = false;
    EXPECT_EQ(launcher.Start((dir / "Linkscout").string(), {"auto"}, [&](int) { ended = true; }),
              ENOENT);
    kvo::testing::WriteFileText(dir / "not-executable", "#!/bin/sh\n");
    EXPECT_EQ(launcher.Start((dir / "not-executable").string(), {}, [&](int) { ended = true; }),
              EACCES);
    kvo::testing::DrainUiUntil([] { return false; }, 50ms);
    EXPECT_FALSE(ended);
}

}  // namespace
}  // namespace kvo::process
