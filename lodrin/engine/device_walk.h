#pragma once
// The install's last step for a device that is not plugged in.

#include <string>

#include "lodrin/engine/result_codes.h"

namespace lodrin {

// Marks every absent USB device node with `hardwareId` (lower case) to take
// its driver at the next connection.
InstallResult MarkAbsentDevicesForReinstall(const std::string& hardwareId);

}  // namespace lodrin
