#include "testing/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

#include "platform/uiqueue/ui_queue.h"

namespace kvo::testing {

using Clock = std::chrono::steady_clock;

PtyPair::PtyPair(const std::filesystem::path& link) : m_Link(link) {
    int terminal = -1;
    char name[256] = {};
    if (::openpty(&m_Master, &terminal, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_Terminal = name;
    // Raw, so the terminal end passes bytes as a serial line would (no echo
    // back to the instrument, no line editing).
    termios t{};
    ::tcgetattr(terminal, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(terminal, TCSANOW, &t);
    ::close(terminal);
    ::fcntl(m_Master, F_SETFL, ::fcntl(m_Master, F_GETFL) | O_NONBLOCK);
    if (!m_Link.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_Link, ec);
        std::filesystem::create_symlink(m_Terminal, m_Link);
    }
}

PtyPair::~PtyPair() {
    Unplug();
}

std::string PtyPair::Path() const {
    return m_Link.empty() ? m_Terminal : m_Link.string();
}

bool PtyPair::Send(const std::string& bytes, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (m_Master < 0) return false;
        const ssize_t n = ::write(m_Master, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (Clock::now() > end) return false;
        pollfd p{m_Master, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return true;
}

std::string PtyPair::Receive(size_t expected, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    std::string got;
    char chunk[4096];
    while (got.size() < expected && m_Master >= 0 && Clock::now() < end) {
        pollfd p{m_Master, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::read(m_Master, chunk, sizeof chunk);
        if (n > 0) got.append(chunk, static_cast<size_t>(n));
    }
    return got;
}

// As udev takes a receiver's /dev/serial/by-id link away when it is pulled
// out, the link goes with the plug: the terminal's number may soon belong to
// another program's pseudo-terminal, which must not be found there. Only
// while it still leads here: a pair made since owns it now.
void PtyPair::Unplug() {
    if (m_Master < 0) return;
    ::close(m_Master);
    m_Master = -1;
    std::error_code error;
    if (!m_Link.empty() && std::filesystem::read_symlink(m_Link, error) == m_Terminal)
        std::filesystem::remove(m_Link, error);
}

bool DrainUiUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    for (;;) {
        kvo::uiqueue::DrainUiQueue();
        if (done()) return true;
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace kvo::testing
