#pragma once
// The card-reader function driver: its device extension and routines.
// One source for four builds (build_variants.h).

#include "drivers/usbreader/build_variants.h"
#include "platform/usbhost/kernel.h"
#include "platform/usbhost/usb.h"

namespace usbreader {

// Plug-and-play states, as I/O control 0x22208C reports them.
enum PnpState : LONG {
    kStopped = 0,
    kWorking = 1,
    kStopPending = 2,
    kRemovePending = 3,
    kSurpriseRemoved = 4,
    kRemoved = 5
};

constexpr int kNameCharacters = 64;
constexpr int kInstanceNumbers = 8;

struct DEVICE_EXTENSION {
    PDEVICE_OBJECT PhysicalDeviceObject;
    PDEVICE_OBJECT LowerDeviceObject;
    USBD_CONFIGURATION_HANDLE ConfigurationHandle;
    PUSB_DEVICE_DESCRIPTOR DeviceDescriptor;           // pool, or null
    PUSBD_INTERFACE_INFORMATION InterfaceInformation;  // a counted copy (KeptInterface), or null
    LONG OpenHandles;
    WCHAR DosDeviceName[kNameCharacters];
    LONG LastFailedUrbStatus;
    // Remove lock: starts at 1; the remove event is set when it reaches 0.
    LONG UsageCount;
    KEVENT RemoveEvent;
    LONG Removing;
    PDEVICE_OBJECT DeviceObject;
    BOOLEAN IsWin98;
    DEVICE_CAPABILITIES Capabilities;
    DEVICE_POWER_STATE DevicePower;
    SYSTEM_POWER_STATE SystemPower;
    LONG PnpState;
    LONG PrevPnpState;
    LIST_ENTRY InterfaceList;
    FAST_MUTEX InterfaceListLock;
    // Guards the InterfaceInformation pointer while it is swapped or referenced,
    // and the ConfigurationHandle chosen with it.
    FAST_MUTEX InterfaceInformationLock;
};
using PDEVICE_EXTENSION = DEVICE_EXTENSION*;

struct INTERFACE_RECORD {
    LIST_ENTRY List;
    GUID Guid;
    UNICODE_STRING LinkName;
};

inline PDEVICE_EXTENSION Extension(PDEVICE_OBJECT fdo) {
    return static_cast<PDEVICE_EXTENSION>(fdo->DeviceExtension);
}

// Fields other threads read while one writes: whole-word atomic accesses.
inline LONG ReadShared(LONG volatile* field) {
    return InterlockedCompareExchange(field, 0, 0);
}
inline void WriteShared(LONG volatile* field, LONG value) {
    InterlockedExchange(field, value);
}

// ---- Pool: tagged "Wdm " on x86, untagged on x64 ----
PVOID AllocatePool(SIZE_T bytes);
void FreePool(PVOID block);

// ---- Entry, device objects, open and close ----
extern BOOLEAN g_IsWin98;
NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo);
NTSTATUS CreateDeviceObject(PDRIVER_OBJECT driver, PDEVICE_OBJECT* device, int instance);
NTSTATUS Create(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS Close(PDEVICE_OBJECT fdo, PIRP irp);
void Unload(PDRIVER_OBJECT driver);
void RemoveDevice(PDEVICE_OBJECT fdo);

// ---- Remove lock and completion ----
BOOLEAN LockDevice(PDEVICE_OBJECT fdo);
void UnlockDevice(PDEVICE_OBJECT fdo);
NTSTATUS CompleteRequest(PIRP irp, NTSTATUS status, ULONG_PTR information);

// ---- Device interfaces ----
NTSTATUS RegisterInterface(PDEVICE_EXTENSION pdx, const GUID* guid);
INTERFACE_RECORD* FindInterfaceRecord(PDEVICE_EXTENSION pdx, const GUID* guid);
void EnableAllInterfaces(PDEVICE_EXTENSION pdx, BOOLEAN enable);
void DeregisterAllInterfaces(PDEVICE_EXTENSION pdx);

// ---- The kept interface information ----
// A request's reference to the copy kept now (null when none): a copy
// replaced meanwhile stays until the last request reading it is done.
class KeptInterface {
  public:
    explicit KeptInterface(PDEVICE_EXTENSION pdx);
    ~KeptInterface();
    KeptInterface(const KeptInterface&) = delete;
    KeptInterface& operator=(const KeptInterface&) = delete;
    PUSBD_INTERFACE_INFORMATION get() const { return m_Info; }
    PUSBD_INTERFACE_INFORMATION operator->() const { return m_Info; }

  private:
    PUSBD_INTERFACE_INFORMATION m_Info;
};
// Keeps a copy of `info` in place of the one kept so far; FALSE without pool,
// the old one kept.
BOOLEAN KeepInterfaceCopy(PDEVICE_EXTENSION pdx, const USBD_INTERFACE_INFORMATION* info);
void ForgetInterfaceCopy(PDEVICE_EXTENSION pdx);

// ---- USB requests ----
NTSTATUS CallUSBD(PDEVICE_OBJECT fdo, PURB urb);
NTSTATUS OnRequestComplete(PDEVICE_OBJECT device, PIRP irp, PVOID event);
NTSTATUS ForwardAndWait(PDEVICE_OBJECT fdo, PIRP irp);
ULONG GetDeviceDescriptor(PDEVICE_OBJECT fdo, PVOID buffer);
ULONG IoctlGetConfigDescriptor(PDEVICE_OBJECT fdo, PVOID buffer, ULONG length);
ULONG GetStringDescriptor(PDEVICE_OBJECT fdo, UCHAR index, USHORT languageId, PVOID buffer,
                          ULONG length);
PUSB_CONFIGURATION_DESCRIPTOR GetConfigDescriptor(PDEVICE_OBJECT fdo);
NTSTATUS StartDevice(PDEVICE_OBJECT fdo);
NTSTATUS ConfigureDevice(PDEVICE_OBJECT fdo);
NTSTATUS SelectInterfaces(PDEVICE_OBJECT fdo, PUSB_CONFIGURATION_DESCRIPTOR configuration);
NTSTATUS SetInterface(PDEVICE_OBJECT fdo, UCHAR interfaceNumber, UCHAR alternateSetting);
NTSTATUS StopDevice(PDEVICE_OBJECT fdo, BOOLEAN deconfigure);
NTSTATUS Read_Write(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS VendorRequest(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS ResetPipe(PDEVICE_OBJECT fdo, ULONG pipeIndex);
NTSTATUS AbortPipe(PDEVICE_OBJECT fdo, USBD_PIPE_HANDLE pipe);
NTSTATUS ResetParentPort(PDEVICE_OBJECT fdo);
NTSTATUS CyclePort(PDEVICE_OBJECT fdo);

// ---- Dispatch ----
NTSTATUS ProcessIOCTL(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS DispatchPnp(PDEVICE_OBJECT fdo, PIRP irp);
NTSTATUS DispatchPower(PDEVICE_OBJECT fdo, PIRP irp);

}  // namespace usbreader

// The one symbol the host looks for, with the version block beside it.
extern "C" __attribute__((visibility("default"))) NTSTATUS DriverEntry(
    PDRIVER_OBJECT driver, PUNICODE_STRING registryPath);
