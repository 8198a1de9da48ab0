#pragma once
// The driver store's test double: passes every call to another store (a
// FolderDriverStore on a test's own folder), writes each call into `calls`,
// and answers with what a test sets instead: another Windows version, no
// administrator, pending installs, and failures the folder cannot make.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/driverstore/driver_store.h"

namespace kvo::driverstore {

class RecordingDriverStore : public DriverStore {
  public:
    explicit RecordingDriverStore(DriverStore& inner) : m_Inner(inner) {}

    // One line per call: its name and arguments.
    std::vector<std::string> calls;
    // Calls whose name starts with `prefix`.
    std::vector<std::string> CallsOf(std::string_view prefix) const;
    // INF files opened and not closed.
    int OpenInfs() const { return static_cast<int>(m_Open.size()); }

    std::optional<bool> pending;
    std::optional<WindowsVersion> version;
    std::optional<bool> administrator;
    bool no_windows_folder = false;
    bool device_list_fails = false;
    std::set<std::string> unreadable_hardware_ids;  // instance IDs
    bool config_flags_write_fails = false;
    std::optional<StoreError> remove_error;
    std::optional<StoreError> update_error;  // answered without asking the store
    bool oem_copy_fails = false;

    bool PendingInstalls() override;
    WindowsVersion Version() override;
    bool UserIsAdministrator() override;
    std::optional<std::string> WindowsFolder() override;

    InfHandle OpenInf(const std::string& path) override;
    void CloseInf(InfHandle inf) override;
    bool FindFirstLine(InfHandle inf, std::string_view section, std::string_view key,
                       InfContext& line) override;
    bool FindNextLine(const InfContext& from, InfContext& next) override;
    bool GetStringField(const InfContext& line, int field, std::string& text) override;

    std::optional<std::vector<std::string>> ListUsbDevices(bool presentOnly) override;
    std::optional<std::vector<std::string>> ReadHardwareIds(const std::string& device) override;
    std::optional<uint32_t> ReadConfigFlags(const std::string& device) override;
    bool WriteConfigFlags(const std::string& device, uint32_t flags) override;
    NodeStatus QueryNodeStatus(const std::string& device) override;
    StoreError RemoveDevice(const std::string& device) override;

    StoreError UpdateDriverForDevices(const std::string& hardwareId, const std::string& infPath,
                                      uint32_t flags, bool& rebootNeeded) override;
    StoreError CopyOemInf(const std::string& infPath, std::string& oemName) override;

    bool FileExists(const std::string& path) override;
    bool ClearReadOnly(const std::string& path) override;
    bool DeleteFile(const std::string& path) override;
    bool CopyFile(const std::string& from, const std::string& to) override;
    std::vector<std::string> FindFiles(const std::string& folder,
                                       const std::string& pattern) override;

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }

    DriverStore& m_Inner;
    std::set<InfHandle> m_Open;
};

}  // namespace kvo::driverstore
