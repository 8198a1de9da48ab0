#include "platform/usbhost/work_queue.h"

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"

namespace kvo::usbhost {

WorkQueue::WorkQueue() : m_Thread([this] { Run(); }) {}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Stopping = true;
        m_Changed.notify_all();
    }
    m_Thread.join();
}

void WorkQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Pending.push_back(std::move(work));
    m_Changed.notify_all();
}

void WorkQueue::QueueItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE) {
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        ++m_Items;
    }
    Post([item] { item->WorkerRoutine(item->Parameter); });
}

void WorkQueue::Drain() {
    std::unique_lock<std::mutex> hold(m_Lock);
    m_Changed.wait(hold, [&] { return m_Pending.empty() && !m_Running; });
}

int WorkQueue::ItemsQueued() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Items;
}

void WorkQueue::Run() {
    std::unique_lock<std::mutex> hold(m_Lock);
    for (;;) {
        m_Changed.wait(hold, [&] { return !m_Pending.empty() || m_Stopping; });
        if (m_Pending.empty()) return;
        std::function<void()> work = std::move(m_Pending.front());
        m_Pending.pop_front();
        m_Running = true;
        hold.unlock();
        if (CurrentIrql() != PASSIVE_LEVEL) {
            KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, CurrentIrql(), 0, 0, 1);
        }
        work();
        hold.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

}  // namespace kvo::usbhost

extern "C" void ExQueueWorkItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE queue) {
    kvo::usbhost::KernelHost::Current().work().QueueItem(item, queue);
}
