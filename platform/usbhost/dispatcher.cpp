#include "platform/usbhost/dispatcher.h"

#include "platform/usbhost/host.h"

namespace kvo::usbhost {

namespace {

thread_local KIRQL t_irql = PASSIVE_LEVEL;
// Its address tells the threads apart as fast-mutex owners.
thread_local char t_threadMark;

constexpr LONG kEventTypes = 2;
constexpr LONGLONG kTicksPerSecond = 10'000'000;

bool IsEvent(const KEVENT* event) {
    return event->Type >= 0 && event->Type < kEventTypes;
}

}  // namespace

KIRQL CurrentIrql() {
    return t_irql;
}

IrqlScope::IrqlScope(KIRQL level) : m_Old(t_irql) {
    if (level < m_Old) KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, level, m_Old, 0, 0);
    t_irql = level;
}

IrqlScope::~IrqlScope() {
    t_irql = m_Old;
}

Dispatcher::Dispatcher(bool manualClock)
    : m_Manual(manualClock), m_Start(std::chrono::steady_clock::now()) {}

LONGLONG Dispatcher::Now() const {
    if (m_Manual) {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_ManualNow;
    }
    auto elapsed = std::chrono::steady_clock::now() - m_Start;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
}

void Dispatcher::AdvanceClock(std::chrono::nanoseconds step) {
    if (!m_Manual) return;
    std::lock_guard<std::mutex> hold(m_Lock);
    m_ManualNow += step.count() / 100;
    m_Changed.notify_all();
}

void Dispatcher::InitializeEvent(PKEVENT event, EVENT_TYPE type, bool signalled) {
    std::lock_guard<std::mutex> hold(m_Lock);
    event->Type = type;
    event->SignalState = signalled ? 1 : 0;
}

LONG Dispatcher::SetEvent(PKEVENT event) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!IsEvent(event)) {
        KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(event), 0, 0, 0);
    }
    LONG previous = event->SignalState;
    event->SignalState = 1;
    m_Changed.notify_all();
    return previous;
}

void Dispatcher::ClearEvent(PKEVENT event) {
    std::lock_guard<std::mutex> hold(m_Lock);
    event->SignalState = 0;
}

NTSTATUS Dispatcher::Wait(PKEVENT event, const LARGE_INTEGER* timeout) {
    bool polls = timeout != nullptr && timeout->QuadPart == 0;
    if (t_irql >= DISPATCH_LEVEL && !polls) {
        KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, t_irql, 0, 0, 0);
    }
    // Read the time before taking the lock: Now() takes it too.
    LONGLONG now = Now();
    std::unique_lock<std::mutex> hold(m_Lock);
    if (!IsEvent(event)) {
        KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(event), 0, 0, 0);
    }
    bool timed = timeout != nullptr;
    // Negative: relative; positive: a point on the host's clock.
    LONGLONG deadline = 0;
    if (timed) deadline = timeout->QuadPart < 0 ? now - timeout->QuadPart : timeout->QuadPart;
    auto reached = [&] {
        LONGLONG current = m_Manual ? m_ManualNow
                                    : std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now() - m_Start)
                                              .count() /
                                          100;
        return current >= deadline;
    };
    ++m_Blocked;
    if (timed) ++m_Timed;
    m_Changed.notify_all();
    NTSTATUS result = STATUS_SUCCESS;
    while (event->SignalState == 0) {
        if (timed && reached()) {
            result = STATUS_TIMEOUT;
            break;
        }
        if (timed && !m_Manual) {
            m_Changed.wait_until(hold, m_Start + std::chrono::nanoseconds(deadline * 100));
        } else {
            m_Changed.wait(hold);
        }
    }
    if (result == STATUS_SUCCESS && event->Type == SynchronizationEvent) event->SignalState = 0;
    --m_Blocked;
    if (timed) --m_Timed;
    m_Changed.notify_all();
    return result;
}

void Dispatcher::InitializeFastMutex(PFAST_MUTEX mutex) {
    std::lock_guard<std::mutex> hold(m_Lock);
    mutex->Count = 1;
    mutex->Owner = nullptr;
    mutex->OldIrql = PASSIVE_LEVEL;
}

void Dispatcher::AcquireFastMutex(PFAST_MUTEX mutex) {
    if (t_irql > APC_LEVEL) KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, t_irql, 0, 0, 0);
    std::unique_lock<std::mutex> hold(m_Lock);
    if (mutex->Owner == &t_threadMark) {
        // A fast mutex is not recursive: the thread would wait for itself.
        KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(mutex), 1, 0, 0);
    }
    ++m_Blocked;
    m_Changed.notify_all();
    m_Changed.wait(hold, [&] { return mutex->Count == 1; });
    --m_Blocked;
    mutex->Count = 0;
    mutex->Owner = &t_threadMark;
    mutex->OldIrql = t_irql;
    t_irql = APC_LEVEL;
}

void Dispatcher::ReleaseFastMutex(PFAST_MUTEX mutex) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (mutex->Owner != &t_threadMark) {
        KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(mutex), 2, 0, 0);
    }
    mutex->Owner = nullptr;
    mutex->Count = 1;
    t_irql = mutex->OldIrql;
    m_Changed.notify_all();
}

int Dispatcher::BlockedWaits() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Blocked;
}

int Dispatcher::TimedWaits() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Timed;
}

bool Dispatcher::AwaitBlockedWaits(int count, std::chrono::milliseconds limit) const {
    std::unique_lock<std::mutex> hold(m_Lock);
    return m_Changed.wait_for(hold, limit, [&] { return m_Blocked >= count; });
}

}  // namespace kvo::usbhost

using kvo::usbhost::KernelHost;

extern "C" {

KIRQL KeGetCurrentIrql() {
    return kvo::usbhost::CurrentIrql();
}

void KeRaiseIrql(KIRQL newIrql, KIRQL* oldIrql) {
    *oldIrql = kvo::usbhost::CurrentIrql();
    if (newIrql < *oldIrql) {
        KeBugCheckEx(kvo::usbhost::BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, newIrql, *oldIrql, 0, 0);
    }
    kvo::usbhost::t_irql = newIrql;
}

void KeLowerIrql(KIRQL newIrql) {
    if (newIrql > kvo::usbhost::t_irql) {
        KeBugCheckEx(kvo::usbhost::BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, newIrql, kvo::usbhost::t_irql,
                     1, 0);
    }
    kvo::usbhost::t_irql = newIrql;
}

void KeInitializeEvent(PKEVENT event, EVENT_TYPE type, BOOLEAN signalled) {
    KernelHost::Current().dispatcher().InitializeEvent(event, type, signalled != 0);
}

LONG KeSetEvent(PKEVENT event, LONG, BOOLEAN) {
    return KernelHost::Current().dispatcher().SetEvent(event);
}

void KeClearEvent(PKEVENT event) {
    KernelHost::Current().dispatcher().ClearEvent(event);
}

NTSTATUS KeWaitForSingleObject(PVOID object, KWAIT_REASON, KPROCESSOR_MODE, BOOLEAN,
                               PLARGE_INTEGER timeout) {
    return KernelHost::Current().dispatcher().Wait(static_cast<PKEVENT>(object), timeout);
}

void ExInitializeFastMutex(PFAST_MUTEX mutex) {
    KernelHost::Current().dispatcher().InitializeFastMutex(mutex);
}

void ExAcquireFastMutex(PFAST_MUTEX mutex) {
    KernelHost::Current().dispatcher().AcquireFastMutex(mutex);
}

void ExReleaseFastMutex(PFAST_MUTEX mutex) {
    KernelHost::Current().dispatcher().ReleaseFastMutex(mutex);
}

LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}

LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

}  // extern "C"
