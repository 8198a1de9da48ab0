// A child process saves the waypoint list over and over, alternating two
// versions of every waypoint, and is killed with SIGKILL at random moments.
// After every kill each file is the whole old or the whole new version,
// never a mix or a torn file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint_list.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWaypoints = 1500;

void Fill(CWaypointList& list, char version) {
    list.DeleteAllWaypoints();
    for (int i = 0; i < kWaypoints; ++i) {
        CWaypoint* wp =
            list.AddWaypoint(32.5 + i * 1e-4, -79.9, std::string(1, version) + std::to_string(i));
        wp->source_file = i % 2 ? "Harbour.wpt" : "";
        wp->save_in_default = 1;
        wp->note = std::string(40, version);
        // A fixed creation time: the clock's would make a save a second later
        // differ from the expected files.
        wp->created = 1767225600;
        wp->created_text = "Thu Jan  1 00:00:00 2026";
    }
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WaypointSave, AKilledSaveLeavesEachFileOldOrNew) {
    kvo::routes::testing::TempDataRoot data;
    const fs::path folder = data.Path("Waypoints");
    std::map<char, std::map<std::string, std::string>> expected;
    for (char v : {'A', 'B'}) {
        CWaypointList list;
        Fill(list, v);
        ASSERT_EQ(list.SaveWaypointsToFiles() / 10000, 2);
        for (const char* f : {"Harbour.wpt", "!default.wpt"}) expected[v][f] = Slurp(folder / f);
    }
    ASSERT_NE(expected['A']["Harbour.wpt"], expected['B']["Harbour.wpt"]);

    std::mt19937 random(20260305);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CWaypointList list;
            for (int n = 0;; ++n) {
                Fill(list, n % 2 ? 'B' : 'A');
                list.SaveWaypointsToFiles();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (const char* f : {"Harbour.wpt", "!default.wpt"}) {
            const std::string now = Slurp(folder / f);
            EXPECT_TRUE(now == expected['A'][f] || now == expected['B'][f])
                << f << " after kill " << round << ": " << now.size() << " bytes";
        }
    }
}

}  // namespace
