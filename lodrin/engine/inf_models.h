#pragma once
// The part of an INF the installer reads: the first line of [Manufacturer]
// names the models section in its field 1, and each line of that section
// names a hardware ID in its field 2. Opens the INF through the driver store
// and closes it when it goes.

#include <optional>
#include <string>

#include "lodrin/engine/result_codes.h"
#include "platform/driverstore/driver_store.h"

namespace lodrin {

class InfModels {
  public:
    InfModels(kvo::driverstore::DriverStore& store, const std::string& infPath);
    ~InfModels();
    InfModels(const InfModels&) = delete;
    InfModels& operator=(const InfModels&) = delete;

    // kSuccess with the first line of the models section at hand, or why
    // not: the INF cannot be opened, or lacks [Manufacturer], its models
    // name or the models section.
    InstallResult Start();
    // Field 2 of the line at hand, whole; nothing when the line has none.
    std::optional<std::string> HardwareId();
    // To the next line; false after the last.
    bool Next();

  private:
    kvo::driverstore::DriverStore& m_Store;
    std::string m_Path;
    kvo::driverstore::InfHandle m_Inf = kvo::driverstore::kNoInf;
    kvo::driverstore::InfContext m_Line;
};

// "C:/drivers/orvanetrx.inf" -> "orvanetrx.inf"
std::string FileNameOf(const std::string& path);

}  // namespace lodrin
