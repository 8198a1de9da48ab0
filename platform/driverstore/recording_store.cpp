#include "platform/driverstore/recording_store.h"

namespace kvo::driverstore {

std::vector<std::string> RecordingDriverStore::CallsOf(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}

bool RecordingDriverStore::PendingInstalls() {
    Record("PendingInstalls");
    return pending.value_or(inner_.PendingInstalls());
}

WindowsVersion RecordingDriverStore::Version() {
    Record("Version");
    return version.value_or(inner_.Version());
}

bool RecordingDriverStore::UserIsAdministrator() {
    Record("UserIsAdministrator");
    return administrator.value_or(inner_.UserIsAdministrator());
}

std::optional<std::string> RecordingDriverStore::WindowsFolder() {
    Record("WindowsFolder");
    if (no_windows_folder) return std::nullopt;
    return inner_.WindowsFolder();
}

InfHandle RecordingDriverStore::OpenInf(const std::string& path) {
    Record("OpenInf " + path);
    const InfHandle inf = inner_.OpenInf(path);
    if (inf != kNoInf) open_.insert(inf);
    return inf;
}

void RecordingDriverStore::CloseInf(InfHandle inf) {
    Record("CloseInf");
    open_.erase(inf);
    inner_.CloseInf(inf);
}

bool RecordingDriverStore::FindFirstLine(InfHandle inf, std::string_view section,
                                         std::string_view key, InfContext& line) {
    Record("FindFirstLine " + std::string(section) + (key.empty() ? "" : " " + std::string(key)));
    return inner_.FindFirstLine(inf, section, key, line);
}

bool RecordingDriverStore::FindNextLine(const InfContext& from, InfContext& next) {
    Record("FindNextLine");
    return inner_.FindNextLine(from, next);
}

bool RecordingDriverStore::GetStringField(const InfContext& line, int field, std::string& text) {
    Record("GetStringField " + std::to_string(field));
    return inner_.GetStringField(line, field, text);
}

std::optional<std::vector<std::string>> RecordingDriverStore::ListUsbDevices(bool presentOnly) {
    Record(presentOnly ? "ListUsbDevices present" : "ListUsbDevices all");
    if (device_list_fails) return std::nullopt;
    return inner_.ListUsbDevices(presentOnly);
}

std::optional<std::vector<std::string>> RecordingDriverStore::ReadHardwareIds(
    const std::string& device) {
    Record("ReadHardwareIds " + device);
    if (unreadable_hardware_ids.count(device)) return std::nullopt;
    return inner_.ReadHardwareIds(device);
}

std::optional<uint32_t> RecordingDriverStore::ReadConfigFlags(const std::string& device) {
    Record("ReadConfigFlags " + device);
    return inner_.ReadConfigFlags(device);
}

bool RecordingDriverStore::WriteConfigFlags(const std::string& device, uint32_t flags) {
    Record("WriteConfigFlags " + device + " " + std::to_string(flags));
    if (config_flags_write_fails) return false;
    return inner_.WriteConfigFlags(device, flags);
}

NodeStatus RecordingDriverStore::QueryNodeStatus(const std::string& device) {
    Record("QueryNodeStatus " + device);
    return inner_.QueryNodeStatus(device);
}

StoreError RecordingDriverStore::RemoveDevice(const std::string& device) {
    Record("RemoveDevice " + device);
    if (remove_error) return *remove_error;
    return inner_.RemoveDevice(device);
}

StoreError RecordingDriverStore::UpdateDriverForDevices(const std::string& hardwareId,
                                                        const std::string& infPath, uint32_t flags,
                                                        bool& rebootNeeded) {
    Record("UpdateDriverForDevices " + hardwareId + " " + infPath + " " + std::to_string(flags));
    if (update_error) {
        rebootNeeded = false;
        return *update_error;
    }
    return inner_.UpdateDriverForDevices(hardwareId, infPath, flags, rebootNeeded);
}

StoreError RecordingDriverStore::CopyOemInf(const std::string& infPath, std::string& oemName) {
    Record("CopyOemInf " + infPath);
    if (oem_copy_fails) return StoreError::kAccessDenied;
    return inner_.CopyOemInf(infPath, oemName);
}

bool RecordingDriverStore::FileExists(const std::string& path) {
    Record("FileExists " + path);
    return inner_.FileExists(path);
}

bool RecordingDriverStore::ClearReadOnly(const std::string& path) {
    Record("ClearReadOnly " + path);
    return inner_.ClearReadOnly(path);
}

bool RecordingDriverStore::DeleteFile(const std::string& path) {
    Record("DeleteFile " + path);
    return inner_.DeleteFile(path);
}

bool RecordingDriverStore::CopyFile(const std::string& from, const std::string& to) {
    Record("CopyFile " + from + " " + to);
    return inner_.CopyFile(from, to);
}

std::vector<std::string> RecordingDriverStore::FindFiles(const std::string& folder,
                                                         const std::string& pattern) {
    Record("FindFiles " + folder + " " + pattern);
    return inner_.FindFiles(folder, pattern);
}

}  // namespace kvo::driverstore
