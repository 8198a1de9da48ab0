#pragma once
// The hub's network link: the output server, which sends the network output
// queue to every client that connects, and one connection per switched-on
// WAN entry, which reads its peer's lines. Each runs on threads of its own;
// what they report and read reaches the hub on the UI thread through the UI
// queue, carrying the connection's id, never a pointer into the hub's lists.
// The UI thread starts and stops them and never waits on a socket; Shutdown
// (the hub's end) stops every thread and joins it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sockets/blocking_socket.h"

class kvoNMEA;

// What a connection needs of its entry, copied when it starts.
struct WanConnectionRequest {
    std::string name;  // the entry's display name
    std::string host;  // host name or dotted address
    int port = 0;
    int timeout = 60;       // seconds; kNoTimeLimit (999) waits without end
    std::string proxy;      // when set, every connection goes to this host's port 80
    bool gps_gate = false;  // log in to the position-sharing service
    std::string own_name;   // the own ship's name for the introduction
    std::string user;       // the service's account
    std::string password;
};

class WanLink {
  public:
    // A text for the network status line instead of the Messages panel.
    static constexpr int kStatusLine = 999;
    // Clients served at once; the next is refused with a report.
    static constexpr int kMaxClients = 99;
    // Lines handed to the UI thread and not yet parsed, per connection: a
    // peer that floods waits for the parser instead of filling memory.
    static constexpr int kMaxLinesInFlight = 256;

    explicit WanLink(kvoNMEA& hub);
    ~WanLink();
    WanLink(const WanLink&) = delete;
    WanLink& operator=(const WanLink&) = delete;

    // --- output server -------------------------------------------------------
    // Binds `address` (dotted text; empty: every address) and `port` (0: any
    // free one, for tests) and starts accepting. "Server : <address> | <port>"
    // when it listens, else "Error Starting IP Server" (the reason reported).
    std::string StartServer(const std::string& address, int port, const std::string& homePage);
    // Closes the listening socket and every client connection, and joins
    // their threads.
    void StopServer();
    bool ServerRunning() const;
    int ServerPort() const { return m_ServerPort; }
    bool ServerOnEveryAddress() const { return m_AnyAddress; }
    int ClientsServed() const;

    // --- connections to other installations and the service --------------
    // Starts a connection's thread; its id (never 0).
    uint32_t StartConnection(const WanConnectionRequest& request);
    // Asks the connection to end (its thread ends after its socket is shut).
    void StopConnection(uint32_t id);
    bool ConnectionRunning(uint32_t id) const;
    // Hands a line to the connection's own thread, which writes it (time-out
    // 10 s); a failed write ends that connection. False without the connection.
    bool SendOnConnection(uint32_t id, const std::string& line);
    // UI thread, from the hub's task: one line of this connection was parsed.
    void LineParsed(uint32_t id);

    // Stops everything and joins every thread; tasks posted before find the
    // hub gone and do nothing.
    void Shutdown();

    // The next id for a connection or a server thread; ids are never reused.
    static uint32_t NextId();

  private:
    struct Target {
        kvoNMEA* hub;  // UI thread only; null after Shutdown
    };
    struct ServedClient;
    struct Connection;

    void Report(const std::string& text, int size) const;
    void AcceptLoop(uint32_t tid);
    void ServeClient(const std::shared_ptr<ServedClient>& client);
    void RunConnection(const std::shared_ptr<Connection>& c);
    void WriteLoop(const std::shared_ptr<Connection>& c);
    void ReapServedClients();

    std::shared_ptr<Target> m_Target;

    // Server state; the client list under its lock.
    std::unique_ptr<CBlockingSocket> m_Listener;
    std::thread m_AcceptThread;
    uint32_t m_AcceptTid = 0;
    std::atomic<bool> m_ServerStopping{false};
    std::atomic<bool> m_Accepting{false};
    int m_ServerPort = 0;
    bool m_AnyAddress = false;
    std::string m_HomePage;
    mutable std::mutex m_ClientsMutex;
    std::list<std::shared_ptr<ServedClient>> m_Clients;
    std::atomic<int> m_ClientsServed{0};

    // Connections under their lock.
    mutable std::mutex m_ConnectionsMutex;
    std::list<std::shared_ptr<Connection>> m_Connections;
};

// "Winsock error: <label> - <message>\r\n", the message cut to 48 characters.
std::string SocketErrorText(const std::string& label, const CBlockingSocketException& e);
// The password as the position-sharing service's login sentence carries it.
std::string EncodeGpsGatePassword(const std::string& password);
