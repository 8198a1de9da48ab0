#pragma once
// The network output queue: own-data lines that the network output server
// sends to each connected client. The hub appends and empties it on the UI
// thread; each server thread keeps its own place (a line's number) and gets
// every line once, in order. Every access holds the queue's lock.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class WanOutQueue {
  public:
    // A full queue drops its oldest line for each new one: a client that
    // fell this far behind (a second of a busy multiplexer) loses the oldest
    // lines, the others lose nothing.
    static constexpr size_t kCapacity = 1000;

    void Append(const std::string& line);
    void Clear();
    std::vector<std::string> Lines() const;

    // The number of the oldest line held (the next line's when empty): a new
    // client starts there.
    uint64_t OldestNumber() const;
    // Waits at most `wait` until a line numbered `next` or later is held, or
    // Wake() is called; moves those lines to `out` and `next` past them.
    // Returns the count of lines numbered from `next` on that were dropped
    // before they could be taken.
    uint64_t Take(uint64_t& next, std::vector<std::string>& out, std::chrono::milliseconds wait);
    // Ends every wait in Take (a server stop).
    void Wake();

  private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<std::string> m_Lines;
    uint64_t m_First = 0;  // the number of m_Lines.front()
    uint64_t m_Wakes = 0;
};

extern WanOutQueue g_WanOutLines;
// Non-zero while the network output server runs.
extern std::atomic<int> g_bWanServerRunning;
