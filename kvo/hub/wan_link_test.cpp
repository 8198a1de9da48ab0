// The network link on loopback: the output server fed through the
// multiplexer, connections to a peer playing another installation, and
// hostile peers. Every wait is for a condition, with a deadline.

#include "kvo/hub/wan_link.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/hub/wan_out_queue.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"
#include "platform/sockets/blocking_socket.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/test_support.h"

namespace {

using namespace std::chrono_literals;
using hubtest::Sentence;
using hubtest::TestHub;
constexpr uint32_t kLoopback = 0x7F000001;

// Runs the UI queue until `done` holds; false at the deadline.
bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    // The steady clock only moves forward, so a change of the system time can neither cut the wait
    // short nor stretch it.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The test's thread plays the UI thread here: reports and received lines take effect only
        // while the queue is drained, so it is drained before each check. The deadline is looked
        // at last, which gives `done` at least one try even with a limit of zero.
        kvo::uiqueue::DrainUiQueue();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
}

// The chart view's ports as far as the output choice goes.
class NoSerialPorts : public SerialPortControl {
  public:
    // Each open answers -1 and each port reads as COM number 0, so the output choice can be
    // changed without any serial hardware.
    int OpenSerialPort(bool, int, int, int) override { return -1; }
    int OpenedComNumber(int) const override { return 0; }
    SerialPortSettings& PortSettings() override { return settings; }
    OutputPortSettings& OutputPorts() override { return outputs; }
    int ReopenTries(int) const override { return 0; }
    void SetReopenTries(int, int) override {}
    void SetPortsLent(bool) override {}
    bool PortsLent() const override { return false; }
    std::string DevicePathOf(int) const override { return {}; }
    SerialPortSettings settings;
    OutputPortSettings outputs;
};

class PortsView : public NmeaViewLink {
  public:
    bool CommChecksums(int) const override { return false; }
    SerialPortControl* Ports() const override { return &ports; }
    // Mutable because Ports() is const yet hands out a pointer through which the hub may change
    // the settings.
    mutable NoSerialPorts ports;
};

class WanLinkTest : public ::testing::Test {
  protected:
    WanLinkTest() {
        // The view, address and port must be in place before a test calls OnSelchangeMuxPort,
        // which starts the server. The line queue is a global and may still hold another test's
        // lines, so it is emptied as well.
        t.hub.m_pView = &view;
        t.ShowWindow();
        t.hub.m_WanServer.m_ServerIp = "127.0.0.1";
        t.hub.m_WanServer.m_ServerPort = 0;  // any free port
        t.hub.m_bMultiplex = 1;
        g_WanOutLines.Clear();
    }
    ~WanLinkTest() override {
        // Shutdown joins the threads first, so nothing more can be posted when the queue is
        // drained; the tasks still in it find the hub gone. Draining first would leave reports
        // that the ending threads post afterwards to the next test.
        t.hub.m_pWanLink->Shutdown();
        kvo::uiqueue::DrainUiQueue();
        g_WanOutLines.Clear();
        g_bWanServerRunning = 0;
    }
    // The number the system chose, taken from the link; the hub's own setting stays at 0.
    int ServerPort() const { return t.hub.m_pWanLink->ServerPort(); }

    RecordingPanel panel;
    PortsView view;
    // Declared last and therefore destroyed first: the hub points at `view`, which has to outlive
    // it.
    TestHub t;
};

// A client of the output server.
struct Client {
    CHttpBlockingSocket s;
    // Connect succeeds as soon as the system has completed the handshake, which can be before the
    // server accepts the client. A test that needs the client served reads its greeting or waits
    // for ClientsServed().
    explicit Client(int port) {
        s.Create();
        s.Connect(MakeSocketAddress(kLoopback, port), 5);
    }
    // Waits up to 5 seconds and throws CBlockingSocketException when no line comes; the tests use
    // that throw to see that the server has closed the connection.
    std::string Line() { return s.ReadHeaderLine(2000, 5); }
};

TEST_F(WanLinkTest, TcpIpOutputServesEveryQueuedLineOnceInOrderToEachClient) {
    t.hub.OnSelchangeMuxPort(4);  // "TCP/IP only"
    ASSERT_TRUE(t.hub.m_pWanLink->ServerRunning());
    EXPECT_EQ(t.window.ItemText(kCtlNetworkStatus),
              "localhost:" + std::to_string(ServerPort()) + "   ");
    ASSERT_TRUE(DrainUntil([&] { return panel.Contains("IP Server Started"); }));
    EXPECT_FALSE(panel.Contains("Not built yet"));

    Client a(ServerPort()), b(ServerPort());
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(c->Line(), "$Home page https://www.tidewisp.example/\r\n");
        EXPECT_EQ(c->Line(), "$Connected to KVO Navigation\r\n");
    }
    // Both are served before the lines go out.
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_pWanLink->ClientsServed() == 2; }));
    // The lines end in CR LF, in a bare LF or in nothing, and each client must get all of them
    // with CR LF. The second 12.0 repeats the line just before it, so five lines go in and four
    // come out.
    const std::vector<std::string> sent = {"$GPHDT,10.0,T\r\n", "$GPHDT,11.0,T\n", "$GPHDT,12.0,T",
                                           "$GPHDT,12.0,T", "$GPHDT,13.0,T\r\n"};
    for (const std::string& line : sent) t.hub.ForwardToMultiplexer(line);
    for (Client* c : {&a, &b}) {
        EXPECT_EQ(c->Line(), "$GPHDT,10.0,T\r\n");
        EXPECT_EQ(c->Line(), "$GPHDT,11.0,T\r\n");
        EXPECT_EQ(c->Line(), "$GPHDT,12.0,T\r\n") << "an immediate repeat is not forwarded";
        EXPECT_EQ(c->Line(), "$GPHDT,13.0,T\r\n");
    }

    // A choice below 4 stops the server and frees its port.
    const int port = ServerPort();
    // The stop is complete when this call returns, so the checks below need no DrainUntil: the
    // server is down, the client's read throws and another socket can bind the same port.
    t.hub.OnSelchangeMuxPort(0);
    EXPECT_FALSE(t.hub.m_pWanLink->ServerRunning());
    EXPECT_EQ(t.window.ItemText(kCtlNetworkStatus), "IP Server Closed");
    EXPECT_THROW(a.Line(), CBlockingSocketException);
    CBlockingSocket again;
    again.Create();
    EXPECT_NO_THROW(again.Bind(MakeSocketAddress(kLoopback, port)));
    t.hub.ForwardToMultiplexer("$GPHDT,14.0,T\r\n");
    EXPECT_TRUE(g_WanOutLines.Lines().empty()) << "nothing is queued without a server";
}

// A free loopback port for a helper program to listen on.
int FreePort() {
    // Port 0 lets the system pick a free port, and GetSockName tells which one it was, in network
    // byte order, hence ntohs. The socket is local, so the number is not held for the caller after
    // the return.
    CBlockingSocket s;
    s.Create();
    s.Bind(MakeSocketAddress(kLoopback, 0));
    return ntohs(s.GetSockName().sin_port);
}

// gpsd, an independent reader of the same sentences, takes the server as
// its source (tcp://127.0.0.1:PORT) and reports the fixes it was sent.
TEST_F(WanLinkTest, GpsdReadsTheServersFixes) {
    if (access("/usr/sbin/gpsd", X_OK) != 0 || access("/usr/bin/gpspipe", X_OK) != 0)
        GTEST_SKIP() << "gpsd and gpspipe (Debian gpsd, gpsd-clients) are not installed";
    t.hub.OnSelchangeMuxPort(4);
    kvo::testing::TempDir dir;
    const std::string control = std::to_string(FreePort());
    const std::string source = "tcp://127.0.0.1:" + std::to_string(ServerPort());
    const std::string socket = (dir / "gpsd.sock").string();
    // -N keeps gpsd in the foreground, so that the spawned process id stays the one to signal and
    // wait for below. -n makes it open its source without waiting for a client of its own; the
    // wait for ClientsServed() depends on that, since gpspipe starts only later.
    const char* gpsd_args[] = {"/usr/sbin/gpsd", "-N", "-n",           "-S",
                               control.c_str(),  "-F", socket.c_str(), source.c_str(),
                               nullptr};
    pid_t gpsd = 0;
    ASSERT_EQ(posix_spawn(&gpsd, gpsd_args[0], nullptr, nullptr,
                          const_cast<char* const*>(gpsd_args), environ),
              0);
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_pWanLink->ClientsServed() == 1; }));

    // gpspipe reports on its own thread; the fixes go out until it has ten.
    std::mutex mutex;
    // Written by the pipe thread and counted by this one, both under `mutex`.
    std::vector<std::string> reports;
    std::thread pipe([&] {
        // Both limits bound the thread's life, and so the join below: gpspipe stops by itself
        // after 40 reports, and `timeout` ends it after 20 seconds if fewer arrive.
        FILE* p = popen(("timeout 20 /usr/bin/gpspipe -w -n 40 127.0.0.1:" + control).c_str(), "r");
        char line[2048];
        while (p && fgets(line, sizeof line, p)) {
            std::lock_guard lock(mutex);
            if (std::strstr(line, "\"class\":\"TPV\"")) reports.push_back(line);
        }
        if (p) pclose(p);
    });
    auto fixes = [&] {
        std::lock_guard lock(mutex);
        return reports.size();
    };
    std::map<std::string, std::pair<double, double>> sent;  // time -> lat, lon
    // Each round sends a fix with a time and latitude of its own, so a report can be matched to
    // exactly one of them. Round 75 is sent as 12:01:15 at 3240.0750, and the map holds 32 +
    // 40.075 / 60 = 32.667917 degrees for it.
    for (int i = 0; i < 100 && fixes() < 10; ++i) {
        char rmc[96];
        std::snprintf(rmc, sizeof rmc,
                      "GPRMC,12%02d%02d.00,A,3240.%04d,N,07950.0000,W,6.0,45.0,160526,,,A", i / 60,
                      i % 60, i * 10);
        t.hub.ForwardToMultiplexer(Sentence(rmc));
        char time[32];
        std::snprintf(time, sizeof time, "2026-05-16T12:%02d:%02d", i / 60, i % 60);
        sent[time] = {32.0 + (40.0 + i * 0.001) / 60.0, -(79.0 + 50.0 / 60.0)};
        const size_t before = fixes();
        // The result is ignored on purpose: a fix without a report within 300 ms only means that
        // the next round sends another.
        DrainUntil([&] { return fixes() > before; }, 300ms);
    }
    t.hub.OnSelchangeMuxPort(0);  // gpspipe ends when gpsd loses its source, or at -n
    kill(gpsd, SIGTERM);
    waitpid(gpsd, nullptr, 0);
    pipe.join();
    // The pipe thread has been joined, so the reports can be read without the lock from here on.
    ASSERT_GE(reports.size(), 10u);
    for (const std::string& r : reports) {
        const size_t at = r.find("\"time\":\"");
        ASSERT_NE(at, std::string::npos) << r;
        // Skips the 8 characters of the search text and takes the 19 of "2026-05-16T12:01:15",
        // leaving out the fraction and zone that follow, since the map's keys have neither.
        const auto it = sent.find(r.substr(at + 8, 19));
        ASSERT_NE(it, sent.end()) << r;
        double lat = 0, lon = 0;
        ASSERT_EQ(std::sscanf(r.c_str() + r.find("\"lat\":"), "\"lat\":%lf", &lat), 1);
        ASSERT_EQ(std::sscanf(r.c_str() + r.find("\"lon\":"), "\"lon\":%lf", &lon), 1);
        // Neighbouring fixes lie 0.001 minute apart, about 0.000017 degrees, so this tolerance
        // also catches a report that carries another round's position.
        EXPECT_NEAR(lat, it->second.first, 1e-7) << r;
        EXPECT_NEAR(lon, it->second.second, 1e-7) << r;
    }
}

TEST_F(WanLinkTest, AFullQueueDropsItsOldestLinesOnly) {
    WanOutQueue q;
    // A queue of its own, not the global one. Five lines more than it can hold go in, so "0" to
    // "4" are pushed out and "5" is the oldest left.
    for (size_t i = 0; i < WanOutQueue::kCapacity + 5; ++i) q.Append(std::to_string(i));
    const auto lines = q.Lines();
    ASSERT_EQ(lines.size(), WanOutQueue::kCapacity);
    EXPECT_EQ(lines.front(), "5");
    EXPECT_EQ(lines.back(), std::to_string(WanOutQueue::kCapacity + 4));
    // The reader's place in the queue, which Take moves on. From 0 it has missed the five dropped
    // lines, and Take returns that count along with the lines still held. The second Take yields
    // just "new": the line that "new" pushed out had been read already.
    uint64_t next = 0;
    std::vector<std::string> out;
    EXPECT_EQ(q.Take(next, out, 0ms), 5u) << "the lines a late reader lost are counted";
    EXPECT_EQ(out, lines);
    out.clear();
    q.Append("new");
    q.Take(next, out, 0ms);
    EXPECT_EQ(out, std::vector<std::string>{"new"});
}

TEST_F(WanLinkTest, AClientThatNeverReadsHoldsUpNoOtherAndNoStop) {
    t.hub.OnSelchangeMuxPort(5);  // "IP+Port 1"
    ASSERT_TRUE(t.hub.m_pWanLink->ServerRunning());
    Client stuck(ServerPort()), reader(ServerPort());
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_pWanLink->ClientsServed() == 2; }));
    // The two greeting lines are taken off first, so that the next line read is number 0.
    reader.Line();
    reader.Line();
    // Each line is a little over 900 bytes, so 4000 of them make about 3.6 MB.
    const std::string pad(900, 'x');
    // Megabytes for a client that reads nothing: its sends block.
    int received = 0;
    for (int i = 0; i < 4000; ++i) {
        t.hub.ForwardToMultiplexer("$P" + std::to_string(i) + "," + pad + "\r\n");
        // The reader catches up after every 200 lines, at i = 199, 399 and so on to 3999. A full
        // queue drops its oldest lines, so a reader left further behind could lose some and fail
        // for a reason this test is not about.
        if (i % 200 == 199) {
            while (received <= i) {
                const std::string line = reader.Line();
                EXPECT_EQ(line.rfind("$P" + std::to_string(received) + ",", 0), 0u) << received;
                ++received;
            }
        }
    }
    EXPECT_EQ(received, 4000);
    const auto started = std::chrono::steady_clock::now();
    // A choice below 4 stops the server, which includes joining the thread that serves the stuck
    // client. Its blocked send must be broken off for that; waiting for the send to time out would
    // exceed the second allowed.
    t.hub.OnSelchangeMuxPort(1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST_F(WanLinkTest, TwentyClientsConnectingAtOnceAreAllGreeted) {
    t.hub.OnSelchangeMuxPort(4);
    std::vector<std::future<std::string>> greeted;
    // Each client runs on its own thread, so the connects overlap. The UI queue is not drained
    // meanwhile, which shows that the greeting does not depend on the UI thread.
    for (int i = 0; i < 20; ++i)
        greeted.push_back(std::async(std::launch::async, [this] {
            try {
                Client c(ServerPort());
                return c.Line();
            } catch (const CBlockingSocketException& e) {
                // The error text becomes the result, so a failed client shows its reason in the
                // comparison below instead of throwing out of get().
                return e.GetErrorMessage();
            }
        }));
    for (auto& g : greeted) EXPECT_EQ(g.get(), "$Home page https://www.tidewisp.example/\r\n");
}

TEST_F(WanLinkTest, TheHundredthClientIsRefusedWithAReport) {
    t.hub.OnSelchangeMuxPort(4);
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < WanLink::kMaxClients; ++i) {
        // The clients stay in the vector so that their connections remain open and keep counting
        // towards the limit. Reading each greeting makes sure that one is being served before the
        // next connects.
        clients.push_back(std::make_unique<Client>(ServerPort()));
        clients.back()->Line();
    }
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_pWanLink->ClientsServed() == 99; }));
    // The connect itself still succeeds, as the system completes it; the refusal shows only at the
    // first read.
    Client extra(ServerPort());
    EXPECT_THROW(extra.Line(), CBlockingSocketException) << "no greeting: closed at once";
    EXPECT_TRUE(DrainUntil([&] { return panel.Contains("refused: 99 clients"); }));
    EXPECT_TRUE(panel.Contains("127.0.0.1")) << "the report names the peer";
}

TEST_F(WanLinkTest, APortBelow1024IsRefusedWithTheReasonUnlessPrivileged) {
    t.hub.m_WanServer.m_ServerPort = 1001;
    t.hub.OnSelchangeMuxPort(4);
    // Whether the bind succeeds depends on the rights of the user running the test, so a started
    // server means a skip, not a failure.
    if (t.hub.m_pWanLink->ServerRunning()) {
        GTEST_SKIP() << "this user may bind ports below 1024";
    }
    EXPECT_EQ(t.window.ItemText(kCtlNetworkStatus), "Error Starting IP Server");
    // The status line is set during the start itself, but the reason travels through the UI queue
    // and has to be waited for.
    ASSERT_TRUE(DrainUntil([&] { return panel.Contains("StartIPServer:"); }));
    EXPECT_TRUE(panel.Contains("Port 1001 is below 1024"));
}

// A peer playing another installation's output server.
struct Peer {
    CBlockingSocket listener;
    CHttpBlockingSocket conn;
    int port = 0;
    Peer() {
        listener.Create();
        listener.Bind(MakeSocketAddress(kLoopback, 0));
        // Listening from the constructor on lets a connection be started before Accept() is
        // called; it waits in the socket's backlog.
        listener.Listen();
        port = ntohs(listener.GetSockName().sin_port);
    }
    // A failed ASSERT here returns from Accept() only; the test that called it goes on and fails
    // at its next read or write.
    void Accept() { ASSERT_TRUE(listener.Accept(conn, nullptr)); }
    void Send(const std::string& text) { conn.Write(text, 5); }
};

class WanClientTest : public WanLinkTest {
  protected:
    // The list owns the entry through a pointer, so the returned reference stays good while other
    // entries are added, and ends when the list drops this one. With `own_ship` at 1 the peer's
    // sentences move the own ship instead of a target.
    CWanTarget& AddEntry(const std::string& name, int port, int own_ship = 0, int timeout = 60) {
        auto e = std::make_unique<CWanTarget>();
        e->m_Name = name;
        e->m_Host = "127.0.0.1";
        e->m_Port = port;
        e->m_OwnShip = own_ship;
        e->m_Timeout = timeout;
        t.hub.m_WanList.push_back(std::move(e));
        return *t.hub.m_WanList.back();
    }
    // Null unless there is exactly one target, so a wait built on it runs into its deadline when a
    // second target appears instead of checking the wrong one.
    const CTargets* Only() const {
        return t.hub.m_TargetList.size() == 1 ? t.hub.m_TargetList[0].get() : nullptr;
    }
};

TEST_F(WanClientTest, AnotherInstallationsShipBecomesOneRemoteTargetAcrossReconnects) {
    Peer peer;
    CWanTarget& entry = AddEntry("Puffin", peer.port);
    t.hub.m_Lat = 45.0;  // where the variation is large
    t.hub.m_Lng = -65.0;
    ASSERT_NE(t.hub.StartWanConnection(entry), 0u);
    peer.Accept();
    EXPECT_EQ(peer.conn.ReadHeaderLine(500, 5).rfind("$PKVO,1,", 0), 0u);
    EXPECT_EQ(peer.conn.ReadHeaderLine(500, 5), "$PKVO,10,127.0.0.1\r\n");
    EXPECT_EQ(peer.conn.ReadHeaderLine(500, 5), "$PKVO,11,127.0.0.1\r\n");
    EXPECT_EQ(peer.conn.ReadHeaderLine(500, 5), "$PKVO,12,60\r\n");

    peer.Send("$Home page x\r\n$Connected to KVO Navigation\r\n");
    peer.Send(Sentence("GPRMC,120000,A,4430.000,N,06600.000,W,6.5,270.0,010726,,"));
    // Waits for the position too, because a target that exists need not have one yet. 4430.000 N
    // is 44 + 30 / 60 = 44.5 degrees, and 06600.000 W is -66.
    ASSERT_TRUE(DrainUntil([&] { return Only() && Only()->m_Lat != 0; }));
    const CTargets& target = *Only();
    EXPECT_EQ(target.m_Kind, kTargetKindRemote);
    EXPECT_TRUE(IsReservedIdentity(target.m_Mmsi));
    EXPECT_EQ(target.m_Name, "Puffin");
    EXPECT_NEAR(target.m_Lat, 44.5, 1e-9);
    EXPECT_NEAR(target.m_Lon, -66.0, 1e-9);
    EXPECT_FLOAT_EQ(target.m_Sog, 6.5f);
    EXPECT_FLOAT_EQ(target.m_Cog, 270.0f);
    EXPECT_NEAR(entry.m_Lat, 44.5, 1e-9);

    // A magnetic heading becomes true at the own position.
    const double variation = CUtils::MagneticToTrue(100.0f, 45.0f, -65.0f, 0) - 100.0;
    // A variation over 5 degrees makes sure that a heading left unconverted would fail the check
    // below. The expected value is worked out at the hub's position, 45 N 65 W, not at the
    // target's.
    ASSERT_GT(std::fabs(variation), 5.0);
    peer.Send(Sentence("HCHDM,100.0,M"));
    // The wide margin of 30 only detects that the heading has arrived, with or without the
    // variation; the exact value is checked next.
    ASSERT_TRUE(DrainUntil([&] { return Only() && std::fabs(Only()->m_Heading - 100.0) < 30; }));
    EXPECT_NEAR(Only()->m_Heading, 100.0 + variation, 0.01);
    // A remote boat's depth is never the own ship's.
    peer.Send(Sentence("SDDBT,10.0,f,3.0,M,1.6,F") + Sentence("GPGLL,4431.000,N,06600.000,W"));
    // The position was sent after the depth and lines are parsed in order. Once 4431.000, or
    // 44.5167 degrees, has arrived, the depth sentence has been handled too, and a depth still at
    // zero means something.
    ASSERT_TRUE(DrainUntil([&] { return Only() && Only()->m_Lat > 44.51; }));
    EXPECT_EQ(t.hub.m_DepthWater, 0.0f);

    // Copied as a number, to be compared with the target found after the reconnect.
    const int32_t identity = target.m_Mmsi;
    t.hub.StopWanConnection(entry);
    ASSERT_TRUE(DrainUntil([&] { return panel.Contains("Puffin : TID"); }));
    peer.conn.Close();
    ASSERT_NE(t.hub.StartWanConnection(entry), 0u);
    peer.Accept();
    peer.Send(Sentence("GPGLL,4432.000,N,06600.000,W"));
    // 4432.000 is 44.5333 degrees, while the fix before the reconnect was 44.5167, so the old
    // position cannot satisfy this wait.
    ASSERT_TRUE(DrainUntil([&] { return Only() && Only()->m_Lat > 44.52; }));
    EXPECT_EQ(Only()->m_Mmsi, identity) << "one entry, one target";
}

TEST_F(WanClientTest, TheOwnShipSourceMovesTheOwnShip) {
    Peer peer;
    CWanTarget& entry = AddEntry("Home", peer.port, 1);
    t.hub.StartWanConnection(entry);
    peer.Accept();
    peer.Send(Sentence("GPRMC,120000,A,4430.000,N,06600.000,W,6.5,270.0,010726,,") +
              Sentence("SDDBT,10.0,f,3.0,M,1.6,F"));
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_Lat != 0; }));
    EXPECT_NEAR(t.hub.m_Lat, 44.5, 1e-6);
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    // The position alone can arrive while the depth sentence is still waiting. Counting both
    // sentences makes sure that the depth was parsed and not just late.
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_nSentences == 2; }));
    EXPECT_EQ(t.hub.m_DepthWater, 0.0f) << "only the sentences open to network lines";
    // The box holds the length of the last line, not the sum of both.
    const size_t dbt = Sentence("SDDBT,10.0,f,3.0,M,1.6,F").size();
    EXPECT_EQ(t.window.ItemText(kCtlBytesRead), std::to_string(dbt) + " char");
}

TEST_F(WanClientTest, ADeletedEntrysConnectionEndsAtItsNextLine) {
    Peer peer;
    CWanTarget& entry = AddEntry("Gone", peer.port);
    t.hub.StartWanConnection(entry);
    peer.Accept();
    peer.conn.ReadHeaderLine(500, 5);
    // Destroys the entry while its connection runs; `entry` must not be used after this. The
    // connection carries an id instead of a pointer, so its next line simply finds no entry.
    t.hub.m_WanList.clear();
    peer.Send(Sentence("GPGLL,4431.000,N,06600.000,W"));
    ASSERT_TRUE(DrainUntil([&] { return panel.Contains(" : TID"); }));
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    char c;
    // The connection is closed: whatever is left, then the end.
    int n = 1;
    // Receive returns 0 once the other side has closed and nothing is left to read. `n` starts at
    // 1 so that the loop is entered.
    for (int i = 0; i < 10 && n > 0; ++i) n = peer.conn.Receive(&c, 1, 5);
    EXPECT_EQ(n, 0);
}

TEST_F(WanClientTest, HostilePeersEndTheirConnectionAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(Peer&)> act;
        const char* report;
    };
    // The first two break off a line and count as errors. In the third, the garbage line is passed
    // over and the empty line after it ends the connection as a normal close.
    const Case cases[] = {
        {"10 000 bytes without a line feed", [](Peer& p) { p.Send(std::string(10000, 'x')); },
         "CLIENT: - ReadHeaderLine error"},
        {"gone in the middle of a line",
         [](Peer& p) {
             p.Send("$GPGLL,44");
             p.conn.Close();
         },
         "WAN Connection Error"},
        {"an empty line", [](Peer& p) { p.Send("\x01\xfe garbage\n\r\n"); },
         "WAN Connection Closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must find its own report, not one left by the case before.
        panel.lines.clear();
        Peer peer;
        CWanTarget& entry = AddEntry(c.what, peer.port);
        // Kept apart from the entry, whose m_ConnectionId goes back to 0 when the connection ends.
        const uint32_t id = t.hub.StartWanConnection(entry);
        peer.Accept();
        c.act(peer);
        ASSERT_TRUE(DrainUntil([&] { return !t.hub.m_pWanLink->ConnectionRunning(id); }));
        // A second wait, because the thread's end and the hub's update of the entry are separate:
        // the hub learns of the end through the UI queue.
        ASSERT_TRUE(DrainUntil([&] { return entry.m_ConnectionId == 0; }));
        EXPECT_TRUE(panel.Contains(c.report)) << panel.All();
        EXPECT_EQ(entry.m_Connect, 0);
    }
}

TEST_F(WanClientTest, AFloodIsParsedLineByLineWithoutLoss) {
    Peer peer;
    CWanTarget& entry = AddEntry("Flood", peer.port);
    t.hub.StartWanConnection(entry);
    peer.Accept();
    // Far more than the 256 lines a connection may have in flight, so its reader must stop and go
    // on again many times.
    constexpr int kLines = 20000;
    // The peer writes on a thread of its own because this one has to parse. With the reader held
    // back and the socket buffers full, a write from here would block the very thread that makes
    // room.
    std::thread flood([&] {
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += Sentence("GPHDT," + std::to_string(i % 360) + ",T");
        peer.Send(text);
    });
    // EXPECT, not ASSERT: a return from here would destroy a thread not yet joined, which ends the
    // whole program.
    EXPECT_TRUE(DrainUntil([&] { return t.hub.m_nSentences == kLines; }, 30000ms));
    flood.join();
    EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
}

TEST_F(WanClientTest, TheHubsEndWakesAnUnlimitedReadAtOnce) {
    Peer peer;
    // A hub apart from the fixture's, since destroying it is what is tested.
    auto hub = std::make_unique<kvoNMEA>();
    auto e = std::make_unique<CWanTarget>();
    e->m_Host = "127.0.0.1";
    e->m_Port = peer.port;
    e->m_Timeout = CBlockingSocket::kNoTimeLimit;
    hub->m_WanList.push_back(std::move(e));
    const uint32_t id = hub->StartWanConnection(*hub->m_WanList[0]);
    peer.Accept();
    peer.conn.ReadHeaderLine(500, 5);
    ASSERT_TRUE(hub->m_pWanLink->ConnectionRunning(id));
    const auto started = std::chrono::steady_clock::now();
    // The connection's thread sits in a read without a time limit. The destructor has to shut the
    // socket to wake it before it can join the thread, or this line would never return.
    hub.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    kvo::uiqueue::DrainUiQueue();  // the closing reports find no hub
}

// Installation A of the test below, run by it as a process of its own: it
// replays the voyage's lines with its output server on, a batch at a time,
// and says so on its standard output ("@@ ..." lines; gtest writes there
// too), going on when B answers on its standard input. Disabled: only that
// test runs it.
TEST(WanTwoProcesses, DISABLED_InstallationA) {
    const char* log_path = std::getenv("KVO_WAN_REPLAY_LOG");
    ASSERT_NE(log_path, nullptr);
    PortsView view;
    TestHub a;
    a.hub.m_pView = &view;
    a.hub.m_WanServer.m_ServerIp = "127.0.0.1";
    a.hub.m_WanServer.m_ServerPort = 0;
    a.hub.m_bMultiplex = 1;
    a.hub.OnSelchangeMuxPort(4);
    ASSERT_TRUE(a.hub.m_pWanLink->ServerRunning());
    // Tells B the port the system chose. Standard output is a pipe here and buffered in blocks, so
    // without the flush A and B would wait for each other.
    std::printf("@@ port %d\n", a.hub.m_pWanLink->ServerPort());
    std::fflush(stdout);
    char answer[64];
    // Blocks until B answers; false when B has gone and its end of the pipe is closed.
    auto heard = [&] { return std::fgets(answer, sizeof answer, stdin) != nullptr; };
    ASSERT_TRUE(heard());  // B is connected
    std::ifstream log(log_path);
    std::string line, previous;
    long long forwarded = 0;
    while (std::getline(log, line)) {
        if (line.empty() || line[0] == '#') continue;
        line += "\r\n";
        // Counts what B will receive. The multiplexer does not forward an immediate repeat, so the
        // lines X, X, Y count as 2.
        if (line != previous) ++forwarded;
        previous = line;
        a.hub.ReceiveText(line, 0);
        // Pausing at each 200 forwarded lines lets B catch up before the queue could drop any. A
        // repeat right after the 200th line leaves the count at 200 and reports it again; B
        // already has those lines and answers at once.
        if (forwarded % 200 == 0) {
            std::printf("@@ fed %lld\n", forwarded);
            std::fflush(stdout);
            if (!heard()) return;
            kvo::uiqueue::DrainUiQueue();
        }
    }
    std::printf("@@ done %lld %.9f %.9f %.3f %.3f\n", forwarded, a.hub.m_Lat, a.hub.m_Lng,
                a.hub.m_Sog, a.hub.m_Cog);
    std::fflush(stdout);
    // Keeps the server up until B has read the last lines.
    heard();
    a.hub.m_pWanLink->Shutdown();
    kvo::uiqueue::DrainUiQueue();
    g_WanOutLines.Clear();
}

// Installation B follows installation A, another process on loopback that
// replays a recorded voyage: one remote target at A's last fix, every line
// once and in order.
TEST(WanTwoProcesses, BFollowsAAsOneRemoteTarget) {
    const std::string log = (kvo::testing::SourceDir() / "demo/LogFiles/!autoplay.log").string();
    int to_a[2], from_a[2];
    ASSERT_EQ(pipe(to_a), 0);
    ASSERT_EQ(pipe(from_a), 0);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    // The child reads its standard input from `to_a` and writes its standard output to `from_a`.
    // It closes the parent's ends: if it kept the write end of its own input, it would never see
    // that input end.
    posix_spawn_file_actions_adddup2(&io, to_a[0], 0);
    posix_spawn_file_actions_adddup2(&io, from_a[1], 1);
    posix_spawn_file_actions_addclose(&io, to_a[1]);
    posix_spawn_file_actions_addclose(&io, from_a[0]);
    std::vector<std::string> env = {"KVO_WAN_REPLAY_LOG=" + log};
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    // The pointers are taken only after the last string is in place, as a growing vector moves its
    // strings.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=WanTwoProcesses.DISABLED_InstallationA";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t a = 0;
    ASSERT_EQ(posix_spawn(&a, self.c_str(), &io, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&io);
    // The child's ends are closed here as well. With the write end of `from_a` still open in this
    // process, reading would not end when A does.
    close(to_a[0]);
    close(from_a[1]);
    FILE* said = fdopen(from_a[0], "r");
    FILE* answer = fdopen(to_a[1], "w");
    // A's next "@@" line, its other output passed over.
    auto next = [&] {
        // When A ends early this returns "(ended)", which matches none of the expected formats, so
        // the test fails with that text instead of hanging.
        char text[512];
        while (std::fgets(text, sizeof text, said))
            if (std::strncmp(text, "@@ ", 3) == 0) return std::string(text + 3);
        return std::string("(ended)");
    };
    auto reply = [&] {
        std::fputs("go\n", answer);
        std::fflush(answer);
    };

    int port = 0;
    ASSERT_EQ(std::sscanf(next().c_str(), "port %d", &port), 1);
    TestHub b;
    auto e = std::make_unique<CWanTarget>();
    e->m_Name = "Voyager";
    e->m_Host = "127.0.0.1";
    e->m_Port = port;
    b.hub.m_WanList.push_back(std::move(e));
    b.hub.StartWanConnection(*b.hub.m_WanList[0]);
    // A's two greeting lines count as sentences, hence the 2 added to each count below. A starts
    // feeding only after the reply, when B is sure to be served.
    ASSERT_TRUE(DrainUntil([&] { return b.hub.m_nSentences == 2; })) << "A's greeting";
    reply();
    long long fed = 0;
    double lat = 0, lng = 0, sog = 0, cog = 0;
    for (;;) {
        const std::string report = next();
        if (std::sscanf(report.c_str(), "fed %lld", &fed) == 1) {
            // "fed 200" is complete at 202 sentences. A lost line keeps the count short until the
            // deadline, and one delivered twice takes it past the value.
            ASSERT_TRUE(DrainUntil([&] { return b.hub.m_nSentences == 2 + fed; }))
                << b.hub.m_nSentences << " of " << 2 + fed;
            reply();
            continue;
        }
        ASSERT_EQ(
            std::sscanf(report.c_str(), "done %lld %lf %lf %lf %lf", &fed, &lat, &lng, &sog, &cog),
            5)
            << report;
        break;
    }
    EXPECT_TRUE(DrainUntil([&] { return b.hub.m_nSentences == 2 + fed; }));
    // A waits for this reply before it shuts down, so it has to go out before waitpid, or both
    // would wait for each other.
    reply();
    int status = 0;
    waitpid(a, &status, 0);
    std::fclose(answer);
    std::fclose(said);
    // A runs as a gtest program of its own, so a failed check there shows up as a non-zero exit
    // status.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    int remote = 0;
    for (const auto& target : b.hub.m_TargetList) {
        // Targets of other kinds are passed over; only the one standing for A itself is compared.
        if (target->m_Kind != kTargetKindRemote) continue;
        ++remote;
        EXPECT_EQ(target->m_Name, "Voyager");
        EXPECT_NEAR(target->m_Lat, lat, 1e-6);
        EXPECT_NEAR(target->m_Lon, lng, 1e-6);
        EXPECT_NEAR(target->m_Sog, sog, 1e-3);
        EXPECT_NEAR(target->m_Cog, cog, 1e-3);
    }
    EXPECT_EQ(remote, 1);
    EXPECT_NEAR(b.hub.m_WanList[0]->m_Lat, lat, 1e-6) << "the entry keeps the last fix";
    EXPECT_EQ(b.hub.m_Lat, 0.0) << "B's own ship stays where it was";
    b.hub.m_pWanLink->Shutdown();
    kvo::uiqueue::DrainUiQueue();
}

// The service's side played by a script of its own (testdata/gpsgate_peer.py),
// read line by line as it reports.
class ServicePeer {
  public:
    ServicePeer(const std::string& user, const std::string& password) {
        const std::string script =
            (kvo::testing::SourceDir() / "kvo/hub/testdata/gpsgate_peer.py").string();
        m_Pipe = popen(
            ("/usr/bin/python3 '" + script + "' '" + user + "' '" + password + "'").c_str(), "r");
    }
    // pclose also waits for the script to end.
    ~ServicePeer() {
        if (m_Pipe) pclose(m_Pipe);
    }
    // The script's next report (its waits are bounded, so this is too).
    std::string Next() {
        char text[256] = "";
        // Also the answer when the script could not be started, so a missing interpreter shows up
        // as a failed comparison.
        if (!m_Pipe || !fgets(text, sizeof text, m_Pipe)) return "(ended)";
        std::string line(text);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        return line;
    }

  private:
    FILE* m_Pipe = nullptr;
};

TEST_F(WanClientTest, ThePositionSharingServiceGetsTheLoginPingsAndOwnPositionAndGivesBuddies) {
    hubtest::ListenedSound sound;
    // Set before the connection starts, because it works from a copy of its request made at that
    // moment.
    g_NavTools.GpsGateUsername = "skipper";
    g_NavTools.GpsGatePassword = "Harbour42";
    t.hub.m_WanServer.m_GpsGateHost = "127.0.0.1";  // the service, played here
    ServicePeer service("skipper", "Harbour42");
    // The script's first line is its port. "(ended)" converts to 0, which the check below rejects.
    const int port = std::atoi(service.Next().c_str());
    ASSERT_GT(port, 0);
    CWanTarget& entry = AddEntry("GpsGate", port);
    t.hub.StartWanConnection(entry);
    EXPECT_EQ(service.Next(), "login ok");
    ASSERT_EQ(service.Next(), "sent");

    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_TargetList.size() == 2; }));
    const CTargets& tern = *t.hub.m_TargetList[0];
    EXPECT_EQ(tern.m_Kind, kTargetKindGpsGate);
    EXPECT_EQ(tern.m_ClassLetter, 'G');
    EXPECT_EQ(tern.m_Name, "Tern");
    EXPECT_NEAR(tern.m_Lat, 51.5, 1e-9);
    EXPECT_NEAR(tern.m_Lon, -1.0 / 12.0, 1e-9);
    EXPECT_FLOAT_EQ(tern.m_Sog, 4.5f);
    EXPECT_EQ(t.hub.m_TargetList[1]->m_Name, "Skua");
    // Waits until the hub has set its sending period, so that the timer ticks below have something
    // to do.
    ASSERT_TRUE(DrainUntil([&] { return t.hub.m_GpsGatePeriod == 10; }));

    // A ping a tick; the own position every third, while the fix holds.
    t.hub.m_bFixValid = 1;
    t.hub.m_Lat = 50.5;
    t.hub.m_Lng = -1.25;
    t.hub.m_Sog = 6.4f;
    t.hub.m_Cog = 212.0f;
    // Three ticks make three pings and, on one of them, a single own position, which is what the
    // script reports next.
    for (int tick = 0; tick < 3; ++tick) t.hub.OnTimer(kServiceTimerId);
    EXPECT_EQ(service.Next(), "pings 3");
    EXPECT_EQ(service.Next(), "rmc 50.50000 -1.25000 6.4 212.0");
    EXPECT_EQ(service.Next(), "closed");

    ASSERT_TRUE(DrainUntil([&] { return panel.Contains("GpsGate Connection Closed"); }));
    EXPECT_EQ(t.hub.m_GpsGatePeriod, 0) << "no send after the close";
    EXPECT_EQ(t.hub.m_GpsGateConnection, 0u);
    EXPECT_FALSE(sound.Events().empty()) << "signal 12";
    // The password must not show up in any message of the whole exchange.
    EXPECT_FALSE(panel.Contains("Harbour42"));
    g_NavTools.GpsGateUsername.clear();
    g_NavTools.GpsGatePassword.clear();
}

TEST(GpsGatePassword, IsTheServicesOwnTransform) {
    // Read backwards, each class mirrored, the rest dropped; twice gives back
    // the password's letters and digits.
    EXPECT_EQ(EncodeGpsGatePassword("aZ09-"), "09aZ");
    // A letter is mirrored into the other case: read backwards, c, third from the start, becomes
    // X, third from the end; then b becomes Y and a becomes Z.
    EXPECT_EQ(EncodeGpsGatePassword("abc"), "XYZ");
    // The first pass gives "75GVIXVh" and the second turns it back. Nothing is lost, as this
    // password has only letters and digits.
    EXPECT_EQ(EncodeGpsGatePassword(EncodeGpsGatePassword("Secret42")), "Secret42");
}

}  // namespace
