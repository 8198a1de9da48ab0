#pragma once
// The power manager: power requests of a kind (system or device) go to a
// device object one at a time, the next only after PoStartNextPowerIrp for
// the last; device power requests on a driver's demand; the states the
// drivers report; and the system's own set-power and query-power requests.

#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class PowerManager {
  public:
    NTSTATUS CallDriver(PDEVICE_OBJECT device, PIRP irp);
    void StartNext(PIRP irp);
    NTSTATUS RequestPowerIrp(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE state,
                             PREQUEST_POWER_COMPLETE completion, PVOID context, PIRP* irp);
    POWER_STATE SetPowerState(PDEVICE_OBJECT device, POWER_STATE_TYPE type, POWER_STATE state);
    // I/O manager: a power request is leaving a device's stack location.
    void LeavingLocation(PIRP irp, PIO_STACK_LOCATION stack);
    void Forget(PDEVICE_OBJECT device);

    // The system's requests to the stack above `pdo`; they return the final status.
    NTSTATUS SendSystemRequest(PDEVICE_OBJECT pdo, UCHAR minor, SYSTEM_POWER_STATE state);
    NTSTATUS SendDeviceRequest(PDEVICE_OBJECT pdo, UCHAR minor, DEVICE_POWER_STATE state);
    // The system's walk to sleep (query, then set) and back to working.
    NTSTATUS Sleep(PDEVICE_OBJECT pdo, SYSTEM_POWER_STATE state);
    NTSTATUS Wake(PDEVICE_OBJECT pdo);

    // For tests of a driver's power code: the request stands at `device` as
    // if sent there with PoCallDriver, without running the device's dispatch.
    void Arrive(PDEVICE_OBJECT device, PIRP irp);

    // The device state a driver last reported with PoSetPowerState.
    DEVICE_POWER_STATE ReportedDeviceState(PDEVICE_OBJECT device) const;
    // Requests waiting for a PoStartNextPowerIrp that has not come.
    int QueuedRequests() const;
    // Device power requests drivers asked for, in order: (minor, state).
    std::vector<std::pair<UCHAR, DEVICE_POWER_STATE>> RequestedIrps() const;

  private:
    using Slot = std::pair<PDEVICE_OBJECT, POWER_STATE_TYPE>;
    struct Queued {
        PDEVICE_OBJECT device;
        PIRP irp;
    };
    NTSTATUS Send(PDEVICE_OBJECT pdo, UCHAR minor, POWER_STATE_TYPE type, POWER_STATE state);
    void ReleaseSlot(const Slot& slot);

    mutable std::mutex m_Lock;
    std::map<Slot, PIRP> m_Active;
    std::map<Slot, std::deque<Queued>> m_Waiting;
    std::map<PDEVICE_OBJECT, DEVICE_POWER_STATE> m_Reported;
    std::vector<std::pair<UCHAR, DEVICE_POWER_STATE>> m_Requested;
};

}  // namespace kvo::usbhost
