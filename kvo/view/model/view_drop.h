#pragma once
// Files dropped on the chart view, opened by the extension of their name:
// waypoint files, route files, NMEA logs and GRIB weather files (any other
// extension whose first bytes say "GRIB" goes to the GRIB inbox). The
// window's drop target hands over what was dropped: a list of files, or a
// text (a path, or by mistake a whole mail message). Mail programs on this
// system hand attachments over as files, so they take the file branch.
// UI thread only.

#include <string>
#include <vector>

class ChartViewModel;

// Opens one file; the report line (beginning with "\n", or empty).
std::string OpenFileByExtension(ChartViewModel& view, const std::string& path);

// A dropped waypoint file's waypoints appended to the view's list, each
// remembering the file's own folder unless it is the "Waypoints" folder.
// A file already loaded from the same place is not loaded again (0).
int LoadDroppedWaypointFile(ChartViewModel& view, const std::string& folder,
                            const std::string& name);

struct DroppedData {
    bool has_files = false;
    std::vector<std::string> files;
    bool has_text = false;
    std::string text;
};

// The drop: the files, else the text. Several files give one box with a
// line each ("Result of Files Drag&Drop"); a whole mail message gives the
// box that asks for its attachment. True when the drop was taken.
bool DropOnChart(ChartViewModel& view, const DroppedData& data);
