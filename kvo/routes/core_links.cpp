#include "kvo/routes/core_links.h"

#include "kvo/core/util/panel_messages.h"

// The data root and file helpers of the navigation core are not part of the
// build yet. Until they are, the waypoint and route files work with paths
// given by their callers only; everything that needs the data root says so.

namespace kvo::routes {

namespace {

void TellOnce(const char* what) {
    static bool told = false;
    if (told) return;
    told = true;
    PostMessagesPanel(std::string("Waypoints and routes: ") + what +
                          " cannot be found: the data root helpers are not built yet.",
                      0, 0x000000FF, true);
}

}  // namespace

std::string WaypointsFolder() {
    TellOnce("the Waypoints folder");
    return {};
}

std::string RoutesFolder() {
    TellOnce("the Routes folder");
    return {};
}

bool ArchiveCopy(const std::string& folder, const std::string& fileName, const std::string&) {
    KvoTrace("kvo::routes: no archive copy of %s%s: the file helpers are not built yet",
             folder.c_str(), fileName.c_str());
    return false;
}

std::optional<double> MagneticVariationAt(double, double) {
    return std::nullopt;
}

}  // namespace kvo::routes
