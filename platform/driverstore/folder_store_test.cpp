#include "platform/driverstore/folder_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "platform/driverstore/device_table.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using kvo::driverstore::DeviceNode;
using kvo::driverstore::DeviceTable;
using kvo::driverstore::FolderDriverStore;
using kvo::driverstore::InfContext;
using kvo::driverstore::kNoInf;
using kvo::driverstore::StoreError;
using kvo::testing::ReadFileText;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

const char* const kTrxId = "USB\\VID_F0A5&PID_0101";

std::string InfText(const char* driverVer) {
    return std::string("[Version]\nSignature=\"$Windows NT$\"\nDriverVer=") + driverVer +
           "\n[Manufacturer]\n%M%=Orvane\n[Orvane]\n%D%=I, USB\\VID_F0A5&PID_0101\n"
           "[Strings]\nM=Orvane\nD=\"TRX reader\"\n";
}

class FolderStoreTest : public ::testing::Test {
  protected:
    TempDir dir;
    FolderDriverStore store{(dir / "store").string()};

    void SetDevices(std::vector<DeviceNode> devices) {
        DeviceTable table;
        table.devices = std::move(devices);
        ASSERT_TRUE(WriteDeviceTable(store.DeviceTablePath(), table));
    }
    DeviceTable Devices() { return *kvo::driverstore::ReadDeviceTable(store.DeviceTablePath()); }
    std::string WriteInf(const std::string& name, const std::string& text) {
        WriteFileText(dir / name, text);
        return (dir / name).string();
    }
};

TEST_F(FolderStoreTest, IsCreatedOnFirstUseAsAWindowsFolder) {
    EXPECT_TRUE(fs::is_directory(dir / "store/INF"));
    EXPECT_TRUE(fs::is_directory(dir / "store/system32/drivers"));
    EXPECT_TRUE(fs::exists(dir / "store/devices.txt"));
    EXPECT_EQ(store.WindowsFolder(), (dir / "store").string());
    EXPECT_TRUE(store.UserIsAdministrator());
    EXPECT_FALSE(store.PendingInstalls());
    EXPECT_EQ(store.Version().major, 6);
    EXPECT_EQ(store.Version().minor, 1);

    WriteFileText(store.DeviceTablePath(), "[Device Manager]\nPendingInstalls=1\n");
    EXPECT_TRUE(store.PendingInstalls());
}

TEST_F(FolderStoreTest, FileNamesMatchWithoutRegardToCase) {
    WriteFileText(dir / "store/INF/oem0.inf", "x");
    WriteFileText(dir / "store/INF/oem0.PNF", "x");
    WriteFileText(dir / "store/INF/other.inf", "x");
    EXPECT_TRUE(store.FileExists((dir / "store/inf/OEM0.INF").string()));
    EXPECT_EQ(store.FindFiles((dir / "store/inf").string(), "OEM*.INF"),
              std::vector<std::string>{"oem0.inf"});
    fs::permissions(dir / "store/INF/oem0.PNF", fs::perms::owner_read);
    EXPECT_TRUE(store.ClearReadOnly((dir / "store/INF/OEM0.pnf").string()));
    EXPECT_TRUE(store.DeleteFile((dir / "store/INF/OEM0.pnf").string()));
    EXPECT_FALSE(fs::exists(dir / "store/INF/oem0.PNF"));
    EXPECT_FALSE(store.DeleteFile((dir / "store/INF/oem0.PNF").string()));

    struct {
        const char* pattern;
        const char* name;
        bool match;
    } const wild[] = {{"OEM*.INF", "oem12.inf", true},
                      {"OEM*.INF", "oem12.inf.bak", false},
                      {"*.sys", "ORVANETRX.SYS", true},
                      {"*.sys", "sys", false},
                      {"o?m*", "oem", true},
                      {"*a*b*", "xxaxxbxx", true},
                      {"*a*b", "xxaxxbxxc", false},
                      {"*", "", true}};
    for (const auto& w : wild)
        EXPECT_EQ(kvo::driverstore::WildcardMatch(w.pattern, w.name), w.match)
            << w.pattern << " " << w.name;
}

TEST_F(FolderStoreTest, OpensOnlyWindows4InfsAndWalksTheirLines) {
    const std::string good = WriteInf("good.inf", InfText("01/01/2010,1.0.0.0"));
    EXPECT_EQ(store.OpenInf(WriteInf("old.inf", "[Version]\nSignature=$Windows 3.1$\n")), kNoInf);
    EXPECT_EQ(store.OpenInf((dir / "none.inf").string()), kNoInf);

    const auto inf = store.OpenInf(good);
    ASSERT_NE(inf, kNoInf);
    InfContext line;
    ASSERT_TRUE(store.FindFirstLine(inf, "manufacturer", "", line));
    std::string text;
    ASSERT_TRUE(store.GetStringField(line, 1, text));
    EXPECT_EQ(text, "Orvane");
    ASSERT_TRUE(store.FindFirstLine(inf, text, "", line));
    ASSERT_TRUE(store.GetStringField(line, 0, text));
    EXPECT_EQ(text, "TRX reader");
    EXPECT_FALSE(store.GetStringField(line, 3, text));
    EXPECT_FALSE(store.FindNextLine(line, line));
    EXPECT_FALSE(store.FindFirstLine(inf, "Version", "NoSuchKey", line));
    store.CloseInf(inf);
    EXPECT_FALSE(store.FindFirstLine(inf, "Version", "", line));
}

TEST_F(FolderStoreTest, CopiesAnInfOnceAsAnOemInfWithItsPnfTwin) {
    const std::string a = WriteInf("a.inf", InfText("01/01/2010,1.0.0.0"));
    const std::string b = WriteInf("b.inf", InfText("01/01/2011,1.0.0.0"));
    std::string name;
    ASSERT_EQ(store.CopyOemInf(a, name), StoreError::kNone);
    EXPECT_EQ(name, "oem0.inf");
    EXPECT_EQ(ReadFileText(dir / "store/INF/oem0.inf"), InfText("01/01/2010,1.0.0.0"));
    EXPECT_NE(ReadFileText(dir / "store/INF/oem0.PNF").find("OriginalInfName=a.inf"),
              std::string::npos);
    ASSERT_EQ(store.CopyOemInf(a, name), StoreError::kNone);
    EXPECT_EQ(name, "oem0.inf");
    ASSERT_EQ(store.CopyOemInf(b, name), StoreError::kNone);
    EXPECT_EQ(name, "oem1.inf");
    EXPECT_EQ(store.FindFiles(store.InfFolder(), "*"),
              (std::vector<std::string>{"oem0.PNF", "oem0.inf", "oem1.PNF", "oem1.inf"}));

    EXPECT_EQ(store.CopyOemInf((dir / "none.inf").string(), name), StoreError::kFileNotFound);
    EXPECT_EQ(store.CopyOemInf(WriteInf("c.inf", "not an inf"), name), StoreError::kInfNotReadable);
}

// The driver update by the device table: which devices take the INF.
TEST_F(FolderStoreTest, UpdatesPresentMatchingDevicesWhenNewerOrForced) {
    struct Case {
        const char* what;
        std::vector<DeviceNode> devices;
        uint32_t flags;
        StoreError error;
        const char* infAfter;  // of the first device
    };
    const DeviceNode noDriver{"USB\\VID_F0A5&PID_0101\\1",
                              {"USB\\VID_F0A5&PID_0101&REV_0100", kTrxId},
                              true,
                              0x20,
                              0,
                              "",
                              ""};
    DeviceNode older = noDriver;
    older.inf = "oem7.inf";
    older.driver_ver = "01/01/2009,9.0.0.0";  // a higher version, an older date
    DeviceNode same = older;
    same.driver_ver = "03/02/2010,6.0.0.1002";
    DeviceNode newer = older;
    newer.driver_ver = "03/02/2010,6.0.0.1003";
    DeviceNode absent = noDriver;
    absent.present = false;
    DeviceNode neighbour = noDriver;
    neighbour.hardware_ids = {"USB\\VID_F0A5&PID_01011", "USB\\VID_F0A5&PID_010"};
    DeviceNode lowerCase = noDriver;
    lowerCase.hardware_ids = {"usb\\vid_f0a5&pid_0101"};

    const Case cases[] = {
        {"no device at all", {}, 0, StoreError::kNoSuchDevinst, nullptr},
        {"the device is not plugged in", {absent}, 0, StoreError::kNoSuchDevinst, ""},
        {"IDs that only begin or end alike", {neighbour}, 0, StoreError::kNoSuchDevinst, ""},
        {"a device without a driver", {noDriver}, 0, StoreError::kNone, "oem0.inf"},
        {"IDs in another letter case", {lowerCase}, 0, StoreError::kNone, "oem0.inf"},
        {"a driver of an older date", {older}, 0, StoreError::kNone, "oem0.inf"},
        {"the same driver", {same}, 0, StoreError::kNoMoreItems, "oem7.inf"},
        {"a newer driver", {newer}, 0, StoreError::kNoMoreItems, "oem7.inf"},
        {"a newer driver, forced", {newer}, 1, StoreError::kNone, "oem0.inf"},
        {"unknown flags", {noDriver}, 0x10, StoreError::kInvalidFlags, ""},
    };
    const std::string inf = WriteInf("ovtrxx64.inf", InfText("03/02/2010,6.0.0.1002"));
    for (const Case& c : cases) {
        SetDevices(c.devices);
        bool reboot = true;
        EXPECT_EQ(store.UpdateDriverForDevices(kTrxId, inf, c.flags, reboot), c.error) << c.what;
        EXPECT_FALSE(reboot);
        const DeviceTable after = Devices();
        if (!c.infAfter) continue;
        ASSERT_EQ(after.devices.size(), 1u) << c.what;
        EXPECT_EQ(after.devices[0].inf, c.infAfter) << c.what;
        if (c.error == StoreError::kNone) {
            EXPECT_EQ(after.devices[0].driver_ver, "03/02/2010,6.0.0.1002") << c.what;
            EXPECT_EQ(after.devices[0].config_flags & kvo::driverstore::kConfigFlagReinstall, 0u);
            EXPECT_EQ(after.devices[0].status, kvo::driverstore::kNodeStatusStarted);
            EXPECT_TRUE(fs::exists(dir / "store/INF/oem0.PNF"));
        }
    }

    SetDevices({noDriver});
    bool reboot = false;
    EXPECT_EQ(store.UpdateDriverForDevices(kTrxId, (dir / "none.inf").string(), 0, reboot),
              StoreError::kFileNotFound);
    EXPECT_EQ(store.UpdateDriverForDevices(kTrxId, "ovtrxx64.inf", 0, reboot),
              StoreError::kFileNotFound)
        << "the update takes a full path";
}

TEST_F(FolderStoreTest, ListsReadsWritesAndRemovesDeviceNodes) {
    SetDevices({{"USB\\VID_F0A5&PID_0101\\1", {kTrxId}, true, 0, 0x0180200A, "", ""},
                {"USB\\VID_F0A5&PID_0101\\2", {kTrxId}, false, 0, 0, "", ""},
                {"HID\\VID_F0A5&PID_0101\\3", {kTrxId}, true, 0, 0, "", ""},
                {"USB\\VID_F0A5&PID_0102\\4", {}, false, 0, 0, "", ""}});
    EXPECT_EQ(store.ListUsbDevices(true), std::vector<std::string>{"USB\\VID_F0A5&PID_0101\\1"});
    EXPECT_EQ(store.ListUsbDevices(false)->size(), 3u);
    EXPECT_EQ(store.ReadHardwareIds("USB\\VID_F0A5&PID_0102\\4"), std::vector<std::string>{});
    EXPECT_EQ(store.ReadHardwareIds("USB\\NONE\\1"), std::nullopt);

    EXPECT_EQ(store.QueryNodeStatus("USB\\VID_F0A5&PID_0101\\1").answer, 0u);
    EXPECT_EQ(store.QueryNodeStatus("USB\\VID_F0A5&PID_0101\\1").status, 0x0180200Au);
    EXPECT_EQ(store.QueryNodeStatus("USB\\VID_F0A5&PID_0101\\2").answer,
              kvo::driverstore::kNodeNotPresent);

    EXPECT_TRUE(store.WriteConfigFlags("USB\\VID_F0A5&PID_0101\\2", 0x20));
    EXPECT_EQ(store.ReadConfigFlags("USB\\VID_F0A5&PID_0101\\2"), 0x20u);
    EXPECT_FALSE(store.WriteConfigFlags("USB\\NONE\\1", 0x20));

    EXPECT_EQ(store.RemoveDevice("USB\\VID_F0A5&PID_0101\\1"), StoreError::kNone);
    EXPECT_EQ(store.RemoveDevice("USB\\VID_F0A5&PID_0101\\1"), StoreError::kNoSuchDevinst);
    EXPECT_EQ(Devices().devices.size(), 3u);
}

}  // namespace

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = getenv(name)) m_Old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_Old ? setenv(m_Name, m_Old->c_str(), 1) : unsetenv(m_Name); }

  private:
    const char* m_Name;
    std::optional<std::string> m_Old;
};

TEST(DefaultStoreRoot, IsNamedByTheEnvironmentOrBelowTheUsersDataFolder) {
    using kvo::driverstore::DefaultStoreRoot;
    ScopedEnv home("HOME", "/home/skipper");
    {
        ScopedEnv store("KVO_DRIVER_STORE", "/tmp/store");
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DefaultStoreRoot(), "/tmp/store");
    }
    {
        ScopedEnv store("KVO_DRIVER_STORE", nullptr);
        ScopedEnv data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DefaultStoreRoot(), "/data/tidewisp/driverstore");
    }
    ScopedEnv store("KVO_DRIVER_STORE", "");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DefaultStoreRoot(), "/home/skipper/.local/share/tidewisp/driverstore");
}

}  // namespace
