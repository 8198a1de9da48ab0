#pragma once
// The input queue of one open serial port, between its listener thread and
// the UI thread. It holds at most its capacity of unread bytes; what arrives
// beyond that is dropped and reported once as an overflow. At most one
// notification is on its way to the UI thread at a time: the listener asks
// for one only when none is pending, and the UI thread's read asks for the
// next while bytes remain. A flood therefore reaches the UI thread as one
// read at a time, never as a pile of queued notifications.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kvo::serial {

// Event bit of a notification's low word: data received.
inline constexpr uint32_t kEventReceived = 0x0001;
// Error code of a notification's high word: the input queue overflowed.
inline constexpr uint32_t kErrorOverflow = 1;

class PortInbox {
  public:
    // Empties the queue and sets its size in bytes (at least 1).
    void Reset(size_t capacity);
    // Listener side: stores the bytes (those that do not fit are dropped and
    // count as an overflow). True when the caller must post a notification
    // now, with *wparam (received, and the overflow error if one happened).
    bool Deliver(const char* data, size_t size, uint32_t* wparam);
    // UI side: moves at most `size` bytes out. True when bytes remain, so the
    // caller must post the next notification now, with *wparam.
    bool Take(char* buffer, size_t size, size_t* taken, uint32_t* wparam);
    // Drops the unread bytes (a notification on its way then reads nothing).
    void Clear();
    size_t Unread() const;

  private:
    uint32_t WparamLocked();

    mutable std::mutex m_Mutex;
    std::vector<char> m_Ring = std::vector<char>(1);
    size_t m_Head = 0;  // next byte to read
    size_t m_Count = 0;
    bool m_Pending = false;   // a notification is on its way to the UI thread
    bool m_Overflow = false;  // not yet reported
};

}  // namespace kvo::serial
