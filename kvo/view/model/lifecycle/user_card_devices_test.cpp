/*
 * Runs StartUserCardDevices on a temporary copy of the demo cards, once with no card set-up and
 * once with the user's own. The fixture clears the environment, the profile and the chart library
 * around each test, since all of these are shared by the whole process. The tests then read the
 * device table, the current drive and the card files back through the card library's own calls.
 */
#include "kvo/view/model/lifecycle/user_card_devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/view/model/chart_view_model.h"
#include "platform/cardsetup/card_setup.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

class UserCards : public ::testing::Test {
  protected:
    void SetUp() override {
        // No set-up of the user's own: an empty config folder.
        setenv("XDG_CONFIG_HOME", m_Dir.path().c_str(), 1);
        // A value inherited from the shell would survive, because the start-up calls setenv
        // without overwriting.
        unsetenv(kvo::cards::kCardSetupVariable);
        kvo::profile::UseAppProfileFile(m_Dir / "kvo.ini");
        kvo::chartlib::ResetForTests();
    }
    void TearDown() override {
        // The start-up itself may have set this to a path inside m_Dir, which is deleted after
        // this method has run.
        unsetenv(kvo::cards::kCardSetupVariable);
        unsetenv("XDG_CONFIG_HOME");
        kvo::chartlib::ResetForTests();
    }
    // A copy of the checkout's demo root: the card images are opened for
    // writing, which a checkout that is not the user's own refuses.
    std::string DemoRoot() {
        const std::filesystem::path root = m_Dir / "demo";
        if (!std::filesystem::exists(root))
            std::filesystem::copy(kvo::testing::SourceDir() / "demo", root,
                                  std::filesystem::copy_options::recursive);
        // The slash is required: StartChartLibrary appends "Charts/" to the root as it stands.
        return root.string() + "/";
    }
    // Lists the current drive in directory order, so callers must DoCd first; a drive that cannot
    // be opened gives an empty list.
    static std::vector<std::string> Files() {
        std::vector<std::string> names;
        DirContext ctx;
        if (FS_OpenDir(nullptr, &ctx) != FS_OK) return names;
        while (FS_ReadDir(&ctx) == FS_OK) {
            if (ctx.entry->type == 0) continue;
            char name[FS_FILE_NAME_DUZ];
            BuildFileName(name, ctx.entry->name, ctx.entry->type);
            names.push_back(name);
        }
        return names;
    }
    kvo::testing::TempDir m_Dir;
};

TEST_F(UserCards, StartUpMountsTheDemoCardInTheRightSlotWithoutASetUp) {
    ChartViewModel view;
    const std::string root = DemoRoot();
    ASSERT_TRUE(view.StartChartLibrary(root));
    StartUserCardDevices(root);
    EXPECT_EQ(g_UserCardDevices[0], W32_USER_GetDevicePtr(0));
    EXPECT_EQ(g_UserCardDevices[1], W32_USER_GetDevicePtr(1));
    EXPECT_EQ(g_UserCardDevices[2], W32_DISK_GetDevicePtr(0));
    EXPECT_EQ(g_UserCardDevices[3], nullptr);
    // The count stops at the empty entry 3, though the table has five.
    EXPECT_EQ(FS_GetDevicesNum(), 3);
    // Letters count from 10 for A:, so 11 is B:.
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 11);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_OCARD);
    EXPECT_EQ(Files(), (std::vector<std::string>{"MARINAS.003", "NEEDLES.004", "PASSAGE.008"}));
    // The other demo drives answer too.
    ASSERT_EQ(DoCd("A:"), FS_OK);
    EXPECT_EQ(Files(), std::vector<std::string>{"HARBOURS.003"});
    ASSERT_EQ(DoCd("C:"), FS_OK);
    EXPECT_EQ(Files(), std::vector<std::string>{"BACKUP.004"});
    // A waypoint read from the card as the user-card transfer will.
    ASSERT_EQ(DoCd("B:"), FS_OK);
    const int16_t h = FS_OpenR("MARINAS.003");
    ASSERT_GE(h, 0);
    uint16_t family, pointClass;
    ASSERT_EQ(C2P_Do_Load_Start(h, 3, &family, &pointClass), FS_OK);
    MERStructure m;
    ASSERT_EQ(C2P_LoadFileOfMER(h, &m), FS_OK);
    EXPECT_STREQ(m.Name, "Cowes Yacht Haven");
    EXPECT_EQ(m.Type, 2);
    double lat = 0, lon = 0;
    ovMerc2Degree(m.y, m.x, &lat, &lon);
    // 1e-4 degrees of latitude is about 11 m, which leaves room for rounding in the Mercator
    // integers.
    EXPECT_NEAR(lat, 50.7622, 1e-4);
    EXPECT_NEAR(lon, -1.2967, 1e-4);
    FS_CloseR(h);
}

TEST_F(UserCards, TheUsersOwnSetUpIsKept) {
    kvo::testing::WriteFileText(m_Dir / "mine.ini", "usb = no\nparallel = no\n");
    setenv(kvo::cards::kCardSetupVariable, (m_Dir / "mine.ini").c_str(), 1);
    StartUserCardDevices(DemoRoot());
    EXPECT_STREQ(std::getenv(kvo::cards::kCardSetupVariable), (m_Dir / "mine.ini").c_str());
    // The table is filled whatever the set-up says; only the mount of B: fails, and that is merely
    // traced.
    EXPECT_EQ(FS_GetDevicesNum(), 3);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 10);  // "B:" found no reader: the first entry stays
}

}  // namespace
