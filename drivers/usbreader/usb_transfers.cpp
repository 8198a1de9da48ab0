// Transfers on the reader's pipes, control requests of its class or vendor,
// and pipe resets and aborts.

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/ioctl_codes.h"

namespace usbreader {

namespace {

struct ControlFunction {
    ULONG selector;  // request type × 4, or-ed with the recipient
    USHORT function;
};

constexpr ControlFunction kControlFunctions[] = {
    {4, URB_FUNCTION_CLASS_DEVICE},     {5, URB_FUNCTION_CLASS_INTERFACE},
    {6, URB_FUNCTION_CLASS_ENDPOINT},   {7, URB_FUNCTION_CLASS_OTHER},
    {8, URB_FUNCTION_VENDOR_DEVICE},    {9, URB_FUNCTION_VENDOR_INTERFACE},
    {10, URB_FUNCTION_VENDOR_ENDPOINT}, {11, URB_FUNCTION_VENDOR_OTHER},
};

// The pipe request record lost its last field before version 0x200 of the driver interface.
USHORT PipeRequestSize() {
    USBD_VERSION_INFORMATION version;
    USBD_GetUSBDIVersion(&version);
    return sizeof(URB_PIPE_REQUEST) - (version.USBDI_Version <= 0x100 ? sizeof(ULONG) : 0);
}

NTSTATUS SendPipeRequest(PDEVICE_OBJECT fdo, USHORT function, USBD_PIPE_HANDLE pipe) {
    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_PIPE_REQUEST)));
    if (urb == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
    RtlZeroMemory(urb, sizeof(URB_PIPE_REQUEST));
    urb->UrbHeader.Length = PipeRequestSize();
    urb->UrbHeader.Function = function;
    urb->UrbPipeRequest.PipeHandle = pipe;
    NTSTATUS status = CallUSBD(fdo, urb);
    FreePool(urb);
    return status;
}

}  // namespace

NTSTATUS ResetPipe(PDEVICE_OBJECT fdo, ULONG pipeIndex) {
    KeptInterface info(Extension(fdo));
    if (info.get() == nullptr) return STATUS_UNSUCCESSFUL;
    if (pipeIndex >= info->NumberOfPipes) return STATUS_INVALID_PARAMETER;
    return SendPipeRequest(fdo, URB_FUNCTION_RESET_PIPE,
                           UsbdPipe(info.get(), pipeIndex)->PipeHandle);
}

NTSTATUS AbortPipe(PDEVICE_OBJECT fdo, USBD_PIPE_HANDLE pipe) {
    return SendPipeRequest(fdo, URB_FUNCTION_ABORT_PIPE, pipe);
}

NTSTATUS Read_Write(PDEVICE_OBJECT fdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    // The pipe index is the input: a shorter one was read beyond the caller's buffer.
    if (stack->Parameters.DeviceIoControl.InputBufferLength < sizeof(ULONG)) {
        return STATUS_INVALID_PARAMETER;
    }
    // Another caller may choose a new setting meanwhile: the pipe stays as checked.
    KeptInterface info(Extension(fdo));
    if (info.get() == nullptr) return STATUS_UNSUCCESSFUL;
    ULONG index;
    RtlCopyMemory(&index, irp->AssociatedIrp.SystemBuffer, sizeof index);
    if (index >= info->NumberOfPipes) return STATUS_INVALID_PARAMETER;
    const USBD_PIPE_INFORMATION* pipe = UsbdPipe(info.get(), index);
    if (pipe->PipeType != UsbdPipeTypeBulk && pipe->PipeType != UsbdPipeTypeInterrupt) {
        return STATUS_INVALID_PARAMETER;
    }
    if (pipe->PipeHandle == nullptr) return STATUS_UNSUCCESSFUL;
    ULONG length = stack->Parameters.DeviceIoControl.OutputBufferLength;
    if (length > pipe->MaximumTransferSize) return STATUS_INVALID_PARAMETER;

    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_BULK_OR_INTERRUPT_TRANSFER)));
    if (urb == nullptr) return STATUS_NO_MEMORY;
    RtlZeroMemory(urb, sizeof(URB_BULK_OR_INTERRUPT_TRANSFER));
    URB_BULK_OR_INTERRUPT_TRANSFER& transfer = urb->UrbBulkOrInterruptTransfer;
    transfer.Hdr.Length = sizeof(URB_BULK_OR_INTERRUPT_TRANSFER);
    transfer.Hdr.Function = URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER;
    transfer.PipeHandle = pipe->PipeHandle;
    // The endpoint, not the control code, says which way the data goes.
    transfer.TransferFlags = USBD_SHORT_TRANSFER_OK;
    if ((pipe->EndpointAddress & USB_ENDPOINT_DIRECTION_MASK) != 0) {
        transfer.TransferFlags |= USBD_TRANSFER_DIRECTION_IN;
    }
    transfer.TransferBufferLength = length;
    transfer.TransferBufferMDL = irp->MdlAddress;
    NTSTATUS status = CallUSBD(fdo, urb);
    if (NT_SUCCESS(status)) irp->IoStatus.Information = transfer.TransferBufferLength;
    FreePool(urb);
    return status;
}

NTSTATUS VendorRequest(PDEVICE_OBJECT fdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    if (stack->Parameters.DeviceIoControl.InputBufferLength != sizeof(VendorRequestSetup)) {
        return STATUS_INVALID_PARAMETER;
    }
    VendorRequestSetup setup;
    RtlCopyMemory(&setup, irp->AssociatedIrp.SystemBuffer, sizeof setup);
    ULONG selector = static_cast<ULONG>(setup.requestType) * 4 | setup.recipient;
    USHORT function = 0;
    for (const ControlFunction& f : kControlFunctions) {
        if (f.selector == selector) function = f.function;
    }
    if (function == 0) return STATUS_INVALID_PARAMETER;

    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_CONTROL_VENDOR_OR_CLASS_REQUEST)));
    if (urb == nullptr) return STATUS_NO_MEMORY;
    RtlZeroMemory(urb, sizeof(URB_CONTROL_VENDOR_OR_CLASS_REQUEST));
    URB_CONTROL_VENDOR_OR_CLASS_REQUEST& request = urb->UrbControlVendorClassRequest;
    request.Hdr.Length = sizeof(URB_CONTROL_VENDOR_OR_CLASS_REQUEST);
    request.Hdr.Function = function;
    request.TransferFlags = USBD_SHORT_TRANSFER_OK;
    if (setup.direction != 0) request.TransferFlags |= USBD_TRANSFER_DIRECTION_IN;
    request.TransferBufferLength = stack->Parameters.DeviceIoControl.OutputBufferLength;
    request.TransferBufferMDL = irp->MdlAddress;
    request.Request = setup.bRequest;
    request.Value = setup.wValue;
    request.Index = setup.wIndex;
    NTSTATUS status = CallUSBD(fdo, urb);
    if (NT_SUCCESS(status)) irp->IoStatus.Information = request.TransferBufferLength;
    FreePool(urb);
    return status;
}

}  // namespace usbreader
