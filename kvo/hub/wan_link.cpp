// The network link's threads. Every socket belongs to the thread that made
// it; the UI thread only asks a socket to stop, which wakes that thread.

#include "kvo/hub/wan_link.h"

#include <arpa/inet.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/wan_out_queue.h"
#include "kvo/res/string_table.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kConnectedTo = 35404,
    kConnectingTo = 35403,
    kConnectionClosed = 37146,
    kConnectionTo = 35407,
    kCreating = 35409,
    kDefaultAddress = 35400,
    kErrorStartingIPServer = 35402,
    kRemoteConnection = 35406,
    kServer = 36182,
    kServerListening = 35405,
    kWANConnectionError = 35410,
};

using namespace std::chrono_literals;

constexpr int kGreetingTimeout = 60;
constexpr int kSendTimeout = 60;
// The ping and own-position lines of the position-sharing service.
constexpr int kServiceSendTimeout = 10;
// A time-out outside this range reads as 30 seconds.
constexpr int kShortestTimeout = 3;
constexpr int kLongestTimeout = 1000;
constexpr int kDefaultTimeout = 30;
constexpr std::chrono::milliseconds kQueueWait = 530ms;
// The service wants a second between connecting, logging in and asking.
constexpr std::chrono::milliseconds kServicePause = 1000ms;
// Longest line handed to the parser, line end included.
constexpr size_t kLineSize = 500;

std::string LineWithCrLf(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line + "\r\n";
}

std::string ClosedText(const std::string& name, uint32_t tid) {
    return StrPrintf("%s : TID %u \nWAN %s.\n\n", name.c_str(), tid,
                     ResString(kConnectionClosed).c_str());
}

}  // namespace

std::string SocketErrorText(const std::string& label, const CBlockingSocketException& e) {
    const std::string message = e.GetErrorMessage().substr(0, 48);
    return StrPrintf("Winsock error: %s - %s\r\n", label.c_str(), message.c_str());
}

struct WanLink::ServedClient {
    CHttpBlockingSocket socket;
    std::thread thread;
    std::atomic<bool> done{false};
    uint32_t tid = 0;
};

struct WanLink::Connection {
    WanConnectionRequest request;
    uint32_t id = 0;
    CHttpBlockingSocket socket;
    std::thread reader;
    std::thread writer;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // Lines for the writer, and the reader's count of lines not yet parsed.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> outgoing;
    int in_flight = 0;
    bool connected = false;
};

WanLink::WanLink(kvoNMEA& hub) : m_Target(std::make_shared<Target>(Target{&hub})) {}

WanLink::~WanLink() {
    Shutdown();
}

uint32_t WanLink::NextId() {
    static std::atomic<uint32_t> next{1};
    return next++;
}

void WanLink::Report(const std::string& text, int size) const {
    kvo::uiqueue::PostToUi([target = m_Target, text, size] {
        if (target->hub) target->hub->OnUserText(text, size);
    });
}

// --- output server -----------------------------------------------------------

std::string WanLink::StartServer(const std::string& address, int port,
                                 const std::string& homePage) {
    StopServer();
    m_HomePage = homePage;
    try {
        in_addr ip{};
        if (address.empty()) {
            ip.s_addr = htonl(INADDR_ANY);
        } else if (inet_pton(AF_INET, address.c_str(), &ip) != 1) {
            throw CBlockingSocketException("Bind", EADDRNOTAVAIL);
        }
        // A stopped socket stays stopped: every start takes a fresh one.
        m_Listener = std::make_unique<CBlockingSocket>();
        m_Listener->Create();
        sockaddr_in where = MakeSocketAddress(ntohl(ip.s_addr), port);
        try {
            m_Listener->Bind(where);
        } catch (const CBlockingSocketException& e) {
            if (e.ErrorCode() == EACCES && port < 1024)
                Report(StrPrintf("Port %i is below 1024: only a program with the right to "
                                 "bind such ports may use it. Set \"WAN Server Port\" to 1024 "
                                 "or more.\n",
                                 port),
                       0);
            throw;
        }
        m_Listener->Listen();
        m_ServerPort = ntohs(m_Listener->GetSockName().sin_port);
    } catch (const CBlockingSocketException& e) {
        if (m_Listener) m_Listener->Close();
        Report(SocketErrorText("StartIPServer:", e), 0);
        return ResString(kErrorStartingIPServer);
    }
    m_AnyAddress = address.empty() || address == "0.0.0.0";
    const std::string shown = m_AnyAddress ? ResString(kDefaultAddress) : address;
    m_ServerStopping = false;
    m_Accepting = true;
    m_ClientsServed = 0;
    g_bWanServerRunning = 1;
    const uint32_t tid = m_AcceptTid = NextId();
    m_AcceptThread = std::thread([this, tid] { AcceptLoop(tid); });
    Report(StrPrintf("IP Server Started: %s | %d (TID%u)\r\n", shown.c_str(), m_ServerPort, tid),
           0);
    return StrPrintf("Server : %s | %d", shown.c_str(), m_ServerPort);
}

bool WanLink::ServerRunning() const {
    return m_Accepting;
}

int WanLink::ClientsServed() const {
    std::lock_guard lock(m_ClientsMutex);
    int n = 0;
    for (const auto& c : m_Clients)
        if (!c->done) ++n;
    return n;
}

void WanLink::StopServer() {
    if (!m_AcceptThread.joinable()) return;
    m_ServerStopping = true;
    m_Listener->Stop();
    {
        std::lock_guard lock(m_ClientsMutex);
        for (const auto& c : m_Clients) c->socket.Stop();
    }
    g_WanOutLines.Wake();
    m_AcceptThread.join();
    std::list<std::shared_ptr<ServedClient>> clients;
    {
        std::lock_guard lock(m_ClientsMutex);
        clients.swap(m_Clients);
    }
    for (const auto& c : clients)
        if (c->thread.joinable()) c->thread.join();
    m_Listener->Close();
    g_bWanServerRunning = 0;
    Report(ClosedText(ResString(kServer), m_AcceptTid), 0);
}

void WanLink::ReapServedClients() {
    std::list<std::shared_ptr<ServedClient>> ended;
    {
        std::lock_guard lock(m_ClientsMutex);
        for (auto it = m_Clients.begin(); it != m_Clients.end();) {
            if ((*it)->done) {
                ended.push_back(*it);
                it = m_Clients.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& c : ended) c->thread.join();
}

void WanLink::AcceptLoop(uint32_t tid) {
    for (;;) {
        ReapServedClients();
        Report(StrPrintf("[%i] %s ... (TID%u)\n", m_ClientsServed + 1,
                         ResString(kServerListening).c_str(), tid),
               0);
        auto client = std::make_shared<ServedClient>();
        sockaddr_in peer{};
        try {
            if (!m_Listener->Accept(client->socket, &peer)) break;
        } catch (const CBlockingSocketException& e) {
            // No further clients until the server is started again.
            Report(SocketErrorText("SERVER:", e), 0);
            break;
        }
        if (ClientsServed() >= kMaxClients) {
            Report(StrPrintf("%s %s:%i refused: %i clients are connected already.\n",
                             ResString(kRemoteConnection).c_str(),
                             SocketAddressToText(peer).c_str(), ntohs(peer.sin_port), kMaxClients),
                   0);
            client->socket.Close();
            continue;
        }
        ++m_ClientsServed;
        client->tid = NextId();
        std::lock_guard lock(m_ClientsMutex);
        if (m_ServerStopping) break;
        m_Clients.push_back(client);
        client->thread = std::thread([this, client] { ServeClient(client); });
    }
    m_Accepting = false;
    g_bWanServerRunning = 0;
}

void WanLink::ServeClient(const std::shared_ptr<ServedClient>& client) {
    CHttpBlockingSocket& s = client->socket;
    std::string peer = "?";
    try {
        // The new client gets every line still queued, then each new one.
        uint64_t next = g_WanOutLines.OldestNumber();
        s.Write("$Home page " + m_HomePage + "\r\n$Connected to KVO Navigation\r\n",
                kGreetingTimeout);
        const sockaddr_in a = s.GetPeerName();
        peer = SocketAddressToText(a);
        Report(StrPrintf("%s %s [ID%u]\n", ResString(kRemoteConnection).c_str(), peer.c_str(),
                         client->tid),
               0);
        Report(StrPrintf("%s %s [%i]\n", ResString(kConnectionTo).c_str(), peer.c_str(),
                         ntohs(a.sin_port)),
               kStatusLine);
        peer += ":" + std::to_string(ntohs(a.sin_port));
        std::vector<std::string> lines;
        while (!s.Stopped()) {
            lines.clear();
            g_WanOutLines.Take(next, lines, kQueueWait);
            if (lines.empty()) continue;
            std::string text;
            for (const std::string& line : lines) text += LineWithCrLf(line);
            s.Write(text, kSendTimeout);
        }
    } catch (const CBlockingSocketException& e) {
        if (!s.Stopped()) Report(SocketErrorText("SERVER:", e), 0);
    }
    s.Close();
    Report(ClosedText(ResString(kServer) + " " + peer, client->tid), 0);
    client->done = true;
}

// --- connections -------------------------------------------------------------

uint32_t WanLink::StartConnection(const WanConnectionRequest& request) {
    auto c = std::make_shared<Connection>();
    c->request = request;
    c->id = NextId();
    {
        std::lock_guard lock(m_ConnectionsMutex);
        // Ended connections are joined here, so none piles up.
        for (auto it = m_Connections.begin(); it != m_Connections.end();) {
            if ((*it)->done) {
                (*it)->reader.join();
                it = m_Connections.erase(it);
            } else {
                ++it;
            }
        }
        m_Connections.push_back(c);
    }
    c->reader = std::thread([this, c] { RunConnection(c); });
    return c->id;
}

void WanLink::StopConnection(uint32_t id) {
    std::lock_guard lock(m_ConnectionsMutex);
    for (const auto& c : m_Connections) {
        if (c->id != id) continue;
        c->stop = true;
        c->socket.Stop();
        c->changed.notify_all();
    }
}

bool WanLink::ConnectionRunning(uint32_t id) const {
    std::lock_guard lock(m_ConnectionsMutex);
    for (const auto& c : m_Connections)
        if (c->id == id) return !c->done;
    return false;
}

bool WanLink::SendOnConnection(uint32_t id, const std::string& line) {
    std::lock_guard lock(m_ConnectionsMutex);
    for (const auto& c : m_Connections) {
        if (c->id != id || c->done || c->stop) continue;
        {
            std::lock_guard l(c->mutex);
            if (!c->connected) return false;
            c->outgoing.push_back(line);
        }
        c->changed.notify_all();
        return true;
    }
    return false;
}

void WanLink::LineParsed(uint32_t id) {
    std::lock_guard lock(m_ConnectionsMutex);
    for (const auto& c : m_Connections) {
        if (c->id != id) continue;
        {
            std::lock_guard l(c->mutex);
            --c->in_flight;
        }
        c->changed.notify_all();
    }
}

void WanLink::WriteLoop(const std::shared_ptr<Connection>& c) {
    try {
        for (;;) {
            std::string text;
            {
                std::unique_lock lock(c->mutex);
                c->changed.wait(lock, [&] { return c->stop || !c->outgoing.empty(); });
                if (c->stop) return;
                text = c->outgoing.front();
                c->outgoing.pop_front();
            }
            c->socket.Write(text, kServiceSendTimeout);
        }
    } catch (const CBlockingSocketException& e) {
        if (c->stop) return;
        Report(StrPrintf("TID %u : %s.\n", c->id, ResString(kWANConnectionError).c_str()), 8);
        Report(SocketErrorText("CLIENT:", e), 0);
        // The reader sees the connection shut and ends it.
        c->stop = true;
        c->socket.Stop();
    }
}

void WanLink::RunConnection(const std::shared_ptr<Connection>& c) {
    const WanConnectionRequest& r = c->request;
    CHttpBlockingSocket& s = c->socket;
    auto pause = [&](std::chrono::milliseconds t) {
        std::unique_lock lock(c->mutex);
        return !c->changed.wait_for(lock, t, [&] { return c->stop.load(); });
    };
    int timeout = r.timeout;
    if (timeout < kShortestTimeout || timeout > kLongestTimeout) timeout = kDefaultTimeout;
    try {
        Report(StrPrintf("%s TCP/IP SOCKET (TID%u)\n", ResString(kCreating).c_str(), c->id), 0);
        s.Create();
        if (c->stop) s.Stop();
        const sockaddr_in to = r.proxy.empty() ? CBlockingSocket::GetHostByName(r.host, r.port)
                                               : CBlockingSocket::GetHostByName(r.proxy, 80);
        const std::string remote = SocketAddressToText(to);
        Report(StrPrintf("%s:\n %s (%s)\n", ResString(kConnectingTo).c_str(), r.name.c_str(),
                         remote.c_str()),
               0);
        s.Connect(to, timeout);
        const std::string local = SocketAddressToText(s.GetSockName());
        Report(StrPrintf(">> %s %s %s\n", local.c_str(), ResString(kConnectedTo).c_str(),
                         remote.c_str()),
               0);
        if (r.gps_gate) {
            if (!pause(kServicePause)) throw CBlockingSocketException("Connect", ECANCELED);
            const std::string login =
                "$FRLIN,," + r.user + "," + EncodeGpsGatePassword(r.password) + "*";
            s.Write(login + StrPrintf("%02X\r\n", kvoNMEA::NmeaChecksum(login) & 0xFF), r.timeout);
            if (!pause(kServicePause)) throw CBlockingSocketException("Connect", ECANCELED);
            s.Write("$FRRDT,_buddies,10.0*7E\r\n", r.timeout);
        } else {
            s.Write(StrPrintf("$PKVO,1,%s\r\n$PKVO,10,%s\r\n$PKVO,11,%s\r\n$PKVO,12,%i\r\n",
                              r.own_name.c_str(), local.c_str(), remote.c_str(), r.timeout),
                    r.timeout);
        }
        {
            std::lock_guard lock(c->mutex);
            c->connected = true;
        }
        c->writer = std::thread([this, c] { WriteLoop(c); });
        const uint32_t id = c->id;
        const bool gps_gate = r.gps_gate;
        kvo::uiqueue::PostToUi([target = m_Target, id, gps_gate, timeout] {
            if (target->hub) target->hub->OnWanConnected(id, gps_gate, timeout);
        });
        while (!c->stop) {
            std::string line = s.ReadHeaderLine(kLineSize, timeout);
            if (c->stop) break;
            {
                std::unique_lock lock(c->mutex);
                ++c->in_flight;
                c->changed.wait(lock, [&] { return c->stop || c->in_flight <= kMaxLinesInFlight; });
            }
            // The peer's empty line ends the connection.
            if (line == "\r\n") break;
            kvo::uiqueue::PostToUi([target = m_Target, id, line = std::move(line)] {
                if (!target->hub) return;
                target->hub->OnWanText(line, id);
                if (target->hub->m_pWanLink) target->hub->m_pWanLink->LineParsed(id);
            });
        }
    } catch (const CBlockingSocketException& e) {
        if (!c->stop) {
            Report(StrPrintf("TID %u : %s.\n", c->id, ResString(kWANConnectionError).c_str()), 8);
            Report(SocketErrorText("CLIENT:", e), 0);
        }
    }
    c->stop = true;
    c->socket.Stop();
    c->changed.notify_all();
    if (c->writer.joinable()) c->writer.join();
    s.Close();
    const uint32_t id = c->id;
    const bool gps_gate = r.gps_gate;
    kvo::uiqueue::PostToUi([target = m_Target, id, gps_gate, name = r.name] {
        if (target->hub) target->hub->OnWanConnectionEnded(id, gps_gate, name);
    });
    c->done = true;
}

void WanLink::Shutdown() {
    m_Target->hub = nullptr;
    StopServer();
    std::list<std::shared_ptr<Connection>> all;
    {
        std::lock_guard lock(m_ConnectionsMutex);
        for (const auto& c : m_Connections) {
            c->stop = true;
            c->socket.Stop();
            c->changed.notify_all();
        }
        all.swap(m_Connections);
    }
    // Each reader joins its writer before it ends.
    for (const auto& c : all)
        if (c->reader.joinable()) c->reader.join();
}

std::string EncodeGpsGatePassword(const std::string& password) {
    // The service's own transform, read from the last character to the
    // first: digits, lower-case and upper-case letters each mirrored within
    // their class (letters also change case), everything else dropped.
    // Applied twice it gives the password back.
    std::string out;
    for (auto it = password.rbegin(); it != password.rend(); ++it) {
        const char c = *it;
        if (c >= '0' && c <= '9')
            out += static_cast<char>('9' - (c - '0'));
        else if (c >= 'a' && c <= 'z')
            out += static_cast<char>('Z' - (c - 'a'));
        else if (c >= 'A' && c <= 'Z')
            out += static_cast<char>('z' - (c - 'A'));
    }
    return out;
}
