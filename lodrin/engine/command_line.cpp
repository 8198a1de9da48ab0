// The command text and the choice of what runs by the Windows version.
#include <algorithm>
#include <charconv>

#include "lodrin/engine/install_engine.h"
#include "platform/driverstore/driver_store.h"

namespace lodrin {

namespace {

// The quote counts as a separator, so the action may stand in quotes of its own or directly after
// the path's closing quote.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '"';
}

// A token that is not a whole number names no action (a word is never
// taken as 0, the install).
std::optional<int> WholeNumber(std::string_view token) {
    int value = 0;
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+2"
    // gives 2.
    const char* begin = token.data() + (token.starts_with('+') ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, token.data() + token.size(), value);
    // The end check turns away "1x", where parsing stops after the 1; the error code turns away
    // "99999999999", which does not fit an int.
    if (token.empty() || ec != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

// Windows 98 and ME: the legacy copy; uninstalling is not offered there.
InstallResult RunLegacy(const CommandText& command) {
    auto& store = kvo::driverstore::Store();
    switch (command.action.value_or(-1)) {
        case kActionInstall:
        case kActionForceInstall: {
            const std::optional<std::string> windows = store.WindowsFolder();
            if (!windows) return result::kNoWindowsFolder;
            return CopyDriverFilesLegacy(command.path, *windows);
        }
        case kActionUninstall:
            // Nothing would be removed, so success would mislead.
            return result::kWrongSystem;
        default:
            return result::kBadCommandLine;
    }
}

// Windows 2000 to 8.1.
InstallResult RunPlugAndPlay(const CommandText& command) {
    // Rights are checked before the action, so a caller without them gets kNotAdministrator even
    // for an unknown action.
    if (!IsUserAdmin()) return result::kNotAdministrator;
    // A missing action becomes -1 and falls to the default, as do numbers such as 7.
    switch (command.action.value_or(-1)) {
        case kActionInstall:
            return InstallDriver(command.path, 0);
        case kActionForceInstall:
            return InstallDriver(command.path, 1);
        case kActionUninstall:
            return UninstallDriver(command.path);
        default:
            return result::kBadCommandLine;
    }
}

}  // namespace

// Takes the path up to the next double quote, then one token as the action, and ignores the rest.
// In "/a b.inf" 2, with the path quoted, the path is /a b.inf, the quote and space are skipped,
// and the action is 2.
CommandText ParseCommandText(std::string_view text) {
    CommandText command;
    size_t i = text.find_first_not_of('"');
    if (i == std::string_view::npos) return command;
    // With no closing quote, find gives npos and min cuts it to the text's length, so the path
    // takes everything left.
    const size_t pathEnd = std::min(text.find('"', i), text.size());
    command.path = std::string(text.substr(i, pathEnd - i));
    i = pathEnd;
    while (i < text.size() && IsSeparator(text[i])) ++i;
    size_t tokenEnd = i;
    while (tokenEnd < text.size() && !IsSeparator(text[tokenEnd])) ++tokenEnd;
    if (tokenEnd > i) command.action = WholeNumber(text.substr(i, tokenEnd - i));
    return command;
}

// Checks go from cheap to specific: an empty path is refused before the store is asked, and a
// pending install stops every action. Version 4.0 must be tested before the general 4, or it would
// take the legacy copy. So 4.10 runs the legacy copy, 6.1 Plug and Play, and 10.0 gives
// kWrongSystem.
InstallResult RunCommandLine(const std::string& text) {
    const CommandText command = ParseCommandText(text);
    if (command.path.empty()) return result::kBadCommandLine;
    auto& store = kvo::driverstore::Store();
    if (store.PendingInstalls()) return result::kInstallPending;
    const kvo::driverstore::WindowsVersion version = store.Version();
    if (version.major == 4 && version.minor == 0) return result::kWrongSystem;  // 95, NT 4.0
    if (version.major == 4) return RunLegacy(command);
    if (version.major == 5 || version.major == 6) return RunPlugAndPlay(command);
    return result::kWrongSystem;
}

bool IsUserAdmin() {
    return kvo::driverstore::Store().UserIsAdministrator();
}

}  // namespace lodrin
