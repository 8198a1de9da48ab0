// The I/O control interface: one row per code, served in the caller's thread.

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/ioctl_codes.h"

namespace usbreader {

namespace {

// What a handler needs from one request, filled once in ProcessIOCTL. The pointers are borrowed
// from the IRP and the device, so they hold only until the handler returns.
struct Request {
    PDEVICE_OBJECT fdo;
    PDEVICE_EXTENSION pdx;
    PIRP irp;
    ULONG inputLength;
    ULONG outputLength;
    PVOID buffer;  // the system buffer: input, and output of the buffered codes
};

using IoctlHandler = NTSTATUS (*)(const Request& r);

// Pairs a code with its handler. The handler returns the status and reports its byte count
// separately, through the IRP.
struct IoctlEntry {
    ULONG code;
    ULONG minimumOutput;  // a shorter output buffer fails before anything is done
    IoctlHandler handler;
};

// ProcessIOCTL sets the count to 0 beforehand and completes the request with what is found here,
// so a handler that never calls this returns no bytes.
void SetInformation(const Request& r, ULONG_PTR bytes) {
    r.irp->IoStatus.Information = bytes;
}

// The pipe index heads the input; callers that send less are refused first.
bool HasPipeIndex(const Request& r) {
    return r.inputLength >= sizeof(ULONG);
}

// Call only after HasPipeIndex has said yes, as the length is not checked again. The index is as
// the caller sent it, with no range check yet.
ULONG PipeIndex(const Request& r) {
    ULONG index;
    RtlCopyMemory(&index, r.buffer, sizeof index);
    return index;
}

// Writes four bytes without looking at the output length. The handlers using it have sizeof(ULONG)
// as their minimum in kIoctls, and a new one needs the same.
void PutLong(const Request& r, ULONG value) {
    RtlCopyMemory(r.buffer, &value, sizeof value);
    SetInformation(r, sizeof value);
}

// Having no kept information is not an error here: the caller gets success and 0 bytes. The
// reference held by info keeps the record in place during the copy even if another thread selects
// a new setting.
NTSTATUS GetInterfaceInfo(const Request& r) {
    KeptInterface info(r.pdx);
    if (info.get() == nullptr) return STATUS_SUCCESS;
    // The whole record or nothing; a buffer of exactly Length bytes is enough.
    if (r.outputLength < info->Length) return STATUS_UNSUCCESSFUL;
    RtlCopyMemory(r.buffer, info.get(), info->Length);
    SetInformation(r, info->Length);
    return STATUS_SUCCESS;
}

// Descriptor reads report success whatever happens; a failed read just returns 0 bytes.
NTSTATUS ReadDeviceDescriptor(const Request& r) {
    // GetDeviceDescriptor is given no length, so the room is guaranteed by this row's minimum in
    // kIoctls.
    SetInformation(r, GetDeviceDescriptor(r.fdo, r.buffer));
    return STATUS_SUCCESS;
}

NTSTATUS ReadConfigDescriptor(const Request& r) {
    SetInformation(r, IoctlGetConfigDescriptor(r.fdo, r.buffer, r.outputLength));
    return STATUS_SUCCESS;
}

NTSTATUS Nothing(const Request&) {
    return STATUS_SUCCESS;
}

// Succeeds whether or not the port was reset.
NTSTATUS ResetPort(const Request& r) {
    ResetParentPort(r.fdo);
    return STATUS_SUCCESS;
}

// Checks only that an index was sent; ResetPipe takes it as it came, and its status is the answer.
NTSTATUS ResetOnePipe(const Request& r) {
    if (!HasPipeIndex(r)) return STATUS_INVALID_PARAMETER;
    return ResetPipe(r.fdo, PipeIndex(r));
}

// Holds its reference to the kept copy until it returns, so the pipe handle is read from a record
// that cannot be freed meanwhile. The result of the abort itself is not reported.
NTSTATUS AbortOnePipe(const Request& r) {
    if (!HasPipeIndex(r)) return STATUS_INVALID_PARAMETER;
    KeptInterface info(r.pdx);
    if (info.get() == nullptr) return STATUS_UNSUCCESSFUL;
    ULONG index = PipeIndex(r);
    // KeepInterfaceCopy caps NumberOfPipes at what the copy holds, so passing this test also keeps
    // UsbdPipe inside the block. With three pipes, 2 is the last index taken.
    if (index >= info->NumberOfPipes) return STATUS_INVALID_PARAMETER;
    AbortPipe(r.fdo, UsbdPipe(info.get(), index)->PipeHandle);
    return STATUS_SUCCESS;
}

// Reports success even when the setting could not be chosen. A caller learns the setting in force
// from IOCTL_GET_INTERFACE_INFO.
NTSTATUS SelectAlternate(const Request& r) {
    // Byte 0 the interface number, byte 1 the alternate setting.
    if (r.inputLength < 2) return STATUS_INVALID_PARAMETER;
    auto bytes = static_cast<const UCHAR*>(r.buffer);
    SetInterface(r.fdo, bytes[0], bytes[1]);
    return STATUS_SUCCESS;
}

NTSTATUS ReadString(const Request& r) {
    // Byte 0 the string index, byte 1 unused, bytes 2 and 3 the language.
    if (r.inputLength < 4) return STATUS_INVALID_PARAMETER;
    if (r.outputLength == 0) return STATUS_INVALID_PARAMETER;
    auto bytes = static_cast<const UCHAR*>(r.buffer);
    UCHAR index = bytes[0];
    // Low byte first: 0x09, 0x04 give 0x0409.
    auto language = static_cast<USHORT>(bytes[2] | bytes[3] << 8);
    // Input and output share the buffer: the string overwrites its own request.
    ULONG read = GetStringDescriptor(r.fdo, index, language, r.buffer, r.outputLength);
    // Unlike the two descriptor reads above, an empty result here is a failure.
    if (read == 0) return STATUS_UNSUCCESSFUL;
    SetInformation(r, read);
    return STATUS_SUCCESS;
}

// Serves both transfer codes. The IRP is passed on whole, because with the direct methods the data
// buffer is not the system buffer held in Request.
NTSTATUS PipeTransfer(const Request& r) {
    return Read_Write(r.fdo, r.irp);
}

NTSTATUS ControlTransfer(const Request& r) {
    return VendorRequest(r.fdo, r.irp);
}

NTSTATUS LastUrbError(const Request& r) {
    PutLong(r, static_cast<ULONG>(ReadShared(&r.pdx->LastFailedUrbStatus)));
    return STATUS_SUCCESS;
}

// The row's minimum is the size of the same array, so the copy fits.
NTSTATUS Identification(const Request& r) {
    RtlCopyMemory(r.buffer, kVariant.identification, sizeof kVariant.identification);
    SetInformation(r, sizeof kVariant.identification);
    return STATUS_SUCCESS;
}

NTSTATUS OpenCount(const Request& r) {
    PutLong(r, static_cast<ULONG>(ReadShared(&r.pdx->OpenHandles)));
    return STATUS_SUCCESS;
}

NTSTATUS Cycle(const Request& r) {
    CyclePort(r.fdo);
    return STATUS_SUCCESS;
}

NTSTATUS PnpStateOf(const Request& r) {
    PutLong(r, static_cast<ULONG>(ReadShared(&r.pdx->PnpState)));
    return STATUS_SUCCESS;
}

// The first row with a matching code wins. Handlers that write a fixed size rely on their minimum
// being that size; a minimum of 0 leaves any length check to the handler.
constexpr IoctlEntry kIoctls[] = {
    {IOCTL_GET_INTERFACE_INFO, 0, GetInterfaceInfo},
    {IOCTL_GET_DEVICE_DESCRIPTOR, sizeof(USB_DEVICE_DESCRIPTOR), ReadDeviceDescriptor},
    {IOCTL_GET_CONFIG_DESCRIPTOR, 0, ReadConfigDescriptor},
    {IOCTL_NOTHING, 0, Nothing},
    {IOCTL_RESET_PARENT_PORT, 0, ResetPort},
    {IOCTL_RESET_PIPE, 0, ResetOnePipe},
    {IOCTL_ABORT_PIPE, 0, AbortOnePipe},
    {IOCTL_SET_INTERFACE, 0, SelectAlternate},
    {IOCTL_GET_STRING_DESCRIPTOR, 0, ReadString},
    {IOCTL_PIPE_TRANSFER_OUT_DIRECT, 0, PipeTransfer},
    {IOCTL_PIPE_TRANSFER_IN_DIRECT, 0, PipeTransfer},
    {IOCTL_VENDOR_REQUEST, 0, ControlTransfer},
    {IOCTL_GET_LAST_URB_ERROR, sizeof(ULONG), LastUrbError},
    {IOCTL_GET_IDENTIFICATION, sizeof kVariant.identification, Identification},
    {IOCTL_GET_OPEN_COUNT, sizeof(ULONG), OpenCount},
    {IOCTL_CYCLE_PORT, 0, Cycle},
    {IOCTL_GET_PNP_STATE, sizeof(ULONG), PnpStateOf},
};

}  // namespace

// Holds the remove lock while a handler runs, so that the device is not torn down under it. Each
// path completes the IRP exactly once.
NTSTATUS ProcessIOCTL(PDEVICE_OBJECT fdo, PIRP irp) {
    // No lock was gained, so this path must not reach UnlockDevice.
    if (!LockDevice(fdo)) return CompleteRequest(irp, STATUS_DELETE_PENDING, 0);
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    irp->IoStatus.Status = STATUS_SUCCESS;
    irp->IoStatus.Information = 0;
    Request r{fdo,
              Extension(fdo),
              irp,
              stack->Parameters.DeviceIoControl.InputBufferLength,
              stack->Parameters.DeviceIoControl.OutputBufferLength,
              irp->AssociatedIrp.SystemBuffer};
    // Stands when no row matches, which makes an unknown code an invalid parameter.
    NTSTATUS status = STATUS_INVALID_PARAMETER;
    for (const IoctlEntry& entry : kIoctls) {
        if (entry.code != stack->Parameters.DeviceIoControl.IoControlCode) continue;
        // With a minimum of 4, an output buffer of 3 bytes fails here and the handler never runs.
        status = r.outputLength < entry.minimumOutput ? STATUS_UNSUCCESSFUL : entry.handler(r);
        break;
    }
    // After this the extension may no longer be used; the completion below needs only the IRP.
    UnlockDevice(fdo);
    return CompleteRequest(irp, status, irp->IoStatus.Information);
}

}  // namespace usbreader
