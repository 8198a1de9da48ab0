#pragma once
// The I/O manager's objects: device objects with their names, symbolic
// links and device interfaces, the stacks devices form, and the request
// packets that travel down them.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/usbhost/kernel.h"
#include "platform/usbhost/pool.h"

namespace kvo::usbhost {

class IoManager {
  public:
    ~IoManager();

    NTSTATUS CreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, const std::u16string& name,
                          DEVICE_TYPE type, ULONG characteristics, PDEVICE_OBJECT* device,
                          Pool::Origin origin);
    void DeleteDevice(PDEVICE_OBJECT device);
    bool IsDeleted(PDEVICE_OBJECT device) const;
    // The device a file object names holds it: its memory stays until the last is dropped.
    void Reference(PDEVICE_OBJECT device);
    void Dereference(PDEVICE_OBJECT device);
    // Called with a driver whose device object has just been freed.
    void OnDeviceFreed(std::function<void(PDRIVER_OBJECT)> hook);
    void ClearDeviceFreedHooks();
    // Live and delete-pending device objects of a driver.
    int DevicesOf(PDRIVER_OBJECT driver) const;

    NTSTATUS CreateLink(const std::u16string& link, const std::u16string& target,
                        Pool::Origin origin);
    NTSTATUS DeleteLink(const std::u16string& link);

    PDEVICE_OBJECT Attach(PDEVICE_OBJECT source, PDEVICE_OBJECT target);
    void Detach(PDEVICE_OBJECT lower);
    PDEVICE_OBJECT Top(PDEVICE_OBJECT device) const;
    // The bottom of the stack the device belongs to (the bus's device).
    PDEVICE_OBJECT Bottom(PDEVICE_OBJECT device) const;

    // Device interfaces need a physical device with an instance path.
    void SetInstancePath(PDEVICE_OBJECT pdo, const std::u16string& path);
    NTSTATUS RegisterInterface(PDEVICE_OBJECT pdo, const GUID& guid, PUNICODE_STRING linkName);
    NTSTATUS SetInterfaceState(const std::u16string& link, bool enable);
    // The enabled interfaces of a class, as user-mode paths ("\\?\...").
    std::vector<std::u16string> EnabledInterfaces(const GUID& guid) const;
    // Every registered interface of a physical device, enabled or not.
    std::vector<std::u16string> RegisteredInterfaces(PDEVICE_OBJECT pdo) const;

    // Follows links from a kernel or user-mode path to a device; null when none.
    PDEVICE_OBJECT Resolve(const std::u16string& path) const;
    bool NameExists(const std::u16string& name) const;
    bool LinkExists(const std::u16string& link) const;

    PIRP AllocateIrp(CCHAR stackSize, Pool::Origin origin);
    void FreeIrp(PIRP irp);
    // powerCall: sent by the power manager's call, the only right road for power requests.
    NTSTATUS CallDriver(PDEVICE_OBJECT device, PIRP irp, bool powerCall);
    void CompleteRequest(PIRP irp);

  private:
    struct DeviceRecord {
        std::u16string name;
        std::u16string instancePath;
        PDEVICE_OBJECT lower = nullptr;  // what this device was attached to
        bool deleted = false;
        // Devices attached to this one keep it, as the object manager's references do.
        int holds = 0;
    };
    struct LinkRecord {
        std::u16string target;
        void* charge = nullptr;  // the pool block the link object costs
    };
    struct InterfaceRecord {
        PDEVICE_OBJECT pdo;
        GUID guid;
        std::u16string link;
        bool enabled = false;
    };

    void FreeDeviceLocked(PDEVICE_OBJECT device, std::vector<PDRIVER_OBJECT>& freed);
    // Frees a deleted device nothing holds any more.
    void FreeIfUnheldLocked(PDEVICE_OBJECT device, std::vector<PDRIVER_OBJECT>& freed);
    void NotifyFreed(const std::vector<PDRIVER_OBJECT>& freed);

    mutable std::recursive_mutex m_Lock;
    std::unordered_map<PDEVICE_OBJECT, DeviceRecord> m_Devices;
    std::map<std::u16string, PDEVICE_OBJECT> m_Names;
    std::map<std::u16string, LinkRecord> m_Links;
    std::vector<InterfaceRecord> m_Interfaces;
    std::vector<std::function<void(PDRIVER_OBJECT)>> m_FreedHooks;
};

// What a driver object's unset major functions do: fail the request.
PDRIVER_DISPATCH InvalidRequestHandler();

// Object names compare without case, as the kernel's do.
std::u16string NameKey(const std::u16string& name);
// "\\DosDevices\\X", "\\??\\X", "\\\\.\\X" and "\\\\?\\X" all name "\\??\\X".
std::u16string CanonicalName(const std::u16string& name);
std::u16string GuidText(const GUID& guid);

}  // namespace kvo::usbhost
