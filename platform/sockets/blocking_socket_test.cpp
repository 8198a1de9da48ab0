#include "platform/sockets/blocking_socket.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
constexpr uint32_t kLoopback = 0x7F000001;  // 127.0.0.1

// A listening socket on a free loopback port.
struct Listener {
    CBlockingSocket socket;
    int port = 0;
    Listener() {
        socket.Create();
        socket.Bind(MakeSocketAddress(kLoopback, 0));
        socket.Listen();
        port = ntohs(socket.GetSockName().sin_port);
    }
};

// A connected pair over loopback: `client` is ours to read, `peer` plays
// the other side.
struct Pair {
    Listener listener;
    CHttpBlockingSocket client;
    CBlockingSocket peer;
    Pair() {
        client.Create();
        client.Connect(MakeSocketAddress(kLoopback, listener.port), 5);
        EXPECT_TRUE(listener.socket.Accept(peer, nullptr));
    }
};

template <typename F>
CBlockingSocketException Thrown(F&& f) {
    try {
        f();
    } catch (const CBlockingSocketException& e) {
        return e;
    }
    ADD_FAILURE() << "nothing thrown";
    return CBlockingSocketException("none", -1);
}

TEST(BlockingSocket, ReadsLinesFromOneReceiveAndCutsLongOnes) {
    Pair p;
    p.peer.Write("$GPRMC,1\r\n$GPGGA,2\r\nABCDEFG\nrest\n", 5);
    EXPECT_EQ(p.client.ReadHeaderLine(500, 5), "$GPRMC,1\r\n");
    EXPECT_EQ(p.client.ReadHeaderLine(500, 5), "$GPGGA,2\r\n");
    EXPECT_EQ(p.client.ReadHeaderLine(5, 5), "ABCD");
    EXPECT_EQ(p.client.ReadHeaderLine(500, 5), "rest\n");
}

TEST(BlockingSocket, HostilePeersEndTheReadWithAnError) {
    {  // 10 000 bytes without a line feed
        Pair p;
        std::thread flood([&] {
            try {
                p.peer.Write(std::string(10000, 'x'), 5);
            } catch (const CBlockingSocketException&) {
            }
        });
        const auto e = Thrown([&] { p.client.ReadHeaderLine(500, 5); });
        EXPECT_EQ(e.Operation(), "ReadHeaderLine");
        p.client.Close();
        flood.join();
    }
    {  // the peer goes away in the middle of a line
        Pair p;
        p.peer.Write("$GPRMC,12", 5);
        p.peer.Close();
        EXPECT_EQ(Thrown([&] { p.client.ReadHeaderLine(500, 5); }).Operation(), "ReadHeaderLine");
    }
    {  // garbage with line ends is handed out as lines, NULs included
        Pair p;
        const std::string junk("\x01\xff\0\x7f\n", 5);
        p.peer.Write(junk, 5);
        EXPECT_EQ(p.client.ReadHeaderLine(500, 5), junk);
    }
}

TEST(BlockingSocket, TimeOutsCarryNoStaleErrorCode) {
    Pair p;
    errno = ECONNRESET;
    const auto e = Thrown([&] { p.client.Receive(nullptr, 0, 1); });
    EXPECT_EQ(e.Operation(), "Receive timeout");
    EXPECT_EQ(e.ErrorCode(), 0);
    EXPECT_EQ(e.GetErrorMessage(), "Receive timeout error");
    EXPECT_EQ(CBlockingSocketException("Send", 32).GetErrorMessage(), "Send error #32");
}

TEST(BlockingSocket, APeerThatNeverReadsEndsTheSendWithATimeOut) {
    Pair p;
    std::string block(64 * 1024, 'x');
    const auto e = Thrown([&] {
        // Bounded: the kernel's buffers hold a few megabytes at most.
        for (int i = 0; i < 2000; ++i) p.client.Write(block, 1);
    });
    EXPECT_EQ(e.Operation(), "Send timeout");
    EXPECT_EQ(e.ErrorCode(), 0);
}

TEST(BlockingSocket, StopWakesAcceptAndAnUnlimitedRead) {
    Listener l;
    auto accepted = std::async(std::launch::async, [&] {
        CBlockingSocket c;
        return l.socket.Accept(c, nullptr);
    });
    EXPECT_EQ(accepted.wait_for(100ms), std::future_status::timeout);
    l.socket.Stop();
    ASSERT_EQ(accepted.wait_for(1s), std::future_status::ready);
    EXPECT_FALSE(accepted.get());

    Pair p;
    const auto started = std::chrono::steady_clock::now();
    auto read = std::async(std::launch::async, [&] {
        try {
            p.client.ReadHeaderLine(500, CBlockingSocket::kNoTimeLimit);
            return std::string("line");
        } catch (const CBlockingSocketException& e) {
            return e.Operation();
        }
    });
    EXPECT_EQ(read.wait_for(100ms), std::future_status::timeout);
    p.client.Stop();
    ASSERT_EQ(read.wait_for(1s), std::future_status::ready);
    EXPECT_EQ(read.get(), "ReadHeaderLine");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1100ms);
}

void NoOp(int) {}

TEST(BlockingSocket, ASignalDuringTheWaitWaitsAgain) {
    struct sigaction action {};
    action.sa_handler = &NoOp;  // no SA_RESTART: poll() returns EINTR
    struct sigaction old {};
    sigaction(SIGUSR1, &action, &old);
    Pair p;
    std::promise<pthread_t> reader;
    auto line = std::async(std::launch::async, [&] {
        reader.set_value(pthread_self());
        return p.client.ReadHeaderLine(500, 10);
    });
    const pthread_t t = reader.get_future().get();
    for (int i = 0; i < 5; ++i) {
        pthread_kill(t, SIGUSR1);
        std::this_thread::sleep_for(10ms);
    }
    p.peer.Write("$after\n", 5);
    EXPECT_EQ(line.get(), "$after\n");
    sigaction(SIGUSR1, &old, nullptr);
}

TEST(BlockingSocket, FailuresNameTheirOperation) {
    Listener l;
    const int closed_port = l.port;
    l.socket.Close();
    CBlockingSocket c;
    c.Create();
    const auto e = Thrown([&] { c.Connect(MakeSocketAddress(kLoopback, closed_port), 5); });
    EXPECT_EQ(e.Operation(), "Connect");
    EXPECT_EQ(e.ErrorCode(), ECONNREFUSED);
    EXPECT_EQ(SocketAddressToText(CBlockingSocket::GetHostByName("127.0.0.1", 1001)), "127.0.0.1");
    EXPECT_FALSE(CBlockingSocket().Close());
}

}  // namespace
