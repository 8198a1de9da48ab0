/*
 * Pins the messages a user reads for the result codes. The first test goes through the failure
 * codes, the numbers just past the table and a negative one; the second covers success by action
 * and the length of the longest message. GetResultMessage is a plain function without state, so
 * the checks can run in any order.
 */
#include "lodrin/engine/result_codes.h"

#include <gtest/gtest.h>

namespace {

using lodrin::GetResultMessage;
using lodrin::ResultSeverity;
using enum ResultSeverity;

// Code 0 is left to the next test, because its text depends on the action.
TEST(ResultMessages, EveryCodeFromZeroToFortyHasItsMessageAndSeverity) {
    struct Row {
        int code;
        ResultSeverity severity;
        const char* text;
    };
    // The texts are written out again instead of being shared with the table, so a changed,
    // swapped or shifted row there shows up as a difference here. A deliberate change of wording
    // has to be made in both places.
    const Row rows[] = {
        {1, kWarning,
         "In-progress installation detected. Please close the \"Add New Hardware\" Wizard and "
         "retry."},
        {2, kWarning, "Error: Invalid command-line option."},
        {3, kError, "Sorry, this program cannot run on your operating system."},
        {4, kWarning,
         "This program requires you to be an administrator of this PC. Log-in with an "
         "administrator account, then retry."},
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
    for (const Row& row : rows) {
        const auto m = GetResultMessage(row.code, 0);
        EXPECT_EQ(m.text, row.text) << row.code;
        EXPECT_EQ(m.severity, row.severity) << row.code;
        // Action 2 has a success text of its own, which must not leak into the failure codes.
        EXPECT_EQ(GetResultMessage(row.code, 2).text, row.text) << "only code 0 reads by action";
    }
    // 32 is the first code past the table, where an upper limit wrong by one would read beyond the
    // last row.
    for (int code = 32; code <= 40; ++code) {
        const auto m = GetResultMessage(code, 1);
        EXPECT_EQ(m.text, "Unknown error " + std::to_string(code) + ".");
        EXPECT_EQ(m.severity, kError);
    }
    // A check of the upper limit alone would let -1 through to index -2.
    EXPECT_EQ(GetResultMessage(-1, 0).text, "Unknown error -1.");
}

TEST(ResultMessages, SuccessReadsByTheActionAndTheLongestMessageIsWhole) {
    const char* installed =
        "Driver successfully installed! Now connect the device or disconnect/reconnect it.";
    EXPECT_EQ(GetResultMessage(0, 0).text, installed);
    EXPECT_EQ(GetResultMessage(0, 1).text, installed);
    EXPECT_EQ(GetResultMessage(0, 2).text, "Driver successfully removed!");
    // 3 and -1 lie just outside the known actions 0 to 2 on either side, and both fall to the
    // neutral text.
    EXPECT_EQ(GetResultMessage(0, 3).text, "Operation successful!");
    EXPECT_EQ(GetResultMessage(0, -1).text, "Operation successful!");
    EXPECT_EQ(GetResultMessage(0, 2).severity, kInformation);
    // Code 4 has the longest text of the table; its full 110 characters show that no buffer length
    // cuts it.
    EXPECT_EQ(GetResultMessage(4, 0).text.size(), 110u);
}

}  // namespace
