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
// The About item and its box. The item's text has no "&": Alt+A is the
// Alarm Tester's.
inline constexpr char kTextAboutItem[] = "About Linkscout...";
inline constexpr char kTextAboutTitle[] = "About Linkscout";
inline constexpr char kTextAboutPurpose[] =
    "Finds this computer's serial ports, tells what is talking on each,\n"
    "and saves which of them KVO's four ports use.";
// The port list's tips: over a row, and over the rest of the list.
inline constexpr char kTextSkipTip[] =
    "Tick the box to skip testing this port.\nMay be required if testing this port \"freezes\" "
    "your computer.";
inline constexpr char kTextPortListTip[] = "Shows detail about each Serial (COM) port found";
inline constexpr char kTextGarminCaption[] = "Garmin USB-type GPS Device";
inline constexpr char kTextGarminAdvice[] =
    "Your Garmin GPS is set to \"Garmin Protocol\".\nThis proprietary data format is not currently "
    "compatible with KVO.\n\nTo use this GPS with KVO, you must do the following\n\t1. Change the "
    "Garmin to use NMEA protocol (consult your Garmin Manual)\n\t2. Connect the Garmin to the PC "
    "with a \"Serial Data Cable\" (supplied by Garmin)\n\nAfter preparing the Garmin for NMEA "
    "serial "
    "interface, your Garmin will appear\nin this list as a \"COM\" device ...";

}  // namespace linkscout
