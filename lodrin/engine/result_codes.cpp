/*
 * Turns a result code into the text and severity shown to the user. GetResultMessage answers code
 * 0 through SuccessText, which chooses by the action, takes codes 1 to 31 from a constant table by
 * position, and builds a numbered message for the rest. It keeps no state and has no failing case:
 * whatever the code or action, a message comes back.
 */
#include "lodrin/engine/result_codes.h"

#include <iterator>

namespace lodrin {

namespace {

using enum ResultSeverity;

struct Row {
    InstallResult code;
    ResultSeverity severity;
    const char* text;
};

// Codes 1 to 31; the row's place is its code.
constexpr Row kMessages[] = {
    {1, kWarning,
     "In-progress installation detected. Please close the \"Add New Hardware\" Wizard and retry."},
    {2, kWarning, "Error: Invalid command-line option."},
    {3, kError, "Sorry, this program cannot run on your operating system."},
    {4, kWarning,
     "This program requires you to be an administrator of this PC. Log-in with an administrator "
     "account, then retry."},
    {5, kError, "General failure: unable to open the inf file."},
    {6, kError, "General failure: unable to retrieve the source inf full path."},
    {7, kError, "General failure: the source inf has an invalid path."},
    {8, kError, "General failure: unable to retrieve the temp folder path."},
    {9, kError, "General failure: inf file not found."},
    {10, kError, "General failure: sys file not found."},
    {11, kError, "Invalid or corrupt inf file: Manufacturer section not found."},
    {12, kError, "Invalid or corrupt inf file: Manufacturer string not found."},
    {13, kError, "Invalid or corrupt inf file: Models section not found."},
    {14, kError, "Invalid or corrupt inf file: Hardware ID string not found."},
    {15, kError, "Sorry, this program cannot run on 64-bit platforms."},
    {16, kError, "UpdateDriverForPlugAndPlayDevices failure: invalid FullInfPath parameter."},
    {17, kError, "UpdateDriverForPlugAndPlayDevices failure: invalid InstallFlags parameter."},
    {18, kError, "SetupDiGetClassDevs failure."},
    {19, kError, "SetupDiGetDeviceRegistryProperty(SPDRP_HARDWAREID) failure."},
    {20, kError, "SetupDiGetDeviceRegistryProperty(SPDRP_CONFIGFLAGS) failure."},
    {21, kError, "SetupDiSetDeviceRegistryProperty(SPDRP_CONFIGFLAGS) failure."},
    {22, kError, "General failure: unable to retrieve the Windows folder path."},
    {23, kError, "Invalid or corrupt inf file: DestinationDirs section not found."},
    {24, kError, "Invalid or corrupt inf file: Sys DestinationDirs string not found."},
    {25, kError, "Invalid or corrupt inf file: Inf DestinationDirs string not found."},
    {26, kError, "Invalid or corrupt inf file: Sys name section not found."},
    {27, kError, "Invalid or corrupt inf file: Sys name string not found."},
    {28, kError, "Invalid or corrupt inf file: Inf name section not found."},
    {29, kError, "Invalid or corrupt inf file: Inf name string not found."},
    {30, kError, "SetupDiCallClassInstaller(DIF_REMOVE) failure."},
    {31, kError, "SetupCopyOEMInf failure."},
};
// Lookup goes by position, so a row must stand at its code minus one. This checks only the number
// of rows, not their order.
static_assert(std::size(kMessages) == 31);

// Code 0 by the action that succeeded.
const char* SuccessText(int action) {
    // The action is a plain int, so values outside InstallAction can arrive; they get the neutral
    // text.
    switch (action) {
        case kActionInstall:
        case kActionForceInstall:
            return "Driver successfully installed! Now connect the device or disconnect/reconnect "
                   "it.";
        case kActionUninstall:
            return "Driver successfully removed!";
        default:
            return "Operation successful!";
    }
}

}  // namespace

// The action counts for code 0 only; a failure reads the same whichever action led to it.
ResultMessage GetResultMessage(InstallResult code, int action) {
    if (code == result::kSuccess) return {SuccessText(action), kInformation};
    // The upper limit comes from the table's size. Both limits are needed, since code 0 or a
    // negative one would index before the first row.
    if (code >= 1 && code <= static_cast<InstallResult>(std::size(kMessages))) {
        // Code 4, for example, is read from index 3.
        const Row& row = kMessages[code - 1];
        return {row.text, row.severity};
    }
    // Reached by negative codes and those above 31: 32 becomes "Unknown error 32." with the error
    // severity.
    return {"Unknown error " + std::to_string(code) + ".", kError};
}

}  // namespace lodrin
