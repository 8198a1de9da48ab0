// Times "Make new Polar ..." at its largest: a polar built from a track file
// of 500 000 points (a long voyage's running log), on the polar job's thread
// while the UI thread repaints the diagram over and over, as the window does
// with its progress bar moving. Prints the build's wall time and the longest
// repaint the UI thread made meanwhile. The target: under 2 s, the window
// painting all along.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvo/weather/pasttrack/polar_from_track.h"
#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/polars/polar_diagram.h"
#include "kvo/weather/polars/polar_job.h"
#include "platform/raster/dc.h"
#include "platform/uiqueue/ui_queue.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A voyage beating and reaching in winds of 6 to 25 knots, a point every 5 s.
void WriteTrack(const fs::path& file, int n) {
    std::string text;
    text.reserve(size_t(n) * 170);
    for (int i = 0; i < n; ++i) {
        CPoo p(1700000000 + 5 * int64_t(i));
        p.m_Lat = 41.0 - 8.0 * i / n;
        p.m_Lon = -9.0 - 8.0 * i / n;
        p.m_Tws = 6.0f + float(i % 20);
        p.m_Twd = float((i / 1000) % 360);
        p.m_Cog = std::fmod(p.m_Twd + 35.0f + float(i % 146), 360.0f);
        p.m_Sog = 3.0f + p.m_Tws * 0.2f + 0.3f * std::sin(i * 0.01f);
        p.m_Spd = p.m_Sog + 0.1f;
        p.m_Hdg = p.m_Cog;
        p.AppendTextLine(text);
    }
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "kvo-wind-polars-bench";
    fs::create_directories(root);
    const fs::path track = root / "voyage.txt";
    constexpr int kPoints = 500000;
    WriteTrack(track, kPoints);

    PolarTable live;
    kvo::polars::PolarJob job(live);
    kvo::raster::Raster raster(600, 450, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(raster);
    double buildMs = 0;
    const auto start = Clock::now();
    job.Start(false,
              [&](PolarTable& t, const kvo::polars::PolarProgress& progress) {
                  const bool ok = kvo::pasttrack::BuildPolarFromTrack(
                                      t, track.string(), {}, PastTrackSettings{}, progress) == 1;
                  buildMs = Ms(Clock::now() - start);
                  return ok;
              },
              nullptr);
    double worstPaint = 0;
    int paints = 0;
    while (job.Busy()) {
        const auto t0 = Clock::now();
        kvo::uiqueue::DrainUiQueue();
        PolarDcCanvas canvas(dc);
        kvo::polars::DrawPolar(canvas, 600, 450, live, 12, {}, {});
        worstPaint = std::max(worstPaint, Ms(Clock::now() - t0));
        ++paints;
    }
    const double totalMs = Ms(Clock::now() - start);
    std::printf("wind polars: %d points, build %.0f ms (job until swapped %.0f ms; target < 2000)\n",
                kPoints, buildMs, totalMs);
    std::printf("  %d repaints meanwhile, longest %.1f ms; %d samples in row 12\n", paints,
                worstPaint, live.Cell(12, kvo::polars::kAllAnglesColumn).count);
    fs::remove_all(root);
    return 0;
}
