#pragma once
// The kernel's dispatcher: events and fast mutexes, waits with time-outs on
// an injected clock, and the interrupt level of each thread. One lock and
// one condition guard every dispatcher object, as one dispatcher lock does
// in the kernel; that is plenty for a handful of test threads.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class Dispatcher {
  public:
    explicit Dispatcher(bool manualClock);

    // The kernel's time in 100 ns units since the host started.
    LONGLONG Now() const;
    // Manual clock only: moves the time on and wakes the waits it ends.
    void AdvanceClock(std::chrono::nanoseconds step);

    void InitializeEvent(PKEVENT event, EVENT_TYPE type, bool signalled);
    LONG SetEvent(PKEVENT event);
    void ClearEvent(PKEVENT event);
    NTSTATUS Wait(PKEVENT event, const LARGE_INTEGER* timeout);

    void InitializeFastMutex(PFAST_MUTEX mutex);
    void AcquireFastMutex(PFAST_MUTEX mutex);
    void ReleaseFastMutex(PFAST_MUTEX mutex);

    // Threads now blocked in a driver's wait, and those with a time-out.
    int BlockedWaits() const;
    int TimedWaits() const;
    // For tests: blocks (in real time, at most `limit`) until at least
    // `count` driver waits are blocked; false when they never were.
    bool AwaitBlockedWaits(int count, std::chrono::milliseconds limit) const;

  private:
    const bool m_Manual;
    const std::chrono::steady_clock::time_point m_Start;
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    LONGLONG m_ManualNow = 0;
    int m_Blocked = 0;
    int m_Timed = 0;
};

// The interrupt level of the calling thread.
KIRQL CurrentIrql();

// Raises the calling thread to `level` for the life of the object.
class IrqlScope {
  public:
    explicit IrqlScope(KIRQL level);
    ~IrqlScope();
    IrqlScope(const IrqlScope&) = delete;
    IrqlScope& operator=(const IrqlScope&) = delete;

  private:
    KIRQL m_Old;
};

}  // namespace kvo::usbhost
