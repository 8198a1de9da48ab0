#pragma once
// The network output queue: own-data lines that the network output server's
// threads send to each connected client (the server comes with the network
// link). The hub appends and empties it on the UI thread; every access holds
// the queue's lock.

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class WanOutQueue {
  public:
    // A queue holding more lines than this is emptied before the next line
    // goes in, so it never holds more than kKeep + 1: a client that stopped
    // reading gets the newest lines, not an ever longer backlog.
    static constexpr size_t kKeep = 30;

    void Append(const std::string& line);
    void Clear();
    std::vector<std::string> Lines() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

extern WanOutQueue g_WanOutLines;
// Non-zero while the network output server runs; its threads end at 0.
extern std::atomic<int> g_bWanServerRunning;
