#pragma once
// Waypoint files (".wpt"): a version tag line ("kVo.3" when the program
// writes) followed by one record after another (CWaypoint::WriteRecord).
// The default style file "!default.sav" holds one "kvo.3" record and no tag.

#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/waypoint.h"

namespace kvo::routes {

struct WaypointFileResult {
    bool opened = false;
    std::string version;  // the first line as it stands in the file
    int read = 0;         // good records appended
    int bad = 0;          // records skipped
    std::string error;    // why the file could not be read
};

// Appends every good record of the file to `out` and returns what happened.
// A bad record (unreadable position, no closing "---") is skipped and
// reported in the Messages panel with the file and line; reading goes on
// with the next record, and the file is marked so that the next save keeps
// the original beside it. Every waypoint read gets `source_file` = the file
// name, `visible` = `autoload` and `deleted` = 0; the list-level decisions
// (duplicates, "!default.wpt") are the file manager's. A file of another
// version than "kvo.3" is first copied into "archived" as "[tag]name".
WaypointFileResult ReadWaypointFile(const std::string& path,
                                    std::vector<std::unique_ptr<CWaypoint>>& out);

// Writes the tag line "kVo.3" and the "kvo.3" records of `waypoints` in the
// order given, atomically, after keeping a backup of a file that had
// unreadable lines. The text is the records' text with CR LF line ends (the
// form the files have always had on disk).
bool WriteWaypointFile(const std::string& path, const std::vector<CWaypoint*>& waypoints,
                       std::string* error = nullptr);

// "\n" line ends to the CR LF of the files on disk.
std::string ToFileLineEnds(const std::string& text);

}  // namespace kvo::routes
