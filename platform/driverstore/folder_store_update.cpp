// The store's driver update and its copies of INF files into the INF store.
#include <filesystem>

#include "platform/driverstore/file_bytes.h"
#include "platform/driverstore/folder_store.h"
#include "platform/driverstore/inf_text.h"
#include "platform/driverstore/text_case.h"

namespace kvo::driverstore {

namespace fs = std::filesystem;

namespace {

// The precompiled twin: where the OEM copy came from.
std::string PnfText(const fs::path& source) {
    // Both values go through QuoteInfField because a path may hold commas, semicolons or percent
    // signs, and a parent folder that is a drive root ends in a backslash, which unquoted would
    // continue the line.
    return "; Precompiled twin of an OEM INF\nOriginalInfName=" +
           QuoteInfField(source.filename().string()) +
           "\nSourcePath=" + QuoteInfField(source.parent_path().string()) + "\n";
}

bool HasHardwareId(const DeviceNode& node, std::string_view id) {
    for (const std::string& own : node.hardware_ids)
        if (EqualsNoCase(own, id)) return true;
    return false;
}

// The driver a node has now; nothing when it has none, so any driver is newer.
std::optional<DriverVer> InstalledVersion(const DeviceNode& node) {
    if (node.inf.empty()) return std::nullopt;
    const size_t comma = node.driver_ver.find(',');
    // The stored text is "date,version", cut at its first comma. Without a comma the whole text is
    // the date and the version is empty. Text that does not parse counts as no driver.
    return ParseDriverVer(node.driver_ver.substr(0, comma),
                          comma == std::string::npos ? "" : node.driver_ver.substr(comma + 1));
}

}  // namespace

StoreError FolderDriverStore::CopyOemInf(const std::string& infPath, std::string& oemName) {
    const fs::path source = ResolveCase(infPath);
    const std::optional<std::string> bytes = ReadFileBytes(source);
    if (!bytes) return StoreError::kFileNotFound;
    // The text is decoded only to check it. What gets stored is the raw bytes, so the copy keeps
    // the source's encoding.
    const std::optional<std::string> text = DecodeInfText(*bytes);
    if (!text || !InfFile::Parse(*text).IsWindows4Style()) return StoreError::kInfNotReadable;
    if (!EnsureLayout()) return StoreError::kAccessDenied;

    const fs::path folder = InfFolder();
    // A file with the same content keeps its oem name, so installing one INF twice makes no second
    // copy. An unreadable file never compares equal, since bytes holds a value here.
    for (const std::string& name : FindFiles(folder, "oem*.inf")) {
        if (ReadFileBytes(folder / name) != bytes) continue;
        oemName = name;
        // A missing twin is written anew; one that exists is left alone and goes on naming the
        // earlier source.
        if (FileExists(folder / PnfTwin(name)) ||
            WriteFileBytes(folder / PnfTwin(name), PnfText(source)))
            return StoreError::kNone;
        return StoreError::kAccessDenied;
    }
    // Takes the lowest free number: with oem0.inf and oem2.inf present, the copy becomes oem1.inf.
    for (int n = 0;; ++n) {
        const std::string name = "oem" + std::to_string(n) + ".inf";
        if (FileExists(folder / name)) continue;
        // The INF goes first. If the twin then fails, the next call finds the INF by content above
        // and only adds the twin.
        if (!WriteFileBytes(folder / name, *bytes) ||
            !WriteFileBytes(folder / PnfTwin(name), PnfText(source)))
            return StoreError::kAccessDenied;
        oemName = name;
        return StoreError::kNone;
    }
}

StoreError FolderDriverStore::UpdateDriverForDevices(const std::string& hardwareId,
                                                     const std::string& infPath, uint32_t flags,
                                                     bool& rebootNeeded) {
    rebootNeeded = false;
    if (flags & ~kInstallFlagsKnown) return StoreError::kInvalidFlags;
    // The update takes a full path, as the system's does.
    if (!fs::path(infPath).is_absolute() || !FileExists(infPath)) return StoreError::kFileNotFound;
    const std::optional<InfFile> inf = InfFile::Read(ResolveCase(infPath));
    if (!inf || !inf->IsWindows4Style()) return StoreError::kInfNotReadable;
    std::optional<DeviceTable> table = ReadDeviceTable(DeviceTablePath());
    if (!table) return StoreError::kAccessDenied;

    // An INF without a usable DriverVer competes as a default DriverVer; devices without a driver,
    // or a forced update, still take it.
    const DriverVer offered = inf->DriverVersion().value_or(DriverVer{});
    // Kept apart from toUpdate so that "no such device" and "nothing older to replace" give
    // different errors.
    bool matched = false;
    // These point into the table, so the later loop edits what is written back. Nothing may be
    // added to or removed from the devices in between.
    std::vector<DeviceNode*> toUpdate;
    for (DeviceNode& node : table->devices) {
        if (!node.present || !HasHardwareId(node, hardwareId)) continue;
        matched = true;
        const std::optional<DriverVer> installed = InstalledVersion(node);
        if ((flags & kInstallFlagForce) || !installed || IsNewer(offered, *installed))
            toUpdate.push_back(&node);
    }
    if (!matched) return StoreError::kNoSuchDevinst;
    if (toUpdate.empty()) return StoreError::kNoMoreItems;

    std::string oemName;
    // Copied before any node changes, so a failure here leaves the stored table as it was.
    if (StoreError e = CopyOemInf(infPath, oemName); e != StoreError::kNone) return e;
    for (DeviceNode* node : toUpdate) {
        node->inf = oemName;
        node->driver_ver = inf->DriverVersion() ? DriverVerText(offered) : "";
        node->config_flags &= ~kConfigFlagReinstall;
        node->status = kNodeStatusStarted;
    }
    return WriteDeviceTable(DeviceTablePath(), *table) ? StoreError::kNone
                                                       : StoreError::kAccessDenied;
}

}  // namespace kvo::driverstore
