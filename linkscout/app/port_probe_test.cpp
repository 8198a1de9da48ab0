#include "linkscout/app/port_probe.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace linkscout {
namespace {

using namespace std::chrono_literals;
using kvo::serial::RecordingPort;

// Time that passes only when the probe waits: a silent port's six rates
// take no real time.
struct VirtualClock {
    ProbeClock Clock() {
        return {[this] { return now; }, [this](std::chrono::milliseconds ms) { now += ms; }};
    }
    std::chrono::steady_clock::time_point now{};
};

struct ProbeFixture : ::testing::Test {
    ProbeFixture() : store(dir / "kvo.ini") {
        hooks.log = [this](const std::string& s) {
            log += s;
            marker_seen = marker_seen || PortTestMarkerSet(store, 7);
        };
        hooks.beep = [this] { ++beeps; };
        hooks.clock = clock.Clock();
    }
    ProbeOutcome Probe(bool bluetooth = false) {
        return ProbePort(port, {"/dev/ttyUSB0", 7, bluetooth}, store, hooks);
    }
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    RecordingPort port{false};
    VirtualClock clock;
    ProbeHooks hooks;
    std::string log;
    bool marker_seen = false;
    int beeps = 0;
};

const char kRmc[] = "$GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A*7D\r\n";

TEST_F(ProbeFixture, FindsTheRateAGpsTalksAtThroughTheNoiseOfTheOthers) {
    port.TalkAt(38400, kRmc);
    const ProbeOutcome out = Probe();
    EXPECT_EQ("38400", out.rate);
    EXPECT_EQ(1, out.nmea);
    EXPECT_EQ(" GPS ", out.status);
    EXPECT_EQ(
        "4800: Unidentified Data\r\n"
        "9600: Unidentified Data\r\n"
        "19200: Unidentified Data\r\n"
        "38400:  GPS \r\n   "
        ">>$GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A*7D\r\n",
        log);
    EXPECT_EQ(2u + 2u * 4u, port.Written().size());
    EXPECT_EQ("ATi4\r\n", port.Written()[0]);
    EXPECT_EQ("ATi\r\n", port.Written()[1]);
    EXPECT_EQ(4, beeps);
    EXPECT_TRUE(marker_seen);
    EXPECT_FALSE(PortTestMarkerSet(store, 7));
    EXPECT_EQ("close", port.calls.back());
}

TEST_F(ProbeFixture, ASilentPortIsTriedAtAllSixRates) {
    const ProbeOutcome out = Probe();
    EXPECT_EQ("----", out.rate);
    EXPECT_EQ(0, out.nmea);
    EXPECT_EQ("", out.status);
    EXPECT_EQ(
        "4800:  no data received.\r\n9600:  no data received.\r\n"
        "19200:  no data received.\r\n38400:  no data received.\r\n"
        "57600:  no data received.\r\n115200:  no data received.\r\n",
        log);
    EXPECT_EQ(6, beeps);
}

TEST_F(ProbeFixture, AModemIsNamedButIsNotNmea) {
    port.TalkAt(4800, "ATi4\r\nOK\r\nATi\r\nHayes Smartmodem 56k\r\nOK\r\n");
    const ProbeOutcome out = Probe();
    EXPECT_EQ("4800", out.rate);
    EXPECT_EQ(0, out.nmea);
    EXPECT_EQ("MODEM ", out.status);
}

TEST_F(ProbeFixture, AnEchoOfThePromptIsNotData) {
    port.TalkAt(4800, "ATi4");
    Probe();
    EXPECT_EQ(0u, log.rfind("4800: Unidentified Data\r\n", 0)) << log;
}

TEST_F(ProbeFixture, NothingIsSentToABluetoothPort) {
    port.TalkAt(4800, kRmc);
    const ProbeOutcome out = Probe(true);
    EXPECT_EQ(1, out.nmea);
    EXPECT_TRUE(port.Written().empty());
    EXPECT_EQ(0u, log.rfind("Tx skipped (Bluetooth port).\r\n4800:  GPS ", 0)) << log;
}

TEST_F(ProbeFixture, APortThatWillNotOpenIsNotTested) {
    port.open_result = kvo::serial::kPortInUse;
    const ProbeOutcome out = Probe();
    EXPECT_EQ("", out.rate);
    EXPECT_EQ("Another program is using this port", out.status);
    EXPECT_EQ("\t* Open error *\r\n", log);
    EXPECT_FALSE(PortTestMarkerSet(store, 7));
}

TEST_F(ProbeFixture, AStopRequestEndsTheTestAtTheNextRate) {
    std::atomic<bool> stop{false};
    hooks.stop = &stop;
    hooks.beep = [&] {
        if (++beeps == 3) stop = true;
    };
    const ProbeOutcome out = Probe();
    EXPECT_EQ("19200", out.rate);
    EXPECT_EQ(
        "4800:  no data received.\r\n9600:  no data received.\r\n"
        "\r\n-----------\r\n... aborted ...",
        log);
    EXPECT_FALSE(PortTestMarkerSet(store, 7));
}

TEST_F(ProbeFixture, AVanishedDeviceIsAReceiveError) {
    port.TalkAt(4800, kRmc);
    hooks.beep = [&] { port.SetLost(true); };
    const ProbeOutcome out = Probe();
    EXPECT_EQ("----", out.rate);
    EXPECT_NE(std::string::npos, log.find("4800: * Data receive error *\r\n")) << log;
}

// The real port on a pseudo-terminal: a GPS and AIS receiver replaying its log.
TEST(PortProbe, IdentifiesAReceiverOnATerminal) {
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store(dir / "kvo.ini");
    kvo::testing::PtyPair receiver;
    std::string log_text =
        kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log"));
    std::string sent;
    for (char c : log_text.substr(log_text.find('$'), 3000))
        sent += c == '\n' ? "\r\n" : std::string(1, c);
    // A receiver talks on, whoever listens.
    std::atomic<bool> done{false};
    std::thread talker([&] {
        for (size_t at = 0; !done; at = (at + 200) % sent.size()) {
            receiver.Send(sent.substr(at, 200), 100ms);
            std::this_thread::sleep_for(20ms);
        }
    });

    kvo::serial::TermiosPort port;
    std::string log;
    ProbeHooks hooks;
    hooks.log = [&](const std::string& s) { log += s; };
    const ProbeOutcome out = ProbePort(port, {receiver.Path(), 3, false}, store, hooks);
    done = true;
    talker.join();
    EXPECT_EQ("4800", out.rate) << log;
    EXPECT_EQ(1, out.nmea);
    // An AIS sentence heard first is named too.
    EXPECT_TRUE(out.status == " GPS " || out.status == " AIS GPS ") << out.status;
}

}  // namespace
}  // namespace linkscout
