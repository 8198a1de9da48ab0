// Decodes AIS sentences through kvoNMEA::ReceiveText and prints sentences
// per second and peak memory.
//
//   ais_intake_bench [file]   the given file of AIVDM/AIVDO lines
//   ais_intake_bench          writes 200 000 sentences of a busy fairway
//                             (1000 ships: class A and B position reports,
//                             two-part static data, class B static data) to
//                             $TMPDIR/kvo-ais-bench.aivdm first
//
// The written file is kept, so gpsd's decoder can read the same input:
//   time gpsdecode -u -c < $TMPDIR/kvo-ais-bench.aivdm > /dev/null

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/intake_log.h"
#include "kvo/hub/hub.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/targets/ais_payload_writer.h"
#include "kvo/targets/targets_panel.h"

namespace {

// Builds reproducible AIS traffic and times one hub taking it in, line by line. Fields are packed
// bit by bit into a payload, which is armoured as text and framed as one or two checksummed
// sentences. Ships keep their positions from round to round, so successive reports form tracks.
// The whole log is in memory before the first memory reading and before the clock starts, which
// keeps generation and loading out of the sentence rate. The quiet sinks have to be set before the
// first sentence goes in and cleared before they go out of scope.
std::string Sentence(int count, int number, const std::string& id, char channel,
                     const std::string& payload, int fill) {
    char body[160];
    std::snprintf(body, sizeof body, "AIVDM,%d,%d,%s,%c,%s,%d", count, number, id.c_str(), channel,
                  payload.c_str(), fill);
    // The NMEA checksum covers what stands between "!" and "*", so body holds neither of them.
    unsigned sum = 0;
    for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
    char line[180];
    std::snprintf(line, sizeof line, "!%s*%02X", body, sum & 0xFF);
    return line;
}

struct Ship {
    uint32_t mmsi;
    bool classB;
    double lat, lon, cog, sog;
    std::string name;
};

void Write(std::vector<std::string>& out, const AisPayloadWriter& p, char channel, int& sequence) {
    int fill = 0;
    const std::string text = p.Armour(&fill);
    // At six bits a character, a 168-bit report takes 28 characters and one sentence. The 424 bits
    // of message 5 take 71, split into 60 and 11. The remainder is not split again, so a payload
    // must fit two parts.
    if (text.size() <= 60) {
        out.push_back(Sentence(1, 1, "", channel, text, fill));
        return;
    }
    const std::string id = std::to_string(sequence++ % 10);
    // The first part ends on a full character and so has no fill bits; only the last part carries
    // the real count. Both share an id that runs from 0 to 9 and round again.
    out.push_back(Sentence(2, 1, id, channel, text.substr(0, 60), 0));
    out.push_back(Sentence(2, 2, id, channel, text.substr(60), fill));
}

std::vector<std::string> FairwayLog(size_t atLeast) {
    // The fixed seed gives the same log on every run. The braces below evaluate left to right, so
    // reordering the random fields changes the traffic.
    std::mt19937 rng(7);
    std::vector<Ship> ships;
    for (uint32_t i = 0; i < 1000; ++i) {
        ships.push_back({244000000u + i * 37u, i % 3 == 0, 51.9 + (rng() % 1000) / 2000.0,
                         3.5 + (rng() % 1000) / 1000.0, static_cast<double>(rng() % 360),
                         2.0 + (rng() % 150) / 10.0, "SHIP " + std::to_string(i)});
    }
    std::vector<std::string> lines;
    // The limit is checked before each ship and a ship adds at most two sentences, so the log can
    // end one above atLeast.
    lines.reserve(atLeast + 8);
    int sequence = 0;
    for (int round = 0; lines.size() < atLeast; ++round) {
        for (Ship& s : ships) {
            if (lines.size() >= atLeast) break;
            const double rad = s.cog * M_PI / 180.0;
            // A round is ten seconds of travel: knots / 360 gives nautical miles, and / 60 gives
            // degrees of latitude. Longitude is widened by 1 / cos(lat), about 1.6 at 52 degrees.
            s.lat += s.sog / 360.0 / 60.0 * std::cos(rad);
            s.lon += s.sog / 360.0 / 60.0 * std::sin(rad) / std::cos(s.lat * M_PI / 180.0);
            // Positions are in 1/10000 minute, so 51.9 degrees becomes 31140000. The masks keep
            // the low 28 and 27 bits, which also leaves a negative value in two's complement.
            const uint32_t lon = static_cast<uint32_t>(std::lround(s.lon * 600000.0)) & 0x0FFFFFFF;
            const uint32_t lat = static_cast<uint32_t>(std::lround(s.lat * 600000.0)) & 0x07FFFFFF;
            const uint32_t sog = static_cast<uint32_t>(std::lround(s.sog * 10.0));
            const uint32_t cog = static_cast<uint32_t>(std::lround(s.cog * 10.0));
            const char channel = (round + s.mmsi) % 2 ? 'A' : 'B';
            AisPayloadWriter p;
            // In each thirtieth round, static data replaces the position report, though the ship
            // has already moved.
            if (round % 30 == 29) {
                if (s.classB) {  // message 24, parts A and B
                    // Put order is bit order, so the fields must stay in message sequence.
                    p.Put(24, 6), p.Put(0, 2), p.Put(s.mmsi, 30), p.Put(0, 2);
                    p.PutText(s.name, 20);
                    Write(lines, p, channel, sequence);
                    AisPayloadWriter b;
                    b.Put(24, 6), b.Put(0, 2), b.Put(s.mmsi, 30), b.Put(1, 2), b.Put(37, 8);
                    b.PutText("VENDOR1", 7), b.PutText("PD" + std::to_string(s.mmsi % 10000), 7);
                    b.Put(8, 9), b.Put(4, 9), b.Put(2, 6), b.Put(2, 6), b.Put(0, 6);
                    Write(lines, b, channel, sequence);
                } else {  // message 5 in two parts
                    p.Put(5, 6), p.Put(0, 2), p.Put(s.mmsi, 30), p.Put(2, 2), p.Put(9000000, 30);
                    p.PutText("PA" + std::to_string(s.mmsi % 10000), 7), p.PutText(s.name, 20);
                    p.Put(70, 8), p.Put(120, 9), p.Put(30, 9), p.Put(10, 6), p.Put(10, 6);
                    p.Put(1, 4), p.Put(6, 4), p.Put(15, 5), p.Put(12, 5), p.Put(0, 6);
                    p.Put(84, 8), p.PutText("ROTTERDAM", 20), p.Put(0, 2);
                    Write(lines, p, channel, sequence);
                }
                continue;
            }
            if (s.classB) {
                p.Put(18, 6), p.Put(0, 2), p.Put(s.mmsi, 30), p.Put(0, 8), p.Put(sog, 10);
                // A heading of 511 means not available.
                p.Put(0, 1), p.Put(lon, 28), p.Put(lat, 27), p.Put(cog, 12), p.Put(511, 9);
                p.Put(round % 60, 6), p.Put(0, 29);
            } else {
                p.Put(1, 6), p.Put(0, 2), p.Put(s.mmsi, 30), p.Put(0, 4), p.Put(0, 8);
                p.Put(sog, 10), p.Put(1, 1), p.Put(lon, 28), p.Put(lat, 27), p.Put(cog, 12);
                p.Put(static_cast<uint32_t>(s.cog), 9), p.Put(round % 60, 6), p.Put(0, 24);
            }
            Write(lines, p, channel, sequence);
        }
    }
    return lines;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark in KiB on Linux and never falls, so growth that stays below an
    // earlier peak does not show.
    return usage.ru_maxrss;
}

class QuietPanel : public PanelMessageSink {
  public:
    void Post(const std::string&, int, Colour, bool) override {}
};
class QuietTargets : public TargetsPanelSink {
  public:
    void Post(const std::string&, uint32_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const auto loaded = LoadIntakeLog(
        argc, argv, "kvo-ais-bench.aivdm", [] { return FairwayLog(200000); },
        [](const std::string& l) { return l[0] == '!'; });
    if (!loaded) return 1;
    const std::vector<std::string>& lines = loaded->lines;
    const std::filesystem::path& path = loaded->path;

    QuietPanel quiet;  // new-target announcements and once-only notices
    QuietTargets quietTargets;
    SetMessagesPanelSink(&quiet);
    SetTargetsPanelSink(&quietTargets);
    // The new-target signals go to the sound worker and hold no intake; a
    // bench run is quiet all the same.
    g_NavTools.NewTarget = 0;
    // Read once the log is loaded, so both figures include it; the hub's construction falls
    // between them but outside the timing.
    const long before = PeakKilobytes();
    auto hub = std::make_unique<kvoNMEA>();
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& l : lines) hub->ReceiveText(l, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long after = PeakKilobytes();

    std::printf("ais_intake_bench: %zu sentences from %s\n", lines.size(), path.string().c_str());
    // The rate counts sentences, so a two-part message counts twice.
    std::printf("  %.3f s, %.0f sentences/s, %ld messages decoded, %zu targets, %ld dropped\n",
                seconds, lines.size() / seconds, hub->m_nAisReceived, hub->m_TargetList.size(),
                hub->m_AisParts.dropped.Total());
    std::printf("  peak memory %ld KiB (%ld KiB before the intake started)\n", after, before);
    // Both sinks are locals of main, so the global pointers are cleared before they are destroyed.
    SetTargetsPanelSink(nullptr);
    SetMessagesPanelSink(nullptr);
    return 0;
}
