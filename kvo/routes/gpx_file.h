#pragma once
// GPX 1.1 waypoint files: the export writes a header, one "wpt" element per
// waypoint and a footer; the import loads the file with the small XML reader
// and makes one waypoint for each "wpt" element directly below "gpx".

#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/waypoint.h"

namespace kvo::routes {

struct GpxImportResult {
    bool loaded = false;  // the file was read and is XML
    int read = 0;         // waypoints made
    int bad = 0;          // "wpt" elements skipped (no readable position)
    std::string error;    // why the file did not load, with its line
};

// Appends the waypoints of the GPX file to `out`, each with `source_file` =
// the file's name and the default style where the file says nothing. A file
// that does not load is reported in the Messages panel and gives none.
GpxImportResult ImportGpxFile(const std::string& path,
                              std::vector<std::unique_ptr<CWaypoint>>& out);

// The whole document for `waypoints`, and the same written atomically.
std::string GpxDocumentText(const std::vector<const CWaypoint*>& waypoints);
bool WriteGpxFile(const std::string& path, const std::vector<const CWaypoint*>& waypoints,
                  std::string* error = nullptr);

}  // namespace kvo::routes
