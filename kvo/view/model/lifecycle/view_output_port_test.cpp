// The output schedule of the view's 1999 ms tick on real terminals: the
// autopilot's sentences leave on the port chosen for the autopilot (port 2,
// a pseudo-terminal), read back from the instrument's end and parsed by
// gpsbabel, an NMEA reader of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kvo/view/model/view_test_support.h"
#include "testing/pty_pair.h"

namespace {

using kvo::viewtest::RecordingViewWindow;

// Returns what the command writes to standard output, or an empty string when popen fails. The
// exit status is dropped, so a caller that wants error text must redirect it with 2>&1.
std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// XORs the characters between '$' and '*', both left out, and compares the low byte with the two
// hex digits after the star.
bool ChecksumHolds(const std::string& line) {
    const size_t star = line.find('*');
    if (line.size() < 4 || line[0] != '$' || star == std::string::npos) return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == (sum & 0xFF);
}

TEST(ViewOutputPort, TheAutopilotSentencesLeaveOnTheChosenPort) {
    if (std::system("gpsbabel -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "gpsbabel is missing";
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir.path() / "kvo.ini");
    kvo::chartlib::ResetForTests();
    kvo::testing::PtyPair gps, autopilot;
    std::vector<std::string> devices = {gps.Path(), autopilot.Path()};
    RecordingViewWindow window;
    {
        // The inner block ends the view before window and devices, which it reaches by pointer and
        // by reference, and before the closing library reset.
        kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
        profile.WriteInt("", "COMM Port", 1);
        profile.WriteInt("", "COMM Port2", 2);
        profile.WriteInt("", "COMM Baud2", 4800);
        profile.WriteInt("", "COMM Checksums2", 1);
        profile.WriteInt("Settings\\NMEA", "COMM AP_mode", 1);
        profile.WriteInt("Settings\\NMEA", "COMM AP_Port", 1);  // "Port 2"
        ChartViewModel view{{{}, [&devices] { return devices; }}};
        view.SetWindow(&window);
        view.RunStartupSequence();
        ASSERT_TRUE(view.m_Ports.Port(2).IsOpen());
        g_NMEA.m_bOutRMCRMB = 1;
        // The GPS on port 1 gives the fix the autopilot's sentences describe.
        ASSERT_TRUE(
            gps.Send("$GPRMC,120000.00,A,5250.53800,N,00542.99000,E,5.5,231.4,050324,,,A"
                     "*56\r\n"));
        // Waits until the course of 231.4 has reached the hub, as the tick below must find the fix
        // already there.
        ASSERT_TRUE(kvo::testing::DrainUiUntil([] { return g_NMEA.m_Cog > 231.0f; }));
        // The tick is called directly, so the test does not depend on a running timer.
        view.OnTimer(1999);
        const std::string sent = autopilot.Receive(40, std::chrono::milliseconds(3000));
        EXPECT_TRUE(gps.Receive(1, std::chrono::milliseconds(200)).empty())
            << "port 1 sends nothing";
        // The hub is global, so the switch is put back for whatever runs next.
        g_NMEA.m_bOutRMCRMB = 0;

        std::istringstream lines(sent);
        std::string rmc;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("$GPRMC,", 0) == 0) rmc = line;
        ASSERT_FALSE(rmc.empty()) << sent;
        // getline removes only the line feed, and the line end is added again when the file is
        // written.
        if (!rmc.empty() && rmc.back() == '\r') rmc.pop_back();
        EXPECT_TRUE(ChecksumHolds(rmc)) << sent;

        const auto file = dir.path() / "out.nmea";
        std::ofstream(file) << rmc << "\r\n";
        const std::string csv =
            RunCommand("gpsbabel -t -i nmea -f '" + file.string() + "' -o unicsv -F - 2>&1");
        double lat = 0, lon = 0;
        const size_t row = csv.find('\n');
        ASSERT_NE(row, std::string::npos) << csv;
        // The text after the first line break is the first data row. %*d skips its leading number
        // without counting it, so 2 means both coordinates were read.
        ASSERT_EQ(std::sscanf(csv.c_str() + row + 1, "%*d,%lf,%lf", &lat, &lon), 2) << csv << sent;
        // 5250.538 is 52 degrees 50.538 minutes: 50.538 / 60 = 0.8423. Likewise 00542.990 gives 5
        // + 42.99 / 60 = 5.7165.
        EXPECT_NEAR(lat, 52.842300, 1e-5);
        EXPECT_NEAR(lon, 5.716500, 1e-5);
    }
    kvo::chartlib::ResetForTests();
}

}  // namespace
