/*
 * Checks the demo folder of the source tree against what the program expects of its data root: the
 * listed subfolders exist, and a program path set inside the folder makes it the root, where paths
 * with backslashes and other letter case still resolve.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

// The folders the program reads and writes below its data root.
const char* const kLayout[] = {
    "LogFiles",     "Media/Sounds",     "Media/Sounds/TTS", "PastTracks",  "PastTracks/Polars",
    "Routes",       "Routes/TrackBack", "Waypoints",        "GRIBS/INBOX", "GRIBS/INBOX/temp",
    "GRIBS/TABLES", "Charts",           "DemoCharts",       "UserCard",
};

TEST(DemoRoot, HoldsTheDataRootLayout) {
    const auto demo = kvo::testing::SourceDir() / "demo";
    for (const char* folder : kLayout)
        EXPECT_TRUE(std::filesystem::is_directory(demo / folder)) << folder;
}

TEST(DemoRoot, IsFoundAsTheProgramFolder) {
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    const auto demo = kvo::testing::SourceDir() / "demo";
    // Only the folder of this path counts: the root expected below is the path without its last
    // part, plus a closing slash.
    kvo::util::SetProgramPathForTests((demo / "KVO").string());
    EXPECT_EQ(CUtils::GetDataRootPath(), demo.string() + "/");
    // Spellings of the program's older paths find the same folders.
    EXPECT_EQ(CUtils::DataRootFile("logfiles\\!messages.txt"),
              (demo / "LogFiles" / "!messages.txt").string());
    EXPECT_EQ(CUtils::DataRootFile("GRIBS\\tables\\KVO_GRIB_TABLE.txt"),
              (demo / "GRIBS" / "TABLES" / "KVO_GRIB_TABLE.txt").string());
    // The program path outlives the test, so the demo folder must not stay set for later ones.
    kvo::util::SetProgramPathForTests("");
}

}  // namespace
