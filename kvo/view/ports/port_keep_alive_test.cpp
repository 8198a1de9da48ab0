// The ports' keep-alive tick: a lost port is closed and tried again, five
// failures give up once, some ports are never re-opened, and the port pane
// reads as the open ports say. Last, the whole road over a real terminal:
// unplugged, plugged in again, and data flowing again.

#include "kvo/view/ports/port_keep_alive.h"

#include <gtest/gtest.h>

#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/targets/wan_target.h"
#include "kvo/view/ports/ports_test_support.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"

namespace {

using portstest::PortsFixture;
constexpr Colour kRed = 0x0000FF;

struct KeepAlive : PortsFixture {
    KeepAlive() {
        settings.m_CommPort[1] = 3;
        settings.m_CommBaud[1] = 4800;
        settings.m_CommAlive[1] = 1;
    }
    std::string Tick() { return KeepSerialPortsAlive(ports, t.hub); }
};

TEST_F(KeepAlive, ALostPortIsClosedAndReopenedInTheSameTick) {
    ASSERT_EQ(ports.OpenSerialPort(false, 1, 3, 4800), 3);
    Recording(1).SetLost(true);
    panel.lines.clear();
    EXPECT_EQ(Tick(), "COM3");
    EXPECT_EQ(Count("Port 1 re-opened...\n"), 1);
    EXPECT_EQ(Recording(1).calls.back(), "handshaking 0");
    EXPECT_EQ(t.window.ItemText(kCtlOpenPort1), "Close COM3");
}

TEST_F(KeepAlive, FiveFailuresGiveUpOnceAndThePortIsLeftAlone) {
    Recording(1).open_result = kvo::serial::kPortNotFound;
    for (int tick = 1; tick <= 7; ++tick) EXPECT_EQ(Tick(), "NoCOM");
    EXPECT_EQ(Count("Can't re-open Port 1, will try again soon...\n"), 5);
    EXPECT_EQ(Count("Can't keep Port 1 alive, giving up (tried 5 times).\n"), 1);
    for (const auto& l : panel.lines)
        if (l.text.rfind("Can't keep", 0) == 0) {
            EXPECT_EQ(l.colour, kRed);
        }
    EXPECT_EQ(ports.ReopenTries(1), SerialPortControl::kGivenUp);
    int opens = 0;
    for (const std::string& call : Recording(1).calls) opens += call.rfind("open ", 0) == 0;
    EXPECT_EQ(opens, 5);
}

TEST_F(KeepAlive, ASuccessAfterFailuresStartsTheCountAgain) {
    Recording(1).open_result = kvo::serial::kPortNotFound;
    Tick();
    Tick();
    EXPECT_EQ(ports.ReopenTries(1), 2);
    Recording(1).open_result = kvo::serial::kPortOk;
    Tick();
    EXPECT_EQ(ports.ReopenTries(1), 0);
}

TEST_F(KeepAlive, SomePortsAreNeverReopened) {
    const struct {
        const char* what;
        int com;
        int alive;
        int tries;
        bool lent;
    } cases[] = {
        {"automatic search", 0, 1, 0, false},
        {"disabled", -1, 1, 0, false},
        {"keep-alive off", 3, 0, 0, false},
        {"closed by hand or given up", 3, 1, SerialPortControl::kGivenUp, false},
        {"lent to the configurator", 3, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recording(1).calls.clear();
        settings.m_CommPort[1] = c.com;
        settings.m_CommAlive[1] = c.alive;
        ports.SetReopenTries(1, c.tries);
        ports.SetPortsLent(c.lent);
        EXPECT_EQ(Tick(), "NoCOM");
        EXPECT_TRUE(Recording(1).calls.empty());
    }
}

TEST_F(KeepAlive, ThePortPaneNamesTheOpenPortsAndTheNetwork) {
    settings.m_CommAlive[1] = 0;
    EXPECT_EQ(Tick(), "NoCOM");
    auto wan = std::make_unique<CWanTarget>();
    wan->m_OwnShip = 1;
    wan->m_Connect = 1;
    wan->m_ConnectionId = 77;
    t.hub.m_WanList.push_back(std::move(wan));
    EXPECT_EQ(Tick(), "WAN|NoCOM");
    t.hub.m_WanList.clear();

    devices = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2", "/dev/ttyUSB3", "/dev/ttyUSB4"};
    ports.OpenSerialPort(false, 2, 3, 4800);
    ports.OpenSerialPort(false, 4, 5, 4800);
    EXPECT_EQ(Tick(), "COM3,5");
    EXPECT_EQ(t.window.ItemText(kCtlOpenPort2), "Close COM3");
    EXPECT_EQ(t.window.ItemText(kCtlOpenPort4), "Close COM5");
}

// The whole road: a terminal behind a device link that the test re-points
// when the instrument comes back.
struct KeepAliveOnATerminal : PortsFixture {
    KeepAliveOnATerminal() : PortsFixture(false) {
        settings.m_CommPort[1] = 1;
        settings.m_CommBaud[1] = 4800;
        settings.m_CommAlive[1] = 1;
        devices = {link.string()};
        pty = std::make_unique<kvo::testing::PtyPair>(link);
        t.hub.m_RawLog.open(dir / "raw.log", std::ios::binary);
        t.hub.m_bLogRaw = 1;
    }
    std::string Received() {
        t.hub.m_RawLog.flush();
        return kvo::testing::ReadFileText(dir / "raw.log");
    }
    std::filesystem::path link = dir / "ttyUSB-gps";
    std::unique_ptr<kvo::testing::PtyPair> pty;
};

TEST_F(KeepAliveOnATerminal, AnUnpluggedReceiverIsSurvivedAndPickedUpAgain) {
    const std::string hdt = hubtest::Sentence("GPHDT,123.4,T");
    const std::string rmc =
        hubtest::Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A");
    ASSERT_EQ(ports.OpenSerialPort(false, 1, 1, 4800), 1) << PanelText();
    ASSERT_TRUE(pty->Send(hdt));
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return Received() == hdt; }));

    pty->Unplug();
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (ports.Port(1).GetBaud() != -1 && std::chrono::steady_clock::now() < gone)
        kvo::uiqueue::DrainUiQueue();
    panel.lines.clear();
    EXPECT_EQ(KeepSerialPortsAlive(ports, t.hub), "NoCOM") << "closed, and the re-open failed";
    EXPECT_EQ(t.window.ItemText(kCtlOpenPort1), "Open COM1");
    EXPECT_NE(panel.All().find("Can't re-open Port 1, will try again soon...\n"),
              std::string::npos);

    pty = std::make_unique<kvo::testing::PtyPair>(link);  // plugged in again
    EXPECT_EQ(KeepSerialPortsAlive(ports, t.hub), "COM1") << PanelText();
    EXPECT_NE(panel.All().find("Port 1 re-opened...\n"), std::string::npos);
    EXPECT_EQ(ports.Port(1).GetBaud(), 4800);
    ASSERT_TRUE(pty->Send(rmc));
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return Received() == hdt + rmc; }));
}

// Given up after five tries, the port is watched without a word: a
// receiver plugged in again minutes later is opened on the next tick. A
// port the user closed stays closed whatever its device does.
TEST_F(KeepAliveOnATerminal, AReceiverBackAfterTheTriesEndedIsOpenedAgain) {
    const std::string rmc =
        hubtest::Sentence("GPRMC,213950.00,A,5250.53669,N,00542.34920,E,0.020,,070420,,,A");
    ASSERT_EQ(ports.OpenSerialPort(false, 1, 1, 4800), 1) << PanelText();
    pty->Unplug();
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return ports.Port(1).GetBaud() == -1; }));
    for (int tick = 0; tick < 6; ++tick) KeepSerialPortsAlive(ports, t.hub);
    EXPECT_EQ(Count("Can't keep Port 1 alive, giving up (tried 5 times).\n"), 1);
    EXPECT_TRUE(ports.Watching(1));

    // Unplugged for a long while: nothing said, nothing tried.
    const size_t said = panel.lines.size();
    for (int tick = 0; tick < 20; ++tick) EXPECT_EQ(KeepSerialPortsAlive(ports, t.hub), "NoCOM");
    EXPECT_EQ(panel.lines.size(), said);

    pty = std::make_unique<kvo::testing::PtyPair>(link);
    EXPECT_EQ(KeepSerialPortsAlive(ports, t.hub), "COM1");
    EXPECT_EQ(Count("Port 1 re-opened...\n"), 1);
    EXPECT_EQ(ports.ReopenTries(1), 0);
    EXPECT_FALSE(ports.Watching(1));
    ASSERT_TRUE(pty->Send(rmc));
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return Received() == rmc; }));

    // Closed by hand (as the port button does): the device coming and
    // going changes nothing.
    ASSERT_EQ(ports.OpenSerialPort(true, 1, 0, 4800), 1);
    ports.SetReopenTries(1, SerialPortControl::kGivenUp);
    pty->Unplug();
    KeepSerialPortsAlive(ports, t.hub);
    pty = std::make_unique<kvo::testing::PtyPair>(link);
    EXPECT_EQ(KeepSerialPortsAlive(ports, t.hub), "NoCOM");
    EXPECT_FALSE(ports.Port(1).IsOpen());
}

}  // namespace
