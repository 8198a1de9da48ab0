// Times the past track at its largest, 500 000 points: loading it from a
// track file, saving it to the quick-save file, and a full draw of it through
// the chart library's conversions at a wide display scale (thinned to every
// 50th point) and at a harbour scale (every point, most off the view). The
// targets on the boat's PC: load and save under a second each, the thinned
// draw under 16 ms (one frame).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "kvo/weather/pasttrack/track_host.h"
#include "platform/raster/dc.h"

namespace fs = std::filesystem;

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

// A voyage down the coast of Portugal and across to Madeira, a point every
// five seconds, with instruments that change.
void Voyage(PastTrackRecorder& track, int n) {
    for (int i = 0; i < n; ++i) {
        CPoo* p = track.AddPastTrackPoint();
        p->m_Time = 1700000000 + 5 * int64_t(i);
        p->m_Lat = 41.0 - 8.0 * i / n + 0.01 * std::sin(i * 0.001);
        p->m_Lon = -9.0 - 8.0 * i / n;
        p->m_Sog = 5.0f + float(i % 40) * 0.1f;
        p->m_Cog = float((200 + i % 30) % 360);
        p->m_Tws = 12.0f + float(i % 11);
        p->m_Twd = float(i % 360);
        p->m_Depth = float(i % 300) + 0.5f;
        p->m_Trip = float(i) * 0.008f;
    }
}

}  // namespace

int main() {
    const fs::path root = fs::temp_directory_path() / "kvo-pasttrack-bench";
    fs::create_directories(root / "PastTracks");
    PastTrackSettings settings;
    settings.m_RecreateTrip = 0;
    ColourScaleRange range;
    PastTrackHost host;
    PastTrackRecorder track(root.string() + "/", settings, range, host, [] { return int64_t(0); });
    constexpr int kPoints = 500000;
    Voyage(track, kPoints);
    for (CPoo& p : track.m_PastTrack) p.m_Logged = 1;  // time the quick save alone

    auto t0 = std::chrono::steady_clock::now();
    const int saved = track.SaveLastTrack();
    const double saveMs = Ms(t0);
    const auto bytes = fs::file_size(root / "PastTracks" / "!LastTrack.trk");

    track.m_PastTrack.clear();
    t0 = std::chrono::steady_clock::now();
    const int loaded = track.LoadLastTrack("", false);
    const double loadMs = Ms(t0);

    // The chart library's view of the voyage, on a full-HD view.
    ovInit();
    ovgInit();
    ovSetChartRegion(0, 0, 1920, 1080);
    kvo::raster::Raster raster(1920, 1080, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(raster);
    SetActiveChartViewBottom([] { return 1080; });
    settings.m_Colour = 1;
    PastTrackView view;
    view.project = [](double lat, double lon, int* x, int* y) {
        return DegreeToViewLogical(lat, lon, x, y) == 1;
    };
    view.client = {0, 0, 1920, 1080};
    double draws[2];
    uint32_t scales[2];
    const short levels[2] = {0, OV_LEVEL_DUZ};
    for (int k = 0; k < 2; ++k) {
        int north = 0, east = 0;
        ovDegree2Merc(37.0, -13.0, &north, &east);
        ovSetLevel(levels[k]);
        ovHome(north, east);
        scales[k] = uint32_t(ovGetZoomedDisplayScale());
        view.display_scale = scales[k];
        DrawPastTrack(dc, track, settings, range, view);  // warm the shape cache
        t0 = std::chrono::steady_clock::now();
        constexpr int kRepeats = 10;
        for (int r = 0; r < kRepeats; ++r) DrawPastTrack(dc, track, settings, range, view);
        draws[k] = Ms(t0) / kRepeats;
    }

    std::printf("past track of %d points (%.1f MB file):\n", kPoints, double(bytes) / 1e6);
    std::printf("  save  %8.1f ms  (%d points; target < 1000 ms)\n", saveMs, saved);
    std::printf("  load  %8.1f ms  (%d points; target < 1000 ms)\n", loadMs, loaded);
    std::printf("  draw  %8.1f ms  at 1:%u, every %dth point (target < 16 ms)\n", draws[0],
                scales[0], ThinningStep(scales[0]));
    std::printf("  draw  %8.1f ms  at 1:%u, every point, most off the view\n", draws[1], scales[1]);
    fs::remove_all(root);
    return 0;
}
