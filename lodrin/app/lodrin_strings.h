#pragma once
// Lodrin's own string table and version: the program carries its own
// resources, apart from KVO's.

#include <string>

namespace lodrin {

enum LodrinStringId : int {
    kStrAboutMenu = 101,
    kStrTipOpen = 102,
    kStrTipInstall = 103,
    kStrTipForceInstall = 104,
    kStrTipUninstall = 105,
    kStrNoFileSelected = 106,
    kStrOpenTitle = 107,
    kStrAboutSecondLine = 108,
};

// Empty for a number the table does not hold.
std::string LodrinString(int id);

// The refusal of an INF path holding a double quote: in the command text
// the quote would end the path early and the rest of the name would be
// read as the action.
std::string QuoteInPathMessage(const std::string& path);

// The program's name, the caption of its message boxes.
inline constexpr const char* kProgramName = "Lodrin";
// The version as the version resource writes it.
inline constexpr const char* kVersionText = "2, 2, 0, 6";
// The version as it is shown: every ", " of `text` replaced by ".".
std::string ShownVersion(std::string text = kVersionText);

}  // namespace lodrin
