/*
 * Keeps the program's texts in one table searched by number, and builds the two texts that need
 * work: the refusal of a quoted path and the version in its dotted form.
 */
#include "lodrin/app/lodrin_strings.h"

namespace lodrin {

namespace {

struct Entry {
    int id;
    const char* text;
};

// The search compares ids one by one, so entries may stand in any order; with a repeated id the
// first one would win.
constexpr Entry kStrings[] = {
    {kStrAboutMenu, "&About Lodrin..."},
    {kStrTipOpen,
     "Browse to the .inf file to install. The .sys file must be present in the same folder"},
    {kStrTipInstall,
     "Install the driver. If the driver is already installed, it is updated only if the new "
     "driver has a higher version"},
    {kStrTipForceInstall,
     "Force installation of the driver. If the driver is already installed, it is always updated "
     "no matter which is its version"},
    {kStrTipUninstall,
     "Uninstall the driver. Cleanup the system registry from any driver instance"},
    {kStrNoFileSelected,
     "No file has been selected. Click on the \"Open...\" button and browse to the Setup "
     "Information file (*.inf)"},
    {kStrOpenTitle, "Open the Setup Information (*.inf) file"},
    {kStrAboutSecondLine, "Driver Installer for Orvane USB devices"},
};

}  // namespace

std::string LodrinString(int id) {
    for (const Entry& e : kStrings)
        if (e.id == id) return e.text;
    return "";
}

std::string QuoteInPathMessage(const std::string& path) {
    return "The file name \"" + path +
           "\" holds a double quote, which the installer cannot take. Rename the file without it "
           "and try again.";
}

std::string ShownVersion(std::string text) {
    for (size_t at = text.find(", "); at != std::string::npos; at = text.find(", ", at))
        text.replace(at, 2, ".");
    return text;
}

}  // namespace lodrin
