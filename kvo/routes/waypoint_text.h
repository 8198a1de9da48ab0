#pragma once
// Waypoint lists of other programs: a text or CSV file with a heading line
// naming its columns becomes a waypoint file of the current layout, and a
// waypoint file is written out as a tab-separated text list or as GPX.
// Neither touches the chart view's waypoint list. UI thread only.

#include <string>
#include <vector>

#include "kvo/routes/waypoint.h"

namespace kvo::routes {

// Where the columns of a list are, read from its heading line.
struct TextListColumns {
    char separator = 0;
    bool quoted = false;  // the heading carries quotes: every quote goes
    int name = -1, lat = -1, lon = -1, shape = -1, note = -1;  // field positions
    // Why the heading cannot be read; empty when it can.
    std::string error;
};

// The heading is upper-cased; the separator is the first of "~", tab, ";"
// and "," it holds; each column is the first field holding its word
// ("NAME"; "LAT"; "LONG", "LON", "LNG"; "SHAPE", "SH"; "NOTE", "DESC",
// "COMMENT", "CMT").
TextListColumns ReadTextListHeading(const std::string& heading);

// One line cut at the separator: a field that begins with a double quote
// runs to its closing quote (a doubled quote inside stands for one), so a
// quoted name may hold the separator.
std::vector<std::string> SplitTextListLine(const std::string& line, char separator);

// A data line as a waypoint of `templ`; false (with `why`) when the line
// lacks a column or a coordinate cannot be read.
bool TextListLineToWaypoint(const std::string& line, const TextListColumns& columns, CWaypoint& wp,
                            std::string* why);

struct TextImportResult {
    int count = 0;        // waypoints written
    int skipped = 0;      // data lines skipped (each reported with its line)
    std::string new_name;  // the waypoint file made, in the same folder
    std::string error;    // why nothing was imported; empty on success
};

// Converts folder + name (folder ends in '/') into a new waypoint file
// "<name without extension>NNN.wpt" in the same folder, the source
// archived and removed. Lines that cannot be read are skipped and reported
// in the Messages panel with the file and line. An import that cannot start
// leaves the source in place and makes no file.
TextImportResult ImportTextFile(const std::string& folder, const std::string& name);

struct ExportResult {
    int count = 0;
    std::string output_path;
    std::string error;
};

// The output name of an export of waypoint file `name`: kind 1 a text list
// (".txt"), kind 2 GPX (".gpx"); the next free numbered name in the folder.
std::string ExportOutputName(const std::string& folder, const std::string& name, int kind);
// Writes every record of folder + name to folder + outputName, whatever
// layout the source has: kind 1 "Name, Latitude, Longitude, Shape, Notes"
// separated by tabs with the coordinates in `style` (4 decimals) and line
// breaks of a note as carriage returns; kind 2 a GPX 1.1 file.
ExportResult ExportWaypointFile(const std::string& folder, const std::string& name, int kind,
                                const std::string& outputName, int style);

// The text list of kind 1 for `waypoints`.
std::string WaypointTextList(const std::vector<const CWaypoint*>& waypoints, int style);

}  // namespace kvo::routes
