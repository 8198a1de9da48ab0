// The demo data root's voyage log ("LogFiles/!autoplay.log", written by
// kvo/hub/demo/make_demo_voyage.py): replayed through the hub it ends where the
// independent readers say, with every line used; python3-nmea2 accepts every
// sentence and its checksum, gpsbabel reads the same fixes and gpsdecode the
// same ships.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "kvo/core/util/recording_prompt.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/targets.h"
#include "testing/test_support.h"

namespace {

std::filesystem::path DemoLog() {
    return kvo::testing::SourceDir() / "demo" / "LogFiles" / "!autoplay.log";
}

// The command's standard output; empty when it could not run.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, at)) parts.push_back(part);
    return parts;
}

// The demo replayed as the program replays it, at its highest speed.
struct ReplayedDemo {
    ReplayedDemo() {
        // The satellite table is kept while the window shows its page.
        t.hub.m_pWindow = &t.window;
        t.window.page = kPageSatellites;
        t.hub.m_ReplaySpeed = 10;
        if (t.hub.StartLogReplay(DemoLog().string()) != 1) return;
        for (int i = 0; i < 10000 && t.hub.m_ReplayProgress.timer_running; ++i)
            t.hub.OnTimer(kReplayTimerId);
    }
    hubtest::TestHub t;
    RecordingPrompt prompt;
};

const CTargets* Target(const kvoNMEA& hub, int32_t mmsi) {
    for (const auto& target : hub.m_TargetList)
        if (target->m_Mmsi == mmsi) return target.get();
    return nullptr;
}

TEST(DemoVoyage, ReplaysToTheWaterfrontUsingEveryLine) {
    ReplayedDemo demo;
    const kvoNMEA& hub = demo.t.hub;
    ASSERT_EQ(demo.prompt.messages, std::vector<std::string>{"Replay complete: !autoplay.log"});
    EXPECT_EQ(hub.m_nSkipped, 0);
    // Off the Charleston waterfront, slowed to 3 knots, in 6 to 8 m.
    EXPECT_NEAR(hub.m_Lat, 32.7748, 0.0005);
    EXPECT_NEAR(hub.m_Lng, -79.9146, 0.0005);
    EXPECT_NEAR(hub.m_Sog, 3.0f, 0.5f);
    EXPECT_EQ(hub.m_bFixValid, 1);
    EXPECT_GT(hub.m_DepthWater, 6.0f);
    EXPECT_LT(hub.m_DepthWater, 8.0f);
    EXPECT_GT(hub.m_WindAppSpeed, 5.0f);
    int visible = 0;
    for (const SatelliteRecord& sat : hub.m_SatelliteTable) visible += sat.prn != 0;
    EXPECT_EQ(visible, 12);

    struct Ship {
        int32_t mmsi;
        const char* name;
    } ships[] = {{636092418, "ATLANTIC HERON"}, {367402150, "COOPER"}, {338217654, "SEA WISP"}};
    EXPECT_EQ(hub.m_TargetList.size(), 3u);
    for (const Ship& s : ships) {
        const CTargets* target = Target(hub, s.mmsi);
        ASSERT_NE(target, nullptr) << s.mmsi;
        EXPECT_EQ(target->m_Name, s.name);
    }
}

TEST(DemoVoyage, EverySentenceAndChecksumPassesPythonNmea2) {
    const std::string python =
        std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // pynmea2 checks the "$" sentences; the AIS lines' checksums are summed
    // here, apart from our own code.
    const std::string script =
        "import functools, sys, pynmea2\n"
        "n = 0\n"
        "for line in open(sys.argv[1], newline=''):\n"
        "    assert line.endswith('\\r\\n'), line\n"
        "    body = line.strip()\n"
        "    if body[0] == '$':\n"
        "        pynmea2.parse(body, check=True)\n"
        "    elif body[0] == '!':\n"
        "        data, given = body[1:].split('*')\n"
        "        assert functools.reduce(lambda a, c: a ^ ord(c), data, 0) == int(given, 16)\n"
        "    else:\n"
        "        continue\n"
        "    n += 1\n"
        "print(n)\n";
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "check.py", script);
    const std::string out = CommandOutput(python + " '" + (dir / "check.py").string() + "' '" +
                                          DemoLog().string() + "' 2>&1");
    ASSERT_FALSE(out.empty()) << "python3-nmea2 is needed";
    int lines = 0;
    std::ifstream log(DemoLog());
    for (std::string line; std::getline(log, line);) lines += !line.empty() && line[0] != '#';
    EXPECT_EQ(out, std::to_string(lines) + "\n");
}

TEST(DemoVoyage, GpsbabelReadsTheSameFixes) {
    // Only the RMC lines go to gpsbabel: it files a GGA's position under the
    // time of the RMC before it.
    kvo::testing::TempDir dir;
    std::ifstream log(DemoLog());
    std::string rmc_lines;
    int rmc = 0;
    for (std::string line; std::getline(log, line);) {
        if (line.rfind("$GPRMC", 0) != 0) continue;
        rmc_lines += line + "\n";
        ++rmc;
    }
    kvo::testing::WriteFileText(dir / "rmc.nmea", rmc_lines);
    const std::string out = CommandOutput("gpsbabel -t -i nmea -f '" + (dir / "rmc.nmea").string() +
                                          "' -o unicsv -F - 2>/dev/null");
    std::vector<std::string> rows = Split(out, '\n');
    ASSERT_GT(rows.size(), 2u) << "gpsbabel is needed";
    // "No,Latitude,Longitude,..." then one row a fix.
    const std::vector<std::string> head = Split(rows[0], ',');
    ASSERT_GE(head.size(), 3u);
    EXPECT_EQ(head[1], "Latitude");
    EXPECT_EQ(static_cast<int>(rows.size()) - 1, rmc);

    ReplayedDemo demo;
    const std::vector<std::string> last = Split(rows.back(), ',');
    EXPECT_NEAR(demo.t.hub.m_Lat, std::stod(last[1]), 2e-6);
    EXPECT_NEAR(demo.t.hub.m_Lng, std::stod(last[2]), 2e-6);
}

TEST(DemoVoyage, GpsdecodeReadsTheSameShips) {
    kvo::testing::TempDir dir;
    std::ifstream log(DemoLog());
    std::string ais;
    for (std::string line; std::getline(log, line);)
        if (!line.empty() && line[0] == '!') ais += line + "\n";
    kvo::testing::WriteFileText(dir / "ais.nmea", ais);
    const std::string out =
        CommandOutput("gpsdecode -u -c < '" + (dir / "ais.nmea").string() + "'");
    ASSERT_FALSE(out.empty()) << "gpsdecode is needed";

    // The last position of each ship (types 1 and 18), in 1/10000 minutes.
    struct Fix {
        double lat = 0, lon = 0;
    };
    std::map<int32_t, Fix> last;
    std::map<int32_t, std::string> names;
    for (const std::string& row : Split(out, '\n')) {
        const std::vector<std::string> f = Split(row, '|');
        if (f.size() < 9) continue;
        const int type = std::stoi(f[0]);
        const int32_t mmsi = std::stoi(f[2]);
        if (type == 1) last[mmsi] = {std::stod(f[8]) / 600000.0, std::stod(f[7]) / 600000.0};
        if (type == 18) last[mmsi] = {std::stod(f[7]) / 600000.0, std::stod(f[6]) / 600000.0};
        if (type == 5) names[mmsi] = f[6];
        if (type == 24) names[mmsi] = f[3];
    }
    ASSERT_EQ(last.size(), 3u);

    ReplayedDemo demo;
    for (const auto& [mmsi, fix] : last) {
        const CTargets* target = Target(demo.t.hub, mmsi);
        ASSERT_NE(target, nullptr) << mmsi;
        EXPECT_NEAR(target->m_Lat, fix.lat, 1e-6) << mmsi;
        EXPECT_NEAR(target->m_Lon, fix.lon, 1e-6) << mmsi;
        EXPECT_EQ(target->m_Name, names[mmsi]) << mmsi;
    }
}

}  // namespace
