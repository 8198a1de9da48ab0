/*
 * Holds one open INF and a position in its models section. Start has to succeed before HardwareId
 * and Next, which both work on that position.
 */
#include "lodrin/engine/inf_models.h"

namespace lodrin {

using kvo::driverstore::kNoInf;

InfModels::InfModels(kvo::driverstore::DriverStore& store, const std::string& infPath)
    : m_Store(store), m_Path(infPath) {}

InfModels::~InfModels() {
    // Also closes an INF that opened but then failed a later step of Start.
    if (m_Inf != kNoInf) m_Store.CloseInf(m_Inf);
}

InstallResult InfModels::Start() {
    m_Inf = m_Store.OpenInf(m_Path);
    if (m_Inf == kNoInf) return result::kInfNotOpened;
    kvo::driverstore::InfContext manufacturer;
    if (!m_Store.FindFirstLine(m_Inf, "Manufacturer", "", manufacturer))
        return result::kNoManufacturerSection;
    std::string models;
    if (!m_Store.GetStringField(manufacturer, 1, models)) return result::kNoManufacturerString;
    if (!m_Store.FindFirstLine(m_Inf, models, "", m_Line)) return result::kNoModelsSection;
    return result::kSuccess;
}

std::optional<std::string> InfModels::HardwareId() {
    std::string id;
    if (!m_Store.GetStringField(m_Line, 2, id)) return std::nullopt;
    return id;
}

bool InfModels::Next() {
    // The same context is input and output, so the position moves in place.
    return m_Store.FindNextLine(m_Line, m_Line);
}

std::string FileNameOf(const std::string& path) {
    // Only a forward slash divides folders; a path without one comes back whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lodrin
