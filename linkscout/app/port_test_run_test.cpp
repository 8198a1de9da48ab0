#include "linkscout/app/port_test_run.h"

#include <gtest/gtest.h>

#include <mutex>

#include "linkscout/app/diagnostics_file.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace linkscout {
namespace {

using kvo::serial::RecordingPort;

PortRow Row(int com, const std::string& description = "--") {
    PortRow r;
    r.com = "COM" + std::to_string(com);
    r.item = com;
    r.device = "/dev/ttyUSB" + std::to_string(com);
    r.description = description;
    r.nmea = r.baud = "??";
    r.identified = "???";
    return r;
}

// The form as the dialog holds it, a run over its rows, and ports that talk
// as each test wants.
struct RunFixture : ::testing::Test {
    RunFixture() : store(dir / "kvo.ini"), form(true) {
        hooks.log = [this](const std::string& s) { log += s; };
        hooks.row = [this](const RowResult& r) { ApplyRowResult(form, r); };
        hooks.finished = [this](int n, bool a) {
            nmea_rows = n;
            aborted = a;
            form.EndTest(n);
        };
        hooks.make_port = [this] {
            auto port = std::make_unique<RecordingPort>(false);
            std::lock_guard lock(mutex);
            if (!talk.empty()) {
                port->TalkAt(talk.front().first, talk.front().second);
                talk.erase(talk.begin());
            }
            return port;
        };
        // Time passes only while a probe waits.
        hooks.clock = {[this] {
                           std::lock_guard lock(mutex);
                           return now;
                       },
                       [this](std::chrono::milliseconds ms) {
                           std::lock_guard lock(mutex);
                           now += ms;
                       }};
    }
    bool RunToEnd(PortTestRun& run) {
        form.BeginTest();
        EXPECT_TRUE(run.Start(form.rows));
        return kvo::testing::DrainUiUntil([&] { return !run.Running(); });
    }
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    LinkscoutDlgForm form;
    TestRunHooks hooks;
    std::string log;
    int nmea_rows = -1;
    bool aborted = false;
    std::mutex mutex;
    std::vector<std::pair<int, std::string>> talk;  // per port made, in order
    std::chrono::steady_clock::time_point now{};
};

TEST_F(RunFixture, FillsTheRowsAndOffersTheNmeaPorts) {
    form.ShowSlots(PortSlots{});
    form.rows = {Row(1), Row(2), Row(3), Row(4), Row(5, "Standard Serial over Bluetooth link")};
    form.rows[1].skip = true;
    PortRow garmin;
    garmin.com = "USB";
    garmin.item = kGarminItem;
    garmin.identified = "GPSmap 76";
    form.rows.push_back(garmin);
    SetPortTestMarker(store, 3, true);  // its last test never ended
    int asked = 0;
    hooks.skip_unfinished = [&](int com) {
        ++asked;
        return com == 3;
    };
    talk = {{4800, "$GPRMC,1,A*00\r\n"}, {4800, ""}, {9600, "$AIVDM,1*00\r\n"}};

    PortTestRun run(store, hooks);
    ASSERT_TRUE(RunToEnd(run));
    EXPECT_EQ(2, nmea_rows);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(1, asked);

    const auto& r = form.rows;
    EXPECT_EQ("Yes", r[0].nmea);
    EXPECT_EQ("4800", r[0].baud);
    EXPECT_EQ(" GPS ", r[0].identified);
    EXPECT_EQ("", r[1].nmea);
    EXPECT_EQ("", r[1].baud);
    EXPECT_EQ("Not tested", r[1].identified);
    EXPECT_TRUE(r[2].skip);
    EXPECT_EQ("Not tested", r[2].identified);
    EXPECT_TRUE(PortTestMarkerSet(store, 3)) << "a skipped port keeps its marker";
    EXPECT_EQ("", r[3].nmea);
    EXPECT_EQ("----", r[3].baud);
    EXPECT_EQ("Yes", r[4].nmea);
    EXPECT_EQ("9600", r[4].baud);
    EXPECT_EQ("GPSmap 76", r[5].identified) << "the Garmin row is not tested";
    EXPECT_NE(std::string::npos, log.find("\r\nCOM2 Skip.\r\n"));
    EXPECT_NE(std::string::npos, log.find("\r\nCOM3 Testing...\r\n* Not tested *\r\n"));
    EXPECT_NE(std::string::npos,
              log.find("\r\nCOM5 Testing...\r\nTx skipped (Bluetooth port).\r\n"));
    EXPECT_EQ("ADD >>  COM1  COM5 ", form.AddCaption());
    EXPECT_TRUE(form.AddEnabled());
}

TEST_F(RunFixture, TheButtonStopsARunningTest) {
    form.rows = {Row(1), Row(2)};
    PortTestRun* running = nullptr;
    int beeps = 0;
    // The user presses the button while the second rate of COM1 is tried.
    hooks.beep = [&] {
        if (++beeps == 2) running->Stop();
    };
    PortTestRun run(store, hooks);
    running = &run;
    ASSERT_TRUE(RunToEnd(run));
    EXPECT_TRUE(aborted);
    EXPECT_EQ("9600", form.rows[0].baud);
    EXPECT_EQ("", form.rows[1].baud) << "COM2 is never opened";
    EXPECT_EQ(std::string::npos, log.find("COM2"));
    EXPECT_NE(std::string::npos, log.find("... aborted ..."));
    EXPECT_EQ("No valid port(s) found", form.AddCaption());
}

TEST(DiagnosticsFile, LayoutAndPlace) {
    PortRow row = Row(3, "FTDI");
    row.status = "Opens OK";
    row.nmea = "Yes";
    row.baud = "4800";
    row.identified = " GPS ";
    const std::string text = DiagnosticsText({row}, "\r\nCOM3 Testing...\r\n", 0);
    EXPECT_EQ(
        "Linkscout Diagnostic Output\r\nUTC: Thu Jan  1 00:00:00 1970\r\n"
        "====================================================\r\n\r\n"
        "\tCOM3\tFTDI\tOpens OK\tYes\t4800\t GPS \r\n"
        "\r\r\n--------------------------\r\n"
        "\r\r\nCOM3 Testing...\r\r\n"
        "\r\n\r\n======= End of Test ======\r\n\r\n\r\n",
        text);

    kvo::testing::TempDir dir;
    std::string error;
    EXPECT_EQ(dir / "!Linkscout.txt", WriteDiagnostics(dir.path(), text, &error));
    EXPECT_EQ(text, kvo::testing::ReadFileText(dir / "!Linkscout.txt"));
    EXPECT_EQ(
        "/x/!Linkscout.txt\n\nYou should attach this file to any \nemail sent to Kestrane "
        "Support (support@kestrane.example)\n\n",
        DiagnosticsSavedMessage("/x/!Linkscout.txt"));
}

}  // namespace
}  // namespace linkscout
