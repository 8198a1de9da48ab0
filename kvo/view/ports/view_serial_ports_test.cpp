// OpenSerialPort, the one place where a port opens or closes: its results,
// the line set-up, the Messages panel lines of each outcome, and the
// automatic search over real pseudo-terminals.

#include "kvo/view/ports/view_serial_ports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/view/ports/ports_test_support.h"
#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"

namespace {

using portstest::PortsFixture;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;

struct ViewPorts : PortsFixture {};

TEST_F(ViewPorts, AnExplicitOpenSetsTheLineUpAndSaysOpenOk) {
    settings.m_CommFlow[1] = 1;
    EXPECT_EQ(ports.OpenSerialPort(false, 1, 2, 38400), 2);
    EXPECT_EQ(ports.OpenedComNumber(1), 2);
    EXPECT_EQ(Recording(1).calls, (std::vector<std::string>{"open /dev/ttyUSB1 2 1 1200 1200",
                                                            "setup 38400", "handshaking 1"}));
    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text, "\nPort1: COM2:38400 (Open OK)\n");
    EXPECT_EQ(panel.lines[0].size, 9);
    EXPECT_EQ(panel.lines[0].colour, kBlue);
    EXPECT_TRUE(panel.lines[0].bold);
    EXPECT_EQ(panel.shown, 0);
    EXPECT_EQ(store.GetString("Settings\\SerialPorts", "COM2", ""), "/dev/ttyUSB1")
        << "the device keeps its number";
}

TEST_F(ViewPorts, FailedOpensNameTheirReasonAndTheDevice) {
    kvo::testing::WriteFileText(dir / "ttyUSB7", "");
    const std::string group = kvo::testing::GiveDeviceGroup(dir / "ttyUSB7");  // dialout
    devices = {(dir / "ttyUSB7").string()};
    const struct {
        int error;
        int os_error;
        const char* line;
        std::string detail;
    } cases[] = {
        {kvo::serial::kPortNotFound, ENOENT, "Port3: Unable to Open COM1 (Not found)\n",
         "is not there: is the device plugged in?"},
        {kvo::serial::kPortAccessDenied, EACCES, "Port3: Unable to Open COM1 (Access Denied)\n",
         "add your user to the group \"" + group + "\""},
        {kvo::serial::kPortInUse, EBUSY, "Port3: Unable to Open COM1 (In Use)\n",
         "is held by another program or port"},
        {kvo::serial::kPortCrcError, EIO, "Port3: Unable to Open COM1 (CRC Error)\n", ""},
        {kvo::serial::kPortOtherError, ENOTTY, "Port3: Unable to Open COM1 (Error [25])\n",
         "Inappropriate ioctl for device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        panel.lines.clear();
        Recording(3).open_result = c.error;
        Recording(3).os_error = c.os_error;
        EXPECT_EQ(ports.OpenSerialPort(false, 3, 1, 4800), 0);
        EXPECT_FALSE(ports.Port(3).IsOpen());
        ASSERT_EQ(panel.lines.size(), 2u);
        EXPECT_EQ(panel.lines[0].text, c.line);
        EXPECT_EQ(panel.lines[0].colour, kRed);
        EXPECT_EQ(panel.lines[0].size, 8);
        EXPECT_NE(panel.lines[1].text.find(c.detail), std::string::npos) << panel.lines[1].text;
        EXPECT_NE(panel.lines[1].text.find(devices[0]), std::string::npos);
    }
    EXPECT_EQ(panel.shown, 5);
    EXPECT_FALSE(store.Find("Settings\\SerialPorts", "COM1")) << "only an opened device is kept";
}

TEST_F(ViewPorts, AComNumberWithoutADeviceIsNotFound) {
    EXPECT_EQ(ports.OpenSerialPort(false, 1, 9, 4800), 0);
    EXPECT_TRUE(Recording(1).calls.empty());
    EXPECT_EQ(panel.All(),
              "Port1: Unable to Open COM9 (Not found)\n\tNo serial device is known for COM9 "
              "(profile section \"Settings\\SerialPorts\").\n");
}

TEST_F(ViewPorts, ClosingSaysClosedAndAnswersWhatWasHeld) {
    ports.OpenSerialPort(false, 2, 3, 4800);
    ports.SetReopenTries(2, 4);
    EXPECT_EQ(ports.OpenSerialPort(true, 2, 0, 4800), 3);
    EXPECT_EQ(t.window.ItemText(kCtlDataSource), "COM3 closed. ");
    EXPECT_FALSE(ports.Port(2).IsOpen());
    EXPECT_EQ(ports.OpenedComNumber(2), 0);
    EXPECT_EQ(ports.ReopenTries(2), 0);

    EXPECT_EQ(ports.OpenSerialPort(true, 2, 0, 4800), -1) << "nothing was open";
    EXPECT_EQ(t.window.ItemText(kCtlDataSource), "Port2 closed. ");
}

// The AIS page names the COM number of the port chosen for AIS, as the
// hub's upload writes to that port.
TEST_F(ViewPorts, TheAisComNumberIsThatOfTheChosenPortWhileItIsOpen) {
    ports.OpenSerialPort(false, 2, 3, 38400);
    outputs.m_NasaPort = 1;  // the list's second entry: port 2
    EXPECT_EQ(ports.AisComNumber(), 3);
    outputs.m_NasaPort = 0;
    EXPECT_EQ(ports.AisComNumber(), 0) << "port 1 is closed";
    for (int none : {-1, 4}) {
        outputs.m_NasaPort = none;
        EXPECT_EQ(ports.AisComNumber(), 0) << "index " << none;
    }
    outputs.m_NasaPort = 1;
    ports.OpenSerialPort(true, 2, 0, 38400);
    EXPECT_EQ(ports.AisComNumber(), 0) << "closed again";
}

TEST_F(ViewPorts, ArgumentsOutOfRangeDoNothing) {
    EXPECT_EQ(ports.OpenSerialPort(false, 1, -1, 4800), -1);
    EXPECT_EQ(ports.OpenSerialPort(true, 1, -1, 4800), -1);
    EXPECT_EQ(ports.OpenSerialPort(false, 5, 1, 4800), -1);
    EXPECT_EQ(ports.OpenSerialPort(false, -1, 1, 4800), -1);
    EXPECT_TRUE(panel.lines.empty());
}

// A recording port that notes its slot in a log when it is closed.
struct ClosingPort : kvo::serial::RecordingPort {
    ClosingPort(std::vector<int>* l, int s) : RecordingPort(false), log(l), slot(s) {}
    void Close() override {
        log->push_back(slot);
        RecordingPort::Close();
    }
    std::vector<int>* log;
    int slot;
};

TEST_F(ViewPorts, DestructionClosesTheOpenPortsOneToFour) {
    std::vector<int> closed;
    int next_slot = 0;
    auto own = std::make_unique<ViewSerialPorts>(
        settings, outputs, t.hub, kvo::serial::SerialPortMap(store, [this] { return devices; }),
        [&] { return std::make_unique<ClosingPort>(&closed, next_slot++); });
    own->OpenSerialPort(false, 1, 1, 4800);
    own->OpenSerialPort(false, 4, 2, 4800);
    own.reset();
    EXPECT_EQ(closed, (std::vector<int>{1, 4}));
}

// The search over real terminals: COM1 to COM4 have no device, COM5 is a
// terminal held by another program, COM6 a free one.
struct ViewPortsSearch : PortsFixture {
    ViewPortsSearch() : PortsFixture(false) {
        for (int com = 1; com <= 4; ++com)
            store.WriteString("Settings\\SerialPorts", "COM" + std::to_string(com),
                              (dir / ("gone" + std::to_string(com))).string());
        devices = {held.Path(), free.Path()};
        EXPECT_EQ(holder.Open(held.Path(), 1, 1, 1200, 1200, {}), kvo::serial::kPortOk);
    }
    kvo::testing::PtyPair held;
    kvo::testing::PtyPair free;
    kvo::serial::TermiosPort holder;
};

TEST_F(ViewPortsSearch, TheSearchKeepsTheFirstPortThatOpens) {
    EXPECT_EQ(ports.OpenSerialPort(false, 2, 0, 9600), 6);
    EXPECT_EQ(ports.Port(2).DevicePath(), free.Path());
    EXPECT_EQ(ports.Port(2).GetBaud(), 9600);
    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text, "\nPort2: COM6:9600 (auto)\n");
    EXPECT_EQ(panel.lines[0].size, 10);
    EXPECT_EQ(store.GetString("Settings\\SerialPorts", "COM6", ""), free.Path());
}

TEST_F(ViewPortsSearch, ASearchThatFindsNothingNamesThePortsTriedAndTheSpeed) {
    free.Unplug();
    devices = {held.Path()};
    EXPECT_EQ(ports.OpenSerialPort(false, 2, 0, 38400), 0);
    EXPECT_EQ(panel.All(),
              "Port2: Unable to open any COM ports.\n\tCOM1-COM16 have been tried (38400 "
              "baud),\n\tcheck all connections and drivers.\n");
    EXPECT_EQ(panel.shown, 1);
}

}  // namespace
