#pragma once
// Linkscout's own texts: the program carries its own resources, apart from KVO's.

namespace linkscout {

inline constexpr char kProgramName[] = "Linkscout";
inline constexpr char kDialogTitle[] = "\"Linkscout\"  Identify & Configure";

inline constexpr char kTextNotAssigned[] = "not assigned";
inline constexpr char kTextAuto[] = "auto";
inline constexpr char kTextAdd[] = "ADD";
inline constexpr char kTextNoValidPorts[] = "No valid port(s) found";
inline constexpr char kTextYes[] = "Yes";
inline constexpr char kTextNmeaDevices[] = "NMEA Device(s)";
inline constexpr char kTextAnotherProgram[] = "Another program is using this port";
inline constexpr char kTextNotTested[] = "Not tested";
inline constexpr char kTextAllFound[] = "All found ports are listed";
inline constexpr char kTextChecking[] = "Checking for data";
inline constexpr char kTextTestingComplete[] = "Testing complete";
inline constexpr char kTextSaveCaption[] = "Save New KVO COM PORT Settings";
inline constexpr char kTextCloseKvoFirst[] =
    "If KVO is running, it must be \nclosed before pressing OK";
inline constexpr char kTextInstalledPorts[] = "Installed COM Ports:";
inline constexpr char kTextGarminCaption[] = "Garmin USB-type GPS Device";
inline constexpr char kTextGarminAdvice[] =
    "Your Garmin GPS is set to \"Garmin Protocol\".\nThis proprietary data format is not currently "
    "compatible with KVO.\n\nTo use this GPS with KVO, you must do the following\n\t1. Change the "
    "Garmin to use NMEA protocol (consult your Garmin Manual)\n\t2. Connect the Garmin to the PC "
    "with a \"Serial Data Cable\" (supplied by Garmin)\n\nAfter preparing the Garmin for NMEA "
    "serial "
    "interface, your Garmin will appear\nin this list as a \"COM\" device ...";

}  // namespace linkscout
