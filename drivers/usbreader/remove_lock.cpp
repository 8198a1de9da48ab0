// The remove lock: every plug-and-play, power and device-control request
// holds it while it runs, so the device object outlives them all.

#include "drivers/usbreader/driver.h"

namespace usbreader {

BOOLEAN LockDevice(PDEVICE_OBJECT fdo) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    InterlockedIncrement(&pdx->UsageCount);
    if (ReadShared(&pdx->Removing) != 0) {
        if (InterlockedDecrement(&pdx->UsageCount) == 0) KeSetEvent(&pdx->RemoveEvent, 0, FALSE);
        return FALSE;
    }
    return TRUE;
}

void UnlockDevice(PDEVICE_OBJECT fdo) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    if (InterlockedDecrement(&pdx->UsageCount) == 0) KeSetEvent(&pdx->RemoveEvent, 0, FALSE);
}

NTSTATUS CompleteRequest(PIRP irp, NTSTATUS status, ULONG_PTR information) {
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

}  // namespace usbreader
