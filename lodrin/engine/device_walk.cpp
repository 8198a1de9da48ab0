// Walks over the USB device nodes: presence, removal and reinstall marks.
#include "lodrin/engine/device_walk.h"

#include "lodrin/engine/engine_trace.h"
#include "lodrin/engine/install_engine.h"
#include "platform/driverstore/device_table.h"
#include "platform/driverstore/driver_store.h"
#include "platform/driverstore/text_case.h"

namespace lodrin {

using kvo::driverstore::AsciiLower;
using kvo::driverstore::Store;

namespace {

// The device's own ID that equals `hardwareId` (lower case), if any.
std::optional<std::string> MatchingId(const std::vector<std::string>& ownIds,
                                      const std::string& hardwareId) {
    // Returns the device's own spelling, not the lower-case one, so that the trace shows the ID as
    // the device gives it.
    for (const std::string& own : ownIds)
        if (AsciiLower(own) == hardwareId) return own;
    return std::nullopt;
}

}  // namespace

// hardwareId must already be lower case, as only the device's side is lowered here. A forced
// install asks this first and cleans up old copies and nodes when the answer is false.
bool IsDevicePresent(const std::string& hardwareId) {
    auto& store = Store();
    // True asks for connected devices; the two walks below pass false because they must also reach
    // the nodes of absent ones.
    const auto devices = store.ListUsbDevices(true);
    if (!devices) return false;
    for (const std::string& device : *devices) {
        const auto ids = store.ReadHardwareIds(device);
        if (!ids) return false;  // the search ends with the answer so far
        for (const std::string& own : *ids) {
            const std::string lower = AsciiLower(own);
            Trace("Compare device ID: [%s]\n", lower.c_str());
            if (lower == hardwareId) {
                Trace("Found! [%s]\n", lower.c_str());
                return true;
            }
        }
    }
    return false;
}

// Works as far as it can and reports nothing to the caller: a node that cannot be removed is
// traced and the walk goes on, but unreadable hardware IDs end it.
void RemoveDevices(const std::string& hardwareId) {
    auto& store = Store();
    const auto devices = store.ListUsbDevices(false);
    if (!devices) return;
    for (const std::string& device : *devices) {
        const auto ids = store.ReadHardwareIds(device);
        if (!ids) return;
        const auto own = MatchingId(*ids, hardwareId);
        if (!own) continue;
        const auto error = store.RemoveDevice(device);
        if (error == kvo::driverstore::StoreError::kNone) continue;
        // Falls back to the error's number when the store has no text for it.
        const std::string text = kvo::driverstore::StoreErrorText(error);
        if (!text.empty())
            Trace("[%s]SetupDiCallClassInstaller Err %s!\n", own->c_str(), text.c_str());
        else
            Trace("[%s]SetupDiCallClassInstaller Err %d!\n", own->c_str(), static_cast<int>(error));
    }
}

// Stricter than RemoveDevices about the list, whose absence is a failure here, but milder about a
// node: one without readable IDs is skipped. No matching node still counts as success.
InstallResult MarkAbsentDevicesForReinstall(const std::string& hardwareId) {
    auto& store = Store();
    const auto devices = store.ListUsbDevices(false);
    if (!devices) return result::kNoDeviceList;
    for (const std::string& device : *devices) {
        const auto ids = store.ReadHardwareIds(device);
        if (!ids) continue;
        const auto own = MatchingId(*ids, hardwareId);
        if (!own) continue;
        Trace("Found matching Registry Hardware ID %s\n", own->c_str());
        const kvo::driverstore::NodeStatus node = store.QueryNodeStatus(device);
        // Any other answer leaves the node's flags alone.
        if (node.answer != kvo::driverstore::kNodeNotPresent) continue;
        const uint32_t flags = store.ReadConfigFlags(device).value_or(0);
        // The flag is ORed in so that bits already set survive, with unreadable flags counted as
        // 0. A failed write ends the walk; nodes marked before it stay marked.
        if (!store.WriteConfigFlags(device, flags | kvo::driverstore::kConfigFlagReinstall))
            return result::kConfigFlagsNotWritten;
        Trace("DevNode status 0x%x\n", node.status);
    }
    return result::kSuccess;
}

}  // namespace lodrin
