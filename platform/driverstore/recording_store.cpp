/*
 * Each override writes its line to the call log first and only then decides who answers, so a call
 * that is made to fail still shows up in the log. After that it either returns what the test has
 * set or hands the same arguments to the inner store and returns its answer. OpenInf and CloseInf
 * also keep a set of open handles, from which a test can see whether the code under test closed
 * what it opened.
 */
#include "platform/driverstore/recording_store.h"

namespace kvo::driverstore {

// Matches come back in the order the calls were made, and an empty prefix returns the whole log.
// The match is on plain text, so "GetStringField 1" also finds "GetStringField 10".
std::vector<std::string> RecordingDriverStore::CallsOf(std::string_view prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.starts_with(prefix)) out.push_back(c);
    return out;
}

bool RecordingDriverStore::PendingInstalls() {
    Record("PendingInstalls");
    // The argument of value_or is worked out before the choice is made, so the inner store is
    // asked even when a test has set the answer; its reply is then dropped. Version and
    // UserIsAdministrator work the same way.
    return pending.value_or(m_Inner.PendingInstalls());
}

WindowsVersion RecordingDriverStore::Version() {
    Record("Version");
    return version.value_or(m_Inner.Version());
}

bool RecordingDriverStore::UserIsAdministrator() {
    Record("UserIsAdministrator");
    return administrator.value_or(m_Inner.UserIsAdministrator());
}

std::optional<std::string> RecordingDriverStore::WindowsFolder() {
    Record("WindowsFolder");
    // A flag rather than an optional answer, because here the empty optional is itself the answer
    // to be forced.
    if (no_windows_folder) return std::nullopt;
    return m_Inner.WindowsFolder();
}

InfHandle RecordingDriverStore::OpenInf(const std::string& path) {
    Record("OpenInf " + path);
    const InfHandle inf = m_Inner.OpenInf(path);
    // A failed open adds nothing, so the count of open files covers only handles that need a
    // CloseInf.
    if (inf != kNoInf) m_Open.insert(inf);
    return inf;
}

void RecordingDriverStore::CloseInf(InfHandle inf) {
    Record("CloseInf");
    // Erasing a handle that is not in the set does nothing, and the call is passed on either way.
    m_Open.erase(inf);
    m_Inner.CloseInf(inf);
}

bool RecordingDriverStore::FindFirstLine(InfHandle inf, std::string_view section,
                                         std::string_view key, InfContext& line) {
    // An empty key leaves no trailing space: section "Version" alone logs "FindFirstLine Version",
    // with key "Class" it logs "FindFirstLine Version Class".
    Record("FindFirstLine " + std::string(section) + (key.empty() ? "" : " " + std::string(key)));
    return m_Inner.FindFirstLine(inf, section, key, line);
}

bool RecordingDriverStore::FindNextLine(const InfContext& from, InfContext& next) {
    Record("FindNextLine");
    return m_Inner.FindNextLine(from, next);
}

bool RecordingDriverStore::GetStringField(const InfContext& line, int field, std::string& text) {
    Record("GetStringField " + std::to_string(field));
    return m_Inner.GetStringField(line, field, text);
}

std::optional<std::vector<std::string>> RecordingDriverStore::ListUsbDevices(bool presentOnly) {
    Record(presentOnly ? "ListUsbDevices present" : "ListUsbDevices all");
    if (device_list_fails) return std::nullopt;
    return m_Inner.ListUsbDevices(presentOnly);
}

std::optional<std::vector<std::string>> RecordingDriverStore::ReadHardwareIds(
    const std::string& device) {
    Record("ReadHardwareIds " + device);
    // Fails only for the listed instance IDs, so one test can mix readable and unreadable devices.
    if (unreadable_hardware_ids.count(device)) return std::nullopt;
    return m_Inner.ReadHardwareIds(device);
}

std::optional<uint32_t> RecordingDriverStore::ReadConfigFlags(const std::string& device) {
    Record("ReadConfigFlags " + device);
    return m_Inner.ReadConfigFlags(device);
}

bool RecordingDriverStore::WriteConfigFlags(const std::string& device, uint32_t flags) {
    // The flags are logged in decimal: 0x40 appears as "64".
    Record("WriteConfigFlags " + device + " " + std::to_string(flags));
    // Returns before the inner store is reached, so its flags stay as they were.
    if (config_flags_write_fails) return false;
    return m_Inner.WriteConfigFlags(device, flags);
}

NodeStatus RecordingDriverStore::QueryNodeStatus(const std::string& device) {
    Record("QueryNodeStatus " + device);
    return m_Inner.QueryNodeStatus(device);
}

StoreError RecordingDriverStore::RemoveDevice(const std::string& device) {
    Record("RemoveDevice " + device);
    // Tests whether a value is set, not which one: whatever StoreError it holds is returned, and
    // the inner store removes nothing.
    if (remove_error) return *remove_error;
    return m_Inner.RemoveDevice(device);
}

StoreError RecordingDriverStore::UpdateDriverForDevices(const std::string& hardwareId,
                                                        const std::string& infPath, uint32_t flags,
                                                        bool& rebootNeeded) {
    Record("UpdateDriverForDevices " + hardwareId + " " + infPath + " " + std::to_string(flags));
    if (update_error) {
        // The output is set on this path too, so the caller does not read a value left from before
        // the call.
        rebootNeeded = false;
        return *update_error;
    }
    return m_Inner.UpdateDriverForDevices(hardwareId, infPath, flags, rebootNeeded);
}

StoreError RecordingDriverStore::CopyOemInf(const std::string& infPath, std::string& oemName) {
    Record("CopyOemInf " + infPath);
    // oemName is left untouched here, since the inner store that would fill it is not called.
    if (oem_copy_fails) return StoreError::kAccessDenied;
    return m_Inner.CopyOemInf(infPath, oemName);
}

bool RecordingDriverStore::FileExists(const std::string& path) {
    Record("FileExists " + path);
    return m_Inner.FileExists(path);
}

bool RecordingDriverStore::ClearReadOnly(const std::string& path) {
    Record("ClearReadOnly " + path);
    return m_Inner.ClearReadOnly(path);
}

bool RecordingDriverStore::DeleteFile(const std::string& path) {
    Record("DeleteFile " + path);
    return m_Inner.DeleteFile(path);
}

bool RecordingDriverStore::CopyFile(const std::string& from, const std::string& to) {
    Record("CopyFile " + from + " " + to);
    return m_Inner.CopyFile(from, to);
}

std::vector<std::string> RecordingDriverStore::FindFiles(const std::string& folder,
                                                         const std::string& pattern) {
    Record("FindFiles " + folder + " " + pattern);
    return m_Inner.FindFiles(folder, pattern);
}

}  // namespace kvo::driverstore
