// Plug and play: start, stop, removal, capabilities; the rest passes down.

#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

using PnpHandler = NTSTATUS (*)(PDEVICE_OBJECT fdo, PIRP irp);

LONG State(PDEVICE_EXTENSION pdx) {
    return ReadShared(&pdx->PnpState);
}
void SetState(PDEVICE_EXTENSION pdx, LONG state) {
    WriteShared(&pdx->PnpState, state);
}

// IoSkipCurrentIrpStackLocation lets the next driver use this driver's own stack location, so no
// completion routine can be set here. After IoCallDriver the request belongs to the driver below:
// callers return its status, STATUS_PENDING included, and must not touch irp again.
NTSTATUS PassDown(PDEVICE_OBJECT fdo, PIRP irp) {
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(Extension(fdo)->LowerDeviceObject, irp);
}

NTSTATUS DefaultPnpHandler(PDEVICE_OBJECT fdo, PIRP irp) {
    return PassDown(fdo, irp);
}

// The bus has to start the device before StartDevice can talk to it, so the request goes down and
// is waited for first. A failure below completes with that status before StartDevice or the
// interfaces are reached, and the state stays as it was.
NTSTATUS HandleStartDevice(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    NTSTATUS status = ForwardAndWait(fdo, irp);
    if (!NT_SUCCESS(status)) return CompleteRequest(irp, status, irp->IoStatus.Information);
    status = StartDevice(fdo);
    // Enabled even when the start failed: the outside library may rely on finding it.
    EnableAllInterfaces(pdx, TRUE);
    if (NT_SUCCESS(status)) SetState(pdx, kWorking);
    return CompleteRequest(irp, status, 0);
}

NTSTATUS HandleStopDevice(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    if (State(pdx) == kWorking) StopDevice(fdo, TRUE);
    SetState(pdx, kStopped);
    return PassDown(fdo, irp);
}

NTSTATUS HandleQueryStop(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    // In another state the query passes down with the state unchanged, so a later cancel finds no
    // stop pending.
    if (State(pdx) == kWorking) SetState(pdx, kStopPending);
    return PassDown(fdo, irp);
}

NTSTATUS HandleCancelStop(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    // A cancel can arrive with no stop pending, for instance on a device not yet started. It must
    // not turn kStopped into kWorking.
    if (State(pdx) != kStopPending) return PassDown(fdo, irp);
    NTSTATUS status = ForwardAndWait(fdo, irp);
    if (NT_SUCCESS(status)) SetState(pdx, kWorking);
    return CompleteRequest(irp, status, irp->IoStatus.Information);
}

NTSTATUS HandleQueryRemove(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    if constexpr (kVariant.x86) {
        // The first edition of Windows 98 removes a device with files still open.
        if (State(pdx) == kWorking && pdx->IsWin98 && ReadShared(&fdo->ReferenceCount) != 0) {
            // Completed here, the query does not reach the drivers below, and the state stays
            // kWorking.
            return CompleteRequest(irp, STATUS_DEVICE_BUSY, 0);
        }
    }
    // Saved before SetState overwrites it, because the query may find the device working or
    // stopped and the cancel has to restore the right one: kStopped, then kRemovePending, then
    // kStopped again.
    WriteShared(&pdx->PrevPnpState, State(pdx));
    SetState(pdx, kRemovePending);
    return PassDown(fdo, irp);
}

NTSTATUS HandleCancelRemove(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    if (State(pdx) != kRemovePending) return PassDown(fdo, irp);
    NTSTATUS status = ForwardAndWait(fdo, irp);
    // The old state returns after the drivers below have accepted the cancel; if they fail it,
    // kRemovePending stays.
    if (NT_SUCCESS(status)) SetState(pdx, ReadShared(&pdx->PrevPnpState));
    return CompleteRequest(irp, status, irp->IoStatus.Information);
}

NTSTATUS HandleSurpriseRemoval(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    SetState(pdx, kSurpriseRemoved);
    EnableAllInterfaces(pdx, FALSE);
    return PassDown(fdo, irp);
}

NTSTATUS HandleRemoveDevice(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    irp->IoStatus.Status = STATUS_SUCCESS;
    WriteShared(&pdx->Removing, 1);
    DeregisterAllInterfaces(pdx);
    SetState(pdx, kRemoved);
    // The status is kept in a local because irp may be gone once PassDown returns. The extension
    // is still needed for the unlocks and the wait, so RemoveDevice must come last.
    NTSTATUS status = PassDown(fdo, irp);
    // This request's hold and the first one; then wait for every other request to leave.
    UnlockDevice(fdo);
    UnlockDevice(fdo);
    KeWaitForSingleObject(&pdx->RemoveEvent, Executive, KernelMode, FALSE, nullptr);
    RemoveDevice(fdo);
    return status;
}

NTSTATUS HandleQueryCapabilities(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    PDEVICE_CAPABILITIES caps =
        IoGetCurrentIrpStackLocation(irp)->Parameters.DeviceCapabilities.Capabilities;
    if (caps->Version == 0) return PassDown(fdo, irp);
    NTSTATUS status = ForwardAndWait(fdo, irp);
    if (NT_SUCCESS(status)) {
        // Set after the drivers below have filled in the structure, so their answer cannot
        // overwrite it, and before the copy, so the kept version carries it too.
        caps->SurpriseRemovalOK = TRUE;
        pdx->Capabilities = *caps;
    }
    return CompleteRequest(irp, status, irp->IoStatus.Information);
}

constexpr UCHAR kHandledMinors = IRP_MN_SURPRISE_REMOVAL + 1;

// The position of a row is its minor code, so the filler rows hold SURPRISE_REMOVAL at 23. A row
// left out would shift the later ones and leave a null pointer at the end.
constexpr PnpHandler kPnpHandlers[kHandledMinors] = {
    HandleStartDevice,        // 0 START_DEVICE
    HandleQueryRemove,        // 1 QUERY_REMOVE_DEVICE
    HandleRemoveDevice,       // 2 REMOVE_DEVICE
    HandleCancelRemove,       // 3 CANCEL_REMOVE_DEVICE
    HandleStopDevice,         // 4 STOP_DEVICE
    HandleQueryStop,          // 5 QUERY_STOP_DEVICE
    HandleCancelStop,         // 6 CANCEL_STOP_DEVICE
    DefaultPnpHandler,        // 7
    DefaultPnpHandler,        // 8
    HandleQueryCapabilities,  // 9 QUERY_CAPABILITIES
    DefaultPnpHandler,        // 10
    DefaultPnpHandler,        // 11
    DefaultPnpHandler,        // 12
    DefaultPnpHandler,        // 13
    DefaultPnpHandler,        // 14
    DefaultPnpHandler,        // 15
    DefaultPnpHandler,        // 16
    DefaultPnpHandler,        // 17
    DefaultPnpHandler,        // 18
    DefaultPnpHandler,        // 19
    DefaultPnpHandler,        // 20
    DefaultPnpHandler,        // 21
    DefaultPnpHandler,        // 22
    HandleSurpriseRemoval,    // 23 SURPRISE_REMOVAL
};

}  // namespace

NTSTATUS DispatchPnp(PDEVICE_OBJECT fdo, PIRP irp) {
    if (!LockDevice(fdo)) return CompleteRequest(irp, STATUS_DELETE_PENDING, 0);
    // Read before the handler runs, because the request may be completed and freed by the time it
    // returns. Minor 24 is the first past the table and takes the default handler.
    UCHAR minor = IoGetCurrentIrpStackLocation(irp)->MinorFunction;
    PnpHandler handler = minor < kHandledMinors ? kPnpHandlers[minor] : DefaultPnpHandler;
    NTSTATUS status = handler(fdo, irp);
    // The removal handler lets go of its own hold: the device is gone by now.
    if (minor != IRP_MN_REMOVE_DEVICE) UnlockDevice(fdo);
    return status;
}

}  // namespace usbreader
