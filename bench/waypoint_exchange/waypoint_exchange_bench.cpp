// Imports a CSV list of 100 000 waypoints into a waypoint file, and exports
// a waypoint file of 100 000 waypoints as GPX, in a data root of its own
// below the system's temporary folder. The goal is under a second each on
// the boat's PC.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/routes/waypoint_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWaypoints = 100000;

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("kvo_waypoint_bench_" + std::to_string(::getpid()));
    for (const char* f : {"LogFiles", "Waypoints", "Routes"}) fs::create_directories(root / f);
    kvo::util::SetProgramPathForTests((root / "KVO").string());
    CUtils::GetDataRootPath();
    const std::string folder = (root / "Waypoints").string() + "/";

    std::string csv = "Name,Latitude,Longitude,Shape,Notes\n";
    for (int i = 0; i < kWaypoints; ++i) {
        char line[160];
        std::snprintf(line, sizeof line, "\"Mark %d, east\",%.6f,%.6f,%d,depth %d m\n", i,
                      -60.0 + (i % 12000) * 0.01, -179.0 + (i % 35800) * 0.01, i % 40, i % 50);
        csv += line;
    }
    std::string error;
    if (!kvo::routes::AtomicWriteFile(folder + "marks.csv", csv, &error)) {
        std::fprintf(stderr, "cannot write the list: %s\n", error.c_str());
        return 1;
    }
    auto t0 = std::chrono::steady_clock::now();
    const auto imported = kvo::routes::ImportTextFile(folder, "marks.csv");
    const double importSeconds = Seconds(t0);
    if (!imported.error.empty() || imported.count != kWaypoints) {
        std::fprintf(stderr, "import failed: %s (%d)\n", imported.error.c_str(), imported.count);
        return 1;
    }

    t0 = std::chrono::steady_clock::now();
    const std::string out = kvo::routes::ExportOutputName(folder, imported.new_name, 2);
    const auto exported = kvo::routes::ExportWaypointFile(folder, imported.new_name, 2, out, 0);
    const double exportSeconds = Seconds(t0);
    if (exported.count != kWaypoints) {
        std::fprintf(stderr, "export failed: %s\n", exported.error.c_str());
        return 1;
    }
    // The export's first half alone: reading the waypoint file.
    std::vector<std::unique_ptr<CWaypoint>> read;
    t0 = std::chrono::steady_clock::now();
    kvo::routes::ReadWaypointFile(folder + imported.new_name, read);
    std::printf("waypoint_exchange: reading the 100 000-waypoint file alone %.3f s\n", Seconds(t0));
    // Its second half without the disk: the document's text.
    std::vector<const CWaypoint*> pointers;
    for (const auto& wp : read) pointers.push_back(wp.get());
    t0 = std::chrono::steady_clock::now();
    const size_t bytes = kvo::routes::GpxDocumentText(pointers).size();
    std::printf(
        "waypoint_exchange: the GPX text of the 100 000 waypoints alone %.3f s (%zu bytes)\n",
        Seconds(t0), bytes);
    std::printf(
        "waypoint_exchange: CSV import of %d lines %.3f s, GPX export of %d waypoints "
        "%.3f s (%.1f MB)\n",
        kWaypoints, importSeconds, kWaypoints, exportSeconds,
        double(fs::file_size(folder + out)) / 1e6);
    std::error_code ec;
    fs::remove_all(root, ec);
    kvo::util::SetProgramPathForTests("");
    return 0;
}
