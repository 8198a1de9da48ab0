#include "platform/usbhost/power_manager.h"

#include <chrono>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost {

namespace {

bool Serialised(UCHAR minor) {
    return minor == IRP_MN_SET_POWER || minor == IRP_MN_QUERY_POWER;
}

// A device power request a driver asked for: its routine hears the end.
class RequestedIrpOwner final : public IRP_OWNER {
  public:
    RequestedIrpOwner(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE state,
                      PREQUEST_POWER_COMPLETE completion, PVOID context)
        : pdo_(pdo), minor_(minor), state_(state), completion_(completion), context_(context) {}

    void Finished(PIRP irp) override {
        IO_STATUS_BLOCK status = irp->IoStatus;
        KernelHost::Current().io().FreeIrp(irp);
        if (completion_ != nullptr) completion_(pdo_, minor_, state_, context_, &status);
        delete this;
    }

  private:
    PDEVICE_OBJECT pdo_;
    UCHAR minor_;
    POWER_STATE state_;
    PREQUEST_POWER_COMPLETE completion_;
    PVOID context_;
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
        std::lock_guard<std::mutex> hold(lock_);
        auto active = active_.find(slot);
        if (active != active_.end() && active->second != irp) {
            next->Control |= SL_PENDING_RETURNED;
            waiting_[slot].push_back(Queued{device, irp});
            return STATUS_PENDING;
        }
        active_[slot] = irp;
    }
    return host.io().CallDriver(device, irp, true);
}

void PowerManager::Arrive(PDEVICE_OBJECT device, PIRP irp) {
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    {
        std::lock_guard<std::mutex> hold(lock_);
        active_[Slot{device, next->Parameters.Power.Type}] = irp;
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
    Slot slot{stack->DeviceObject, stack->Parameters.Power.Type};
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto active = active_.find(slot);
        if (active == active_.end() || active->second != irp) {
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
        std::lock_guard<std::mutex> hold(lock_);
        active_.erase(slot);
        auto waiting = waiting_.find(slot);
        if (waiting == waiting_.end() || waiting->second.empty()) return;
        next = waiting->second.front();
        waiting->second.pop_front();
        active_[slot] = next.irp;
    }
    KernelHost::Current().work().Post(
        [next] { KernelHost::Current().io().CallDriver(next.device, next.irp, true); });
}

void PowerManager::LeavingLocation(PIRP irp, PIO_STACK_LOCATION stack) {
    if (stack->MajorFunction != IRP_MJ_POWER || !Serialised(stack->MinorFunction)) return;
    Slot slot{stack->DeviceObject, stack->Parameters.Power.Type};
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto active = active_.find(slot);
        if (active == active_.end() || active->second != irp) return;
    }
    KernelHost::Current().Violation(
        "a power request was completed at a device without PoStartNextPowerIrp");
    ReleaseSlot(slot);
}

void PowerManager::Forget(PDEVICE_OBJECT device) {
    std::lock_guard<std::mutex> hold(lock_);
    reported_.erase(device);
    for (auto type : {SystemPowerState, DevicePowerState}) {
        active_.erase(Slot{device, type});
        waiting_.erase(Slot{device, type});
    }
}

NTSTATUS PowerManager::RequestPowerIrp(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE state,
                                       PREQUEST_POWER_COMPLETE completion, PVOID context,
                                       PIRP* irpOut) {
    KernelHost& host = KernelHost::Current();
    if (!Serialised(minor)) return STATUS_INVALID_PARAMETER;
    PDEVICE_OBJECT top = host.io().Top(pdo);
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::KernelForDriver);
    if (irp == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_POWER;
    next->MinorFunction = minor;
    next->Parameters.Power.Type = DevicePowerState;
    next->Parameters.Power.State = state;
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    irp->Owner = new RequestedIrpOwner(pdo, minor, state, completion, context);
    {
        std::lock_guard<std::mutex> hold(lock_);
        requested_.emplace_back(minor, state.DeviceState);
    }
    if (irpOut != nullptr) *irpOut = irp;
    if (host.PowerCallsNeedPassiveLevel() && CurrentIrql() > PASSIVE_LEVEL) {
        host.work().Post([top, irp] { KernelHost::Current().power().CallDriver(top, irp); });
    } else {
        CallDriver(top, irp);
    }
    return STATUS_PENDING;
}

POWER_STATE PowerManager::SetPowerState(PDEVICE_OBJECT device, POWER_STATE_TYPE type,
                                        POWER_STATE state) {
    std::lock_guard<std::mutex> hold(lock_);
    POWER_STATE previous{};
    if (type == DevicePowerState) {
        auto it = reported_.find(device);
        previous.DeviceState = it == reported_.end() ? PowerDeviceUnspecified : it->second;
        reported_[device] = state.DeviceState;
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

NTSTATUS PowerManager::Sleep(PDEVICE_OBJECT pdo, SYSTEM_POWER_STATE state) {
    NTSTATUS status = SendSystemRequest(pdo, IRP_MN_QUERY_POWER, state);
    if (!NT_SUCCESS(status)) return status;
    return SendSystemRequest(pdo, IRP_MN_SET_POWER, state);
}

NTSTATUS PowerManager::Wake(PDEVICE_OBJECT pdo) {
    return SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemWorking);
}

DEVICE_POWER_STATE PowerManager::ReportedDeviceState(PDEVICE_OBJECT device) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = reported_.find(device);
    return it == reported_.end() ? PowerDeviceUnspecified : it->second;
}

int PowerManager::QueuedRequests() const {
    std::lock_guard<std::mutex> hold(lock_);
    int count = 0;
    for (const auto& [slot, queue] : waiting_) count += static_cast<int>(queue.size());
    return count;
}

std::vector<std::pair<UCHAR, DEVICE_POWER_STATE>> PowerManager::RequestedIrps() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requested_;
}

}  // namespace kvo::usbhost

using kvo::usbhost::KernelHost;

extern "C" {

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
