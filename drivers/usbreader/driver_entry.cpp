// Driver entry, device objects and their names, open and close.

#include "drivers/usbreader/driver.h"

namespace usbreader {

// The first edition of Windows 98 (no WDM 1.10): asked once at entry, x86 builds only.
BOOLEAN g_IsWin98 = FALSE;

// Nothing to undo: DriverEntry allocates nothing, and RemoveDevice cleans up per device. The
// routine must still exist, because a driver without one cannot be unloaded.
void Unload(PDRIVER_OBJECT) {}

// Failure comes in two forms that AddDevice tells apart by *device: null when the device object
// was not made, non-null when only the symbolic link failed and the caller has to delete the
// device.
NTSTATUS CreateDeviceObject(PDRIVER_OBJECT driver, PDEVICE_OBJECT* device, int instance) {
    WCHAR deviceName[kNameCharacters];
    WCHAR dosName[kNameCharacters];
    // A base name of X and instance 2 give \Device\X-2 here and \DosDevices\X-2 below.
    RtlStringCchPrintfW(deviceName, kNameCharacters, u"\\Device\\%ws-%d", kVariant.baseName,
                        instance);
    RtlStringCchPrintfW(dosName, kNameCharacters, u"\\DosDevices\\%ws-%d", kVariant.baseName,
                        instance);
    UNICODE_STRING deviceText;
    UNICODE_STRING dosText;
    // Both strings only point into the local arrays, so neither may be kept after return.
    RtlInitUnicodeString(&deviceText, deviceName);
    RtlInitUnicodeString(&dosText, dosName);
    *device = nullptr;
    // Fails when another device already holds the name, which sends AddDevice on to the next
    // number.
    NTSTATUS status = IoCreateDevice(driver, sizeof(DEVICE_EXTENSION), &deviceText,
                                     FILE_DEVICE_UNKNOWN, 0, FALSE, device);
    if (!NT_SUCCESS(status)) return status;
    status = IoCreateSymbolicLink(&dosText, &deviceText);
    PDEVICE_EXTENSION pdx = Extension(*device);
    // RemoveDevice needs the DOS name to delete the link, long after this stack frame is gone.
    RtlCopyMemory(pdx->DosDeviceName, dosName, sizeof dosName);
    pdx->OpenHandles = 0;
    pdx->DeviceDescriptor = nullptr;
    pdx->InterfaceInformation = nullptr;
    pdx->ConfigurationHandle = nullptr;
    pdx->IsWin98 = g_IsWin98;
    return status;
}

// Tries the numbers from 0 to 7 and keeps the first whose device and link were both made. With all
// eight taken, the status of the last attempt is returned and no device is left behind.
NTSTATUS AddDevice(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo) {
    PDEVICE_OBJECT fdo = nullptr;
    NTSTATUS status = STATUS_UNSUCCESSFUL;
    for (int instance = 0; instance < kInstanceNumbers; ++instance) {
        status = CreateDeviceObject(driver, &fdo, instance);
        if (NT_SUCCESS(status)) break;
        // The device was made but its link was not: free the name for the next reader.
        if (fdo != nullptr) {
            IoDeleteDevice(fdo);
            fdo = nullptr;
        }
    }
    if (!NT_SUCCESS(status)) return status;

    // Direct I/O set here governs read and write requests; control codes carry their own buffering
    // method in their low two bits.
    fdo->Flags |= DO_DIRECT_IO | DO_POWER_PAGABLE;
    PDEVICE_EXTENSION pdx = Extension(fdo);
    pdx->PhysicalDeviceObject = pdo;
    pdx->DeviceObject = fdo;
    pdx->PnpState = kStopped;
    pdx->LowerDeviceObject = IoAttachDeviceToDeviceStack(fdo, pdo);
    pdx->LastFailedUrbStatus = 0;
    pdx->UsageCount = 1;
    KeInitializeEvent(&pdx->RemoveEvent, NotificationEvent, FALSE);
    pdx->DevicePower = PowerDeviceD0;
    pdx->SystemPower = PowerSystemWorking;
    POWER_STATE state;
    state.DeviceState = PowerDeviceD0;
    PoSetPowerState(fdo, DevicePowerState, state);
    // The mutexes and the list head must be ready before RegisterInterface, which takes
    // InterfaceListLock and walks the list at once.
    ExInitializeFastMutex(&pdx->InterfaceListLock);
    ExInitializeFastMutex(&pdx->InterfaceInformationLock);
    InitializeListHead(&pdx->InterfaceList);

    // Without an interface the reader is still reachable by its DOS name.
    RegisterInterface(pdx, &kVariant.interfaceGuid);

    // Left until the extension is filled in: while the flag is set the I/O manager refuses to open
    // the device, and outside DriverEntry the driver has to clear it itself.
    fdo->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}

// Interlocked, since handles may be opened and closed on several threads; IOCTL_GET_OPEN_COUNT
// reports the count.
NTSTATUS Create(PDEVICE_OBJECT fdo, PIRP irp) {
    InterlockedIncrement(&Extension(fdo)->OpenHandles);
    return CompleteRequest(irp, STATUS_SUCCESS, 0);
}

NTSTATUS Close(PDEVICE_OBJECT fdo, PIRP irp) {
    InterlockedDecrement(&Extension(fdo)->OpenHandles);
    return CompleteRequest(irp, STATUS_SUCCESS, 0);
}

// The order matters: the extension lives inside the device object, so all that is reached through
// pdx is released first, the device then leaves the stack, and IoDeleteDevice comes last.
void RemoveDevice(PDEVICE_OBJECT fdo) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    if (pdx->DeviceDescriptor != nullptr) {
        FreePool(pdx->DeviceDescriptor);
        pdx->DeviceDescriptor = nullptr;
    }
    // Drops only the extension's own reference; a KeptInterface still reading the copy keeps it
    // alive until it lets go.
    ForgetInterfaceCopy(pdx);
    UNICODE_STRING dosText;
    RtlInitUnicodeString(&dosText, pdx->DosDeviceName);
    IoDeleteSymbolicLink(&dosText);
    if (pdx->LowerDeviceObject != nullptr) IoDetachDevice(pdx->LowerDeviceObject);
    IoDeleteDevice(fdo);
}

}  // namespace usbreader

extern "C" NTSTATUS DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING) {
    using namespace usbreader;
    // The argument pair means WDM 1.10, so a system that offers less sets the flag to TRUE. x64
    // builds never ask.
    if constexpr (kVariant.x86) {
        g_IsWin98 = IoIsWdmVersionAvailable(1, 0x10) ? FALSE : TRUE;
    } else {
        g_IsWin98 = FALSE;
    }
    // Major functions not set here keep the I/O manager's default routine, which fails them as
    // invalid device requests.
    driver->MajorFunction[IRP_MJ_CREATE] = Create;
    driver->MajorFunction[IRP_MJ_CLOSE] = Close;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = ProcessIOCTL;
    driver->MajorFunction[IRP_MJ_PNP] = DispatchPnp;
    driver->MajorFunction[IRP_MJ_POWER] = DispatchPower;
    driver->DriverUnload = Unload;
    driver->DriverExtension->AddDevice = AddDevice;
    return STATUS_SUCCESS;
}
