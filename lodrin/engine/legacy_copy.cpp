// The driver copy of Windows 98 and ME, which have no driver update.
#include "lodrin/engine/install_engine.h"
#include "platform/driverstore/driver_store.h"

namespace lodrin {

InstallResult CopyDriverFilesLegacy(const std::string& infPath, const std::string& windowsFolder) {
    auto& store = kvo::driverstore::Store();
    const std::string infFolder = windowsFolder + "/INF";
    // The driver database rebuilds itself without them, and then knows the new INF.
    for (const char* database : {"drvdata.bin", "drvidx.bin"}) {
        store.ClearReadOnly(infFolder + "/" + database);
        store.DeleteFile(infFolder + "/" + database);
    }

    const size_t slash = infPath.rfind('/');
    if (slash == std::string::npos) return result::kBadInfPath;
    const std::string sourceFolder = infPath.substr(0, slash);
    const std::string infTarget = infFolder + "/" + infPath.substr(slash + 1);
    store.ClearReadOnly(infTarget);
    // Without its INF the driver would never be found: no success to report.
    if (!store.CopyFile(infPath, infTarget)) return result::kInfNotFound;

    const std::vector<std::string> drivers = store.FindFiles(sourceFolder, "*.sys");
    if (drivers.empty()) return result::kSysNotFound;
    for (const std::string& sys : drivers) {
        const std::string target = windowsFolder + "/system32/drivers/" + sys;
        store.ClearReadOnly(target);
        if (!store.CopyFile(sourceFolder + "/" + sys, target)) return result::kSysNotFound;
    }
    return result::kSuccess;
}

}  // namespace lodrin
