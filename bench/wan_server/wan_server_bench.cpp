// Streams sentences through the network output server to loopback clients
// and prints, per client, the rate, the lines lost and the latency from the
// queue to the client. Target: no loss, every line within one second.
//
//   wan_server_bench [seconds=30] [clients=20] [lines_per_second=1000]
//
// Only 127.0.0.1 is used; the run ends after `seconds` (at most 300).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/hub/wan_link.h"
#include "kvo/hub/wan_out_queue.h"
#include "platform/sockets/blocking_socket.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
        .count();
}

struct ClientStats {
    int64_t received = 0;
    int64_t lost = 0;
    int64_t out_of_order = 0;
    int64_t worst_us = 0;
    double sum_us = 0;
    int64_t late = 0;  // later than one second
    std::string error;
};

// Reads "$PBNCH,<n>,<microseconds>*" lines until the server closes.
void Read(int port, ClientStats& stats, std::atomic<int>& ready) {
    CHttpBlockingSocket s;
    try {
        s.Create();
        s.Connect(MakeSocketAddress(0x7F000001, port), 5);
        s.ReadHeaderLine(500, 10);
        s.ReadHeaderLine(500, 10);
        ++ready;
        int64_t expected = -1;
        for (;;) {
            const std::string line = s.ReadHeaderLine(500, 10);
            long long n = 0, sent = 0;
            if (std::sscanf(line.c_str(), "$PBNCH,%lld,%lld*", &n, &sent) != 2) continue;
            const int64_t latency = NowUs() - sent;
            if (expected >= 0 && n > expected) stats.lost += n - expected;
            if (expected >= 0 && n < expected) ++stats.out_of_order;
            expected = n + 1;
            ++stats.received;
            stats.sum_us += static_cast<double>(latency);
            stats.worst_us = std::max<int64_t>(stats.worst_us, latency);
            if (latency > 1000000) ++stats.late;
        }
    } catch (const CBlockingSocketException& e) {
        // The server's stop ends every client this way.
        if (e.Operation() != "ReadHeaderLine") stats.error = e.GetErrorMessage();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = std::clamp(argc > 1 ? std::atoi(argv[1]) : 30, 1, 300);
    const int clients = std::clamp(argc > 2 ? std::atoi(argv[2]) : 20, 1, WanLink::kMaxClients);
    const int rate = std::clamp(argc > 3 ? std::atoi(argv[3]) : 1000, 1, 100000);

    kvoNMEA hub;
    const std::string started = hub.m_pWanLink->StartServer("127.0.0.1", 0, "bench");
    if (!hub.m_pWanLink->ServerRunning()) {
        std::fprintf(stderr, "%s\n", started.c_str());
        return 1;
    }
    const int port = hub.m_pWanLink->ServerPort();
    std::vector<ClientStats> stats(static_cast<size_t>(clients));
    std::vector<std::thread> readers;
    std::atomic<int> ready{0};
    for (int i = 0; i < clients; ++i)
        readers.emplace_back(Read, port, std::ref(stats[static_cast<size_t>(i)]), std::ref(ready));
    const auto wait_until = Clock::now() + std::chrono::seconds(10);
    while (ready < clients && Clock::now() < wait_until) {
        kvo::uiqueue::DrainUiQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (hub.m_pWanLink->ClientsServed() < clients && Clock::now() < wait_until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    std::printf("wan_server_bench: %d clients, %d lines/s for %d s on 127.0.0.1:%d\n", clients,
                rate, seconds, port);
    const int64_t total = static_cast<int64_t>(rate) * seconds;
    const auto start = Clock::now();
    for (int64_t n = 0; n < total; ++n) {
        // Paced to the rate, as a multiplexer's sentences arrive.
        std::this_thread::sleep_until(start + std::chrono::microseconds(n * 1000000 / rate));
        char line[96];
        std::snprintf(line, sizeof line, "$PBNCH,%lld,%lld*00\r\n", static_cast<long long>(n),
                      static_cast<long long>(NowUs()));
        g_WanOutLines.Append(line);
        if (n % 1000 == 0) kvo::uiqueue::DrainUiQueue();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    // The last lines' way out, then the stop ends every client.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    hub.m_pWanLink->StopServer();
    for (auto& r : readers) r.join();
    kvo::uiqueue::DrainUiQueue();

    int failing = 0;
    for (int i = 0; i < clients; ++i) {
        const ClientStats& s = stats[static_cast<size_t>(i)];
        const int64_t missing = total - s.received;
        const double mean_ms = s.received ? s.sum_us / static_cast<double>(s.received) / 1000 : 0;
        std::printf(
            "client %2d: %lld lines (%.0f/s), lost %lld, out of order %lld, latency mean %.2f ms, "
            "worst %.2f ms, later than 1 s %lld%s%s\n",
            i + 1, static_cast<long long>(s.received), static_cast<double>(s.received) / elapsed,
            static_cast<long long>(missing), static_cast<long long>(s.out_of_order), mean_ms,
            static_cast<double>(s.worst_us) / 1000, static_cast<long long>(s.late),
            s.error.empty() ? "" : ", ", s.error.c_str());
        if (missing != 0 || s.late != 0 || s.out_of_order != 0) ++failing;
    }
    std::printf("%s: %d of %d clients got every line within one second\n",
                failing ? "MISSED" : "OK", clients - failing, clients);
    return failing ? 1 : 0;
}
