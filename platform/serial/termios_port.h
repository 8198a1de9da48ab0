#pragma once
// The real serial port: a POSIX terminal device (a USB adapter, a built-in
// UART, a pseudo-terminal) in raw mode through termios.
//
// The device is opened non-blocking and locked against a second opener
// (flock, and TIOCEXCL for programs that do not lock), so a port held by
// another program, or by another slot of this one, reads as "in use".
// The listener thread waits in poll() on the device and on a wake-up
// descriptor; it moves received bytes into the input queue and sends queued
// output. A device that hangs up or vanishes (USB unplugged, the other end
// of a pseudo-terminal closed) ends the listener; the port then reports a
// speed of -1 until it is closed, which is how its owner learns of the loss.
// The input queue holds at least 64 KiB and at most 1 MiB, whatever size the
// owner asks for.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/serial/serial_port.h"

namespace kvo::serial {

class TermiosPort : public SerialLine {
  public:
    TermiosPort() = default;
    ~TermiosPort() override;
    TermiosPort(const TermiosPort&) = delete;
    TermiosPort& operator=(const TermiosPort&) = delete;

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

  private:
    void Listen();
    void Wake() const;
    void SendQueuedLocked();

    // Guards the descriptor's state and the output queue against the
    // writers' threads and the listener.
    mutable std::mutex m_Mutex;
    int m_Fd = -1;
    int wake_fd_ = -1;  // eventfd: output queued, or stop
    int m_Com = 0;
    int m_User = 0;
    std::string m_Path;
    std::string m_Out;  // bytes the device did not take yet
    size_t out_limit_ = 0;
    mutable std::atomic<int> os_error_{0};
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Lost{false};
    PortInbox m_Inbox;
    std::shared_ptr<PortNotify> m_Notify;
    std::thread m_Listener;
};

// The program's PortError for an operating-system error number of open().
int PortErrorFromErrno(int os_error);

}  // namespace kvo::serial
