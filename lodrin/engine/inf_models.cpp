#include "lodrin/engine/inf_models.h"

namespace lodrin {

using kvo::driverstore::kNoInf;

InfModels::InfModels(kvo::driverstore::DriverStore& store, const std::string& infPath)
    : store_(store), path_(infPath) {}

InfModels::~InfModels() {
    if (inf_ != kNoInf) store_.CloseInf(inf_);
}

InstallResult InfModels::Start() {
    inf_ = store_.OpenInf(path_);
    if (inf_ == kNoInf) return result::kInfNotOpened;
    kvo::driverstore::InfContext manufacturer;
    if (!store_.FindFirstLine(inf_, "Manufacturer", "", manufacturer))
        return result::kNoManufacturerSection;
    std::string models;
    if (!store_.GetStringField(manufacturer, 1, models)) return result::kNoManufacturerString;
    if (!store_.FindFirstLine(inf_, models, "", line_)) return result::kNoModelsSection;
    return result::kSuccess;
}

std::optional<std::string> InfModels::HardwareId() {
    std::string id;
    if (!store_.GetStringField(line_, 2, id)) return std::nullopt;
    return id;
}

bool InfModels::Next() {
    return store_.FindNextLine(line_, line_);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lodrin
