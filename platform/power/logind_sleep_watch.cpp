// logind's sleep signal over sd-bus. One thread owns the bus connection
// (sd-bus objects are not shared between threads); the UI thread only runs
// the handlers and closes the inhibitor lock's descriptor.

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "platform/power/sleep_watch.h"
#include "platform/uiqueue/ui_queue.h"

namespace kvo::power {

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";

// What the posted handlers need; held shared so that a handler posted just
// before Stop finds it gone and does nothing.
struct Handlers {
    SleepHandler before;
    SleepHandler after;
    std::atomic<int> lock_fd{-1};

    void ReleaseLock() {
        const int fd = lock_fd.exchange(-1);
        if (fd >= 0) ::close(fd);
    }
    void HoldLock(int fd) {
        const int old = lock_fd.exchange(fd);
        if (old >= 0) ::close(old);
    }
};

// A "delay" lock on sleep: logind waits for its release (or its timeout)
// before the machine sleeps. The descriptor, or -1 when logind refused.
int TakeDelayLock(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int fd = -1;
    if (sd_bus_call_method(bus, kLogind, kPath, kManager, "Inhibit", &error, &reply, "ssss",
                           "sleep", "Tidewisp", "Closing the serial ports before sleep",
                           "delay") >= 0) {
        int owned = -1;
        // The message owns its descriptor; keep a copy of our own.
        if (sd_bus_message_read(reply, "h", &owned) >= 0 && owned >= 0)
            fd = ::fcntl(owned, F_DUPFD_CLOEXEC, 3);
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return fd;
}

// The unique name that owns logind's name now; empty when none does.
std::string LogindOwner(sd_bus* bus) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    std::string owner;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetNameOwner", &error, &reply, "s",
                           kLogind) >= 0) {
        const char* name = nullptr;
        if (sd_bus_message_read(reply, "s", &name) >= 0 && name) owner = name;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return owner;
}

}  // namespace

struct LogindSleepWatch::Watch {
    sd_bus* bus = nullptr;
    sd_bus_slot* match = nullptr;
    int stop_fd = -1;
    std::string owner;
    std::shared_ptr<Handlers> handlers;
    std::thread thread;

    static int OnPrepareForSleep(sd_bus_message* m, void* self, sd_bus_error*) {
        static_cast<Watch*>(self)->Signal(m);
        return 0;
    }

    void Signal(sd_bus_message* m) {
        // Anyone on the bus may send a signal of that name: only logind's
        // counts (its owner may have changed when logind restarted).
        const char* sender = sd_bus_message_get_sender(m);
        if (!sender) return;
        if (owner != sender) owner = LogindOwner(bus);
        if (owner != sender) return;
        int going_to_sleep = 0;
        if (sd_bus_message_read(m, "b", &going_to_sleep) < 0) return;

        std::weak_ptr<Handlers> weak = handlers;
        if (going_to_sleep) {
            kvo::uiqueue::PostToUi([weak] {
                if (auto h = weak.lock()) {
                    if (h->before) h->before();
                    h->ReleaseLock();  // the machine may sleep now
                }
            });
        } else {
            handlers->HoldLock(TakeDelayLock(bus));
            kvo::uiqueue::PostToUi([weak] {
                if (auto h = weak.lock(); h && h->after) h->after();
            });
        }
    }

    void Run() {
        for (;;) {
            const int r = sd_bus_process(bus, nullptr);
            if (r < 0) return;  // the bus went away: nothing more will come
            if (r > 0) continue;
            uint64_t until = UINT64_MAX;
            sd_bus_get_timeout(bus, &until);
            int timeout_ms = -1;
            if (until != UINT64_MAX) {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const uint64_t now_us =
                    static_cast<uint64_t>(now.tv_sec) * 1000000u + now.tv_nsec / 1000;
                timeout_ms = until > now_us ? static_cast<int>((until - now_us + 999) / 1000) : 0;
            }
            pollfd fds[2] = {{sd_bus_get_fd(bus), static_cast<short>(sd_bus_get_events(bus)), 0},
                             {stop_fd, POLLIN, 0}};
            if (::poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return;
            if (fds[1].revents & POLLIN) return;
        }
    }
};

LogindSleepWatch::LogindSleepWatch() : m_Watch(nullptr) {}

LogindSleepWatch::~LogindSleepWatch() {
    Stop();
}

bool LogindSleepWatch::Start(SleepHandler before_sleep, SleepHandler after_resume) {
    Stop();
    auto w = std::make_unique<Watch>();
    if (sd_bus_open_system(&w->bus) < 0) return false;
    w->handlers = std::make_shared<Handlers>();
    w->handlers->before = std::move(before_sleep);
    w->handlers->after = std::move(after_resume);

    const int lock = TakeDelayLock(w->bus);
    w->owner = LogindOwner(w->bus);
    if (lock < 0 || w->owner.empty() ||
        sd_bus_match_signal(w->bus, &w->match, nullptr, kPath, kManager, "PrepareForSleep",
                            &Watch::OnPrepareForSleep, w.get()) < 0) {
        if (lock >= 0) ::close(lock);
        sd_bus_flush_close_unref(w->bus);
        return false;
    }
    w->handlers->HoldLock(lock);
    w->stop_fd = ::eventfd(0, EFD_CLOEXEC);
    Watch* raw = w.get();
    w->thread = std::thread([raw] { raw->Run(); });
    m_Watch = w.release();
    return true;
}

void LogindSleepWatch::Stop() {
    if (!m_Watch) return;
    const uint64_t one = 1;
    (void)!::write(m_Watch->stop_fd, &one, sizeof one);
    m_Watch->thread.join();
    sd_bus_slot_unref(m_Watch->match);
    sd_bus_flush_close_unref(m_Watch->bus);
    ::close(m_Watch->stop_fd);
    m_Watch->handlers->ReleaseLock();
    delete m_Watch;
    m_Watch = nullptr;
}

}  // namespace kvo::power
