/*
 * Passes power requests down a device stack behind the Po* routines, keeping one set or query
 * request active per device and power type. CallDriver claims the slot in m_Active or parks the
 * request in m_Waiting; StartNext gives the slot up, and ReleaseSlot hands it to the next in line
 * through the work queue. Requests begin in Send, which waits for the end, or in RequestPowerIrp,
 * whose outcome reaches the driver through its completion routine. m_Lock guards this state and is
 * not held while a request is sent to a driver.
 */
#include "platform/usbhost/power_manager.h"

#include <chrono>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost {

namespace {

// Other power requests bypass the slots: a wait-wake request can stay pending as long as the
// device sleeps and would block those behind it.
bool Serialised(UCHAR minor) {
    return minor == IRP_MN_SET_POWER || minor == IRP_MN_QUERY_POWER;
}

// A device power request a driver asked for: its routine hears the end.
class RequestedIrpOwner final : public IRP_OWNER {
  public:
    RequestedIrpOwner(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE state,
                      PREQUEST_POWER_COMPLETE completion, PVOID context)
        : m_Pdo(pdo),
          m_Minor(minor),
          m_State(state),
          m_Completion(completion),
          m_Context(context) {}

    // The status is copied because the request is freed before the routine runs; the routine gets
    // a pointer to that local copy, valid only during the call. The object deletes itself, so it
    // must come from new and not be used afterwards.
    void Finished(PIRP irp) override {
        IO_STATUS_BLOCK status = irp->IoStatus;
        KernelHost::Current().io().FreeIrp(irp);
        if (m_Completion != nullptr) m_Completion(m_Pdo, m_Minor, m_State, m_Context, &status);
        delete this;
    }

  private:
    PDEVICE_OBJECT m_Pdo;
    UCHAR m_Minor;
    POWER_STATE m_State;
    PREQUEST_POWER_COMPLETE m_Completion;
    PVOID m_Context;
};

}  // namespace

NTSTATUS PowerManager::CallDriver(PDEVICE_OBJECT device, PIRP irp) {
    KernelHost& host = KernelHost::Current();
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    if (next->MajorFunction != IRP_MJ_POWER)
        host.Violation("PoCallDriver with a request that is not a power request");
    if (host.PowerCallsNeedPassiveLevel() && CurrentIrql() > PASSIVE_LEVEL &&
        (device->Flags & DO_POWER_PAGABLE) != 0) {
        host.Violation(
            "a power request went down at raised level on a system that needs passive level");
    }
    if (Serialised(next->MinorFunction)) {
        Slot slot{device, next->Parameters.Power.Type};
        std::lock_guard<std::mutex> hold(m_Lock);
        auto active = m_Active.find(slot);
        // A request that already holds the slot passes, another one waits. System and device
        // requests have separate slots, so a device request sent while a system one is being
        // handled does not wait for it.
        if (active != m_Active.end() && active->second != irp) {
            // Marked before queueing, since another thread may send the request on once the lock
            // is free. A STATUS_PENDING return has to be matched by this mark.
            next->Control |= SL_PENDING_RETURNED;
            m_Waiting[slot].push_back(Queued{device, irp});
            return STATUS_PENDING;
        }
        m_Active[slot] = irp;
    }
    return host.io().CallDriver(device, irp, true);
}

// Takes the slot without looking for a holder and steps the request to this device without calling
// a dispatch routine. `next` is fetched before the step, after which the same location is the
// current one.
void PowerManager::Arrive(PDEVICE_OBJECT device, PIRP irp) {
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Active[Slot{device, next->Parameters.Power.Type}] = irp;
    }
    --irp->CurrentLocation;
    next->DeviceObject = device;
}

void PowerManager::StartNext(PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    if (stack->MajorFunction != IRP_MJ_POWER) {
        KernelHost::Current().Violation(
            "PoStartNextPowerIrp with a request that is not a power request");
        return;
    }
    if (!Serialised(stack->MinorFunction)) return;
    // The slot comes from the current stack location, so a driver must call this before it skips
    // that location or completes the request; after a skip, the location of the device above is
    // current and names another slot.
    Slot slot{stack->DeviceObject, stack->Parameters.Power.Type};
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto active = m_Active.find(slot);
        if (active == m_Active.end() || active->second != irp) {
            KernelHost::Current().Violation(
                "PoStartNextPowerIrp twice for one request at one device");
            return;
        }
    }
    ReleaseSlot(slot);
}

void PowerManager::ReleaseSlot(const Slot& slot) {
    Queued next{};
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Active.erase(slot);
        auto waiting = m_Waiting.find(slot);
        if (waiting == m_Waiting.end() || waiting->second.empty()) return;
        next = waiting->second.front();
        waiting->second.pop_front();
        // Claimed under the same lock as the release, so no newcomer gets ahead: with A active and
        // B and C waiting, releasing A makes B active and leaves C queued.
        m_Active[slot] = next.irp;
    }
    // Goes straight to the I/O manager because the slot is already claimed. Posting keeps the next
    // dispatch from nesting inside the driver that gave the slot up.
    KernelHost::Current().work().Post(
        [next] { KernelHost::Current().io().CallDriver(next.device, next.irp, true); });
}

// A request that still holds its slot when it leaves the device was not followed by StartNext. The
// slot is released all the same, or the requests queued behind it would stay stuck.
void PowerManager::LeavingLocation(PIRP irp, PIO_STACK_LOCATION stack) {
    if (stack->MajorFunction != IRP_MJ_POWER || !Serialised(stack->MinorFunction)) return;
    Slot slot{stack->DeviceObject, stack->Parameters.Power.Type};
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto active = m_Active.find(slot);
        if (active == m_Active.end() || active->second != irp) return;
    }
    KernelHost::Current().Violation(
        "a power request was completed at a device without PoStartNextPowerIrp");
    ReleaseSlot(slot);
}

// Records are keyed by the device's address, so any left behind would pass to a new device
// allocated at the same place.
void PowerManager::Forget(PDEVICE_OBJECT device) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Reported.erase(device);
    for (auto type : {SystemPowerState, DevicePowerState}) {
        m_Active.erase(Slot{device, type});
        m_Waiting.erase(Slot{device, type});
    }
}

NTSTATUS PowerManager::RequestPowerIrp(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE state,
                                       PREQUEST_POWER_COMPLETE completion, PVOID context,
                                       PIRP* irpOut) {
    KernelHost& host = KernelHost::Current();
    if (!Serialised(minor)) return STATUS_INVALID_PARAMETER;
    PDEVICE_OBJECT top = host.io().Top(pdo);
    // KernelForDriver makes this an allocation that a test can fail, hence the null check; Send
    // uses Host, which is exempt from chosen failures.
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::KernelForDriver);
    if (irp == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_POWER;
    next->MinorFunction = minor;
    next->Parameters.Power.Type = DevicePowerState;
    next->Parameters.Power.State = state;
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    // Owner and *irpOut are set before the send, because the request may finish and be freed
    // inside it.
    irp->Owner = new RequestedIrpOwner(pdo, minor, state, completion, context);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Requested.emplace_back(minor, state.DeviceState);
    }
    if (irpOut != nullptr) *irpOut = irp;
    // CallDriver can report a violation for a raised-level send on such a system, so the send
    // moves to the work queue.
    if (host.PowerCallsNeedPassiveLevel() && CurrentIrql() > PASSIVE_LEVEL) {
        host.work().Post([top, irp] { KernelHost::Current().power().CallDriver(top, irp); });
    } else {
        CallDriver(top, irp);
    }
    // Returned even if the request has already ended; its outcome goes to the completion routine
    // alone.
    return STATUS_PENDING;
}

// Only device states are remembered: a device's first report returns PowerDeviceUnspecified, and
// D3 reported after D0 returns D0. For a system state nothing is stored and the result is zeroed.
POWER_STATE PowerManager::SetPowerState(PDEVICE_OBJECT device, POWER_STATE_TYPE type,
                                        POWER_STATE state) {
    std::lock_guard<std::mutex> hold(m_Lock);
    POWER_STATE previous{};
    if (type == DevicePowerState) {
        auto it = m_Reported.find(device);
        previous.DeviceState = it == m_Reported.end() ? PowerDeviceUnspecified : it->second;
        m_Reported[device] = state.DeviceState;
    }
    return previous;
}

NTSTATUS PowerManager::Send(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE_TYPE type,
                            POWER_STATE state) {
    KernelHost& host = KernelHost::Current();
    PDEVICE_OBJECT top = host.io().Top(pdo);
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::Host);
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_POWER;
    next->MinorFunction = minor;
    next->Parameters.Power.Type = type;
    next->Parameters.Power.State = state;
    if (type == SystemPowerState) {
        next->Parameters.Power.ShutdownType =
            state.SystemState == PowerSystemWorking    ? PowerActionNone
            : state.SystemState == PowerSystemShutdown ? PowerActionShutdown
                                                       : PowerActionSleep;
    }
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    if (!SendAndWait(
            irp, [&] { return CallDriver(top, irp); }, "power"))
        return STATUS_TIMEOUT;
    NTSTATUS status = irp->IoStatus.Status;
    host.io().FreeIrp(irp);
    return status;
}

NTSTATUS PowerManager::SendSystemRequest(PDEVICE_OBJECT pdo, UCHAR minor,
                                         SYSTEM_POWER_STATE state) {
    POWER_STATE power{};
    power.SystemState = state;
    return Send(pdo, minor, SystemPowerState, power);
}

NTSTATUS PowerManager::SendDeviceRequest(PDEVICE_OBJECT pdo, UCHAR minor,
                                         DEVICE_POWER_STATE state) {
    POWER_STATE power{};
    power.DeviceState = state;
    return Send(pdo, minor, DevicePowerState, power);
}

// A refused query ends the sequence: the refusal is returned and no set request goes out.
NTSTATUS PowerManager::Sleep(PDEVICE_OBJECT pdo, SYSTEM_POWER_STATE state) {
    NTSTATUS status = SendSystemRequest(pdo, IRP_MN_QUERY_POWER, state);
    if (!NT_SUCCESS(status)) return status;
    return SendSystemRequest(pdo, IRP_MN_SET_POWER, state);
}

NTSTATUS PowerManager::Wake(PDEVICE_OBJECT pdo) {
    return SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemWorking);
}

DEVICE_POWER_STATE PowerManager::ReportedDeviceState(PDEVICE_OBJECT device) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Reported.find(device);
    return it == m_Reported.end() ? PowerDeviceUnspecified : it->second;
}

int PowerManager::QueuedRequests() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    int count = 0;
    // ReleaseSlot leaves emptied queues in the map; they add 0 here.
    for (const auto& [slot, queue] : m_Waiting) count += static_cast<int>(queue.size());
    return count;
}

// Returns a copy in request order; entries stay after their requests have finished.
std::vector<std::pair<UCHAR, DEVICE_POWER_STATE>> PowerManager::RequestedIrps() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Requested;
}

}  // namespace kvo::usbhost

using kvo::usbhost::KernelHost;

extern "C" {

// The kernel entry points that drivers call; this one and those below forward to the current
// host's power manager.
void PoStartNextPowerIrp(PIRP irp) {
    KernelHost::Current().power().StartNext(irp);
}

NTSTATUS PoCallDriver(PDEVICE_OBJECT device, PIRP irp) {
    return KernelHost::Current().power().CallDriver(device, irp);
}

NTSTATUS PoRequestPowerIrp(PDEVICE_OBJECT device, UCHAR minorFunction, POWER_STATE state,
                           PREQUEST_POWER_COMPLETE completion, PVOID context, PIRP* irp) {
    return KernelHost::Current().power().RequestPowerIrp(device, minorFunction, state, completion,
                                                         context, irp);
}

POWER_STATE PoSetPowerState(PDEVICE_OBJECT device, POWER_STATE_TYPE type, POWER_STATE state) {
    return KernelHost::Current().power().SetPowerState(device, type, state);
}

}  // extern "C"
