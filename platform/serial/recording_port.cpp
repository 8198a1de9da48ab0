
#include "platform/serial/serial_port.h"

namespace kvo::serial {

RecordingPort::RecordingPort(bool open) : open_(open) {}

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

int RecordingPort::Open(const std::string& path, int com, int user, int in_queue, int out_queue,
                        PortNotify notify) {
    calls.push_back("open " + path + " " + std::to_string(com) + " " + std::to_string(user) + " " +
                    std::to_string(in_queue) + " " + std::to_string(out_queue));
    if (open_result != kPortOk) return open_result;
    std::lock_guard lock(mutex_);
    open_ = true;
    lost_ = false;
    com_ = com;
    path_ = path;
    user_ = user;
    inbox_.Reset(static_cast<size_t>(in_queue > 0 ? in_queue : 1));
    notify_ = std::make_shared<PortNotify>(std::move(notify));
    return kPortOk;
}

bool RecordingPort::Setup(int speed) {
    calls.push_back("setup " + std::to_string(speed));
    if (!IsOpen()) return false;
    std::lock_guard lock(mutex_);
    baud = speed;
    talk_pending_ = !talk_.empty();
    return true;
}

bool RecordingPort::SetHandshaking(bool hardware) {
    calls.push_back(std::string("handshaking ") + (hardware ? "1" : "0"));
    hardware_handshaking = hardware;
    return IsOpen();
}

int RecordingPort::Read(char* buffer, int size) {
    std::lock_guard lock(mutex_);
    if (!open_) return 0;
    if (talk_pending_) {
        talk_pending_ = false;
        std::string heard = talk_;
        if (baud != talk_speed_)
            for (char& c : heard)
                c = static_cast<char>((static_cast<unsigned char>(c) ^ 0x5a) | 0x80);
        uint32_t wparam = 0;
        inbox_.Deliver(heard.data(), heard.size(), &wparam);
    }
    return ReadInbox(inbox_, buffer, size, notify_, user_);
}

bool RecordingPort::Purge() {
    calls.push_back("purge");
    inbox_.Clear();
    return IsOpen();
}

void RecordingPort::Close() {
    calls.push_back("close");
    std::lock_guard lock(mutex_);
    open_ = false;
    lost_ = false;
    com_ = 0;
    path_.clear();
    notify_.reset();
    inbox_.Clear();
}

int RecordingPort::ComNumber() const {
    std::lock_guard lock(mutex_);
    return open_ ? com_ : 0;
}

int RecordingPort::GetBaud() const {
    std::lock_guard lock(mutex_);
    return (open_ && !lost_) ? baud : -1;
}

int RecordingPort::LastOsError() const {
    return os_error;
}

std::string RecordingPort::DevicePath() const {
    std::lock_guard lock(mutex_);
    return path_;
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

void RecordingPort::Feed(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    if (!open_ || !notify_) return;
    uint32_t wparam = 0;
    if (inbox_.Deliver(bytes.data(), bytes.size(), &wparam))
        PostPortNotification(notify_, wparam, user_);
}

void RecordingPort::TalkAt(int speed, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    talk_speed_ = speed;
    talk_ = bytes;
}

void RecordingPort::SetLost(bool lost) {
    std::lock_guard lock(mutex_);
    lost_ = lost;
}

}  // namespace kvo::serial
