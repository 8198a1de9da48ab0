#include "platform/uiqueue/ui_queue.h"

#include <deque>
#include <mutex>

namespace kvo::uiqueue {
namespace {
std::mutex g_mutex;
std::deque<Task> g_tasks;
std::function<void()> g_wake;
}  // namespace

void PostToUi(Task task) {
    std::function<void()> wake;
    {
        std::lock_guard lock(g_mutex);
        g_tasks.push_back(std::move(task));
        wake = g_wake;
    }
    if (wake) wake();
}

int DrainUiQueue() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(g_mutex);
        batch.swap(g_tasks);
    }
    for (auto& t : batch) t();
    return static_cast<int>(batch.size());
}

void SetWakeHook(std::function<void()> wake) {
    std::lock_guard lock(g_mutex);
    g_wake = std::move(wake);
}

}  // namespace kvo::uiqueue
