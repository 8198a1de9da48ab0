#include "kvo/hub/wan_out_queue.h"

WanOutQueue g_WanOutLines;
std::atomic<int> g_bWanServerRunning{0};

void WanOutQueue::Append(const std::string& line) {
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        if (lines_.size() > kCapacity) {
            lines_.pop_front();
            ++first_;
        }
    }
    changed_.notify_all();
}

void WanOutQueue::Clear() {
    std::lock_guard lock(mutex_);
    first_ += lines_.size();
    lines_.clear();
}

std::vector<std::string> WanOutQueue::Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
}

uint64_t WanOutQueue::OldestNumber() const {
    std::lock_guard lock(mutex_);
    return first_;
}

uint64_t WanOutQueue::Take(uint64_t& next, std::vector<std::string>& out,
                           std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    const uint64_t wakes = wakes_;
    changed_.wait_for(lock, wait, [&] { return first_ + lines_.size() > next || wakes_ != wakes; });
    uint64_t dropped = 0;
    if (next < first_) {
        dropped = first_ - next;
        next = first_;
    }
    for (uint64_t i = next - first_; i < lines_.size(); ++i) out.push_back(lines_[i]);
    next = first_ + lines_.size();
    return dropped;
}

void WanOutQueue::Wake() {
    {
        std::lock_guard lock(mutex_);
        ++wakes_;
    }
    changed_.notify_all();
}
