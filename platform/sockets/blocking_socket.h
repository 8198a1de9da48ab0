#pragma once
// TCP over IPv4 with every operation blocking its caller: the network link's
// server and client threads each own their sockets. Waits for readiness are
// bounded by a time-out in whole seconds (kNoTimeLimit: none); a failure is
// thrown as a CBlockingSocketException. Another thread may only call Stop(),
// which wakes an Accept, a Connect and every wait of the owner at once
// (close() alone wakes none of them on Linux); the owner then closes.

#include <netinet/in.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>

// One failed socket operation: its name ("Receive", "Send timeout", ...) and
// the system's error number at the failure, 0 for a time-out or a peer that
// went away.
class CBlockingSocketException : public std::runtime_error {
  public:
    CBlockingSocketException(std::string operation, int error);
    const std::string& Operation() const { return m_Operation; }
    int ErrorCode() const { return m_Error; }
    // "<operation> error" without an error number, else "<operation> error #<n>".
    std::string GetErrorMessage() const;

  private:
    std::string m_Operation;
    int m_Error;
};

class CBlockingSocket {
  public:
    // A time-out that never expires (the link's "999").
    static constexpr int kNoTimeLimit = 999;

    CBlockingSocket() = default;
    virtual ~CBlockingSocket();  // closes a handle still held
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    void Create();
    void Bind(const sockaddr_in& address);
    void Listen();
    // False when Stop() ended the wait; else `target` holds the connection.
    bool Accept(CBlockingSocket& target, sockaddr_in* peer);
    void Connect(const sockaddr_in& address, int timeoutSeconds);
    // Bytes sent by one send.
    int Send(const char* data, size_t length, int timeoutSeconds);
    // Sends until every byte went out.
    void Write(const std::string& data, int timeoutSeconds);
    // Bytes received by one receive; 0 when the peer closed.
    int Receive(char* buffer, size_t capacity, int timeoutSeconds);
    sockaddr_in GetPeerName() const;
    sockaddr_in GetSockName() const;
    // The first IPv4 address of a host name or dotted address, with the port.
    static sockaddr_in GetHostByName(const std::string& host, int port);

    // Any thread: shuts the connection down, which wakes the owner's waits.
    void Stop();
    bool Stopped() const { return m_Stopped; }
    // Closes the handle when there is one; never throws. True when one was held.
    bool Close();
    bool HasHandle() const { return m_hSocket >= 0; }

  protected:
    std::atomic<int> m_hSocket{-1};
    std::atomic<bool> m_Stopped{false};
    // Stop() and Close() may meet: a handle is never shut down after it was
    // closed (the number may already belong to another file).
    mutable std::mutex m_CloseMutex;

  private:
    // Waits until the handle is ready to read (or write); throws the
    // time-out with `timeoutText`, a failure of the wait with `failText`.
    void WaitReady(bool forWrite, int timeoutSeconds, const char* timeoutText,
                   const char* failText) const;
};

// A connection read line by line through a buffer of kBufferSize bytes.
class CHttpBlockingSocket : public CBlockingSocket {
  public:
    static constexpr size_t kBufferSize = 1000;

    // One line, up to and including its line feed, cut to `size` - 1 bytes
    // (the rest of an over-long line is dropped). A line that does not end
    // within the buffer, or a peer that closes first, throws "ReadHeaderLine".
    std::string ReadHeaderLine(size_t size, int timeoutSeconds);

  private:
    char m_Buffer[kBufferSize];
    size_t m_Held = 0;
};

// The IPv4 address as dotted-decimal text.
std::string SocketAddressToText(const sockaddr_in& address);
// Family, port and address (host byte order), all of it in network order.
sockaddr_in MakeSocketAddress(uint32_t address, int port);
