// Replays NMEA logs through kvoNMEA::ReceiveText and prints lines per
// second and peak memory.
//
//   hub_intake_bench [log]   replays the given log, line by line
//   hub_intake_bench         writes a log of 200 000 mixed own-ship
//                            sentences to $TMPDIR/kvo-hub-bench.log first
//
// Then a real AIS-heavy receiver log (testdata/ais/ais-nmea.log, NMEA and
// AIS of a harbour, with testdata/ais/sample.aivdm), repeated to 200 000
// lines and fed as serial port 1 with "COMM Checksums" on, so every line's
// checksum is checked as on a port that requires them. Its repeated form is
// kept as $TMPDIR/kvo-hub-bench-ais.log; the like-for-like peer figure is
// gpsd's decoder parsing it without printing a report per message:
//   time gpsdecode -m < $TMPDIR/kvo-hub-bench-ais.log > /dev/null

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/intake_log.h"
#include "kvo/hub/hub.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/targets/targets_panel.h"

namespace {

std::string WithChecksum(const std::string& body) {
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum & 0xFF);
    return "$" + body + tail;
}

// ddmm.mmmmm / dddmm.mmmmm of a coordinate's magnitude.
std::string NmeaCoordinate(double degrees, int degree_digits) {
    const double a = std::fabs(degrees);
    const int d = static_cast<int>(a);
    char text[32];
    std::snprintf(text, sizeof text, "%0*d%08.5f", degree_digits, d, (a - d) * 60.0);
    return text;
}

// A ship sailing a slow circle off the Dutch coast, one second per cycle:
// RMC, VTG, GGA, GSA, three GSV, GLL, HDT, VHW, MWV, DBT, MTW per cycle.
std::vector<std::string> MixedLog(size_t at_least) {
    std::vector<std::string> lines;
    lines.reserve(at_least + 16);
    double lat = 52.84, lon = 5.70;
    for (int second = 0; lines.size() < at_least; ++second) {
        const double cog = std::fmod(second * 0.5, 360.0);
        const double sog = 5.0 + std::sin(second * 0.01);
        lat += sog / 3600.0 / 60.0 * std::cos(cog * M_PI / 180.0);
        lon += sog / 3600.0 / 60.0 * std::sin(cog * M_PI / 180.0) / std::cos(lat * M_PI / 180.0);
        const int hh = (second / 3600) % 24, mm = (second / 60) % 60, ss = second % 60;
        char utc[16], body[256];
        std::snprintf(utc, sizeof utc, "%02d%02d%02d.00", hh, mm, ss);
        const std::string la = NmeaCoordinate(lat, 2), lo = NmeaCoordinate(lon, 3);
        std::snprintf(body, sizeof body, "GPRMC,%s,A,%s,N,%s,E,%.3f,%.1f,070420,,,A", utc,
                      la.c_str(), lo.c_str(), sog, cog);
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "GPVTG,%.1f,T,,M,%.3f,N,%.3f,K,A", cog, sog, sog * 1.852);
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "GPGGA,%s,%s,N,%s,E,1,09,1.03,-5.8,M,45.8,M,,", utc,
                      la.c_str(), lo.c_str());
        lines.push_back(WithChecksum(body));
        lines.push_back(WithChecksum("GPGSA,A,3,11,32,14,28,22,03,10,08,17,,,,2.02,1.03,1.74"));
        lines.push_back(
            WithChecksum("GPGSV,3,1,10,03,39,230,23,08,31,170,31,10,08,058,31,11,65,149,31"));
        lines.push_back(
            WithChecksum("GPGSV,3,2,10,14,43,097,39,17,18,316,30,22,66,224,34,27,04,155,"));
        lines.push_back(WithChecksum("GPGSV,3,3,10,28,26,288,31,32,38,065,41"));
        std::snprintf(body, sizeof body, "GPGLL,%s,N,%s,E,%s,A,A", la.c_str(), lo.c_str(), utc);
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "HCHDT,%.1f,T", std::fmod(cog + 3.0, 360.0));
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "IIVHW,%.1f,T,,M,%.2f,N,%.2f,K", cog, sog, sog * 1.852);
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "IIMWV,%.1f,R,%.1f,N,A", std::fmod(second * 0.7, 360.0),
                      12.0 + std::sin(second * 0.1));
        lines.push_back(WithChecksum(body));
        std::snprintf(body, sizeof body, "SDDBT,%.1f,f,%.2f,M,%.2f,F", 40.0, 12.19, 6.67);
        lines.push_back(WithChecksum(body));
        lines.push_back(WithChecksum("YXMTW,18.5,C"));
    }
    return lines;
}

class QuietPanel : public PanelMessageSink {
  public:
    void Post(const std::string&, int, Colour, bool) override {}
};
class QuietTargets : public TargetsPanelSink {
  public:
    void Post(const std::string&, uint32_t) override {}
};

// Serial port 1 with "COMM Checksums" on: a line without a right checksum
// is dropped, as on a port that requires them.
class ChecksumPort : public NmeaViewLink {
  public:
    bool CommChecksums(int port) const override { return port == 1; }
};

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The lines of the AIS-heavy logs of the test data, repeated to `atLeast`.
std::vector<std::string> ReceiverLog(size_t atLeast) {
    std::vector<std::string> once;
    for (const char* name : {"ais/ais-nmea.log", "ais/sample.aivdm"}) {
        const std::string path = std::string(KVO_TESTDATA_DIR) + "/" + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return {};
        }
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            if (!l.empty() && (l[0] == '$' || l[0] == '!')) once.push_back(l);
        }
    }
    std::vector<std::string> lines;
    while (!once.empty() && lines.size() < atLeast)
        lines.insert(lines.end(), once.begin(), once.end());
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    const auto loaded = LoadIntakeLog(
        argc, argv, "kvo-hub-bench.log", [] { return MixedLog(200000); },
        [](const std::string& l) { return l[0] != '#'; });
    if (!loaded) return 1;
    const std::vector<std::string>& lines = loaded->lines;
    const std::filesystem::path& path = loaded->path;

    QuietPanel quiet;  // the once-only notices of parts not built yet
    QuietTargets quietTargets;
    SetMessagesPanelSink(&quiet);
    SetTargetsPanelSink(&quietTargets);
    auto hub = std::make_unique<kvoNMEA>();
    auto start = std::chrono::steady_clock::now();
    for (const std::string& l : lines) hub->ReceiveText(l, 0);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("hub_intake: %zu sentences from %s in %.3f s: %.0f sentences/s (%ld skipped)\n",
                lines.size(), path.string().c_str(), seconds, lines.size() / seconds,
                hub->m_nSkipped);

    // The real receiver log, checksums checked.
    std::vector<std::string> receiver = ReceiverLog(200000);
    if (receiver.empty()) return 1;
    const auto kept = std::filesystem::temp_directory_path() / "kvo-hub-bench-ais.log";
    {
        std::ofstream out(kept, std::ios::binary);
        for (const std::string& l : receiver) out << l << "\r\n";
    }
    for (std::string& l : receiver) l += "\r\n";
    ChecksumPort port;
    auto real = std::make_unique<kvoNMEA>();
    real->m_pView = &port;
    const long before = PeakKilobytes();
    start = std::chrono::steady_clock::now();
    for (const std::string& l : receiver) real->ReceiveText(l, 1);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "hub_intake: %zu lines of the AIS-heavy receiver log (%s), checksums checked, in %.3f s: "
        "%.0f lines/s; %ld AIS messages, %zu targets, %ld lines not used\n",
        receiver.size(), kept.string().c_str(), seconds, receiver.size() / seconds,
        real->m_nAisReceived, real->m_TargetList.size(), real->m_nSkipped);
    std::printf("  peak memory %ld KiB (%ld KiB before this replay)\n", PeakKilobytes(), before);
    SetTargetsPanelSink(nullptr);
    SetMessagesPanelSink(nullptr);
    return 0;
}
