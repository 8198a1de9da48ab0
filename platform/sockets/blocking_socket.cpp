#include "platform/sockets/blocking_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

using SteadyClock = std::chrono::steady_clock;

// A peer gone away must end its connection, not the program.
constexpr int kSendFlags = MSG_NOSIGNAL;

void SetNonBlocking(int fd, bool on) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return;
    fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

// poll() on one handle until `events` or the deadline: true when ready,
// false at the deadline. A signal's interruption waits again for the time
// left; any other failure throws.
bool PollOne(int fd, short events, int timeoutSeconds, const char* failText) {
    const bool unlimited = timeoutSeconds == CBlockingSocket::kNoTimeLimit;
    const auto deadline = SteadyClock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        int wait_ms = -1;
        if (!unlimited) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - SteadyClock::now());
            wait_ms = left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        pollfd p{fd, events, 0};
        const int r = poll(&p, 1, wait_ms);
        if (r > 0) return true;
        if (r == 0) {
            if (unlimited) continue;
            return false;
        }
        if (errno == EINTR) continue;
        throw CBlockingSocketException(failText, errno);
    }
}

}  // namespace

CBlockingSocketException::CBlockingSocketException(std::string operation, int error)
    : std::runtime_error(operation), m_Operation(std::move(operation)), m_Error(error) {}

std::string CBlockingSocketException::GetErrorMessage() const {
    if (m_Error == 0) return m_Operation + " error";
    return m_Operation + " error #" + std::to_string(m_Error);
}

CBlockingSocket::~CBlockingSocket() {
    Close();
}

void CBlockingSocket::Create() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw CBlockingSocketException("Create", errno);
    m_hSocket = fd;
}

void CBlockingSocket::Bind(const sockaddr_in& address) {
    const int fd = m_hSocket;
    // A restarted server takes its port back at once, even while the
    // connections of the last run linger in TIME_WAIT.
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw CBlockingSocketException("Bind", errno);
}

void CBlockingSocket::Listen() {
    // Room for a fleet of clients that connect at once (a restarted server
    // its clients all reconnecting): a full backlog leaves them waiting.
    if (listen(m_hSocket, SOMAXCONN) != 0) throw CBlockingSocketException("Listen", errno);
    // The accept after the wake must not block on a client that gave up.
    SetNonBlocking(m_hSocket, true);
}

bool CBlockingSocket::Accept(CBlockingSocket& target, sockaddr_in* peer) {
    const int fd = m_hSocket;
    for (;;) {
        if (m_Stopped) return false;
        PollOne(fd, POLLIN, kNoTimeLimit, "Accept");
        if (m_Stopped) return false;
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const int c = accept4(fd, reinterpret_cast<sockaddr*>(&from), &size, SOCK_CLOEXEC);
        if (c >= 0) {
            target.m_hSocket = c;
            if (peer) *peer = from;
            return true;
        }
        if (m_Stopped) return false;
        // A client that gave up between the wake and the accept, or a signal.
        if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
        throw CBlockingSocketException("Accept", errno);
    }
}

void CBlockingSocket::Connect(const sockaddr_in& address, int timeoutSeconds) {
    const int fd = m_hSocket;
    if (m_Stopped) throw CBlockingSocketException("Connect", ECANCELED);
    SetNonBlocking(fd, true);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) throw CBlockingSocketException("Connect", errno);
        if (!PollOne(fd, POLLOUT, timeoutSeconds, "Connect"))
            throw CBlockingSocketException("Connect timeout", 0);
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        if (m_Stopped) throw CBlockingSocketException("Connect", ECANCELED);
        if (error != 0) throw CBlockingSocketException("Connect", error);
    }
    SetNonBlocking(fd, false);
}

void CBlockingSocket::WaitReady(bool forWrite, int timeoutSeconds, const char* timeoutText,
                                const char* failText) const {
    if (!PollOne(m_hSocket, forWrite ? POLLOUT : POLLIN, timeoutSeconds, failText))
        throw CBlockingSocketException(timeoutText, 0);
}

int CBlockingSocket::Send(const char* data, size_t length, int timeoutSeconds) {
    if (m_Stopped) throw CBlockingSocketException("Send", EPIPE);
    WaitReady(true, timeoutSeconds, "Send timeout", "Send");
    // Ready to write never means room for everything: a send that would
    // block sends what fits and leaves the rest to the next wait.
    const ssize_t n = send(m_hSocket, data, length, kSendFlags | MSG_DONTWAIT);
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) return 0;
        throw CBlockingSocketException("Send", errno);
    }
    return static_cast<int>(n);
}

void CBlockingSocket::Write(const std::string& data, int timeoutSeconds) {
    size_t sent = 0;
    while (sent < data.size())
        sent += static_cast<size_t>(Send(data.data() + sent, data.size() - sent, timeoutSeconds));
}

int CBlockingSocket::Receive(char* buffer, size_t capacity, int timeoutSeconds) {
    for (;;) {
        if (m_Stopped) return 0;
        WaitReady(false, timeoutSeconds, "Receive timeout", "Receive");
        if (m_Stopped) return 0;
        const ssize_t n = recv(m_hSocket, buffer, capacity, MSG_DONTWAIT);
        if (n >= 0) return static_cast<int>(n);
        if (errno == EINTR || errno == EAGAIN) continue;
        throw CBlockingSocketException("Receive", errno);
    }
}

sockaddr_in CBlockingSocket::GetPeerName() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (getpeername(m_hSocket, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        throw CBlockingSocketException("GetPeerName", errno);
    return a;
}

sockaddr_in CBlockingSocket::GetSockName() const {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    if (getsockname(m_hSocket, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        throw CBlockingSocketException("GetSockName", errno);
    return a;
}

sockaddr_in CBlockingSocket::GetHostByName(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int r = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (r != 0 || !found) {
        // getaddrinfo's own codes are not errno values; the name is unknown.
        throw CBlockingSocketException("GetHostByName", r == EAI_SYSTEM ? errno : 0);
    }
    sockaddr_in a = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

void CBlockingSocket::Stop() {
    std::lock_guard lock(m_CloseMutex);
    m_Stopped = true;
    const int fd = m_hSocket;
    if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

bool CBlockingSocket::Close() {
    std::lock_guard lock(m_CloseMutex);
    const int fd = m_hSocket.exchange(-1);
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::string CHttpBlockingSocket::ReadHeaderLine(size_t size, int timeoutSeconds) {
    size_t searched = 0;
    for (;;) {
        const void* lf = std::memchr(m_Buffer + searched, '\n', m_Held - searched);
        if (lf) {
            const size_t length = static_cast<const char*>(lf) - m_Buffer + 1;
            const size_t keep = size == 0 ? 0 : std::min(length, size - 1);
            std::string line(m_Buffer, keep);
            std::memmove(m_Buffer, m_Buffer + length, m_Held - length);
            m_Held -= length;
            return line;
        }
        searched = m_Held;
        if (m_Held == kBufferSize) {
            // The buffer is full without a line end: no line this program reads.
            m_Held = 0;
            throw CBlockingSocketException("ReadHeaderLine", 0);
        }
        const int n = Receive(m_Buffer + m_Held, kBufferSize - m_Held, timeoutSeconds);
        if (n <= 0) throw CBlockingSocketException("ReadHeaderLine", 0);
        m_Held += static_cast<size_t>(n);
    }
}

std::string SocketAddressToText(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return text;
}

sockaddr_in MakeSocketAddress(uint32_t address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}
