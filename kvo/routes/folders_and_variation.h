#pragma once
// What the waypoint and route files take from the navigation core: where
// they live (folders below the data root), the archive copy kept before a
// file is replaced, and the magnetic variation written into GPX files.

#include <optional>
#include <string>

namespace kvo::routes {

// "<data root>/Waypoints/" and "<data root>/Routes/"; empty when the program
// has no data root. With `mayAsk` false only a data root already found is
// used, so the user is never asked for one.
std::string WaypointsFolder(bool mayAsk = true);
std::string RoutesFolder(bool mayAsk = true);

// Copies folder + file_name into the folder's "archived" sub-folder under
// prefix + file_name (a numbered name when that exists); the file stays.
// True when the copy was made.
bool ArchiveCopy(const std::string& folder, const std::string& file_name,
                 const std::string& prefix = "");

// Magnetic variation in degrees (east positive) at the position for the
// current year; nullopt when the variation model is not available.
std::optional<double> MagneticVariationAt(double latitude, double longitude);

}  // namespace kvo::routes
