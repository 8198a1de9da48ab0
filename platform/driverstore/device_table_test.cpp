#include "platform/driverstore/device_table.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_support.h"

namespace {

using kvo::driverstore::DeviceNode;
using kvo::driverstore::DeviceTable;
using kvo::driverstore::ParseDeviceTable;

TEST(DeviceTable, WritesAndReadsBackEveryField) {
    DeviceTable table;
    table.pending_installs = true;
    table.devices.push_back({"USB\\VID_F0A5&PID_0101\\5&2A1C&0&1",
                             {"USB\\VID_F0A5&PID_0101&REV_0100", "USB\\VID_F0A5&PID_0101"},
                             true,
                             0x20,
                             0x0180200A,
                             "oem3.inf",
                             "04/20/2005,1.0.0.1"});
    table.devices.push_back(
        {"USB\\VID_F0A5&PID_0102\\6&1", {"odd, \"quoted\"; 100% id\\"}, false, 0, 0, "", ""});
    kvo::testing::TempDir dir;
    ASSERT_TRUE(WriteDeviceTable(dir / "devices.txt", table));
    const auto back = kvo::driverstore::ReadDeviceTable(dir / "devices.txt");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->pending_installs);
    ASSERT_EQ(back->devices.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const DeviceNode& a = table.devices[i];
        const DeviceNode& b = back->devices[i];
        EXPECT_EQ(b.instance_id, a.instance_id);
        EXPECT_EQ(b.hardware_ids, a.hardware_ids);
        EXPECT_EQ(b.present, a.present);
        EXPECT_EQ(b.config_flags, a.config_flags);
        EXPECT_EQ(b.status, a.status);
        EXPECT_EQ(b.inf, a.inf);
        EXPECT_EQ(b.driver_ver, a.driver_ver);
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "devices.txt.new"));
}

// The temporary file's name is fixed: a link planted under it is not
// written through.
TEST(DeviceTable, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
    namespace fs = std::filesystem;
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "victim.txt", "keep me");
    fs::create_symlink(dir / "victim.txt", dir / "devices.txt.new");
    DeviceTable table;
    table.devices.push_back(
        {"USB\\VID_F0A5&PID_0101\\1", {"USB\\VID_F0A5&PID_0101"}, true, 0, 0, "", ""});
    ASSERT_TRUE(WriteDeviceTable(dir / "devices.txt", table));
    EXPECT_EQ(kvo::testing::ReadFileText(dir / "victim.txt"), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "devices.txt")));
    ASSERT_TRUE(kvo::driverstore::ReadDeviceTable(dir / "devices.txt"));
}

TEST(DeviceTable, ReadsAHandWrittenTable) {
    const DeviceTable table = ParseDeviceTable(
        "; a reader someone plugged in\n"
        "[usb\\vid_f0a5&pid_0101\\1]\n"
        "HardwareIDs = USB\\VID_F0A5&PID_0101&REV_0100, USB\\VID_F0A5&PID_0101\n"
        "present=1\nConfigFlags=32\n"
        "[Notes]\nnot=a device\n");
    EXPECT_FALSE(table.pending_installs);
    ASSERT_EQ(table.devices.size(), 1u);
    EXPECT_EQ(table.devices[0].hardware_ids.size(), 2u);
    EXPECT_TRUE(table.devices[0].present);
    EXPECT_EQ(table.devices[0].config_flags, 0x20u);
    EXPECT_EQ(table.devices[0].inf, "");
    DeviceTable copy = table;
    EXPECT_NE(copy.Find("USB\\VID_F0A5&PID_0101\\1"), nullptr);
}

TEST(DeviceTable, AMissingFileIsEmptyAndAFolderIsUnreadable) {
    kvo::testing::TempDir dir;
    const auto missing = kvo::driverstore::ReadDeviceTable(dir / "none.txt");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->devices.empty());
    EXPECT_FALSE(kvo::driverstore::ReadDeviceTable(dir.path()));
}

}  // namespace
