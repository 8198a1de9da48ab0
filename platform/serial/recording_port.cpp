#include "platform/serial/serial_port.h"

namespace kvo::serial {

bool RecordingPort::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

bool RecordingPort::Write(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (!open_) return false;
    written_.push_back(bytes);
    return true;
}

void RecordingPort::SetOpen(bool open) {
    std::lock_guard lock(mutex_);
    open_ = open;
}

std::vector<std::string> RecordingPort::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

void RecordingPort::Clear() {
    std::lock_guard lock(mutex_);
    written_.clear();
}

}  // namespace kvo::serial
