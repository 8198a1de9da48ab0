#pragma once
// The driver store as a folder of our own, standing for the Windows folder:
//   INF/              the INF store: OEM*.INF copies and their PNF twins
//   system32/drivers/ the legacy driver folder (Windows 98 and ME)
//   devices.txt       the device table (device_table.h)
// The folder is created on first use. The system answers Windows 6.1 (7);
// the user is administrator when the store may be written. Devices are found
// and updated by their hardware IDs, which match when equal without regard
// to case.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/driverstore/device_table.h"
#include "platform/driverstore/driver_store.h"
#include "platform/driverstore/inf_file.h"

namespace kvo::driverstore {

class FolderDriverStore : public DriverStore {
  public:
    explicit FolderDriverStore(std::string root);

    const std::string& Root() const { return m_Root; }
    std::string InfFolder() const { return m_Root + "/INF"; }
    std::string DriversFolder() const { return m_Root + "/system32/drivers"; }
    std::string DeviceTablePath() const { return m_Root + "/devices.txt"; }

    bool PendingInstalls() override;
    WindowsVersion Version() override { return {}; }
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
    bool EnsureLayout();
    const std::vector<InfLine>* Lines(InfHandle inf, std::string_view section) const;

    std::string m_Root;
    std::map<InfHandle, std::unique_ptr<InfFile>> m_Open;
    InfHandle next_handle_ = 1;
};

// The path with each part that exists in another letter case spelt as it
// exists (a part that exists nowhere stays as given).
std::string ResolveCase(const std::string& path);
// "*" and "?" wildcards, without regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace kvo::driverstore
