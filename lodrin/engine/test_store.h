#pragma once
// For the installer's tests: a driver store on a folder of the test's own,
// seen through the recording double, with the trace lines collected, and
// the card-reader builds' INF files copied into a driver folder beside it.
// Header only: it is part of no program.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lodrin/engine/engine_trace.h"
#include "platform/driverstore/device_table.h"
#include "platform/driverstore/folder_store.h"
#include "platform/driverstore/recording_store.h"
#include "testing/test_support.h"

namespace lodrin::testing {

namespace fs = std::filesystem;
using kvo::driverstore::DeviceNode;

inline constexpr const char* kTrxId = "USB\\VID_F0A5&PID_0101";
inline constexpr const char* kVka2Id = "USB\\VID_F0A5&PID_0102";
inline constexpr const char* kTrx2Id = "USB\\VID_F0A5&PID_0103";

// A USB device node with the hardware IDs a reader reports.
inline DeviceNode Reader(const char* id, bool present, const char* instance = "5&1") {
    return {std::string(id) + "\\" + instance,
            {std::string(id) + "&REV_0100", id},
            present,
            0,
            0,
            "",
            ""};
}

class TestStore {
  public:
    TestStore() : folder((dir / "store").string()), store(folder) {
        kvo::driverstore::SetStore(&store);
        SetTraceSink([this](const std::string& line) { traces.push_back(line); });
        fs::create_directories(DriverFolder());
    }
    ~TestStore() {
        kvo::driverstore::SetStore(nullptr);
        SetTraceSink({});
    }
    TestStore(const TestStore&) = delete;
    TestStore& operator=(const TestStore&) = delete;

    std::string Root() const { return folder.Root(); }
    fs::path DriverFolder() const { return dir / "drivers"; }

    // A build's INF from the repository, with its .sys beside it; full path.
    std::string BuildInf(const std::string& build) {
        fs::copy_file(kvo::testing::SourceDir() / "drivers/usbreader/inf" / (build + ".inf"),
                      DriverFolder() / (build + ".inf"), fs::copy_options::overwrite_existing);
        kvo::testing::WriteFileText(DriverFolder() / (build + ".sys"), "driver " + build);
        return (DriverFolder() / (build + ".inf")).string();
    }
    std::string WriteInf(const std::string& name, const std::string& text) {
        kvo::testing::WriteFileText(DriverFolder() / name, text);
        return (DriverFolder() / name).string();
    }

    void SetDevices(std::vector<DeviceNode> devices, bool pending = false) {
        kvo::driverstore::DeviceTable table;
        table.pending_installs = pending;
        table.devices = std::move(devices);
        kvo::driverstore::WriteDeviceTable(folder.DeviceTablePath(), table);
    }
    kvo::driverstore::DeviceTable Devices() {
        return kvo::driverstore::ReadDeviceTable(folder.DeviceTablePath()).value();
    }
    // File names in the INF store, sorted.
    std::vector<std::string> InfStore() { return folder.FindFiles(folder.InfFolder(), "*"); }
    std::vector<std::string> LegacyDrivers() {
        return folder.FindFiles(folder.DriversFolder(), "*");
    }
    bool Traced(const std::string& line) const {
        return std::find(traces.begin(), traces.end(), line) != traces.end();
    }

    kvo::testing::TempDir dir;
    kvo::driverstore::FolderDriverStore folder;
    kvo::driverstore::RecordingDriverStore store;
    std::vector<std::string> traces;
};

}  // namespace lodrin::testing
