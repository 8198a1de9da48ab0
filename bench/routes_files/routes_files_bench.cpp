// Loads a waypoint file and a GPX file of about 50 MB each and a route of
// 5000 marks, and reports the time per 100 000 waypoints and the peak
// memory of each load. The goal is well under one second per 100 000
// waypoints on the boat's PC. Each file is loaded in a fresh run of this
// program (--load FILE), so its peak memory is the load's own, not that of
// making the files.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

CWaypoint Make(int i) {
    CWaypoint w;
    w.SetPosition(-60.0 + (i % 12000) * 0.01, -179.0 + (i % 35800) * 0.01,
                  "Waypoint number " + std::to_string(i));
    w.note =
        "A note long enough to look like the notes sailors write about anchorages, depths and "
        "approaches.";
    w.created = 1700000000 + i;
    w.shape = i % 40;
    return w;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One load in this process: a ".gpx" file is imported, any other read as a
// waypoint file.
int LoadOne(const std::string& path) {
    const bool isGpx = path.size() > 4 && path.compare(path.size() - 4, 4, ".gpx") == 0;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<CWaypoint>> loaded;
    const int read = isGpx ? kvo::routes::ImportGpxFile(path, loaded).read
                           : kvo::routes::ReadWaypointFile(path, loaded).read;
    const double s = Seconds(t0);
    std::printf(
        "%s %zu MB, %d waypoints in %.3f s = %.3f s per 100000, peak memory %ld MiB\n",
        isGpx ? "GPX file:     " : "waypoint file:", static_cast<size_t>(fs::file_size(path) >> 20),
        read, s, read ? s / read * 100000 : 0.0, PeakKilobytes() >> 10);
    return read > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") return LoadOne(argv[2]);
    fs::path dir = fs::temp_directory_path() / "kvo-routes-bench";
    fs::create_directories(dir);
    const std::string wpt = (dir / "big.wpt").string();
    const std::string gpx = (dir / "big.gpx").string();

    {
        std::string wptText = "kVo.3\n";
        std::string gpxText = CWaypoint::GpxHeaderText();
        int count = 0;
        while (wptText.size() < 50u * 1000 * 1000) {
            CWaypoint w = Make(count++);
            wptText += w.WriteRecord("kVo.3");
            if (gpxText.size() < 50u * 1000 * 1000) gpxText += w.GpxWaypointText("kVo.3");
        }
        gpxText += CWaypoint::GpxFooterText(1);
        kvo::routes::AtomicWriteFile(wpt, kvo::routes::ToFileLineEnds(wptText));
        kvo::routes::AtomicWriteFile(gpx, gpxText);
    }
    for (const std::string& file : {wpt, gpx}) {
        std::fflush(stdout);
        if (std::system(("'" + std::string(argv[0]) + "' --load '" + file + "'").c_str()) != 0)
            std::fprintf(stderr, "loading %s failed\n", file.c_str());
    }

    CRoute route;
    for (int i = 0; i < 5000; ++i) route.AddTurnMark(i * 0.001, i * 0.001, "M" + std::to_string(i));
    const std::string rte = (dir / "long.rte").string();
    route.SaveToFile(rte);
    const auto t0 = std::chrono::steady_clock::now();
    CRoute back;
    int marks = back.GetFromFile(rte);
    std::printf("route file:    %d marks in %.3f s\n", marks, Seconds(t0));

    if (!std::getenv("KVO_BENCH_KEEP")) fs::remove_all(dir);
    return 0;
}
