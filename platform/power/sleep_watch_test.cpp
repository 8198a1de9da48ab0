// The sleep watch against a bus of its own (a private dbus-daemon) with a
// stand-in for logind: the delay lock is taken, held until the handler before
// sleep has run, taken again after the resume; a signal from anyone but
// logind changes nothing; without a bus or without logind there is no watch.

#include "platform/power/sleep_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/uiqueue/ui_queue.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

extern char** environ;

namespace kvo::power {
namespace {

using namespace std::chrono_literals;

// A dbus-daemon on a socket in a temporary folder, set as the system bus.
class PrivateBus {
  public:
    PrivateBus() {
        const std::string socket = (m_Dir / "bus").string();
        kvo::testing::WriteFileText(
            m_Dir / "bus.conf",
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><listen>unix:path=" +
                socket +
                "</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "</policy></busconfig>\n");
        const std::string config = "--config-file=" + (m_Dir / "bus.conf").string();
        char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config.c_str()),
                        const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
        // Its notes about file limits are no business of the tests.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_Pid, "dbus-daemon", &quiet, nullptr, argv, environ) != 0) m_Pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (m_Pid && !std::filesystem::exists(socket) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
        m_Address = "unix:path=" + socket;
        setenv("DBUS_SYSTEM_BUS_ADDRESS", m_Address.c_str(), 1);
        // The socket file appears when it is bound, a moment before the daemon
        // listens and answers: wait for a first real conversation.
        while (m_Pid && std::chrono::steady_clock::now() < end && !Answers())
            std::this_thread::sleep_for(10ms);
    }
    ~PrivateBus() {
        if (m_Pid) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    bool Running() const { return m_Pid != 0 && std::filesystem::exists(m_Dir / "bus"); }

  private:
    static bool Answers() {
        sd_bus* bus = nullptr;
        const bool ok =
            sd_bus_open_system(&bus) >= 0 && sd_bus_is_ready(bus) >= 0 &&
            sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetId", nullptr, nullptr, "") >= 0;
        sd_bus_flush_close_unref(bus);
        return ok;
    }

    kvo::testing::TempDir m_Dir;
    pid_t m_Pid = 0;
    std::string m_Address;
};

// logind as far as the watch sees it: the name, Inhibit handing out a pipe's
// write end (its read end tells when the watch lets go), PrepareForSleep.
class FakeLogind {
  public:
    FakeLogind() {
        if (sd_bus_open_system(&m_Bus) < 0) return;
        sd_bus_request_name(m_Bus, "org.freedesktop.login1", 0);
        sd_bus_add_object(m_Bus, nullptr, "/org/freedesktop/login1", &FakeLogind::OnCall, this);
        m_Thread = std::thread([this] { Run(); });
    }
    ~FakeLogind() {
        m_Stop = true;
        if (m_Thread.joinable()) m_Thread.join();
        for (int fd : m_Locks) close(fd);
        sd_bus_flush_close_unref(m_Bus);
    }
    void Emit(bool going_to_sleep) { m_Emit = going_to_sleep ? 1 : 2; }
    std::vector<std::string> Inhibits() {
        std::lock_guard lock(m_Mutex);
        return m_Inhibits;
    }
    // True when the watch has let go of the lock handed out `n`-th (from 0).
    bool Released(size_t n) {
        std::lock_guard lock(m_Mutex);
        if (n >= m_Locks.size()) return false;
        pollfd p{m_Locks[n], POLLIN, 0};
        return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
    }

  private:
    static int OnCall(sd_bus_message* m, void* self, sd_bus_error*) {
        if (!sd_bus_message_is_method_call(m, "org.freedesktop.login1.Manager", "Inhibit"))
            return 0;
        const char *what, *who, *why, *mode;
        sd_bus_message_read(m, "ssss", &what, &who, &why, &mode);
        auto* fake = static_cast<FakeLogind*>(self);
        int pipe_fds[2];
        if (pipe2(pipe_fds, O_CLOEXEC) != 0) return -errno;
        {
            std::lock_guard lock(fake->m_Mutex);
            fake->m_Inhibits.push_back(std::string(what) + "|" + who + "|" + mode);
            fake->m_Locks.push_back(pipe_fds[0]);
        }
        const int r = sd_bus_reply_method_return(m, "h", pipe_fds[1]);
        close(pipe_fds[1]);
        return r;
    }
    void Run() {
        while (!m_Stop) {
            if (const int e = m_Emit.exchange(0))
                sd_bus_emit_signal(m_Bus, "/org/freedesktop/login1",
                                   "org.freedesktop.login1.Manager", "PrepareForSleep", "b",
                                   e == 1 ? 1 : 0);
            while (sd_bus_process(m_Bus, nullptr) > 0) {
            }
            sd_bus_wait(m_Bus, 10000);
        }
    }

    sd_bus* m_Bus = nullptr;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Emit{0};
    std::mutex m_Mutex;
    std::vector<std::string> m_Inhibits;
    std::vector<int> m_Locks;
};

void EmitAsSomeoneElse(bool going_to_sleep) {
    sd_bus* bus = nullptr;
    ASSERT_GE(sd_bus_open_system(&bus), 0);
    sd_bus_emit_signal(bus, "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                       "PrepareForSleep", "b", going_to_sleep ? 1 : 0);
    sd_bus_flush_close_unref(bus);
}

TEST(LogindSleepWatch, HoldsTheDelayLockUntilThePortsAreClosedAndTakesItAgainAfter) {
    PrivateBus bus;
    if (!bus.Running()) GTEST_SKIP() << "dbus-daemon is not installed";
    FakeLogind logind;
    std::vector<std::string> events;
    LogindSleepWatch watch;
    ASSERT_TRUE(watch.Start([&] { events.push_back("before sleep"); },
                            [&] { events.push_back("after resume"); }));
    EXPECT_EQ(logind.Inhibits(), (std::vector<std::string>{"sleep|Tidewisp|delay"}));

    EmitAsSomeoneElse(true);
    kvo::testing::DrainUiUntil([] { return false; }, 300ms);
    EXPECT_TRUE(events.empty()) << "only logind may put us to sleep";
    EXPECT_FALSE(logind.Released(0));

    logind.Emit(true);
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"before sleep"}));
    EXPECT_TRUE(kvo::testing::DrainUiUntil([&] { return logind.Released(0); }, 2000ms));

    logind.Emit(false);
    ASSERT_TRUE(kvo::testing::DrainUiUntil([&] { return events.size() == 2; }));
    EXPECT_EQ(events[1], "after resume");
    EXPECT_EQ(logind.Inhibits().size(), 2u);
    EXPECT_FALSE(logind.Released(1));

    watch.Stop();
    EXPECT_TRUE(kvo::testing::DrainUiUntil([&] { return logind.Released(1); }, 2000ms));
}

TEST(LogindSleepWatch, WithoutLogindOrWithoutABusThereIsNoWatch) {
    {
        PrivateBus bus;
        if (!bus.Running()) GTEST_SKIP() << "dbus-daemon is not installed";
        LogindSleepWatch watch;
        EXPECT_FALSE(watch.Start([] {}, [] {}));
    }
    kvo::testing::TempDir dir;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (dir / "none").string()).c_str(), 1);
    LogindSleepWatch watch;
    EXPECT_FALSE(watch.Start([] {}, [] {}));
    watch.Stop();
}

TEST(RecordingSleepWatch, PlaysSleepAndResumeThroughTheUiQueue) {
    RecordingSleepWatch watch;
    int before = 0, after = 0;
    ASSERT_TRUE(watch.Start([&] { ++before; }, [&] { ++after; }));
    watch.Sleep();
    EXPECT_EQ(before, 0) << "on the UI thread, not at once";
    kvo::uiqueue::DrainUiQueue();
    watch.Resume();
    kvo::uiqueue::DrainUiQueue();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    watch.Stop();
    watch.Sleep();
    kvo::uiqueue::DrainUiQueue();
    EXPECT_EQ(before, 1);
    watch.available = false;
    EXPECT_FALSE(watch.Start([] {}, [] {}));
}

}  // namespace
}  // namespace kvo::power
