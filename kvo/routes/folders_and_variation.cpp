#include "kvo/routes/folders_and_variation.h"

#include <cmath>
#include <ctime>

#include "chartlib/wmm/magvar.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"

namespace kvo::routes {

namespace {

// The data root with a trailing '/'. Without `mayAsk` only a root already
// found counts: a waypoint being constructed must never make the program
// ask the user for a folder.
std::string DataRoot(bool mayAsk) {
    std::string root = kvo::util::CachedDataRoot();
    if (!root.empty()) return root == "/" ? root : root + "/";
    return mayAsk ? CUtils::GetDataRootPath() : std::string();
}

std::string Folder(const char* name, bool mayAsk) {
    std::string root = DataRoot(mayAsk);
    if (root.empty()) return {};
    // Files copied from the Windows program may spell the folder differently.
    std::string folder = CUtils::ResolveNoCase(root, name);
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

std::string WaypointsFolder(bool mayAsk) {
    return Folder("Waypoints", mayAsk);
}

std::string RoutesFolder(bool mayAsk) {
    return Folder("Routes", mayAsk);
}

bool ArchiveCopy(const std::string& folder, const std::string& file_name,
                 const std::string& prefix) {
    return CUtils::ArchiveFile(folder, file_name, prefix) == 1;
}

std::optional<double> MagneticVariationAt(double latitude, double longitude) {
    const double year = 1970.0 + static_cast<double>(std::time(nullptr)) / 31556952.0;
    double v = ovMagvar(static_cast<float>(latitude), static_cast<float>(longitude),
                        static_cast<float>(year));
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace kvo::routes
