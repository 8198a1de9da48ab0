/*
 * Plays the part of a user-mode program: it opens devices by path, sends them control requests and
 * closes them. Each operation becomes an IRP sent to the top of the device's stack, and the caller
 * waits for its completion. Open handles live in a table under m_Lock, which is held only for
 * table access and not while a driver runs. An opened handle keeps a device reference, a file
 * object and a count with the plug-and-play manager, and Close gives them back.
 */
#include "platform/usbhost/user_side.h"

#include <algorithm>
#include <chrono>

#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/pnp_manager.h"
#include "platform/usbhost/pool.h"
#include "platform/usbhost/wide_text.h"

namespace kvo::usbhost {

namespace {

constexpr ULONG kBufferTag = PoolTag("SysB");
constexpr ULONG kMdlTag = PoolTag("Mdl ");

// Errors (severity 3) return nothing; success and warnings return the data.
bool ReturnsData(NTSTATUS status) {
    // Compared as unsigned because NTSTATUS is signed. A warning such as STATUS_BUFFER_OVERFLOW,
    // 0x80000005, passes here although NT_SUCCESS would reject it.
    return static_cast<ULONG>(status) < 0xC0000000u;
}

}  // namespace

UserSide::Opened UserSide::Open(const std::string& path) {
    return Open(Wide(path));
}

UserSide::Opened UserSide::Open(const std::u16string& path) {
    KernelHost& host = KernelHost::Current();
    PDEVICE_OBJECT named = host.io().Resolve(path);
    if (named == nullptr) return {STATUS_OBJECT_NAME_NOT_FOUND, kInvalidHandle};
    if (host.io().IsDeleted(named)) return {STATUS_DELETE_PENDING, kInvalidHandle};
    // Taken before the create request goes down and held while the handle is open. Close drops it,
    // or the failure branch below if the driver refuses the open.
    host.io().Reference(named);
    Handle handle{new FILE_OBJECT{named}, named, host.pnp().StackOf(host.io().Bottom(named))};
    NTSTATUS status = SendFileRequest(handle, IRP_MJ_CREATE);
    if (!NT_SUCCESS(status)) {
        host.io().Dereference(named);
        delete handle.file;
        return {status, kInvalidHandle};
    }
    // Reported only after the create request was accepted, so that it pairs with the one
    // HandleClosed in Close.
    host.pnp().HandleOpened(handle.stack);
    std::lock_guard<std::mutex> hold(m_Lock);
    // Numbers only count up, so a closed handle's number does not soon come to mean another
    // device.
    UserHandle id = m_Next++;
    m_Handles[id] = handle;
    return {status, id};
}

NTSTATUS UserSide::Close(UserHandle id) {
    Handle handle;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto it = m_Handles.find(id);
        if (it == m_Handles.end()) return STATUS_INVALID_PARAMETER;
        handle = it->second;
        // Finding and erasing under one lock lets a single caller win: a second Close of the same
        // number gets STATUS_INVALID_PARAMETER and sends nothing. The local copy serves the rest
        // of the work.
        m_Handles.erase(it);
    }
    KernelHost& host = KernelHost::Current();
    // Cleanup first, then close, as the I/O manager sends them.
    SendFileRequest(handle, IRP_MJ_CLEANUP);
    // The results of both requests are ignored, because a driver cannot refuse a close. The file
    // object must outlive them, as both carry a pointer to it.
    SendFileRequest(handle, IRP_MJ_CLOSE);
    host.io().Dereference(handle.named);
    delete handle.file;
    host.pnp().HandleClosed(handle.stack);
    return STATUS_SUCCESS;
}

void UserSide::CloseAll() {
    std::vector<UserHandle> ids;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // The numbers are copied first because Close takes the same lock, which is not recursive,
        // and erases from the map being walked.
        for (auto& [id, handle] : m_Handles) ids.push_back(id);
    }
    for (UserHandle id : ids) Close(id);
}

int UserSide::OpenHandles() {
    std::lock_guard<std::mutex> hold(m_Lock);
    return static_cast<int>(m_Handles.size());
}

std::vector<std::u16string> UserSide::InterfacePaths(const GUID& guid) {
    return KernelHost::Current().io().EnabledInterfaces(guid);
}

NTSTATUS UserSide::SendFileRequest(const Handle& handle, UCHAR major) {
    KernelHost& host = KernelHost::Current();
    // Looked up for each request rather than stored in the handle, so the request enters at
    // whatever device is on top now. That device's StackSize sets how many stack locations the IRP
    // gets.
    PDEVICE_OBJECT top = host.io().Top(handle.named);
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::Host);
    irp->RequestorMode = UserMode;
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = major;
    next->FileObject = handle.file;
    if (!SendAndWait(
            irp, [&] { return host.io().CallDriver(top, irp, false); }, "file")) {
        // The IRP is not freed here: it has not completed, and a driver may still hold it.
        return STATUS_TIMEOUT;
    }
    NTSTATUS status = irp->IoStatus.Status;
    host.io().FreeIrp(irp);
    return status;
}

// Sends one control request and waits for it. The transfer method encoded in the control code
// decides how the buffers reach the driver: through a copy, through an MDL or as the caller's bare
// pointer.
NTSTATUS UserSide::DeviceIoControl(UserHandle id, ULONG code, const void* input, ULONG inputLength,
                                   void* output, ULONG outputLength, ULONG* returned) {
    KernelHost& host = KernelHost::Current();
    // Cleared first, so an unknown handle or a timeout leaves 0 rather than an old count.
    if (returned != nullptr) *returned = 0;
    Handle handle;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto it = m_Handles.find(id);
        if (it == m_Handles.end()) return STATUS_INVALID_PARAMETER;
        handle = it->second;
    }
    PDEVICE_OBJECT top = host.io().Top(handle.named);
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::Host);
    irp->RequestorMode = UserMode;
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_DEVICE_CONTROL;
    next->FileObject = handle.file;
    next->Parameters.DeviceIoControl.IoControlCode = code;
    next->Parameters.DeviceIoControl.InputBufferLength = inputLength;
    next->Parameters.DeviceIoControl.OutputBufferLength = outputLength;
    ULONG method = IoctlMethod(code);
    void* system = nullptr;
    if (method == METHOD_BUFFERED) {
        // One system buffer for both directions, as long as the longer of the two.
        ULONG length = std::max(inputLength, outputLength);
        if (length > 0) {
            // With 8 bytes in and 64 out, this allocates 64. The driver's output overwrites the
            // input in place, so a driver has to read its input before it writes.
            system = host.pool().Allocate(length, kBufferTag, Pool::Origin::Host);
            if (inputLength > 0) std::memcpy(system, input, inputLength);
        }
    } else if (method == METHOD_IN_DIRECT || method == METHOD_OUT_DIRECT) {
        // Both direct methods are treated alike: the input is copied to a system buffer, and the
        // output is described by an MDL.
        if (inputLength > 0) {
            system = host.pool().Allocate(inputLength, kBufferTag, Pool::Origin::Host);
            std::memcpy(system, input, inputLength);
        }
        if (outputLength > 0) {
            auto* mdl =
                static_cast<PMDL>(host.pool().Allocate(sizeof(MDL), kMdlTag, Pool::Origin::Host));
            // The mapping is the caller's own output buffer, so the driver writes straight into it
            // and nothing is copied back afterwards.
            mdl->MappedSystemVa = output;
            mdl->ByteCount = outputLength;
            irp->MdlAddress = mdl;
        }
    } else {
        // The driver gets the caller's input pointer itself, and the system buffer stays null.
        next->Parameters.DeviceIoControl.Type3InputBuffer = const_cast<void*>(input);
    }
    irp->AssociatedIrp.SystemBuffer = system;
    if (!SendAndWait(
            irp, [&] { return host.io().CallDriver(top, irp, false); }, "device control")) {
        return STATUS_TIMEOUT;
    }
    NTSTATUS status = irp->IoStatus.Status;
    ULONG_PTR information = irp->IoStatus.Information;
    // If a driver reports 100 bytes for a 64-byte output buffer, this records a violation and cuts
    // the count to 64, which keeps the copy below within the caller's buffer.
    if (method == METHOD_BUFFERED && information > outputLength && ReturnsData(status)) {
        host.Violation("a buffered request reported more bytes than its output buffer holds");
        information = outputLength;
    }
    if (method == METHOD_BUFFERED && ReturnsData(status) && information > 0) {
        std::memcpy(output, system, information);
    }
    // Set for failed requests too, with the count the driver left in the IRP, though no data is
    // copied for them in the buffered method.
    if (returned != nullptr) *returned = static_cast<ULONG>(information);
    // Freed only now, after the status, the count and the data have been taken out. Freeing the
    // MDL releases the description, not the caller's output buffer.
    if (system != nullptr) host.pool().Free(system);
    if (irp->MdlAddress != nullptr) host.pool().Free(irp->MdlAddress);
    host.io().FreeIrp(irp);
    return status;
}

}  // namespace kvo::usbhost
