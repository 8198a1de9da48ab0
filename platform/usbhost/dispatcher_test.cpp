// Events with time-outs on the host's manual clock, fast mutexes and the
// interrupt level.

#include "platform/usbhost/dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/usbhost/host.h"

namespace kvo::usbhost {
namespace {

using namespace std::chrono_literals;

LARGE_INTEGER Relative(std::chrono::milliseconds wait) {
    LARGE_INTEGER timeout;
    timeout.QuadPart = -static_cast<LONGLONG>(wait.count()) * 10'000;
    return timeout;
}

TEST(Events, ATimedWaitEndsOnlyWhenTheClockHasMovedThatFar) {
    KernelHost host{HostConfig{}};
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    auto waited = std::async(std::launch::async, [&] {
        LARGE_INTEGER timeout = Relative(5000ms);
        return KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &timeout);
    });
    while (host.dispatcher().TimedWaits() == 0) std::this_thread::sleep_for(1ms);
    host.dispatcher().AdvanceClock(4999ms);
    EXPECT_EQ(waited.wait_for(30ms), std::future_status::timeout);
    host.dispatcher().AdvanceClock(1ms);
    EXPECT_EQ(waited.get(), STATUS_TIMEOUT);
    EXPECT_EQ(host.dispatcher().Now(), 5000 * 10'000);
}

TEST(Events, SettingEndsTheWaitAndOnlySynchronizationEventsReset) {
    KernelHost host{HostConfig{}};
    for (EVENT_TYPE type : {NotificationEvent, SynchronizationEvent}) {
        KEVENT event;
        KeInitializeEvent(&event, type, FALSE);
        LARGE_INTEGER poll{};
        EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &poll),
                  STATUS_TIMEOUT);
        auto waited = std::async(std::launch::async, [&] {
            return KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, nullptr);
        });
        ASSERT_TRUE(host.dispatcher().AwaitBlockedWaits(1, 10s));
        KeSetEvent(&event, 0, FALSE);
        EXPECT_EQ(waited.get(), STATUS_SUCCESS);
        EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &poll),
                  type == NotificationEvent ? STATUS_SUCCESS : STATUS_TIMEOUT);
        KeClearEvent(&event);
        EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &poll),
                  STATUS_TIMEOUT);
    }
}

TEST(Events, TheSteadyClockEndsTimedWaitsByItself) {
    HostConfig config;
    config.manualClock = false;
    KernelHost host{config};
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    LARGE_INTEGER timeout = Relative(20ms);
    EXPECT_EQ(KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &timeout),
              STATUS_TIMEOUT);
    EXPECT_GE(host.dispatcher().Now(), 20 * 10'000);
}

TEST(FastMutex, LetsOneThreadInAtATimeAtApcLevel) {
    KernelHost host{HostConfig{}};
    FAST_MUTEX mutex;
    ExInitializeFastMutex(&mutex);
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                ExAcquireFastMutex(&mutex);
                EXPECT_EQ(KeGetCurrentIrql(), APC_LEVEL);
                ++counter;
                ExReleaseFastMutex(&mutex);
                EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 2000);
}

TEST(Irql, RaisesAndLowersPerThread) {
    KernelHost host{HostConfig{}};
    KIRQL old;
    KeRaiseIrql(DISPATCH_LEVEL, &old);
    EXPECT_EQ(old, PASSIVE_LEVEL);
    std::thread other([] { EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL); });
    other.join();
    EXPECT_EQ(KeGetCurrentIrql(), DISPATCH_LEVEL);
    KeLowerIrql(old);
    {
        IrqlScope raised(DISPATCH_LEVEL);
        EXPECT_EQ(KeGetCurrentIrql(), DISPATCH_LEVEL);
    }
    EXPECT_EQ(KeGetCurrentIrql(), PASSIVE_LEVEL);
}

TEST(Interlocked, CountsAcrossThreads) {
    KernelHost host{HostConfig{}};
    LONG value = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) InterlockedIncrement(&value);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(value, 4000);
    EXPECT_EQ(InterlockedCompareExchange(&value, 7, 4000), 4000);
    EXPECT_EQ(InterlockedExchange(&value, 1), 7);
    EXPECT_EQ(InterlockedDecrement(&value), 0);
}

}  // namespace
}  // namespace kvo::usbhost
