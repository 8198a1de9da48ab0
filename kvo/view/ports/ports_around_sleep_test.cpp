// Closing the ports before the machine sleeps and opening them again after:
// what is kept in the profile and what opens again.

#include "kvo/view/ports/ports_around_sleep.h"

#include <gtest/gtest.h>

#include "kvo/hub/serial_port_control.h"
#include "kvo/view/ports/port_keep_alive.h"
#include "kvo/view/ports/ports_test_support.h"

namespace {

using portstest::PortsFixture;

struct AroundSleep : PortsFixture {};

TEST_F(AroundSleep, TheOpenPortsAreKeptClosedAndOpenAgainAfterTheResume) {
    ASSERT_EQ(ports.OpenSerialPort(false, 1, 1, 4800), 1);
    ASSERT_EQ(ports.OpenSerialPort(false, 3, 3, 38400), 3);
    ClosePortsBeforeSleep(ports, store);
    for (int port = 1; port <= 4; ++port) EXPECT_FALSE(ports.Port(port).IsOpen()) << port;
    EXPECT_EQ(store.GetInt("", "COM1 restore", 0), 1);
    EXPECT_EQ(store.GetInt("", "COM2 restore", 0), -1);
    EXPECT_EQ(store.GetInt("", "COM3 restore", 0), 3);
    EXPECT_EQ(store.GetInt("", "COM4 restore", 0), -1);

    store.WriteInt("", "COMM Baud3", 38400);
    ReopenPortsAfterResume(ports, store);
    EXPECT_EQ(ports.OpenedComNumber(1), 1);
    EXPECT_EQ(ports.OpenedComNumber(2), 0);
    EXPECT_EQ(ports.OpenedComNumber(3), 3);
    EXPECT_EQ(ports.OpenedComNumber(4), 0);
    EXPECT_EQ(Recording(1).baud, 4800) << "the profile's speed, 4800 when it has none";
    EXPECT_EQ(Recording(3).baud, 38400);
    EXPECT_EQ(settings.m_CommBaud[3], 38400);
}

// A port the user closed stays closed across a sleep: the resume opens
// exactly the ports that were open, and the keep-alive leaves it alone.
TEST_F(AroundSleep, APortClosedByHandStaysClosedAfterTheResume) {
    for (int port : {1, 2}) {
        settings.m_CommPort[port] = port;
        settings.m_CommAlive[port] = 1;
        ASSERT_EQ(ports.OpenSerialPort(false, port, port, 4800), port);
    }
    // The Raw NMEA Data window's port button closes port 2.
    ports.OpenSerialPort(true, 2, 0, 4800);
    ports.SetReopenTries(2, SerialPortControl::kGivenUp);
    ClosePortsBeforeSleep(ports, store);
    ReopenPortsAfterResume(ports, store);
    EXPECT_EQ(ports.OpenedComNumber(1), 1);
    EXPECT_FALSE(ports.Port(2).IsOpen());
    KeepSerialPortsAlive(ports, t.hub);
    KeepSerialPortsAlive(ports, t.hub);
    EXPECT_TRUE(ports.Port(1).IsOpen());
    EXPECT_FALSE(ports.Port(2).IsOpen()) << "the keep-alive left it closed: " << PanelText();
}

TEST_F(AroundSleep, AResumeWithoutARecordSearchesForEveryPort) {
    ReopenPortsAfterResume(ports, store);
    for (int port = 1; port <= 4; ++port) {
        ASSERT_FALSE(Recording(port).calls.empty()) << port;
        EXPECT_EQ(Recording(port).calls[0],
                  "open /dev/ttyUSB0 1 " + std::to_string(port) + " 1000 1000")
            << "the search's queue sizes";
    }
}

}  // namespace
