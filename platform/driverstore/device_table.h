#pragma once
// The device table of the driver store: the USB device nodes the installer
// sees, in place of the PC's device manager, and its pending-install flag.
//
// The file is in INF syntax: a [Device Manager] section with
// "PendingInstalls=0|1", then one section per device node named by its
// instance ID ("USB\VID_F0A5&PID_0101\5&2A1C&0&1"), with "HardwareIDs" (comma
// separated), "Present" (1 while plugged in), "ConfigFlags" and "Status"
// (numbers, 0x for hexadecimal), "Inf" (the store's INF its driver came
// from, empty without a driver) and "DriverVer" (that driver's date and
// version). A section whose name holds no backslash is no device node.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::driverstore {

// Configuration flag: reinstall the driver at the next connection.
constexpr uint32_t kConfigFlagReinstall = 0x20;
// Node status bits of a device whose driver is loaded and started.
constexpr uint32_t kNodeStatusStarted = 0x0180200A;

struct DeviceNode {
    std::string instance_id;
    std::vector<std::string> hardware_ids;
    bool present = false;
    uint32_t config_flags = 0;
    uint32_t status = 0;
    std::string inf;
    std::string driver_ver;  // "mm/dd/yyyy,w.x.y.z"
};

struct DeviceTable {
    bool pending_installs = false;
    std::vector<DeviceNode> devices;

    // The node with this instance ID (without regard to case), or null.
    DeviceNode* Find(std::string_view instance_id);
};

// A missing file is an empty table; nothing when the file cannot be read.
std::optional<DeviceTable> ReadDeviceTable(const std::filesystem::path& file);
DeviceTable ParseDeviceTable(std::string_view text);
std::string DeviceTableText(const DeviceTable& table);
// Writes a new file and renames it over the old one: a crash leaves the old
// table or the new one, never half of one.
bool WriteDeviceTable(const std::filesystem::path& file, const DeviceTable& table);

}  // namespace kvo::driverstore
