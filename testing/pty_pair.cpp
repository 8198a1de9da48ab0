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

PtyPair::PtyPair(const std::filesystem::path& link) : link_(link) {
    int terminal = -1;
    char name[256] = {};
    if (::openpty(&master_, &terminal, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    terminal_ = name;
    // Raw, so the terminal end passes bytes as a serial line would (no echo
    // back to the instrument, no line editing).
    termios t{};
    ::tcgetattr(terminal, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(terminal, TCSANOW, &t);
    ::close(terminal);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (!link_.empty()) {
        std::error_code ec;
        std::filesystem::remove(link_, ec);
        std::filesystem::create_symlink(terminal_, link_);
    }
}

PtyPair::~PtyPair() {
    Unplug();
}

std::string PtyPair::Path() const {
    return link_.empty() ? terminal_ : link_.string();
}

bool PtyPair::Send(const std::string& bytes, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (master_ < 0) return false;
        const ssize_t n = ::write(master_, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (Clock::now() > end) return false;
        pollfd p{master_, POLLOUT, 0};
        ::poll(&p, 1, 10);
    }
    return true;
}

std::string PtyPair::Receive(size_t expected, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    std::string got;
    char chunk[4096];
    while (got.size() < expected && master_ >= 0 && Clock::now() < end) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n > 0) got.append(chunk, static_cast<size_t>(n));
    }
    return got;
}

// As udev takes a receiver's /dev/serial/by-id link away when it is pulled
// out, the link goes with the plug: the terminal's number may soon belong to
// another program's pseudo-terminal, which must not be found there. Only
// while it still leads here: a pair made since owns it now.
void PtyPair::Unplug() {
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;
    std::error_code error;
    if (!link_.empty() && std::filesystem::read_symlink(link_, error) == terminal_)
        std::filesystem::remove(link_, error);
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
