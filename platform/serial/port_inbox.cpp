#include "platform/serial/port_inbox.h"

#include <algorithm>

namespace kvo::serial {

void PortInbox::Reset(size_t capacity) {
    std::lock_guard lock(mutex_);
    ring_.assign(std::max<size_t>(capacity, 1), 0);
    head_ = 0;
    count_ = 0;
    pending_ = false;
    overflow_ = false;
}

uint32_t PortInbox::WparamLocked() {
    const uint32_t error = overflow_ ? kErrorOverflow : 0;
    overflow_ = false;
    return kEventReceived | (error << 16);
}

bool PortInbox::Deliver(const char* data, size_t size, uint32_t* wparam) {
    std::lock_guard lock(mutex_);
    const size_t room = ring_.size() - count_;
    const size_t stored = std::min(size, room);
    if (stored < size) overflow_ = true;
    for (size_t i = 0; i < stored; ++i) ring_[(head_ + count_ + i) % ring_.size()] = data[i];
    count_ += stored;
    if (pending_ || (count_ == 0 && !overflow_)) return false;
    pending_ = true;
    *wparam = WparamLocked();
    return true;
}

bool PortInbox::Take(char* buffer, size_t size, size_t* taken, uint32_t* wparam) {
    std::lock_guard lock(mutex_);
    const size_t n = std::min(size, count_);
    for (size_t i = 0; i < n; ++i) buffer[i] = ring_[(head_ + i) % ring_.size()];
    head_ = (head_ + n) % ring_.size();
    count_ -= n;
    *taken = n;
    if (count_ == 0) {
        pending_ = false;
        return false;
    }
    pending_ = true;
    *wparam = WparamLocked();
    return true;
}

void PortInbox::Clear() {
    std::lock_guard lock(mutex_);
    head_ = 0;
    count_ = 0;
}

size_t PortInbox::Unread() const {
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace kvo::serial
