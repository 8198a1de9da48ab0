// Decoding speed of GRIB edition 1 files beside ecCodes.
//
//   grib_decode_bench [file.grb]
//
// Without a file, makes one with ecCodes (grib_filter, grib_set): 80
// messages of a 1 degree global grid (65 160 points each, 5.2 million values),
// half packed in 16 bits, half in 12. Then decodes the whole file as the
// overlay does (read each message, unpack its values) and computes minimum,
// maximum and average of every message, and times
// `grib_get -p min,max,average` doing the same on the same file. Best of
// several runs each; prints values per second. Two figures of ours:
//   warm  - passes inside this one process, code loaded and file cached;
//   cold  - one pass in a fresh process (this program run again with
//           --one-pass), start-up included: the way grib_get is timed, so
//           this is the figure to set beside ecCodes.
// A further line adds the overlay's display cells (positions, units).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "kvo/weather/grib.h"

namespace {

using Clock = std::chrono::steady_clock;

int Run(const std::string& command) {
    return std::system(command.c_str());
}

std::string MakeFile(const std::filesystem::path& dir) {
    const std::string sample = "/usr/share/eccodes/samples/GRIB1.tmpl";
    const auto rules = dir / "rules";
    {
        // The same field packed in 16 and in 12 bits.
        std::string values;
        const int n = 360 * 181;
        for (int k = 0; k < n; ++k) {
            const int i = k % 360, j = k / 360;
            const double v = 273.15 + 30 * std::cos((j - 90) * 0.0174533) +
                             8 * std::sin(i * 0.05 + j * 0.03) + 0.001 * (k % 97);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%.3f", k ? "," : "", v);
            values += buf;
        }
        std::ofstream out(rules);
        out << "set table2Version = 3; set centre = 7; set indicatorOfParameter = 11;\n";
        for (int bits : {16, 12}) {
            out << "set bitsPerValue = " << bits << ";\nset values = {" << values << "};\n"
                << "write \"" << (dir / ("base" + std::to_string(bits) + ".grib1")).string()
                << "\";\n";
        }
    }
    if (Run("grib_filter '" + rules.string() + "' " + sample) != 0) return "";
    const std::string file = (dir / "bench.grib1").string();
    std::string cmd = ": > '" + file + "'";
    for (int k = 0; k < 80; ++k) {
        const std::string base = (dir / (k < 40 ? "base16.grib1" : "base12.grib1")).string();
        cmd += "; grib_set -s P1=" + std::to_string(k % 40 * 3) + " '" + base + "' '" +
               (dir / "m.grib1").string() + "' && cat '" + (dir / "m.grib1").string() + "' >> '" +
               file + "'";
    }
    if (Run(cmd) != 0) return "";
    return file;
}

struct Decoded {
    size_t messages = 0;
    size_t values = 0;
    double checksum = 0;  // sum of the averages, to compare with ecCodes
};

Decoded DecodeFile(const std::string& path, bool cells) {
    Decoded d;
    int64_t offset = 0;
    for (;;) {
        GribMessage record;
        if (!GribReadFile(record, path, offset)) break;
        const int n = GribUnpackValues(record, 0);
        if (n <= 0) {
            std::fprintf(stderr, "decode failed: %s\n", g_Grib.m_LastError.c_str());
            break;
        }
        const std::vector<float>& v = *record.m_FirstValues;
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        double sum = 0;
        size_t count = 0;
        for (float x : v) {
            if (std::isnan(x)) continue;
            lo = x < lo ? x : lo;
            hi = x > hi ? x : hi;
            sum += x;
            ++count;
        }
        d.checksum += count ? sum / static_cast<double>(count) : 0;
        if (cells && GribGridToValues(record) <= 0)
            std::fprintf(stderr, "cells failed: %s\n", g_Grib.m_LastError.c_str());
        d.values += static_cast<size_t>(n);
        ++d.messages;
    }
    if (!g_Grib.m_LastError.empty()) std::fprintf(stderr, "%s\n", g_Grib.m_LastError.c_str());
    return d;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    // One pass and nothing else: the cold figure times this whole process.
    if (argc == 3 && std::string(argv[1]) == "--one-pass") {
        const Decoded one = DecodeFile(argv[2], false);
        std::printf("%zu %zu %.6f\n", one.messages, one.values, one.checksum);
        return one.messages ? 0 : 1;
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "kvo-grib-bench";
    std::filesystem::create_directories(dir);
    std::string file = argc > 1 ? argv[1] : "";
    if (file.empty()) {
        std::printf("making the bench file with ecCodes in %s ...\n", dir.c_str());
        file = MakeFile(dir);
        if (file.empty()) {
            std::fprintf(stderr,
                         "cannot make the bench file: are grib_filter and grib_set installed?\n");
            return 1;
        }
    }
    const auto size = std::filesystem::file_size(file);

    const int runs = 5;
    Decoded d;
    double best = 1e9, bestCells = 1e9;
    for (int r = 0; r < runs; ++r) {
        auto a = Clock::now();
        d = DecodeFile(file, false);
        best = std::min(best, Seconds(a, Clock::now()));
        a = Clock::now();
        DecodeFile(file, true);
        bestCells = std::min(bestCells, Seconds(a, Clock::now()));
    }
    double bestCold = 1e9;
    for (int r = 0; r < runs; ++r) {
        const auto a = Clock::now();
        if (Run("'" + std::string(argv[0]) + "' --one-pass '" + file + "' > /dev/null") != 0) {
            std::fprintf(stderr, "the one-pass run failed\n");
            bestCold = 0;
            break;
        }
        bestCold = std::min(bestCold, Seconds(a, Clock::now()));
    }
    double bestEc = 1e9;
    const std::string ecOut = (dir / "grib_get.txt").string();
    for (int r = 0; r < runs; ++r) {
        const auto a = Clock::now();
        if (Run("grib_get -p min,max,average '" + file + "' > '" + ecOut + "'") != 0) {
            std::fprintf(stderr, "grib_get failed\n");
            bestEc = 0;
            break;
        }
        bestEc = std::min(bestEc, Seconds(a, Clock::now()));
    }
    double ecChecksum = 0;
    {
        std::ifstream in(ecOut);
        double lo, hi, avg;
        while (in >> lo >> hi >> avg) ecChecksum += avg;
    }

    std::printf("file: %s (%.1f MB, %zu messages, %zu values)\n", file.c_str(), size / 1e6,
                d.messages, d.values);
    std::printf(
        "kvo_weather read+unpack+min/max/average, warm (in process):   %8.3f s  %8.1f million "
        "values/s\n",
        best, d.values / best / 1e6);
    if (bestCold > 0)
        std::printf(
            "kvo_weather read+unpack+min/max/average, cold (fresh process): %8.3f s  %8.1f million "
            "values/s (with its start-up)\n",
            bestCold, d.values / bestCold / 1e6);
    std::printf(
        "kvo_weather the same and display cells, warm (in process):   %8.3f s  %8.1f million "
        "values/s\n",
        bestCells, d.values / bestCells / 1e6);
    if (bestEc > 0)
        std::printf(
            "ecCodes grib_get -p min,max,average, cold (fresh process):   %8.3f s  %8.1f million "
            "values/s (with its start-up)\n",
            bestEc, d.values / bestEc / 1e6);
    std::printf("sum of message averages: kvo %.4f, ecCodes %.4f\n", d.checksum, ecChecksum);
    return 0;
}
