#pragma once
// The port list's rows: the machine's serial devices, each under the COM
// number that means it in the shared port map, described and open-tested.

#include <filesystem>
#include <string>
#include <vector>

#include "linkscout/app/linkscout_dlg_form.h"
#include "platform/profile/profile_store.h"

namespace linkscout {

// The open test's verdict on one error number (0: opened).
struct OpenState {
    std::string text;   // "Opens OK", "In use [32]", ...
    bool kept = false;  // listed at all
};
OpenState OpenStateFromError(int os_error);

// Where the machine's devices are: the real /dev and /sys, or a test's.
struct DeviceRoots {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sys = "/sys";
};

// The rows in ascending COM number. Nothing is written to the profile: a
// device keeps the number it has now, and is pinned to it when it is saved
// into a slot.
std::vector<PortRow> DiscoverPorts(kvo::profile::ProfileStore& store, const DeviceRoots& roots);

}  // namespace linkscout
