#include "platform/usbhost/work_queue.h"

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"

namespace kvo::usbhost {

WorkQueue::WorkQueue() : thread_([this] { Run(); }) {}

WorkQueue::~WorkQueue() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
}

void WorkQueue::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(lock_);
    pending_.push_back(std::move(work));
    changed_.notify_all();
}

void WorkQueue::QueueItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        ++items_;
    }
    Post([item] { item->WorkerRoutine(item->Parameter); });
}

void WorkQueue::Drain() {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return pending_.empty() && !running_; });
}

int WorkQueue::ItemsQueued() const {
    std::lock_guard<std::mutex> hold(lock_);
    return items_;
}

void WorkQueue::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return !pending_.empty() || stopping_; });
        if (pending_.empty()) return;
        std::function<void()> work = std::move(pending_.front());
        pending_.pop_front();
        running_ = true;
        hold.unlock();
        if (CurrentIrql() != PASSIVE_LEVEL) {
            KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, CurrentIrql(), 0, 0, 1);
        }
        work();
        hold.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace kvo::usbhost

extern "C" void ExQueueWorkItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE queue) {
    kvo::usbhost::KernelHost::Current().work().QueueItem(item, queue);
}
