// Power: the driver owns its reader's power policy. A system request asks
// for the matching device request; the machine below walks each request
// through forwarding, the device request and completion.

#include "drivers/usbreader/power.h"

namespace usbreader {

namespace {

// HandlePowerEvent's return value before any action has chosen one.
constexpr NTSTATUS kUnset = static_cast<NTSTATUS>(0xFFFFFFFF);

constexpr unsigned char kFirstAction[kPowerStates][3] = {
    {1, 0, 0},   // 0 new context
    {0, 4, 0},   // 1 system power-up, system request forwarded
    {0, 0, 10},  // 2 system power-up, device request requested
    {0, 0, 11},  // 3 system power-down, device request requested first
    {0, 5, 0},   // 4 system power-down, system request forwarded
    {0, 12, 0},  // 5 device set-power to more power, forwarded
    {0, 8, 0},   // 6 device set-power to less or equal power, forwarded
    {0, 0, 14},  // 7 (no action enters it)
    {0, 0, 15},  // 8 (no action enters it)
    {0, 16, 0},  // 9 device query-power for more power, forwarded
    {0, 18, 0},  // 10 device query-power for less or equal power, forwarded
    {0, 0, 2},   // 11 device request being sorted
    {0, 0, 0},   // 12 finished
};

// What an invalid pair does: finish the request as failed, never leave it pending.
constexpr int kInvalidPair = 0;

}  // namespace

int FirstPowerAction(LONG state, int event) {
    if (state < 0 || state >= kPowerStates || event < 0 || event > 2) return kInvalidPair;
    return kFirstAction[state][event];
}

NTSTATUS HandlePowerEvent(POWER_CONTEXT* ctx, int event) {
    NTSTATUS status = kUnset;
    PIRP irp = ctx->irp;
    PDEVICE_EXTENSION pdx = ctx->pdx;
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    const POWER_STATE requested = stack->Parameters.Power.State;
    const bool setPower = stack->MinorFunction == IRP_MN_SET_POWER;

    int action = FirstPowerAction(ctx->state, event);
    for (;;) {
        switch (action) {
            case kInvalidPair:
                status = STATUS_UNSUCCESSFUL;
                ctx->status = STATUS_UNSUCCESSFUL;
                // Back from below, the request completes on its own with this status.
                if (event == kMainIrpComplete) irp->IoStatus.Status = STATUS_UNSUCCESSFUL;
                action = 8;
                break;
            case 1:
                status = STATUS_PENDING;
                IoMarkIrpPending(irp);
                // The dispatch routine's own hold keeps the device here: this one
                // cannot fail, and lasts until the request is finished.
                InterlockedIncrement(&pdx->UsageCount);
                if (stack->Parameters.Power.Type == DevicePowerState) {
                    ctx->state = 11;
                    action = 2;
                } else if (requested.SystemState < pdx->SystemPower) {
                    ctx->state = 1;
                    action = 3;
                } else {
                    ctx->state = 3;
                    action = 6;
                }
                break;
            case 2:
                if (setPower) {
                    if (requested.DeviceState < pdx->DevicePower) {
                        ctx->state = 5;
                        action = 3;
                    } else {
                        action = 13;
                    }
                } else if (requested.DeviceState < pdx->DevicePower) {
                    ctx->state = 9;
                    action = 3;
                } else {
                    action = 17;
                }
                break;
            case 3:
                IoCopyCurrentIrpStackLocationToNext(irp);
                IoSetCompletionRoutine(irp, MainCompletionRoutine, ctx, TRUE, TRUE, TRUE);
                SafePoCallDriver(pdx->DeviceObject, irp);
                // The request may be finished and the context freed by now.
                return status;
            case 4:
                if (!NT_SUCCESS(ctx->status)) {
                    action = 8;
                    break;
                }
                if (setPower) pdx->SystemPower = requested.SystemState;
                ctx->state = 2;
                status = STATUS_MORE_PROCESSING_REQUIRED;
                action = 6;
                break;
            case 5:
                if (setPower) pdx->SystemPower = requested.SystemState;
                action = 8;
                break;
            case 6:
                if (requested.SystemState == PowerSystemWorking) {
                    ctx->devstate = PowerDeviceD0;
                } else {
                    DEVICE_POWER_STATE mapped =
                        pdx->Capabilities.DeviceState[requested.SystemState];
                    ctx->devstate = mapped < PowerDeviceD3 ? PowerDeviceD3 : mapped;
                }
                ctx->MinorFunction = stack->MinorFunction;
                action = 7;
                break;
            case 7: {
                if constexpr (kVariant.x86) {
                    // The first edition of Windows 98 does not send a device
                    // request for the state the device is already in.
                    if (pdx->IsWin98 && ctx->devstate == pdx->DevicePower) {
                        ctx->status = STATUS_SUCCESS;
                        action = FirstPowerAction(ctx->state, kAsyncIrpComplete);
                        break;
                    }
                }
                POWER_STATE state;
                state.DeviceState = ctx->devstate;
                NTSTATUS asked = PoRequestPowerIrp(pdx->PhysicalDeviceObject, ctx->MinorFunction,
                                                   state, PoCompletionRoutine, ctx, nullptr);
                // Its completion may already have finished the request and freed the context.
                if (NT_SUCCESS(asked)) return status;
                ctx->status = asked;
                action = 8;
                break;
            }
            case 8:
                PoStartNextPowerIrp(irp);
                if (event == kMainIrpComplete) {
                    status = ctx->status;
                } else {
                    irp->IoStatus.Status = ctx->status;
                    IoCompleteRequest(irp, IO_NO_INCREMENT);
                }
                UnlockDevice(pdx->DeviceObject);
                action = 9;
                break;
            case 9:
                ctx->state = kPowerFinished;
                FreePool(ctx);
                return status;
            case 10:
                if (status == kUnset) status = STATUS_SUCCESS;
                action = 8;
                break;
            case 11:
                if (status == kUnset) status = STATUS_SUCCESS;
                if (!NT_SUCCESS(ctx->status)) {
                    action = 8;
                    break;
                }
                ctx->state = 4;
                action = 3;
                break;
            case 12:
                if (!NT_SUCCESS(ctx->status) || !setPower) {
                    action = 8;
                    break;
                }
                ctx->oldpower = pdx->DevicePower;
                pdx->DevicePower = requested.DeviceState;
                status = STATUS_MORE_PROCESSING_REQUIRED;
                action = 15;
                break;
            case 13:
                action = 14;
                break;
            case 14:
                if (event == kAsyncIrpComplete) status = STATUS_SUCCESS;
                ctx->state = 6;
                // Less power: the device state drops before the request goes down.
                if (requested.DeviceState > pdx->DevicePower)
                    pdx->DevicePower = requested.DeviceState;
                action = 3;
                break;
            case 15:
                if (event == kAsyncIrpComplete) status = STATUS_SUCCESS;
                action = 8;
                break;
            case 16:
                action = 8;
                break;
            case 17:
                ctx->state = 10;
                action = 3;
                break;
            case 18:
                // Kept as it always was: the lower drivers' refusal of a
                // query for less power counts as success here.
                if (ctx->status == STATUS_INVALID_PARAMETER) ctx->status = STATUS_SUCCESS;
                action = 8;
                break;
            default:
                action = kInvalidPair;
                break;
        }
    }
}

NTSTATUS MainCompletionRoutine(PDEVICE_OBJECT, PIRP irp, PVOID context) {
    auto* ctx = static_cast<POWER_CONTEXT*>(context);
    ctx->status = irp->IoStatus.Status;
    return HandlePowerEvent(ctx, kMainIrpComplete);
}

void PoCompletionRoutine(PDEVICE_OBJECT, UCHAR, POWER_STATE, PVOID context,
                         PIO_STATUS_BLOCK ioStatus) {
    auto* ctx = static_cast<POWER_CONTEXT*>(context);
    ctx->status = ioStatus->Status;
    HandlePowerEvent(ctx, kAsyncIrpComplete);
}

void PassivePowerCall(PVOID context) {
    auto irp = static_cast<PIRP>(context);
    PoCallDriver(IoGetNextIrpStackLocation(irp)->DeviceObject, irp);
}

NTSTATUS SafePoCallDriver(PDEVICE_OBJECT fdo, PIRP irp) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    if constexpr (kVariant.x86) {
        // That system takes power calls at passive level only: send it from a worker.
        if (pdx->IsWin98 && KeGetCurrentIrql() > PASSIVE_LEVEL) {
            IoMarkIrpPending(irp);
            IoGetNextIrpStackLocation(irp)->DeviceObject = pdx->LowerDeviceObject;
            static_assert(sizeof(WORK_QUEUE_ITEM) <= sizeof irp->Tail.Overlay.DriverContext);
            auto item = reinterpret_cast<PWORK_QUEUE_ITEM>(irp->Tail.Overlay.DriverContext);
            ExInitializeWorkItem(item, PassivePowerCall, irp);
            ExQueueWorkItem(item, DelayedWorkQueue);
            return STATUS_PENDING;
        }
    }
    return PoCallDriver(pdx->LowerDeviceObject, irp);
}

NTSTATUS DefaultPowerHandler(PDEVICE_EXTENSION pdx, PIRP irp) {
    PoStartNextPowerIrp(irp);
    IoSkipCurrentIrpStackLocation(irp);
    return PoCallDriver(pdx->LowerDeviceObject, irp);
}

NTSTATUS DispatchPower(PDEVICE_OBJECT fdo, PIRP irp) {
    if (!LockDevice(fdo)) {
        // Even refused, a power request lets the next one through.
        PoStartNextPowerIrp(irp);
        return CompleteRequest(irp, STATUS_DELETE_PENDING, 0);
    }
    PDEVICE_EXTENSION pdx = Extension(fdo);
    UCHAR minor = IoGetCurrentIrpStackLocation(irp)->MinorFunction;
    NTSTATUS status;
    if (minor == IRP_MN_SET_POWER || minor == IRP_MN_QUERY_POWER) {
        auto* ctx = static_cast<POWER_CONTEXT*>(AllocatePool(sizeof(POWER_CONTEXT)));
        if (ctx == nullptr) {
            PoStartNextPowerIrp(irp);
            status = CompleteRequest(irp, STATUS_INSUFFICIENT_RESOURCES, 0);
        } else {
            RtlZeroMemory(ctx, sizeof(POWER_CONTEXT));
            ctx->pdx = pdx;
            ctx->irp = irp;
            status = HandlePowerEvent(ctx, kNewRequest);
        }
    } else {
        status = DefaultPowerHandler(pdx, irp);
    }
    UnlockDevice(fdo);
    return status;
}

}  // namespace usbreader
