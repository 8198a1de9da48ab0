#pragma once
// The driver store: what the driver installer asks of the system, in place
// of the setup library (INF files, device lists, device properties, the
// class installer, copies into the INF store), the new-device library
// (driver update for plug-and-play devices), the configuration manager
// (pending installs, device node status) and the few system facts it checks
// (Windows version, administrator, Windows folder).
//
// The real back-end is a folder of our own (FolderDriverStore): nothing real
// is installed on Linux. Tests use RecordingDriverStore over a folder of
// their own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::driverstore {

// The system's error codes the installer tells apart, with their Windows
// numbers (the trace shows the number when there is no text).
enum class StoreError : uint32_t {
    kNone = 0,
    kFileNotFound = 2,
    kAccessDenied = 5,
    kInvalidParameter = 87,
    kNoMoreItems = 259,
    kInvalidFlags = 1004,
    kInfNotReadable = 0xE0000003,  // not an INF the setup library can read
    kNoSuchDevinst = 0xE000020B,   // no device with this hardware ID is connected
    kInWow64 = 0xE0000235,         // a 32-bit installer on a 64-bit system
};
// The system's text for an error; empty when it has none.
std::string StoreErrorText(StoreError error);

// 4.0 is Windows 95 or NT 4.0, 4.10 Windows 98, 4.90 ME, 5.x 2000 and XP,
// 6.x Vista to 8.1.
struct WindowsVersion {
    int major = 6;
    int minor = 1;
};

// Driver-update flag: install even when the driver is not newer.
constexpr uint32_t kInstallFlagForce = 0x1;
// Every flag the driver update knows (force, read-only, non-interactive).
constexpr uint32_t kInstallFlagsKnown = 0x7;
// Device node status answer for a node that is not plugged in.
constexpr uint32_t kNodeNotPresent = 13;

// An open INF file; 0 is none.
using InfHandle = int;
constexpr InfHandle kNoInf = 0;
// A line of an open INF file.
struct InfContext {
    InfHandle inf = kNoInf;
    std::string section;
    size_t line = 0;
};

struct NodeStatus {
    uint32_t answer = 0;  // 0, or kNodeNotPresent
    uint32_t status = 0;
    uint32_t problem = 0;
};

class DriverStore {
  public:
    virtual ~DriverStore() = default;

    // The system.
    virtual bool PendingInstalls() = 0;
    virtual WindowsVersion Version() = 0;
    virtual bool UserIsAdministrator() = 0;
    // The Windows folder (the store's root); nothing when it cannot be had.
    virtual std::optional<std::string> WindowsFolder() = 0;

    // INF files, read as Windows 4.0 style INFs: open fails for a file that
    // cannot be read, is binary or has no such signature.
    virtual InfHandle OpenInf(const std::string& path) = 0;
    virtual void CloseInf(InfHandle inf) = 0;
    // The first line of `section`; with a key, the first line with that key.
    virtual bool FindFirstLine(InfHandle inf, std::string_view section, std::string_view key,
                               InfContext& line) = 0;
    virtual bool FindNextLine(const InfContext& from, InfContext& next) = 0;
    // Field 0 is the line's key, 1 and up its fields; whole, however long.
    virtual bool GetStringField(const InfContext& line, int field, std::string& text) = 0;

    // Device nodes of the USB enumerator, by instance ID; nothing when the
    // list cannot be made.
    virtual std::optional<std::vector<std::string>> ListUsbDevices(bool presentOnly) = 0;
    // The node's hardware IDs (an empty list: the property has no data);
    // nothing when they cannot be read.
    virtual std::optional<std::vector<std::string>> ReadHardwareIds(const std::string& device) = 0;
    virtual std::optional<uint32_t> ReadConfigFlags(const std::string& device) = 0;
    virtual bool WriteConfigFlags(const std::string& device, uint32_t flags) = 0;
    virtual NodeStatus QueryNodeStatus(const std::string& device) = 0;
    // The class installer's remove: the node leaves the system.
    virtual StoreError RemoveDevice(const std::string& device) = 0;

    // Installs the INF's driver on the present devices with this hardware ID.
    virtual StoreError UpdateDriverForDevices(const std::string& hardwareId,
                                              const std::string& infPath, uint32_t flags,
                                              bool& rebootNeeded) = 0;
    // Copies the INF into the INF store as an OEM INF with its precompiled
    // twin (an identical copy already there is kept and named).
    virtual StoreError CopyOemInf(const std::string& infPath, std::string& oemName) = 0;

    // Files. Names match without regard to case, as on Windows; a file's
    // read-only attribute is its missing write permission.
    virtual bool FileExists(const std::string& path) = 0;
    virtual bool ClearReadOnly(const std::string& path) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // Copies over an existing target.
    virtual bool CopyFile(const std::string& from, const std::string& to) = 0;
    // Names of the files in `folder` that match `pattern` ("*" and "?").
    virtual std::vector<std::string> FindFiles(const std::string& folder,
                                               const std::string& pattern) = 0;
};

// The precompiled twin of an INF file: "INF/oem3.inf" -> "INF/oem3.PNF".
std::string PnfTwin(const std::string& infPath);

// The program's store: a FolderDriverStore at DefaultStoreRoot() unless
// replaced; nullptr restores it.
DriverStore& Store();
void SetStore(DriverStore* store);

// $KVO_DRIVER_STORE when set, else $XDG_DATA_HOME/tidewisp/driverstore,
// else ~/.local/share/tidewisp/driverstore.
std::string DefaultStoreRoot();

}  // namespace kvo::driverstore
