#include "platform/serial/termios_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

namespace kvo::serial {

namespace {

struct BaudRow {
    int baud;
    speed_t code;
};

// The speeds termios names; a serial line offers no others.
constexpr BaudRow kBauds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000},
};

bool SpeedCode(int baud, speed_t* code) {
    for (const BaudRow& row : kBauds) {
        if (row.baud == baud) {
            *code = row.code;
            return true;
        }
    }
    return false;
}

int BaudOfCode(speed_t code) {
    for (const BaudRow& row : kBauds)
        if (row.code == code) return row.baud;
    return 0;
}

// Bytes taken off the device per wake-up of the listener.
constexpr size_t kReadChunk = 4096;
// The input queue asked for is a least size, as the kit's was a
// recommendation to the driver: devices here deliver up to a whole read
// chunk at once, and the profile's 1200 bytes would drop data whenever the
// UI thread is busy for a quarter of a second at 38400 baud.
constexpr size_t kLeastInQueue = 65536;
// And a most: minutes of data at the speeds instruments use. A mistyped value
// of gigabytes must not take the machine's memory.
constexpr size_t kMostInQueue = size_t{1} << 20;

}  // namespace

int PortErrorFromErrno(int os_error) {
    switch (os_error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case ENOTDIR:
            return kPortNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return kPortAccessDenied;
        case EBUSY:
        case EWOULDBLOCK:
            return kPortInUse;
        default:
            return kPortOtherError;
    }
}

TermiosPort::~TermiosPort() {
    Close();
}

bool TermiosPort::IsOpen() const {
    std::lock_guard lock(m_Mutex);
    return m_Fd >= 0;
}

int TermiosPort::Open(const std::string& path, int com, int user, int in_queue, int out_queue,
                      PortNotify notify) {
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        os_error_ = errno;
        return PortErrorFromErrno(errno);
    }
    auto fail = [&](int error, int code) {
        ::close(fd);
        os_error_ = error;
        return code;
    };
    // Another program (or another slot of ours) holding the device.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return fail(error, error == EWOULDBLOCK ? kPortInUse : PortErrorFromErrno(error));
    }
    if (!::isatty(fd)) return fail(ENOTTY, kPortOtherError);
    // Keeps out programs that do not lock; refused on some drivers, which
    // changes nothing for us.
    (void)::ioctl(fd, TIOCEXCL);

    termios t{};
    if (::tcgetattr(fd, &t) != 0) return fail(errno, kPortOtherError);
    ::cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;  // CLOCAL: a dropped carrier never hangs the line up
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return fail(errno, kPortOtherError);

    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return fail(errno, kPortOtherError);

    {
        std::lock_guard lock(m_Mutex);
        m_Fd = fd;
        wake_fd_ = wake;
        m_Com = com;
        m_User = user;
        m_Path = path;
        m_Out.clear();
        out_limit_ = static_cast<size_t>(out_queue > 0 ? out_queue : 1);
        m_Inbox.Reset(std::clamp(static_cast<size_t>(in_queue > 0 ? in_queue : 0), kLeastInQueue,
                                 kMostInQueue));
        m_Notify = std::make_shared<PortNotify>(std::move(notify));
    }
    m_Stop = false;
    m_Lost = false;
    os_error_ = 0;
    m_Listener = std::thread(&TermiosPort::Listen, this);
    return kPortOk;
}

void TermiosPort::Listen() {
    std::weak_ptr<PortNotify> handler;
    int fd, wake, user;
    {
        std::lock_guard lock(m_Mutex);
        handler = m_Notify;
        fd = m_Fd;
        wake = wake_fd_;
        user = m_User;
    }
    char chunk[kReadChunk];
    while (!m_Stop) {
        bool sending;
        {
            std::lock_guard lock(m_Mutex);
            sending = !m_Out.empty();
        }
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0},
                         {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            os_error_ = errno;
            m_Lost = true;
            return;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            (void)!::read(wake, &count, sizeof count);
        }
        if (m_Stop) return;
        const short events = fds[0].revents;
        if (events & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                uint32_t wparam = 0;
                if (m_Inbox.Deliver(chunk, static_cast<size_t>(n), &wparam))
                    PostPortNotification(handler, wparam, user);
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR) ||
                       (events & (POLLHUP | POLLERR | POLLNVAL))) {
                // Hung up or gone: nothing more will come. Ending here keeps
                // a dead device from waking us in a loop.
                os_error_ = n == 0 ? EIO : errno;
                m_Lost = true;
                return;
            }
        }
        if (events & POLLOUT) {
            std::lock_guard lock(m_Mutex);
            SendQueuedLocked();
        }
    }
}

void TermiosPort::SendQueuedLocked() {
    if (m_Out.empty() || m_Fd < 0) return;
    const ssize_t n = ::write(m_Fd, m_Out.data(), m_Out.size());
    if (n > 0) {
        m_Out.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
        os_error_ = errno;
        m_Out.clear();
    }
}

void TermiosPort::Wake() const {
    const uint64_t one = 1;
    if (wake_fd_ >= 0) (void)!::write(wake_fd_, &one, sizeof one);
}

bool TermiosPort::Write(const std::string& bytes) {
    std::lock_guard lock(m_Mutex);
    if (m_Fd < 0 || m_Lost) return false;
    size_t sent = 0;
    if (m_Out.empty()) {
        const ssize_t n = ::write(m_Fd, bytes.data(), bytes.size());
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            os_error_ = errno;
            return false;
        }
        sent = n > 0 ? static_cast<size_t>(n) : 0;
        if (sent == bytes.size()) return true;
    }
    // The device's own buffer is full: the listener sends the rest.
    if (m_Out.size() + bytes.size() - sent > out_limit_) return false;
    m_Out.append(bytes, sent, std::string::npos);
    Wake();
    return true;
}

bool TermiosPort::Setup(int baud) {
    speed_t code;
    if (!SpeedCode(baud, &code)) return false;
    std::lock_guard lock(m_Mutex);
    termios t{};
    if (m_Fd < 0 || ::tcgetattr(m_Fd, &t) != 0) return false;
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB);
    t.c_cflag |= CS8;
    if (::tcsetattr(m_Fd, TCSANOW, &t) != 0) {
        os_error_ = errno;
        return false;
    }
    return true;
}

bool TermiosPort::SetHandshaking(bool hardware) {
    std::lock_guard lock(m_Mutex);
    termios t{};
    if (m_Fd < 0 || ::tcgetattr(m_Fd, &t) != 0) return false;
    if (hardware) {
        t.c_cflag |= CRTSCTS;
    } else {
        t.c_cflag &= ~CRTSCTS;
    }
    if (::tcsetattr(m_Fd, TCSANOW, &t) != 0) {
        os_error_ = errno;
        return false;
    }
    return true;
}

int TermiosPort::Read(char* buffer, int size) {
    std::lock_guard lock(m_Mutex);
    if (m_Fd < 0) return 0;
    return ReadInbox(m_Inbox, buffer, size, m_Notify, m_User);
}

bool TermiosPort::Purge() {
    std::lock_guard lock(m_Mutex);
    if (m_Fd < 0) return false;
    m_Inbox.Clear();
    m_Out.clear();
    return ::tcflush(m_Fd, TCIOFLUSH) == 0 || m_Lost;
}

void TermiosPort::Close() {
    if (m_Listener.joinable()) {
        m_Stop = true;
        Wake();
        m_Listener.join();
    }
    std::lock_guard lock(m_Mutex);
    if (m_Fd >= 0) {
        (void)::ioctl(m_Fd, TIOCNXCL);
        ::close(m_Fd);  // also releases the lock
    }
    if (wake_fd_ >= 0) ::close(wake_fd_);
    m_Fd = -1;
    wake_fd_ = -1;
    m_Com = 0;
    m_Path.clear();
    m_Out.clear();
    m_Notify.reset();
    m_Inbox.Clear();
    m_Lost = false;
}

int TermiosPort::ComNumber() const {
    std::lock_guard lock(m_Mutex);
    return m_Fd >= 0 ? m_Com : 0;
}

int TermiosPort::GetBaud() const {
    std::lock_guard lock(m_Mutex);
    if (m_Fd < 0 || m_Lost) return -1;
    termios t{};
    if (::tcgetattr(m_Fd, &t) != 0) {
        os_error_ = errno;
        return -1;
    }
    return BaudOfCode(::cfgetospeed(&t));
}

int TermiosPort::LastOsError() const {
    return os_error_;
}

std::string TermiosPort::DevicePath() const {
    std::lock_guard lock(m_Mutex);
    return m_Path;
}

}  // namespace kvo::serial
