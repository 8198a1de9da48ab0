// The termios port against pseudo-terminal pairs: a recorded receiver log
// written in arrives whole through the input queue and the notifications,
// output reaches the other end, speeds read back, a second opener is
// refused, and a pulled plug ends the listener without a loop.

#include "platform/serial/termios_port.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace kvo::serial {
namespace {

using namespace std::chrono_literals;
using kvo::testing::DrainUiUntil;
using kvo::testing::PtyPair;

// The log with the line ends a receiver sends.
std::string ReceiverLog() {
    const std::string text = kvo::testing::ReadFileText(
        kvo::testing::SourceDir() / "platform/serial/testdata/gpsd-ais-nmea.log");
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// Reads on every notification, as the chart view does, and keeps the words.
struct Reader {
    explicit Reader(SerialLine& p) : port(p) {}
    PortNotify Handler() {
        return [this](uint32_t wparam, int lparam) {
            ++notifications;
            last_lparam = lparam;
            if ((wparam >> 16) == kErrorOverflow) ++overflows;
            char buffer[500];
            const int n = port.Read(buffer, sizeof buffer);
            received.append(buffer, static_cast<size_t>(n));
        };
    }
    SerialLine& port;
    std::string received;
    int notifications = 0;
    int overflows = 0;
    int last_lparam = 0;
};

TEST(TermiosPort, ARecordedLogArrivesWholeInReadsOfAtMost500Bytes) {
    PtyPair pty;
    TermiosPort port;
    Reader reader(port);
    ASSERT_EQ(port.Open(pty.Path(), 7, 2, 20000, 1200, reader.Handler()), kPortOk);
    EXPECT_TRUE(port.Setup(4800));
    EXPECT_EQ(port.ComNumber(), 7);
    EXPECT_EQ(port.DevicePath(), pty.Path());

    const std::string log = ReceiverLog();
    ASSERT_TRUE(pty.Send(log));
    ASSERT_TRUE(DrainUiUntil([&] { return reader.received.size() >= log.size(); }));
    EXPECT_EQ(reader.received, log);
    EXPECT_EQ(reader.last_lparam, 2);
    EXPECT_GE(reader.notifications, static_cast<int>(log.size() / 500));
    EXPECT_EQ(reader.overflows, 0);
}

TEST(TermiosPort, SpeedsAndHandshakingReadBackFromTheDevice) {
    PtyPair pty;
    TermiosPort port;
    EXPECT_EQ(port.GetBaud(), -1) << "closed";
    ASSERT_EQ(port.Open(pty.Path(), 1, 1, 1200, 1200, {}), kPortOk);
    for (int baud : {4800, 9600, 38400, 115200}) {
        EXPECT_TRUE(port.Setup(baud));
        EXPECT_EQ(port.GetBaud(), baud);
    }
    EXPECT_FALSE(port.Setup(12345)) << "no such line speed";
    EXPECT_EQ(port.GetBaud(), 115200);
    EXPECT_TRUE(port.SetHandshaking(true));
    EXPECT_TRUE(port.SetHandshaking(false));
}

TEST(TermiosPort, WrittenSentencesReachTheInstrument) {
    PtyPair pty;
    TermiosPort port;
    ASSERT_EQ(port.Open(pty.Path(), 1, 1, 1200, 1200, {}), kPortOk);
    const std::string rmb =
        "$GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V*20\r\n";
    EXPECT_TRUE(port.Write(rmb));
    const std::string apb = "$GPAPB,A,A,0.10,R,N,V,V,011,M,DEST,011,M,011,M*3C\r\n";
    EXPECT_TRUE(port.Write(apb));
    EXPECT_EQ(pty.Receive(rmb.size() + apb.size(), 2000ms), rmb + apb);
}

TEST(TermiosPort, OpenFailuresNameTheirCause) {
    kvo::testing::TempDir dir;
    TermiosPort port;
    EXPECT_EQ(port.Open((dir / "ttyUSB9").string(), 1, 1, 1200, 1200, {}), kPortNotFound);
    EXPECT_FALSE(port.IsOpen());

    kvo::testing::WriteFileText(dir / "plain", "not a terminal");
    EXPECT_EQ(port.Open((dir / "plain").string(), 1, 1, 1200, 1200, {}), kPortOtherError);
    EXPECT_EQ(port.LastOsError(), ENOTTY);

    PtyPair pty;
    TermiosPort holder;
    ASSERT_EQ(holder.Open(pty.Path(), 1, 1, 1200, 1200, {}), kPortOk);
    EXPECT_EQ(port.Open(pty.Path(), 2, 2, 1200, 1200, {}), kPortInUse);
    holder.Close();
    EXPECT_EQ(port.Open(pty.Path(), 2, 2, 1200, 1200, {}), kPortOk) << "free again after close";
}

TEST(TermiosPort, OpenErrorsMapToThePortTexts) {
    const struct {
        int os_error;
        int expected;
    } cases[] = {
        {ENOENT, kPortNotFound},     {ENODEV, kPortNotFound},    {ENXIO, kPortNotFound},
        {EACCES, kPortAccessDenied}, {EPERM, kPortAccessDenied}, {EBUSY, kPortInUse},
        {EWOULDBLOCK, kPortInUse},   {EIO, kPortOtherError},     {EINVAL, kPortOtherError},
    };
    for (const auto& c : cases) EXPECT_EQ(PortErrorFromErrno(c.os_error), c.expected) << c.os_error;
}

// CPU time of the whole test process, to show an idle listener costs none.
double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST(TermiosPort, APulledPlugIsALostPortNeverABusyLoop) {
    PtyPair pty;
    TermiosPort port;
    Reader reader(port);
    ASSERT_EQ(port.Open(pty.Path(), 1, 1, 1200, 1200, reader.Handler()), kPortOk);
    ASSERT_TRUE(port.Setup(4800));
    ASSERT_TRUE(pty.Send("$GPHDT,123.4,T*31\r\n"));
    ASSERT_TRUE(DrainUiUntil([&] { return !reader.received.empty(); }));

    pty.Unplug();
    const auto start = std::chrono::steady_clock::now();
    while (port.GetBaud() != -1 && std::chrono::steady_clock::now() - start < 10s)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(port.GetBaud(), -1);
    EXPECT_TRUE(port.IsOpen()) << "lost, but closed only by its owner";
    EXPECT_FALSE(port.Write("$GPXTE,A,A,0.67,L,N*6F\r\n"));

    const double cpu = ProcessCpuSeconds();
    std::this_thread::sleep_for(300ms);
    EXPECT_LT(ProcessCpuSeconds() - cpu, 0.1) << "the listener must not spin on a dead device";
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.ComNumber(), 0);
}

TEST(TermiosPort, AFloodBeyondTheInputQueueIsReportedAsOverflow) {
    PtyPair pty;
    TermiosPort port;
    Reader reader(port);
    ASSERT_EQ(port.Open(pty.Path(), 1, 3, 1000, 1000, reader.Handler()), kPortOk);
    // Nobody reads while 100 000 bytes arrive: the queue keeps 64 KiB of
    // them (at least that, whatever was asked for).
    ASSERT_TRUE(pty.Send(std::string(100000, 'x')));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(DrainUiUntil([&] { return reader.overflows > 0; }));
    ASSERT_TRUE(DrainUiUntil([&] { return reader.received.size() >= 65536; }));
    kvo::uiqueue::DrainUiQueue();
    EXPECT_LT(reader.received.size(), 100000u);

    // Purge drops what waits; later data comes through again.
    EXPECT_TRUE(port.Purge());
    reader.received.clear();
    ASSERT_TRUE(pty.Send("$GPHDT,1.0,T*34\r\n"));
    ASSERT_TRUE(DrainUiUntil([&] { return reader.received.find("$GPHDT") != std::string::npos; }));
}

// An input queue far beyond any line's needs (a mistyped profile value of
// gigabytes) is not taken at its word: the queue stops at a mebibyte.
TEST(TermiosPort, AHugeInputQueueAskedForKeepsAtMostAMebibyte) {
    PtyPair pty;
    TermiosPort port;
    Reader reader(port);
    ASSERT_EQ(port.Open(pty.Path(), 1, 3, 64 << 20, 1000, reader.Handler()), kPortOk);
    const size_t flood = (1 << 20) + 200000;
    ASSERT_TRUE(pty.Send(std::string(flood, 'x')));
    ASSERT_TRUE(DrainUiUntil([&] { return reader.overflows > 0; }));
    kvo::uiqueue::DrainUiQueue();
    EXPECT_LT(reader.received.size(), flood);
}

TEST(TermiosPort, ClosingWithNotificationsUnderWayDropsThem) {
    PtyPair pty;
    int calls = 0;
    {
        TermiosPort port;
        ASSERT_EQ(port.Open(pty.Path(), 1, 1, 1200, 1200, [&](uint32_t, int) { ++calls; }),
                  kPortOk);
        ASSERT_TRUE(pty.Send("$GPHDT,2.0,T*37\r\n"));
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < 200ms) std::this_thread::sleep_for(5ms);
    }
    // The port is gone before the UI thread ran the notification.
    kvo::uiqueue::DrainUiQueue();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace kvo::serial
