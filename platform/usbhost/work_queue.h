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

    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Pending;
    bool m_Running = false;
    bool m_Stopping = false;
    int m_Items = 0;
    std::thread m_Thread;
};

}  // namespace kvo::usbhost
