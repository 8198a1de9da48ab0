// Requests down the USB stack: URB submission with its time-out, forwarding
// a request and waiting for it, and the hub's port requests.

#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

// A URB that has not completed after this long is cancelled (100 ns units, relative).
constexpr LONGLONG kUrbTimeout = -5LL * 10'000'000;

// A hub request without buffers, sent and waited for without limit.
NTSTATUS SendPortRequest(PDEVICE_OBJECT fdo, ULONG code) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    IO_STATUS_BLOCK ioStatus;
    PIRP irp = IoBuildDeviceIoControlRequest(code, pdx->LowerDeviceObject, nullptr, 0, nullptr, 0,
                                             TRUE, &event, &ioStatus);
    if (irp == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    NTSTATUS status = IoCallDriver(pdx->LowerDeviceObject, irp);
    if (status == STATUS_PENDING) {
        KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, nullptr);
        status = ioStatus.Status;
    }
    return status;
}

}  // namespace

NTSTATUS OnRequestComplete(PDEVICE_OBJECT, PIRP, PVOID event) {
    KeSetEvent(static_cast<PKEVENT>(event), IO_NO_INCREMENT, FALSE);
    // The request stays with the thread that waits for it.
    return STATUS_MORE_PROCESSING_REQUIRED;
}

NTSTATUS CallUSBD(PDEVICE_OBJECT fdo, PURB urb) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    IO_STATUS_BLOCK ioStatus;
    PIRP irp = IoBuildDeviceIoControlRequest(IOCTL_INTERNAL_USB_SUBMIT_URB, pdx->LowerDeviceObject,
                                             nullptr, 0, nullptr, 0, TRUE, &event, &ioStatus);
    if (irp == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    IoGetNextIrpStackLocation(irp)->Parameters.Others.Argument1 = urb;
    IoSetCompletionRoutine(irp, OnRequestComplete, &event, TRUE, TRUE, TRUE);

    NTSTATUS status = IoCallDriver(pdx->LowerDeviceObject, irp);
    if (status == STATUS_PENDING) {
        LARGE_INTEGER timeout;
        timeout.QuadPart = kUrbTimeout;
        if (KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, &timeout) ==
            STATUS_TIMEOUT) {
            IoCancelIrp(irp);
            KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, nullptr);
        }
        status = irp->IoStatus.Status;
    }

    // Hand the request back to the I/O manager, which frees it; it sets the
    // event again unless the call failed at once.
    KeClearEvent(&event);
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    if (NT_SUCCESS(status)) KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, nullptr);

    USBD_STATUS urbStatus = urb->UrbHeader.Status;
    if (urbStatus < 0) WriteShared(&pdx->LastFailedUrbStatus, urbStatus);
    if (NT_SUCCESS(status) && !USBD_SUCCESS(urbStatus)) return STATUS_UNSUCCESSFUL;
    return status;
}

NTSTATUS ForwardAndWait(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    KEVENT event;
    KeInitializeEvent(&event, NotificationEvent, FALSE);
    IoCopyCurrentIrpStackLocationToNext(irp);
    IoSetCompletionRoutine(irp, OnRequestComplete, &event, TRUE, TRUE, TRUE);
    NTSTATUS status = IoCallDriver(pdx->LowerDeviceObject, irp);
    if (status == STATUS_PENDING) {
        KeWaitForSingleObject(&event, Executive, KernelMode, FALSE, nullptr);
        status = irp->IoStatus.Status;
    }
    return status;
}

NTSTATUS ResetParentPort(PDEVICE_OBJECT fdo) {
    return SendPortRequest(fdo, IOCTL_INTERNAL_USB_RESET_PORT);
}

NTSTATUS CyclePort(PDEVICE_OBJECT fdo) {
    return SendPortRequest(fdo, IOCTL_INTERNAL_USB_CYCLE_PORT);
}

}  // namespace usbreader
