// Request packets: allocation, stack locations, forwarding, completion and cancel.

#include <algorithm>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/power_manager.h"

namespace kvo::usbhost {

namespace {

// Moves a request packet down a device stack and back up. CurrentLocation starts one above the
// number of stack locations; CallDriver steps it down and enters the device's dispatch routine,
// and CompleteRequest steps it up again, running completion routines until one keeps the packet or
// the top is passed. Past the top the packet goes to its Owner, which must be set by then and
// either frees it or wakes a waiting thread. Cancel and driver compete for the cancel routine
// through atomic exchanges, so only one of them gets it.
constexpr ULONG kIrpTag = PoolTag("Irp ");

// A request built for a driver with IoBuildDeviceIoControlRequest: once
// finished, its status goes to the caller's block, its event is set and the
// packet freed. A request that failed at once, never pending, sets neither:
// its caller already has the status from IoCallDriver.
class BuiltRequestOwner final : public IRP_OWNER {
  public:
    void Finished(PIRP irp) override {
        // PendingReturned holds the mark of the topmost location here, the last one
        // CompleteRequest passed.
        bool report = irp->PendingReturned || NT_SUCCESS(irp->IoStatus.Status);
        if (report) {
            // The status is written before the event is set, because the waiter may read it, or
            // give up its memory, as soon as it wakes.
            if (irp->UserIosb != nullptr) *irp->UserIosb = irp->IoStatus;
            if (irp->UserEvent != nullptr) KeSetEvent(irp->UserEvent, 0, FALSE);
        }
        KernelHost::Current().io().FreeIrp(irp);
    }
};

BuiltRequestOwner g_builtRequests;

// Locations count from one: the top of a three-location packet is number 3, Stack[2]. There is no
// range check, so callers pass 1 to StackCount.
PIO_STACK_LOCATION Location(PIRP irp, int oneBased) {
    return &irp->Stack[oneBased - 1];
}

// The conditions are independent: a packet that was cancelled but still completed with success
// runs a routine registered only for cancel.
bool InvokesRoutine(UCHAR control, NTSTATUS status, bool cancelled) {
    return (NT_SUCCESS(status) && (control & SL_INVOKE_ON_SUCCESS) != 0) ||
           (!NT_SUCCESS(status) && (control & SL_INVOKE_ON_ERROR) != 0) ||
           (cancelled && (control & SL_INVOKE_ON_CANCEL) != 0);
}

NTSTATUS InvalidDeviceRequest(PDEVICE_OBJECT, PIRP irp) {
    irp->IoStatus.Status = STATUS_INVALID_DEVICE_REQUEST;
    irp->IoStatus.Information = 0;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    // Returns the constant and does not read the packet, which may be freed once it is completed.
    return STATUS_INVALID_DEVICE_REQUEST;
}

}  // namespace

PDRIVER_DISPATCH InvalidRequestHandler() {
    return &InvalidDeviceRequest;
}

void WaitingOwner::Finished(PIRP) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Finished = true;
    // Notifying under the lock keeps the waiter from returning and destroying this object before
    // notify_all is done.
    m_Done.notify_all();
}

bool WaitingOwner::WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> hold(m_Lock);
    // The predicate covers a request that finished before the wait began, as well as spurious
    // wakeups.
    return m_Done.wait_for(hold, limit, [&] { return m_Finished; });
}

bool WaitingOwner::Done() {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Finished;
}

bool SendAndWait(PIRP irp, const std::function<NTSTATUS()>& send, const std::string& kind,
                 NTSTATUS* returned) {
    // A safety net for a driver that never completes: the test reports it instead of hanging.
    constexpr auto kNeverCompleted = std::chrono::seconds(60);
    WaitingOwner owner;
    // Set before sending, since a driver may complete the packet inside the dispatch call.
    irp->Owner = &owner;
    NTSTATUS answer = send();
    if (returned != nullptr) *returned = answer;
    if (!owner.WaitFor(kNeverCompleted)) {
        KernelHost::Current().Violation("a " + kind + " request was never completed");
        return false;
    }
    // STATUS_PENDING promises no particular result, so only other answers are compared. The packet
    // can still be read because WaitingOwner does not free it.
    if (answer != STATUS_PENDING && answer != irp->IoStatus.Status) {
        KernelHost::Current().Violation(
            "a " + kind + " request returned a status other than the one it completed with");
    }
    return true;
}

// The packet and its stack locations share one zeroed block, so FreeIrp releases both and no
// location starts with a completion routine or flags. Sizes below 1 are raised to 1.
PIRP IoManager::AllocateIrp(CCHAR stackSize, Pool::Origin origin) {
    if (stackSize < 1) stackSize = 1;
    size_t bytes = sizeof(IRP) + stackSize * sizeof(IO_STACK_LOCATION);
    auto* block =
        static_cast<unsigned char*>(KernelHost::Current().pool().Allocate(bytes, kIrpTag, origin));
    if (block == nullptr) return nullptr;
    std::fill(block, block + bytes, 0);
    auto* irp = reinterpret_cast<PIRP>(block);
    irp->Stack = reinterpret_cast<IO_STACK_LOCATION*>(block + sizeof(IRP));
    irp->StackCount = stackSize;
    // One above the top: with three locations this is 4, and the first CallDriver steps to 3.
    irp->CurrentLocation = static_cast<CCHAR>(stackSize + 1);
    irp->RequestorMode = KernelMode;
    return irp;
}

void IoManager::FreeIrp(PIRP irp) {
    KernelHost::Current().pool().Free(irp);
}

NTSTATUS IoManager::CallDriver(PDEVICE_OBJECT device, PIRP irp, bool powerCall) {
    // At 1 the lowest location is already in use. A one-location packet starts at 2, so it can be
    // sent once and not forwarded to a further location.
    if (irp->CurrentLocation <= 1) {
        KeBugCheckEx(BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS, reinterpret_cast<ULONG_PTR>(irp), 0, 0,
                     0);
    }
    --irp->CurrentLocation;
    PIO_STACK_LOCATION stack = Location(irp, irp->CurrentLocation);
    // Kept for the way back: completion and cancel routines are given the device from here.
    stack->DeviceObject = device;
    // A power request sent the wrong way is reported but still delivered.
    if (stack->MajorFunction == IRP_MJ_POWER && !powerCall) {
        KernelHost::Current().Violation(
            "a power request was sent with IoCallDriver, not PoCallDriver");
    }
    if (stack->MajorFunction > IRP_MJ_MAXIMUM_FUNCTION) {
        KeBugCheckEx(BUGCHECK_INVALID_KERNEL_OBJECT, reinterpret_cast<ULONG_PTR>(irp), 4, 0, 0);
    }
    PDRIVER_DISPATCH dispatch = device->DriverObject->MajorFunction[stack->MajorFunction];
    // The packet may be completed and freed inside the dispatch routine, so nothing here touches
    // it afterwards.
    return dispatch(device, irp);
}

void IoManager::CompleteRequest(PIRP irp) {
    // A finished packet is left at StackCount + 2, so completing it again stops here: with two
    // locations, 3 is still accepted and 4 is not. STATUS_PENDING is no final status.
    if (irp->CurrentLocation > irp->StackCount + 1 || irp->IoStatus.Status == STATUS_PENDING) {
        KeBugCheckEx(BUGCHECK_MULTIPLE_IRP_COMPLETE_REQUESTS, reinterpret_cast<ULONG_PTR>(irp),
                     static_cast<ULONG_PTR>(irp->IoStatus.Status), 0, 0);
    }
    if (CurrentIrql() > DISPATCH_LEVEL) {
        KeBugCheckEx(BUGCHECK_IRQL_NOT_LESS_OR_EQUAL, CurrentIrql(), 0, 0, 0);
    }
    // The walk starts at the current location, so a packet kept by a completion routine resumes
    // from there when it is completed again.
    while (irp->CurrentLocation <= irp->StackCount) {
        PIO_STACK_LOCATION stack = Location(irp, irp->CurrentLocation);
        irp->PendingReturned = (stack->Control & SL_PENDING_RETURNED) != 0;
        // The routine in this location belongs to the driver above, which stored it with
        // IoSetCompletionRoutine.
        PIO_COMPLETION_ROUTINE routine = stack->CompletionRoutine;
        PVOID context = stack->Context;
        UCHAR control = stack->Control;
        KernelHost::Current().power().LeavingLocation(irp, stack);
        // Stepping up first makes the routine's own driver location current while it runs. Past
        // the top there is no such location, and the routine gets a null device.
        ++irp->CurrentLocation;
        bool top = irp->CurrentLocation > irp->StackCount;
        bool cancelled = __atomic_load_n(&irp->Cancel, __ATOMIC_SEQ_CST) != 0;
        if (routine != nullptr && InvokesRoutine(control, irp->IoStatus.Status, cancelled)) {
            PDEVICE_OBJECT upper =
                top ? nullptr : Location(irp, irp->CurrentLocation)->DeviceObject;
            // After this answer the packet belongs to the routine's driver:
            // it may be completed again, or freed, before we return.
            if (routine(upper, irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
        } else if (irp->PendingReturned && !top) {
            // No routine ran to pass the pending mark up, so it is copied here. A routine that
            // does run must do this itself with IoMarkIrpPending.
            Location(irp, irp->CurrentLocation)->Control |= SL_PENDING_RETURNED;
        }
    }
    // Marked as finished before the owner is called, because the owner may free the packet.
    irp->CurrentLocation = static_cast<CCHAR>(irp->StackCount + 2);
    irp->Owner->Finished(irp);
}

}  // namespace kvo::usbhost

using kvo::usbhost::KernelHost;
using kvo::usbhost::Pool;

extern "C" {

// Owner is left null. Unless one is set, a completion routine must keep the packet by returning
// STATUS_MORE_PROCESSING_REQUIRED, and the driver frees it.
PIRP IoAllocateIrp(CCHAR stackSize, BOOLEAN) {
    return KernelHost::Current().io().AllocateIrp(stackSize, Pool::Origin::KernelForDriver);
}

void IoFreeIrp(PIRP irp) {
    KernelHost::Current().io().FreeIrp(irp);
}

PIRP IoBuildDeviceIoControlRequest(ULONG code, PDEVICE_OBJECT device, PVOID inputBuffer,
                                   ULONG inputLength, PVOID outputBuffer, ULONG outputLength,
                                   BOOLEAN internal, PKEVENT event, PIO_STATUS_BLOCK ioStatus) {
    if (IoctlMethod(code) != METHOD_NEITHER && (inputLength != 0 || outputLength != 0)) {
        // Only the hub's internal requests are built here, and they carry no buffers.
        KernelHost::Current().Violation("built request with buffers other than METHOD_NEITHER");
    }
    // Sized for the given device and those below it, so the packet must be sent to that device or
    // one no higher in its stack.
    PIRP irp =
        KernelHost::Current().io().AllocateIrp(device->StackSize, Pool::Origin::KernelForDriver);
    if (irp == nullptr) return nullptr;
    // Fills the location that the coming IoCallDriver will step down to.
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = internal ? IRP_MJ_INTERNAL_DEVICE_CONTROL : IRP_MJ_DEVICE_CONTROL;
    next->Parameters.DeviceIoControl.IoControlCode = code;
    next->Parameters.DeviceIoControl.InputBufferLength = inputLength;
    next->Parameters.DeviceIoControl.OutputBufferLength = outputLength;
    next->Parameters.DeviceIoControl.Type3InputBuffer = inputBuffer;
    irp->AssociatedIrp.SystemBuffer = outputBuffer;
    irp->UserIosb = ioStatus;
    irp->UserEvent = event;
    irp->Owner = &kvo::usbhost::g_builtRequests;
    return irp;
}

NTSTATUS IoCallDriver(PDEVICE_OBJECT device, PIRP irp) {
    return KernelHost::Current().io().CallDriver(device, irp, false);
}

void IoCompleteRequest(PIRP irp, CCHAR) {
    KernelHost::Current().io().CompleteRequest(irp);
}

BOOLEAN IoCancelIrp(PIRP irp) {
    // The flag is set before the routine is taken, so a driver that stores its routine first and
    // then checks Cancel cannot miss the cancel.
    __atomic_store_n(&irp->Cancel, TRUE, __ATOMIC_SEQ_CST);
    PDRIVER_CANCEL routine = __atomic_exchange_n(&irp->CancelRoutine, nullptr, __ATOMIC_SEQ_CST);
    // FALSE means that no cancel routine ran here; the Cancel flag stays set all the same.
    if (routine == nullptr) return FALSE;
    kvo::usbhost::IrqlScope raised(DISPATCH_LEVEL);
    routine(IoGetCurrentIrpStackLocation(irp)->DeviceObject, irp);
    return TRUE;
}

// Returns the previous routine. A driver that clears its routine and gets null back knows that
// IoCancelIrp has already taken it.
PDRIVER_CANCEL IoSetCancelRoutine(PIRP irp, PDRIVER_CANCEL routine) {
    return __atomic_exchange_n(&irp->CancelRoutine, routine, __ATOMIC_SEQ_CST);
}

PIO_STACK_LOCATION IoGetCurrentIrpStackLocation(PIRP irp) {
    // A packet not yet sent, or already finished, stands above StackCount and has no current
    // location.
    if (irp->CurrentLocation < 1 || irp->CurrentLocation > irp->StackCount) {
        KeBugCheckEx(kvo::usbhost::BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS,
                     reinterpret_cast<ULONG_PTR>(irp), 1, 0, 0);
    }
    return &irp->Stack[irp->CurrentLocation - 1];
}

PIO_STACK_LOCATION IoGetNextIrpStackLocation(PIRP irp) {
    if (irp->CurrentLocation <= 1) {
        KeBugCheckEx(kvo::usbhost::BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS,
                     reinterpret_cast<ULONG_PTR>(irp), 2, 0, 0);
    }
    // One location below the current one: at 4 in a new three-location packet, this is Stack[2].
    return &irp->Stack[irp->CurrentLocation - 2];
}

void IoSkipCurrentIrpStackLocation(PIRP irp) {
    if (irp->CurrentLocation > irp->StackCount) {
        KeBugCheckEx(kvo::usbhost::BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS,
                     reinterpret_cast<ULONG_PTR>(irp), 3, 0, 0);
    }
    // Offsets the step down in CallDriver: from 2 to 3 and back to 2. The next driver reuses this
    // location, with the completion routine the driver above stored in it.
    ++irp->CurrentLocation;
}

void IoCopyCurrentIrpStackLocationToNext(PIRP irp) {
    PIO_STACK_LOCATION current = IoGetCurrentIrpStackLocation(irp);
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    // Stops before the completion routine, and the three fields below are cleared, so the routine
    // of the driver above does not run a second time for the lower location.
    std::memcpy(next, current, offsetof(IO_STACK_LOCATION, CompletionRoutine));
    next->Control = 0;
    next->CompletionRoutine = nullptr;
    next->Context = nullptr;
}

// Call this after IoCopyCurrentIrpStackLocationToNext, which clears the routine. After
// IoSkipCurrentIrpStackLocation it would overwrite the routine of the driver above.
void IoSetCompletionRoutine(PIRP irp, PIO_COMPLETION_ROUTINE routine, PVOID context,
                            BOOLEAN onSuccess, BOOLEAN onError, BOOLEAN onCancel) {
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->CompletionRoutine = routine;
    next->Context = context;
    next->Control = 0;
    if (onSuccess) next->Control |= SL_INVOKE_ON_SUCCESS;
    if (onError) next->Control |= SL_INVOKE_ON_ERROR;
    if (onCancel) next->Control |= SL_INVOKE_ON_CANCEL;
}

// Marks the current driver's location, which CompleteRequest reads on the way up, so it must be
// called before the packet can complete elsewhere.
void IoMarkIrpPending(PIRP irp) {
    IoGetCurrentIrpStackLocation(irp)->Control |= SL_PENDING_RETURNED;
}

// Maps nothing: it returns the address already stored in the MDL and ignores the priority.
PVOID MmGetSystemAddressForMdlSafe(PMDL mdl, ULONG) {
    return mdl->MappedSystemVa;
}

}  // extern "C"
