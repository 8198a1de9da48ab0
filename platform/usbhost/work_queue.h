#pragma once
// The system worker thread: runs drivers' work items and the host's own
// deferred work at passive level, in order.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class WorkQueue {
  public:
    WorkQueue();
    // Runs what is queued, then stops the thread.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    void Post(std::function<void()> work);
    void QueueItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE queue);
    // Blocks until nothing is queued or running.
    void Drain();
    // Driver work items queued so far.
    int ItemsQueued() const;

  private:
    void Run();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> pending_;
    bool running_ = false;
    bool stopping_ = false;
    int items_ = 0;
    std::thread thread_;
};

}  // namespace kvo::usbhost
