
#include "platform/serial/serial_port.h"

namespace kvo::serial {

RecordingPort::RecordingPort(bool open) : m_Open(open) {}

bool RecordingPort::IsOpen() const {
    std::lock_guard lock(m_Mutex);
    return m_Open;
}

bool RecordingPort::Write(const std::string& bytes) {
    std::lock_guard lock(m_Mutex);
    if (!m_Open) return false;
    m_Written.push_back(bytes);
    return true;
}

int RecordingPort::Open(const std::string& path, int com, int user, int in_queue, int out_queue,
                        PortNotify notify) {
    calls.push_back("open " + path + " " + std::to_string(com) + " " + std::to_string(user) + " " +
                    std::to_string(in_queue) + " " + std::to_string(out_queue));
    if (open_result != kPortOk) return open_result;
    std::lock_guard lock(m_Mutex);
    m_Open = true;
    m_Lost = false;
    m_Com = com;
    m_Path = path;
    m_User = user;
    m_Inbox.Reset(static_cast<size_t>(in_queue > 0 ? in_queue : 1));
    m_Notify = std::make_shared<PortNotify>(std::move(notify));
    return kPortOk;
}

bool RecordingPort::Setup(int speed) {
    calls.push_back("setup " + std::to_string(speed));
    if (!IsOpen()) return false;
    std::lock_guard lock(m_Mutex);
    baud = speed;
    talk_pending_ = !m_Talk.empty();
    return true;
}

bool RecordingPort::SetHandshaking(bool hardware) {
    calls.push_back(std::string("handshaking ") + (hardware ? "1" : "0"));
    hardware_handshaking = hardware;
    return IsOpen();
}

int RecordingPort::Read(char* buffer, int size) {
    std::lock_guard lock(m_Mutex);
    if (!m_Open) return 0;
    if (talk_pending_) {
        talk_pending_ = false;
        std::string heard = m_Talk;
        if (baud != talk_speed_)
            for (char& c : heard)
                c = static_cast<char>((static_cast<unsigned char>(c) ^ 0x5a) | 0x80);
        uint32_t wparam = 0;
        m_Inbox.Deliver(heard.data(), heard.size(), &wparam);
    }
    return ReadInbox(m_Inbox, buffer, size, m_Notify, m_User);
}

bool RecordingPort::Purge() {
    calls.push_back("purge");
    m_Inbox.Clear();
    return IsOpen();
}

void RecordingPort::Close() {
    calls.push_back("close");
    std::lock_guard lock(m_Mutex);
    m_Open = false;
    m_Lost = false;
    m_Com = 0;
    m_Path.clear();
    m_Notify.reset();
    m_Inbox.Clear();
}

int RecordingPort::ComNumber() const {
    std::lock_guard lock(m_Mutex);
    return m_Open ? m_Com : 0;
}

int RecordingPort::GetBaud() const {
    std::lock_guard lock(m_Mutex);
    return (m_Open && !m_Lost) ? baud : -1;
}

int RecordingPort::LastOsError() const {
    return os_error;
}

std::string RecordingPort::DevicePath() const {
    std::lock_guard lock(m_Mutex);
    return m_Path;
}

void RecordingPort::SetOpen(bool open) {
    std::lock_guard lock(m_Mutex);
    m_Open = open;
}

std::vector<std::string> RecordingPort::Written() const {
    std::lock_guard lock(m_Mutex);
    return m_Written;
}

void RecordingPort::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Written.clear();
}

void RecordingPort::Feed(const std::string& bytes) {
    std::lock_guard lock(m_Mutex);
    if (!m_Open || !m_Notify) return;
    uint32_t wparam = 0;
    if (m_Inbox.Deliver(bytes.data(), bytes.size(), &wparam))
        PostPortNotification(m_Notify, wparam, m_User);
}

void RecordingPort::TalkAt(int speed, const std::string& bytes) {
    std::lock_guard lock(m_Mutex);
    talk_speed_ = speed;
    m_Talk = bytes;
}

void RecordingPort::SetLost(bool lost) {
    std::lock_guard lock(m_Mutex);
    m_Lost = lost;
}

}  // namespace kvo::serial
