#pragma once
// The driver install engine: Lodrin's three actions on the card-reader
// drivers of an INF file, over the driver store (platform/driverstore).
// Plain functions on the calling thread; each returns a result code and
// none throws. A trace line goes out for each notable step.
//
// Hardware IDs are compared in lower case, and a device matches an INF's
// hardware ID only when one of its own IDs equals it: a longer or
// neighbouring ID is another device, whose driver is never touched.

#include <optional>
#include <string>
#include <string_view>

#include "lodrin/engine/result_codes.h"

namespace lodrin {

// The command text: the INF path in double quotes, then the action number.
InstallResult RunCommandLine(const std::string& text);

// 0 installs, 1 forces the installation whatever the installed version.
InstallResult InstallDriver(const std::string& infPath, int force);
InstallResult UninstallDriver(const std::string& infPath);
// Windows 98 and ME: the INF into the INF folder, its folder's .sys files
// into the legacy driver folder.
InstallResult CopyDriverFilesLegacy(const std::string& infPath, const std::string& windowsFolder);

bool IsUserAdmin();
// True when a plugged-in USB device has `hardwareId` (lower case).
bool IsDevicePresent(const std::string& hardwareId);
// Removes every USB device node, plugged in or not, with `hardwareId`.
void RemoveDevices(const std::string& hardwareId);
// Deletes `infName` (upper case, no folder) from the INF store and every
// OEM INF whose models list `hardwareId`, each with its PNF twin.
void DeleteOemInfFiles(const std::string& infName, const std::string& hardwareId,
                       const std::string& windowsFolder);

// A command text taken apart: the first token, with double quotes as its
// only separators, is the path; the next, separated by blanks or quotes, is
// the action, when it is a whole number.
struct CommandText {
    std::string path;  // empty when the text is empty or only double quotes
    std::optional<int> action;
};
CommandText ParseCommandText(std::string_view text);

}  // namespace lodrin
