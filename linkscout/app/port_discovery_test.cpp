#include "linkscout/app/port_discovery.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/serial/serial_devices.h"
#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace linkscout {
namespace {

namespace fs = std::filesystem;
using kvo::testing::PtyPair;

// A machine whose USB adapters are pseudo-terminals behind by-id links.
struct Machine {
    Machine() : store(dir / "kvo.ini") {
        fs::create_directories(ById());
        roots.dev = dir / "dev";
        roots.sys = dir / "sys";
    }
    fs::path ById() const { return dir / "dev" / "serial" / "by-id"; }
    // The adapter's product as sysfs tells it.
    void Describe(const PtyPair& pty, const std::string& product) {
        const fs::path usb = dir / "sys" / "devices" / product / "1-1:1.0";
        fs::create_directories(usb);
        kvo::testing::WriteFileText(usb.parent_path() / "product", product);
        const fs::path entry =
            dir / "sys" / "class" / "tty" / fs::path(pty.TerminalPath()).filename();
        fs::create_directories(entry);
        fs::create_directory_symlink(usb, entry / "device");
    }
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    DeviceRoots roots;
};

TEST(PortDiscovery, OpenErrorsAsStateTexts) {
    const std::tuple<int, const char*, bool> cases[] = {{0, "Opens OK", true},
                                                        {EACCES, "Access denied [5]", true},
                                                        {EPERM, "Access denied [5]", true},
                                                        {EBUSY, "In use [32]", true},
                                                        {EWOULDBLOCK, "In use [32]", true},
                                                        {ETIMEDOUT, "Timeout Error [121]", true},
                                                        {ENOENT, "Not found [2]", false},
                                                        {ENODEV, "Not found [2]", false},
                                                        {ENXIO, "Not found [2]", false},
                                                        {EIO, "Failed [31]", false},
                                                        {EINVAL, "Error [22]", false}};
    for (const auto& [error, text, kept] : cases) {
        const OpenState state = OpenStateFromError(error);
        EXPECT_EQ(text, state.text) << error;
        EXPECT_EQ(kept, state.kept) << error;
    }
}

TEST(PortDiscovery, RowsKeepTheirNumbersAndTellAHeldPort) {
    Machine m;
    PtyPair gps(m.ById() / "usb-A_GPS-if00");
    PtyPair modem(m.ById() / "usb-B_Modem-if00");
    PtyPair silent(m.ById() / "usb-C_Silent-if00");
    fs::create_symlink("/dev/pts/no-such-terminal", m.ById() / "usb-D_Gone-if00");
    m.Describe(gps, "u-blox GNSS receiver");
    m.store.WriteString(kvo::serial::SerialPortMap::kSection, "COM5", silent.Path());
    kvo::serial::TermiosPort other_program;
    ASSERT_EQ(other_program.Open(modem.Path(), 9, 0, 1000, 1000, {}), kvo::serial::kPortOk);

    const std::vector<PortRow> rows = DiscoverPorts(m.store, m.roots);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].com, "COM1");
    EXPECT_EQ(rows[0].device, gps.Path());
    EXPECT_EQ(rows[0].description, "u-blox GNSS receiver");
    EXPECT_EQ(rows[0].status, "Opens OK");
    EXPECT_EQ(rows[0].nmea, "??");
    EXPECT_EQ(rows[0].baud, "??");
    EXPECT_EQ(rows[0].identified, "???");
    EXPECT_EQ(rows[1].com, "COM2");
    EXPECT_EQ(rows[1].status, "In use [32]");
    EXPECT_EQ(rows[1].nmea, "");
    EXPECT_EQ(rows[1].identified, "Another program is using this port");
    EXPECT_EQ(rows[2].com, "COM5");
    EXPECT_EQ(rows[2].item, 5);
    EXPECT_EQ(rows[2].description, "--");
    EXPECT_FALSE(m.store.Find(kvo::serial::SerialPortMap::kSection, "COM1"))
        << "refresh pins nothing";
}

TEST(PortDiscovery, AMachineWithoutPortsListsNone) {
    Machine m;
    EXPECT_TRUE(DiscoverPorts(m.store, m.roots).empty());
}

// What KVO opens after the save: the device chosen, even when another
// adapter arrives ahead of it in the machine's order.
TEST(PortDiscovery, SavingASlotPinsItsDeviceForKvo) {
    Machine m;
    PtyPair gps(m.ById() / "usb-B_GPS-if00");
    LinkscoutDlgForm form(true);
    form.ShowSlots(PortSlots{});
    form.rows = DiscoverPorts(m.store, m.roots);
    ASSERT_EQ(form.rows.size(), 1u);
    form.rows[0].selected = true;
    form.SelectSlot(1);
    form.AddPort();
    form.RemovePort(2);
    ASSERT_TRUE(SavePortSettings(m.store, form.SlotsToSave(), form.DevicesToPin()));

    PtyPair newcomer(m.ById() / "usb-A_Other-if00");
    kvo::profile::ProfileStore kvo(m.dir / "kvo.ini");
    EXPECT_EQ(1, kvo.GetInt("", "COMM Port", 0));
    EXPECT_EQ(-1, kvo.GetInt("", "COMM Port2", 0));
    const kvo::serial::SerialPortMap map(
        kvo, [&] { return kvo::serial::ListSerialDevices(m.roots.dev, m.roots.sys); });
    EXPECT_EQ(map.DevicePath(1), gps.Path());
    EXPECT_EQ(map.DevicePath(2), newcomer.Path());
}

}  // namespace
}  // namespace linkscout
