#include "platform/driverstore/driver_store.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/driverstore/folder_store.h"

namespace kvo::driverstore {

namespace {
DriverStore* g_replacement = nullptr;
}

std::string StoreErrorText(StoreError error) {
    switch (error) {
        case StoreError::kNone:
            return "The operation completed successfully.";
        case StoreError::kFileNotFound:
            return "The file cannot be found.";
        case StoreError::kAccessDenied:
            return "Access is denied.";
        case StoreError::kInvalidParameter:
            return "A parameter is not valid.";
        case StoreError::kNoMoreItems:
            return "There are no more items.";
        case StoreError::kInvalidFlags:
            return "The flags are not valid.";
        case StoreError::kInfNotReadable:
            return "The INF file cannot be read.";
        case StoreError::kNoSuchDevinst:
            return "No such device is connected.";
        case StoreError::kInWow64:
            return "A 32-bit installer cannot install on 64-bit Windows.";
    }
    return "";
}

std::string PnfTwin(const std::string& infPath) {
    return std::filesystem::path(infPath).replace_extension(".PNF").string();
}

std::string DefaultStoreRoot() {
    if (const char* root = std::getenv("KVO_DRIVER_STORE"); root && *root) return root;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::string(data) + "/tidewisp/driverstore";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tidewisp/driverstore";
}

DriverStore& Store() {
    if (g_replacement) return *g_replacement;
    static FolderDriverStore store(DefaultStoreRoot());
    return store;
}

void SetStore(DriverStore* store) {
    g_replacement = store;
}

}  // namespace kvo::driverstore
