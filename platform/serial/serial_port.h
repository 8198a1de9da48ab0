#pragma once
// A serial port as the program uses it. The chart view owns one port object
// per slot; the ship-state hub and the alarm player write sentences through
// it. Writes to one port never overlap, whichever thread makes them.
//
// SerialPort is what a writer needs; SerialLine is the whole port object:
// open, line settings, read, purge, close and the line speed read back.
// While a line is open, a listener thread of its own waits on the device
// and wakes the UI thread through the UI queue (platform/uiqueue) with the
// notification (event bits, error code, the user value given at open).
// Reading happens on the UI thread, from the port's input queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/serial/port_inbox.h"

namespace kvo::serial {

class SerialPort {
  public:
    virtual ~SerialPort() = default;
    virtual bool IsOpen() const = 0;
    // Queues the bytes for sending; false when the port is closed or the
    // write failed. Safe from any thread.
    virtual bool Write(const std::string& bytes) = 0;
};

// Why an open failed: the program's own numbers, which choose the texts the
// port messages show. Any other failure is kPortOtherError, with the
// operating system's error number in LastOsError().
enum PortError : int {
    kPortOk = 0,
    kPortNotFound = 2,
    kPortAccessDenied = 5,
    kPortCrcError = 23,
    kPortInUse = 32,
    kPortOtherError = -1,
};

// The notification: wparam = event bits (low 16 bits; kEventReceived) |
// error code << 16 (kErrorOverflow), lparam = the user value of Open.
using PortNotify = std::function<void(uint32_t wparam, int lparam)>;

class SerialLine : public SerialPort {
  public:
    // Opens the device at `path` as COM number `com` (kept while open);
    // `user` comes back as the lparam of every notification. Queue sizes in
    // bytes: input beyond `in_queue` unread bytes is dropped and reported as
    // an overflow; output beyond `out_queue` unsent bytes is refused.
    // Returns kPortOk or a PortError; the line is raw, 8N1, no handshaking.
    virtual int Open(const std::string& path, int com, int user, int in_queue, int out_queue,
                     PortNotify notify) = 0;
    // Line speed in baud with 8 data bits, no parity, one stop bit; false
    // when the speed is not one the device offers or the port is closed.
    virtual bool Setup(int baud) = 0;
    // Hardware (RTS/CTS) handshaking on or off.
    virtual bool SetHandshaking(bool hardware) = 0;
    // Moves at most `size` received bytes into `buffer`; the count, 0 when
    // the port is closed or holds nothing. UI thread.
    virtual int Read(char* buffer, int size) = 0;
    // Drops everything received and not read, and everything not yet sent.
    virtual bool Purge() = 0;
    // Stops the listener and releases the device; nothing when closed.
    virtual void Close() = 0;
    // The COM number held open; 0 while closed.
    virtual int ComNumber() const = 0;
    // The line speed the device reports; -1 when closed or when the device
    // no longer answers (unplugged, hung up).
    virtual int GetBaud() const = 0;
    // The operating system's error number of the last failed call.
    virtual int LastOsError() const = 0;
    // The device path held open; empty while closed.
    virtual std::string DevicePath() const = 0;
};

// The test double: records what it was asked, answers with what a test set,
// and receives what a test feeds it through the same input queue and
// notifications as the real port. It starts open (as a bare writer) unless
// told otherwise.
class RecordingPort : public SerialLine {
  public:
    explicit RecordingPort(bool open = true);

    bool IsOpen() const override;
    bool Write(const std::string& bytes) override;
    int Open(const std::string& path, int com, int user, int in_queue, int out_queue,
             PortNotify notify) override;
    bool Setup(int baud) override;
    bool SetHandshaking(bool hardware) override;
    int Read(char* buffer, int size) override;
    bool Purge() override;
    void Close() override;
    int ComNumber() const override;
    int GetBaud() const override;
    int LastOsError() const override;
    std::string DevicePath() const override;

    void SetOpen(bool open);
    std::vector<std::string> Written() const;
    void Clear();

    // Received bytes, as the listener would store them (any thread).
    void Feed(const std::string& bytes);
    // The device vanishes: the speed reads -1 until closed.
    void SetLost(bool lost);
    // An instrument on the line that sends `bytes` at `speed`: after each
    // Setup, the next Read finds them when the speeds agree, and as much
    // line noise (no "$" or "!" in it) when they do not, as a receiver set to
    // the wrong rate hears. An empty `bytes` removes the instrument.
    void TalkAt(int speed, const std::string& bytes);

    // What Open answers (kPortOk or a PortError) and the error number.
    int open_result = kPortOk;
    int os_error = 0;
    // Calls seen, for tests: "open <path> <com> <user> <in> <out>",
    // "setup <baud>", "handshaking <0|1>", "purge", "close".
    std::vector<std::string> calls;
    int baud = 0;
    bool hardware_handshaking = false;

  private:
    mutable std::mutex m_Mutex;
    bool m_Open;
    bool m_Lost = false;
    int m_Com = 0;
    std::string m_Path;
    std::vector<std::string> m_Written;
    PortInbox m_Inbox;
    std::shared_ptr<PortNotify> m_Notify;
    int m_User = 0;
    int talk_speed_ = 0;
    std::string m_Talk;
    bool talk_pending_ = false;
};

// Posts one notification to the UI thread; it is dropped when the port's
// handler is gone by the time the UI runs it (port closed meanwhile).
void PostPortNotification(const std::weak_ptr<PortNotify>& notify, uint32_t wparam, int lparam);

// A port's read from its input queue: at most `size` bytes, and the next
// notification posted while bytes remain. The count read.
int ReadInbox(PortInbox& inbox, char* buffer, int size, const std::weak_ptr<PortNotify>& notify,
              int user);

}  // namespace kvo::serial
