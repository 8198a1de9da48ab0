#pragma once
// Every action of the driver installer ends in one result code: 0 for
// success, 1 to 31 for specific failures. Silently it is the exit code; in
// the dialog it becomes one message with a severity that picks the icon.

#include <string>

namespace lodrin {

using InstallResult = int;

// The actions of the command line and of the dialog's buttons.
enum InstallAction : int { kActionInstall = 0, kActionForceInstall = 1, kActionUninstall = 2 };

enum class ResultSeverity { kInformation = 0, kWarning = 1, kError = 2 };

// The codes the engine produces; the messages of all codes stand in
// result_codes.cpp.
namespace result {
constexpr InstallResult kSuccess = 0;
constexpr InstallResult kInstallPending = 1;
constexpr InstallResult kBadCommandLine = 2;
constexpr InstallResult kWrongSystem = 3;
constexpr InstallResult kNotAdministrator = 4;
constexpr InstallResult kInfNotOpened = 5;
constexpr InstallResult kInfNotFound = 9;
constexpr InstallResult kSysNotFound = 10;
constexpr InstallResult kNoManufacturerSection = 11;
constexpr InstallResult kNoManufacturerString = 12;
constexpr InstallResult kNoModelsSection = 13;
constexpr InstallResult kNoHardwareId = 14;
constexpr InstallResult kIn64BitSystem = 15;
constexpr InstallResult kBadInfPath = 16;
constexpr InstallResult kBadInstallFlags = 17;
constexpr InstallResult kNoDeviceList = 18;
constexpr InstallResult kConfigFlagsNotWritten = 21;
constexpr InstallResult kNoWindowsFolder = 22;
constexpr InstallResult kOemCopyFailed = 31;
}  // namespace result

struct ResultMessage {
    std::string text;
    ResultSeverity severity;
};

// The message of `code` after `action` (code 0 reads by the action), whole.
ResultMessage GetResultMessage(InstallResult code, int action);

}  // namespace lodrin
