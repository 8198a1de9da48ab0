#include "platform/serial/port_inbox.h"

#include <algorithm>

namespace kvo::serial {

void PortInbox::Reset(size_t capacity) {
    std::lock_guard lock(m_Mutex);
    m_Ring.assign(std::max<size_t>(capacity, 1), 0);
    m_Head = 0;
    m_Count = 0;
    m_Pending = false;
    m_Overflow = false;
}

uint32_t PortInbox::WparamLocked() {
    const uint32_t error = m_Overflow ? kErrorOverflow : 0;
    m_Overflow = false;
    return kEventReceived | (error << 16);
}

bool PortInbox::Deliver(const char* data, size_t size, uint32_t* wparam) {
    std::lock_guard lock(m_Mutex);
    const size_t room = m_Ring.size() - m_Count;
    const size_t stored = std::min(size, room);
    if (stored < size) m_Overflow = true;
    for (size_t i = 0; i < stored; ++i) m_Ring[(m_Head + m_Count + i) % m_Ring.size()] = data[i];
    m_Count += stored;
    if (m_Pending || (m_Count == 0 && !m_Overflow)) return false;
    m_Pending = true;
    *wparam = WparamLocked();
    return true;
}

bool PortInbox::Take(char* buffer, size_t size, size_t* taken, uint32_t* wparam) {
    std::lock_guard lock(m_Mutex);
    const size_t n = std::min(size, m_Count);
    for (size_t i = 0; i < n; ++i) buffer[i] = m_Ring[(m_Head + i) % m_Ring.size()];
    m_Head = (m_Head + n) % m_Ring.size();
    m_Count -= n;
    *taken = n;
    if (m_Count == 0) {
        m_Pending = false;
        return false;
    }
    m_Pending = true;
    *wparam = WparamLocked();
    return true;
}

void PortInbox::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Head = 0;
    m_Count = 0;
}

size_t PortInbox::Unread() const {
    std::lock_guard lock(m_Mutex);
    return m_Count;
}

}  // namespace kvo::serial
