// A running chart view on the demo charts, its port 1 a pseudo-terminal:
// a feeder thread writes 10 Hz RMC/GGA/HDT of a ship under way plus 50 AIS
// lines a second (the real receiver sample testdata/ais/sample.aivdm, in a
// loop) for a minute, while this thread does what the program's UI thread
// does: runs what the port's listener posts (reading and cutting the bytes,
// the hub's parsing), the view's six timers at their periods (the own ship
// moved on the picture every second, the keep-alive, the output schedule)
// and the paints they ask for, on a 1024 x 768 picture.
//
//   serial_view_bench [seconds] [targets]
//
// Besides, `targets` AIS targets (2000 unless told) sail on the view,
// labelled, each at its own course and speed: the position reports of a
// second, which the AIS lines of a busy anchorage would bring, are merged
// into them once a second as the hub's intake merges them (a piece of work
// of its own), and the target layer's one-second pass moves them all.
// Prints the UI thread's worst stall (the longest single piece of work:
// one queue drain, one timer tick or one paint), how many exceeded 50 ms,
// the sentences the hub took, and the CPU used by the whole process. The
// target is no stall over 50 ms.

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/labelled_targets.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/targets/targets.h"
#include "kvo/view/model/chart_view_model.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/raster.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum & 0xFF);
    return "$" + body + tail;
}

std::string Coordinate(double degrees, int width, char plus, char minus) {
    const double a = std::fabs(degrees);
    const int d = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%08.5f,%c", width, d, (a - d) * 60.0,
                  degrees < 0 ? minus : plus);
    return text;
}

// One tenth of a second of a ship at 6 knots on a slow turn.
std::string ShipSentences(int tenth, double* lat, double* lon) {
    const double cog = std::fmod(tenth * 0.05, 360.0), sog = 6.0;
    *lat += sog / 36000.0 / 60.0 * std::cos(cog * M_PI / 180.0);
    *lon += sog / 36000.0 / 60.0 * std::sin(cog * M_PI / 180.0) / std::cos(*lat * M_PI / 180.0);
    const std::string la = Coordinate(*lat, 2, 'N', 'S'), lo = Coordinate(*lon, 3, 'E', 'W');
    const int s = tenth / 10;
    char rmc[160], gga[160], hdt[48];
    std::snprintf(rmc, sizeof rmc, "GPRMC,%02d%02d%02d.%d0,A,%s,%s,%.1f,%.1f,050324,,,A",
                  s / 3600 % 24, s / 60 % 60, s % 60, tenth % 10, la.c_str(), lo.c_str(), sog, cog);
    std::snprintf(gga, sizeof gga, "GPGGA,%02d%02d%02d.%d0,%s,%s,1,08,0.9,5.0,M,47.0,M,,",
                  s / 3600 % 24, s / 60 % 60, s % 60, tenth % 10, la.c_str(), lo.c_str());
    std::snprintf(hdt, sizeof hdt, "HEHDT,%.1f,T", std::fmod(cog + 3, 360.0));
    return WithChecksum(rmc) + WithChecksum(gga) + WithChecksum(hdt);
}

std::vector<std::string> AisLines() {
    std::ifstream in(std::string(KVO_SOURCE_DIR) + "/testdata/ais/sample.aivdm");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] == '!') lines.push_back(line + "\r\n");
    return lines;
}

// The view's window: a picture in memory; a paint is due after Invalidate.
class BenchWindow : public ViewWindow {
  public:
    BenchWindow() : m_Picture(1024, 768), m_DC(m_Picture) {}
    void Invalidate() override { m_PaintDue = true; }
    kvo::raster::Rect ClientRect() const override { return {0, 0, 1024, 768}; }
    kvo::raster::DC* PictureDC() override { return &m_DC; }
    bool TakePaint() {
        const bool due = m_PaintDue;
        m_PaintDue = false;
        return due;
    }
    kvo::raster::DC& DC() { return m_DC; }

  private:
    kvo::raster::Raster m_Picture;
    kvo::raster::DC m_DC;
    bool m_PaintDue = true;
};

// A target's course and speed, and where it is.
struct Motion {
    uint32_t mmsi;
    double lat, lon;
    float cog, sog;
};

// `count` labelled AIS targets spread over the view, each with a course and
// speed.
std::vector<Motion> SailTargets(int count) {
    uint32_t seed = 12345;
    auto next = [&seed](int mod) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(mod));
    };
    std::vector<Motion> motion;
    for (int i = 0; i < count; ++i) {
        double lat = 0, lon = 0;
        ScreenToDegree(20 + next(1024 - 120), 20 + next(768 - 40), &lat, &lon, 0);
        auto t = LabelledAisTarget(i, lat, lon);
        motion.push_back({static_cast<uint32_t>(t->m_Mmsi), lat, lon, static_cast<float>(next(360)),
                          5.0f + next(15)});
        g_NMEA.m_TargetList.push_back(std::move(t));
    }
    return motion;
}

// One second of position reports merged into the targets.
void MergeReports(std::vector<Motion>& motion) {
    for (Motion& m : motion) {
        CUtils::GreatCircleDestination(m.lat, m.lon, m.sog / 3600.0, m.cog, &m.lat, &m.lon);
        CTargets report;
        report.m_Mmsi = static_cast<int32_t>(m.mmsi);
        report.m_Lat = m.lat;
        report.m_Lon = m.lon;
        report.m_Cog = m.cog;
        report.m_Sog = m.sog;
        report.m_LastUpdate = static_cast<int64_t>(std::time(nullptr));
        report.m_KinematicsGiven = 1;
        if (CTargets* known = g_NMEA.FindTarget(report.m_Mmsi)) known->AddHistoryPoint(report);
    }
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int targets = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2000;
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::testing::PtyPair gps(dir.path() / "gps");
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    profile.WriteString("Settings\\SerialPorts", "COM1", gps.Path());
    profile.WriteInt("", "COMM Port", 1);
    profile.WriteInt("", "COMM Baud", 38400);
    const std::vector<std::string> ais = AisLines();
    if (ais.empty()) {
        std::fprintf(stderr, "no AIS sample in %s/testdata/ais\n", KVO_SOURCE_DIR);
        return 1;
    }

    BenchWindow window;
    ChartViewModel view;
    view.SetWindow(&window);
    // The not-built notices of the parts the view calls go to standard error once each.
    view.RunStartupSequence();
    if (!view.StartChartDisplay(nullptr, std::string(KVO_SOURCE_DIR) + "/demo/")) {
        std::fprintf(stderr, "the chart library did not start on the demo charts\n");
        return 1;
    }
    if (!view.m_Ports.Port(1).IsOpen()) {
        std::fprintf(stderr, "port 1 did not open on %s\n", gps.Path().c_str());
        return 1;
    }
    view.CentreOnShipAtStoredLevel();
    g_NavTools.ShowTargets = 1;
    g_TargetDisplay.TRGTSshowall = 1;
    g_NavTools.TRGTSdrawlabel = g_NavTools.TRGTSshowmmsi = 1;
    g_NavTools.TRGTSshowname = g_NavTools.TRGTSshowcallsign = 1;
    std::vector<Motion> motion = SailTargets(targets);

    std::atomic<bool> stop{false};
    std::atomic<long> bytes_sent{0};
    std::thread feeder([&] {
        double lat = g_NMEA.m_Lat, lon = g_NMEA.m_Lng;
        auto next = Clock::now();
        size_t a = 0;
        for (int slot = 0; !stop; ++slot) {
            // 50 slots a second: every fifth one brings the ship's tenth.
            std::string bytes = ais[a++ % ais.size()];
            if (slot % 5 == 0) bytes += ShipSentences(slot / 5, &lat, &lon);
            gps.Send(bytes);
            bytes_sent += static_cast<long>(bytes.size());
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
        }
    });

    const auto start = Clock::now();
    const double cpu_start = CpuSeconds();
    std::vector<std::pair<int, Clock::time_point>> timers;
    for (int id : ChartViewModel::kTimerIds)
        timers.emplace_back(id, start + std::chrono::milliseconds(id));
    auto reports_due = start + std::chrono::milliseconds(1000);
    double worst_ms = 0;
    const char* worst_what = "";
    int over_50 = 0;
    // Each kind's worst; the first paint apart, which draws the chart and
    // composes every target's label for the first time.
    std::map<std::string, double> worst_of;
    double first_paint_ms = -1;
    auto sentences = [] {
        long n = 0;
        for (const auto& [address, count] : g_NMEA.m_SentenceCounts) n += count;
        return n;
    };
    const long sentences_before = sentences();
    auto measure = [&](const char* what, auto&& work) {
        const auto t0 = Clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ms > 50) ++over_50;
        if (first_paint_ms < 0 && std::string(what) == "a paint") first_paint_ms = ms;
        worst_of[what] = std::max(worst_of[what], ms);
        if (ms > worst_ms) {
            worst_ms = ms;
            worst_what = what;
        }
    };
    const kvo::raster::Rect client = window.ClientRect();
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        measure("reading the port", [] { kvo::uiqueue::DrainUiQueue(); });
        if (Clock::now() >= reports_due) {
            measure("merging a second of position reports", [&] { MergeReports(motion); });
            reports_due += std::chrono::milliseconds(1000);
        }
        for (auto& [id, due] : timers) {
            if (Clock::now() < due) continue;
            measure("a timer tick", [&view, id = id] { view.OnTimer(id); });
            due += std::chrono::milliseconds(id);
        }
        if (window.TakePaint() || view.m_RedrawChart)
            measure("a paint", [&] { view.OnDraw(window.DC(), client, client); });
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu_start;
    stop = true;
    feeder.join();

    std::printf(
        "serial_view_bench: %d s of 10 Hz RMC/GGA/HDT + 50 AIS lines/s through a pty, %d AIS "
        "targets sailing on the view\n",
        seconds, targets);
    std::printf("  bytes sent            %ld\n", bytes_sent.load());
    std::printf("  sentences taken       %ld\n", sentences() - sentences_before);
    std::printf("  worst UI stall        %.1f ms (%s)%s\n", worst_ms, worst_what,
                worst_ms > 50 ? "  ABOVE the 50 ms target" : "");
    std::printf("  stalls over 50 ms     %d\n", over_50);
    std::printf("  the first paint       %.1f ms\n", first_paint_ms);
    for (const auto& [what, ms] : worst_of)
        std::printf("  worst of %-36s %.1f ms\n", what.c_str(), ms);
    std::printf("  CPU used              %.2f s of %.1f s (%.1f %%)\n", cpu, wall,
                100.0 * cpu / wall);
    return 0;
}
