/*
 * Builds a one-line description of the operating system from two sources, a callable that asks
 * uname and an os-release file parsed into key and value pairs. Either may yield nothing: the text
 * then holds the other alone, or a fixed phrase when both fail.
 */
#include "kvo/view/dialogs/about/system_facts.h"

#include <sys/utsname.h>

#include <fstream>
#include <map>

namespace {

// An os-release value: unquoted, with its backslash escapes undone.
std::string Unquoted(std::string value) {
    // The size test keeps a lone quote from being taken as both ends of a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and stays.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

}  // namespace

SystemSources MachineSystemSources() {
    SystemSources s;
    s.kernel = [](std::string* name, std::string* release) {
        utsname u{};
        if (::uname(&u) != 0) return false;
        *name = u.sysname;
        *release = u.release;
        return true;
    };
    return s;
}

std::string DistributionName(const std::string& os_release) {
    std::ifstream in(os_release);
    std::map<std::string, std::string> values;
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        values[line.substr(0, eq)] = Unquoted(line.substr(eq + 1));
    }
    // operator[] adds an empty string for a missing key, so a missing and an empty PRETTY_NAME
    // both fall back to NAME and VERSION.
    if (!values["PRETTY_NAME"].empty()) return values["PRETTY_NAME"];
    std::string name = values["NAME"];
    if (!values["VERSION"].empty()) name += (name.empty() ? "" : " ") + values["VERSION"];
    return name;
}

std::string OperatingSystemText(const SystemSources& sources) {
    std::string name, release;
    std::string text;
    if (sources.kernel && sources.kernel(&name, &release)) text = name + " Ver " + release;
    const std::string distribution = DistributionName(sources.os_release);
    if (!distribution.empty()) text += (text.empty() ? "" : " ") + distribution;
    return text.empty() ? "Operating system unknown" : text;
}
