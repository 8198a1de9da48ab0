// Deleting a driver's copies from the INF store.
#include "lodrin/engine/inf_models.h"
#include "lodrin/engine/install_engine.h"
#include "platform/driverstore/driver_store.h"
#include "platform/driverstore/text_case.h"

namespace lodrin {

namespace {

void DeleteWithTwin(const std::string& path) {
    auto& store = kvo::driverstore::Store();
    for (const std::string& file : {path, kvo::driverstore::PnfTwin(path)}) {
        store.ClearReadOnly(file);
        store.DeleteFile(file);
    }
}

// True when a line of the INF's models section names `hardwareId`. The INF
// is closed when this returns.
bool ListsHardwareId(const std::string& infPath, const std::string& hardwareId) {
    InfModels models(kvo::driverstore::Store(), infPath);
    if (models.Start() != result::kSuccess) return false;
    do {
        const auto id = models.HardwareId();
        if (id && kvo::driverstore::AsciiLower(*id) == hardwareId) return true;
    } while (models.Next());
    return false;
}

}  // namespace

void DeleteOemInfFiles(const std::string& infName, const std::string& hardwareId,
                       const std::string& windowsFolder) {
    auto& store = kvo::driverstore::Store();
    const std::string infFolder = windowsFolder + "/INF";
    if (store.FileExists(infFolder + "/" + infName)) DeleteWithTwin(infFolder + "/" + infName);
    for (const std::string& oem : store.FindFiles(infFolder, "OEM*.INF")) {
        const std::string path = infFolder + "/" + oem;
        if (ListsHardwareId(path, hardwareId)) DeleteWithTwin(path);
    }
}

}  // namespace lodrin
