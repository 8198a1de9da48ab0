#include "kvo/hub/wan_out_queue.h"

WanOutQueue g_WanOutLines;
std::atomic<int> g_bWanServerRunning{0};

void WanOutQueue::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (lines_.size() > kKeep) lines_.clear();
    lines_.push_back(line);
}

void WanOutQueue::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

std::vector<std::string> WanOutQueue::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
