#pragma once
// Which serial devices the machine has, and which device each COM number
// means. COM numbers stay numbers in the profile (shared with the port
// configurator); the port map turns them into device paths.
//
// The map: profile section "Settings\\SerialPorts" holds values "COM1",
// "COM2", ... with a device path each (an empty path: no device). A number
// without a value takes the next of the machine's devices that no value
// names, in the order ListSerialDevices gives. Once a number has reached a
// device that way and the port opened, the choice is written to the
// profile, so the device keeps its number when others are plugged in or it
// is itself unplugged for a while.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/profile/profile_store.h"

namespace kvo::serial {

// The machine's serial devices in a stable order: first the names below
// dev/serial/by-id (sorted; they name the adapter, not the socket it is
// plugged into, so they survive reboots and re-plugging), then the other
// terminal devices with hardware behind them (sys/class/tty/<name>/device),
// sorted by kind (ttyUSB, ttyACM, ttyS, then others) and number, leaving out
// those a by-id name already gives and built-in UART slots that report no
// chip (type 0), and last the Bluetooth serial links (rfcomm), which have no
// hardware of their own behind them. The roots are parameters so tests can
// build a machine.
std::vector<std::string> ListSerialDevices(const std::filesystem::path& dev = "/dev",
                                           const std::filesystem::path& sys = "/sys");

// What the device is, for a person choosing among them: the maker, product
// and serial number of the USB device behind it (from sysfs), "Bluetooth"
// for an rfcomm link, empty when nothing is known.
std::string DeviceDescription(const std::string& path, const std::filesystem::path& sys = "/sys");

// Opens the device as a port would (non-blocking, so a line waiting for
// carrier never hangs it, and locked against a second opener) and closes it
// again: 0 when that worked, else the error number (EWOULDBLOCK for a held lock).
int TryExclusiveOpen(const std::string& path);

// The group that owns the device (the one a user must join to open it), or
// empty when the path cannot be examined.
std::string DeviceGroup(const std::string& path);

class SerialPortMap {
  public:
    static constexpr char kSection[] = "Settings\\SerialPorts";

    using DeviceLister = std::function<std::vector<std::string>()>;
    // `lister` defaults to ListSerialDevices() of the running machine.
    explicit SerialPortMap(kvo::profile::ProfileStore& store, DeviceLister lister = {});

    // The device path of COM number `com` (1 and above); empty when there
    // is no device for it.
    std::string DevicePath(int com) const;
    // The device paths of COM 1 to `last` (element 0 is COM1's), as
    // DevicePath gives them, from one listing of the machine's devices.
    std::vector<std::string> DevicePaths(int last) const;
    // The COM number that means the device at `path` (the reverse of
    // DevicePath, links and their targets alike); 0 when none does.
    int ComNumber(const std::string& path) const;
    // True when the profile names the device of `com` itself.
    bool IsPinned(int com) const;
    // Writes the device `com` reached into the profile (after it opened).
    void Pin(int com, const std::string& path);

  private:
    // The machine's devices that no profile value names, in order.
    std::vector<std::string> UnnamedDevices() const;

    kvo::profile::ProfileStore& m_Store;
    DeviceLister m_Lister;
};

}  // namespace kvo::serial
