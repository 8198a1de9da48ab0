#include "linkscout/app/port_discovery.h"

#include <algorithm>
#include <cerrno>

#include "linkscout/app/linkscout_strings.h"
#include "platform/serial/serial_devices.h"

namespace linkscout {

OpenState OpenStateFromError(int os_error) {
    switch (os_error) {
        case 0:
            return {"Opens OK", true};
        case EACCES:
        case EPERM:
            return {"Access denied [5]", true};
        case EBUSY:
        case EWOULDBLOCK:
            return {"In use [32]", true};
        case ETIMEDOUT:
            return {"Timeout Error [121]", true};
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return {"Not found [2]", false};
        case EIO:
            return {"Failed [31]", false};
        default:
            return {"Error [" + std::to_string(os_error) + "]", false};
    }
}

std::vector<PortRow> DiscoverPorts(kvo::profile::ProfileStore& store, const DeviceRoots& roots) {
    const std::vector<std::string> devices = kvo::serial::ListSerialDevices(roots.dev, roots.sys);
    const kvo::serial::SerialPortMap map(store, [&] { return devices; });

    std::vector<PortRow> rows;
    for (const std::string& device : devices) {
        const int com = map.ComNumber(device);
        if (com < 1) continue;
        const int error = kvo::serial::TryExclusiveOpen(device);
        const OpenState state = OpenStateFromError(error);
        if (!state.kept) continue;
        PortRow row;
        row.com = "COM" + std::to_string(com);
        row.item = com;
        row.device = device;
        row.description = kvo::serial::DeviceDescription(device, roots.sys);
        if (row.description.empty()) row.description = "--";
        row.status = state.text;
        if (error == EACCES || error == EPERM) {
            const std::string group = kvo::serial::DeviceGroup(device);
            row.identified = "Join group \"" + (group.empty() ? std::string("dialout") : group) +
                             "\" to open " + device;
        } else if (state.text.find("[32]") != std::string::npos) {
            row.identified = kTextAnotherProgram;
        } else {
            row.nmea = "??";
            row.baud = "??";
            row.identified = "???";
        }
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PortRow& a, const PortRow& b) { return a.item < b.item; });
    return rows;
}

}  // namespace linkscout
