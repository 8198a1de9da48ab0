#pragma once
// What the About report says of the machine: the operating system (the
// kernel's name and release from uname, the distribution's name from
// os-release) and the processor's speed (the kernel's cpuinfo). The
// sources are parameters so tests can give their own.

#include <functional>
#include <string>

struct SystemSources {
    // The kernel's name and release ("Linux", "6.1.0-18-amd64"); false
    // when unknown. uname(2) unless a test gives another.
    std::function<bool(std::string* name, std::string* release)> kernel;
    std::string os_release = "/etc/os-release";
    std::string cpuinfo = "/proc/cpuinfo";
};
SystemSources MachineSystemSources();

// "Linux Ver 6.1.0-18-amd64 Debian GNU/Linux 12 (bookworm)": the kernel,
// then the distribution's PRETTY_NAME (or NAME and VERSION), each left out
// when unknown.
std::string OperatingSystemText(const SystemSources& sources);

// The distribution's name in an os-release file; empty when there is none.
std::string DistributionName(const std::string& os_release);
