// Which device each COM number means: the machine's serial devices in a
// stable order (adapters by their by-id names first), and the map in the
// profile that pins a number to its device.

#include "platform/serial/serial_devices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace kvo::serial {
namespace {

namespace fs = std::filesystem;

// A machine: /dev with device files and by-id links, /sys/class/tty with the
// entries that say which terminals have hardware behind them.
struct Machine {
    Machine() {
        fs::create_directories(dev() / "serial" / "by-id");
        fs::create_directories(sys() / "class" / "tty");
    }
    fs::path dev() const { return dir / "dev"; }
    fs::path sys() const { return dir / "sys"; }
    // A terminal; with hardware it has a device link, with `uart_type` a type file.
    void Terminal(const std::string& name, bool hardware, int uart_type = -1) {
        kvo::testing::WriteFileText(dev() / name, "");
        const fs::path entry = sys() / "class" / "tty" / name;
        fs::create_directories(entry);
        if (hardware) fs::create_directories(entry / "device");
        if (uart_type >= 0) kvo::testing::WriteFileText(entry / "type", std::to_string(uart_type));
    }
    void ById(const std::string& id, const std::string& target) {
        fs::create_symlink("../../" + target, dev() / "serial" / "by-id" / id);
    }
    std::vector<std::string> List() const { return ListSerialDevices(dev(), sys()); }
    std::string Dev(const std::string& name) const { return (dev() / name).string(); }
    std::string Id(const std::string& id) const {
        return (dev() / "serial" / "by-id" / id).string();
    }
    kvo::testing::TempDir dir;
};

TEST(SerialDevices, AdaptersByIdFirstThenHardwareTerminalsInNumberOrder) {
    Machine m;
    m.Terminal("ttyUSB0", true);
    m.Terminal("ttyUSB1", true);
    m.Terminal("ttyUSB10", true);
    m.Terminal("ttyUSB2", true);
    m.Terminal("ttyACM0", true);
    m.Terminal("ttyS0", true, 4);  // a 16550A behind it
    m.Terminal("ttyS1", true, 0);  // an empty slot
    m.Terminal("tty1", false);     // a virtual console
    m.Terminal("ttyAMA0", true);
    m.ById("usb-Prolific_GPS-if00-port0", "ttyUSB1");
    m.ById("usb-FTDI_AIS_A1B2-if00-port0", "ttyUSB0");

    EXPECT_EQ(m.List(), (std::vector<std::string>{
                            m.Id("usb-FTDI_AIS_A1B2-if00-port0"),
                            m.Id("usb-Prolific_GPS-if00-port0"),
                            m.Dev("ttyUSB2"),
                            m.Dev("ttyUSB10"),
                            m.Dev("ttyACM0"),
                            m.Dev("ttyS0"),
                            m.Dev("ttyAMA0"),
                        }));
}

TEST(SerialDevices, BluetoothLinksComeLast) {
    Machine m;
    m.Terminal("rfcomm0", false);
    m.Terminal("ttyS0", true, 4);
    m.Terminal("ttyUSB0", true);
    EXPECT_EQ(m.List(),
              (std::vector<std::string>{m.Dev("ttyUSB0"), m.Dev("ttyS0"), m.Dev("rfcomm0")}));
}

// The USB device's values sit above the terminal's interface in sysfs.
TEST(SerialDevices, DescriptionsComeFromTheUsbDeviceBehindTheTerminal) {
    Machine m;
    m.Terminal("ttyUSB0", false);
    m.Terminal("ttyUSB1", false);
    m.Terminal("ttyS0", true, 4);
    m.Terminal("rfcomm0", false);
    const fs::path usb = m.sys() / "devices" / "pci0" / "usb1" / "1-1";
    fs::create_directories(usb / "1-1:1.0" / "ttyUSB0");
    kvo::testing::WriteFileText(usb / "manufacturer", "FTDI\n");
    kvo::testing::WriteFileText(usb / "product", "FT232R USB UART\n");
    kvo::testing::WriteFileText(usb / "serial", "A1B2C3\n");
    fs::create_directory_symlink(usb / "1-1:1.0" / "ttyUSB0", m.sys() / "class/tty/ttyUSB0/device");
    const fs::path bare = m.sys() / "devices" / "pci0" / "usb2" / "2-1";
    fs::create_directories(bare / "2-1:1.0");
    kvo::testing::WriteFileText(bare / "product", "USB-Serial Controller");
    fs::create_directory_symlink(bare / "2-1:1.0", m.sys() / "class/tty/ttyUSB1/device");
    m.ById("usb-FTDI_FT232R_A1B2C3-if00-port0", "ttyUSB0");

    EXPECT_EQ(DeviceDescription(m.Id("usb-FTDI_FT232R_A1B2C3-if00-port0"), m.sys()),
              "FTDI FT232R USB UART (A1B2C3)");
    EXPECT_EQ(DeviceDescription(m.Dev("ttyUSB1"), m.sys()), "USB-Serial Controller");
    EXPECT_EQ(DeviceDescription(m.Dev("ttyS0"), m.sys()), "");
    EXPECT_EQ(DeviceDescription(m.Dev("rfcomm0"), m.sys()), "Bluetooth");
    EXPECT_EQ(DeviceDescription(m.Dev("ttyUSB9"), m.sys()), "");
}

TEST(SerialDevices, TheOpenTestTellsAFreePortFromAHeldOne) {
    kvo::testing::PtyPair instrument;
    EXPECT_EQ(TryExclusiveOpen(instrument.Path()), 0);
    TermiosPort held;
    ASSERT_EQ(held.Open(instrument.Path(), 1, 0, 1000, 1000, {}), kPortOk);
    const int busy = TryExclusiveOpen(instrument.Path());
    EXPECT_TRUE(busy == EBUSY || busy == EWOULDBLOCK) << busy;
    held.Close();
    EXPECT_EQ(TryExclusiveOpen(instrument.Path()), 0);
    EXPECT_EQ(TryExclusiveOpen("/dev/ttyNoSuchDevice7"), ENOENT);
}

TEST(SerialDevices, AMachineWithoutSerialDevicesListsNone) {
    kvo::testing::TempDir empty;
    EXPECT_TRUE(ListSerialDevices(empty / "dev", empty / "sys").empty());
}

TEST(SerialDevices, TheGroupOwningADeviceIsNamed) {
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "ttyUSB0", "");
    const std::string given = kvo::testing::GiveDeviceGroup(dir / "ttyUSB0");
    const std::string group = DeviceGroup((dir / "ttyUSB0").string());
    EXPECT_EQ(group, given) << "a group the machine knows is named, not numbered";
    EXPECT_EQ(DeviceGroup((dir / "missing").string()), "");
}

struct MapFixture : ::testing::Test {
    MapFixture() : store(dir / "kvo.ini") {}
    SerialPortMap Map() {
        return SerialPortMap(store, [this] {
            ++listings;
            return devices;
        });
    }
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    std::vector<std::string> devices = {"/dev/serial/by-id/usb-A", "/dev/serial/by-id/usb-B",
                                        "/dev/ttyS0"};
    int listings = 0;
};

TEST_F(MapFixture, NumbersWithoutAValueTakeTheMachinesDevicesInOrder) {
    SerialPortMap map = Map();
    EXPECT_EQ(map.DevicePath(1), "/dev/serial/by-id/usb-A");
    EXPECT_EQ(map.DevicePath(2), "/dev/serial/by-id/usb-B");
    EXPECT_EQ(map.DevicePath(3), "/dev/ttyS0");
    EXPECT_EQ(map.DevicePath(4), "");
    EXPECT_EQ(map.DevicePath(0), "");
}

TEST_F(MapFixture, ProfileValuesWinAndTheirDevicesAreNotHandedOutTwice) {
    store.WriteString(SerialPortMap::kSection, "COM2", "/dev/serial/by-id/usb-A");
    store.WriteString(SerialPortMap::kSection, "COM5", "");  // no device for COM5
    SerialPortMap map = Map();
    EXPECT_EQ(map.DevicePath(1), "/dev/serial/by-id/usb-B");
    EXPECT_EQ(map.DevicePath(2), "/dev/serial/by-id/usb-A");
    EXPECT_EQ(map.DevicePath(3), "/dev/ttyS0");
    EXPECT_EQ(map.DevicePath(5), "");
}

TEST_F(MapFixture, APinnedDeviceKeepsItsNumberWhileUnpluggedAndWhenOthersArrive) {
    SerialPortMap map = Map();
    map.Pin(1, map.DevicePath(1));                        // usb-A opened as COM1
    devices = {"/dev/serial/by-id/usb-B", "/dev/ttyS0"};  // usb-A unplugged
    EXPECT_EQ(map.DevicePath(1), "/dev/serial/by-id/usb-A");
    EXPECT_EQ(map.DevicePath(2), "/dev/serial/by-id/usb-B");
    devices = {"/dev/serial/by-id/usb-0", "/dev/serial/by-id/usb-A", "/dev/serial/by-id/usb-B"};
    EXPECT_EQ(map.DevicePath(1), "/dev/serial/by-id/usb-A");
    EXPECT_EQ(map.DevicePath(2), "/dev/serial/by-id/usb-0");

    map.Pin(1, "/dev/ttyS0");
    EXPECT_EQ(map.DevicePath(1), "/dev/serial/by-id/usb-A") << "a pin is never moved";
}

TEST_F(MapFixture, EachDeviceHasTheNumberThatMeansIt) {
    store.WriteString(SerialPortMap::kSection, "COM3", "/dev/serial/by-id/usb-B");
    store.WriteString(SerialPortMap::kSection, "COM1", "");
    SerialPortMap map = Map();
    EXPECT_EQ(map.ComNumber("/dev/serial/by-id/usb-B"), 3);
    EXPECT_EQ(map.ComNumber("/dev/serial/by-id/usb-A"), 2);
    EXPECT_EQ(map.ComNumber("/dev/ttyS0"), 4);
    EXPECT_EQ(map.ComNumber("/dev/ttyUSB9"), 0);
    for (const std::string& d : devices) EXPECT_EQ(map.DevicePath(map.ComNumber(d)), d);
}

// A number far past the machine's devices (a mistyped profile value) has no
// device, and the answer comes at once: the keep-alive timer asks on the UI
// thread.
// A port search walks sixteen numbers: it lists the machine's devices once,
// and each number gets the device DevicePath gives it, named or not.
TEST_F(MapFixture, TheNumbersOfASearchComeFromOneListing) {
    store.WriteString(SerialPortMap::kSection, "COM2", "/dev/ttyS0");
    store.WriteString(SerialPortMap::kSection, "COM4", "");
    SerialPortMap map = Map();
    const std::vector<std::string> paths = map.DevicePaths(16);
    EXPECT_EQ(listings, 1);
    ASSERT_EQ(paths.size(), 16u);
    for (int com = 1; com <= 16; ++com)
        EXPECT_EQ(paths[static_cast<size_t>(com - 1)], map.DevicePath(com)) << "COM" << com;
    EXPECT_EQ(paths[0], "/dev/serial/by-id/usb-A");
    EXPECT_EQ(paths[2], "/dev/serial/by-id/usb-B");
    EXPECT_TRUE(map.DevicePaths(0).empty());
}

TEST_F(MapFixture, AHugeNumberHasNoDeviceUnlessTheProfileNamesOne) {
    store.WriteString(SerialPortMap::kSection, "COM2", "");
    store.WriteString(SerialPortMap::kSection, "COM99999998", "/dev/ttyUSB7");
    SerialPortMap map = Map();
    for (int com : {99999999, 1000000000, std::numeric_limits<int>::max()})
        EXPECT_EQ(map.DevicePath(com), "") << "COM" << com;
    EXPECT_EQ(map.DevicePath(99999998), "/dev/ttyUSB7");
}

}  // namespace
}  // namespace kvo::serial
