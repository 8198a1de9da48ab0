#include "kvo/hub/wan_out_queue.h"

WanOutQueue g_WanOutLines;
std::atomic<int> g_bWanServerRunning{0};

void WanOutQueue::Append(const std::string& line) {
    {
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back(line);
        if (m_Lines.size() > kCapacity) {
            m_Lines.pop_front();
            ++m_First;
        }
    }
    m_Changed.notify_all();
}

void WanOutQueue::Clear() {
    std::lock_guard lock(m_Mutex);
    m_First += m_Lines.size();
    m_Lines.clear();
}

std::vector<std::string> WanOutQueue::Lines() const {
    std::lock_guard lock(m_Mutex);
    return {m_Lines.begin(), m_Lines.end()};
}

uint64_t WanOutQueue::OldestNumber() const {
    std::lock_guard lock(m_Mutex);
    return m_First;
}

uint64_t WanOutQueue::Take(uint64_t& next, std::vector<std::string>& out,
                           std::chrono::milliseconds wait) {
    std::unique_lock lock(m_Mutex);
    const uint64_t wakes = m_Wakes;
    m_Changed.wait_for(lock, wait,
                       [&] { return m_First + m_Lines.size() > next || m_Wakes != wakes; });
    uint64_t dropped = 0;
    if (next < m_First) {
        dropped = m_First - next;
        next = m_First;
    }
    for (uint64_t i = next - m_First; i < m_Lines.size(); ++i) out.push_back(m_Lines[i]);
    next = m_First + m_Lines.size();
    return dropped;
}

void WanOutQueue::Wake() {
    {
        std::lock_guard lock(m_Mutex);
        ++m_Wakes;
    }
    m_Changed.notify_all();
}
