/*
 * Takes simulated readers through a device's plug-and-play life: the bus supplies the physical
 * device, a stack entry pairs it with a loaded driver, and requests go to the top of that device
 * stack. The sequences share Send, which holds the recursive m_Lock until the request ends, so one
 * sequence can call another on its own thread while other threads wait. Departures run from the
 * bus through Settle and Departed to Remove. Find, AddStack, Remove and Departed take no lock and
 * rely on the caller holding it.
 */
#include "platform/usbhost/pnp_manager.h"

#include "platform/usbhost/driver_loader.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/sim_reader.h"
#include "platform/usbhost/usb_bus.h"

namespace kvo::usbhost {

// The pointer survives the adding of other stacks, since std::map nodes do not move, but dangles
// once Remove erases its entry.
PnpManager::Stack* PnpManager::Find(PDEVICE_OBJECT pdo) {
    for (auto& [id, stack] : m_Stacks) {
        if (stack.pdo == pdo) return &stack;
    }
    return nullptr;
}

PDEVICE_OBJECT PnpManager::Connect(std::shared_ptr<SimulatedReader> reader,
                                   const std::string& driverName) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    PDEVICE_OBJECT pdo = KernelHost::Current().bus().AddReader(std::move(reader));
    AddStack(pdo, driverName);
    return pdo;
}

// The entry stays in m_Stacks even when the driver does not load or AddDevice refuses, so
// AddStatus can tell why; a driver that did not load leaves `added` at STATUS_NO_SUCH_DEVICE. Ids
// start at 1, which leaves 0 free to mean no stack in StackOf.
PnpManager::Stack& PnpManager::AddStack(PDEVICE_OBJECT pdo, const std::string& driverName) {
    KernelHost& host = KernelHost::Current();
    int id = m_NextStack++;
    Stack& stack = m_Stacks[id];
    stack.id = id;
    stack.pdo = pdo;
    stack.driverName = driverName;
    stack.driver = host.drivers().Load(driverName);
    if (stack.driver == nullptr) return stack;
    // AddDevice runs at passive level in a system thread; any thread does here.
    stack.added = stack.driver->DriverExtension->AddDevice(stack.driver, pdo);
    if (NT_SUCCESS(stack.added) && host.io().Top(pdo) == pdo) {
        host.Violation("AddDevice succeeded without attaching a device");
    }
    if (!NT_SUCCESS(stack.added)) {
        host.drivers().Release(stack.driver);
        // Null tells Remove that the driver has already been released.
        stack.driver = nullptr;
    }
    return stack;
}

PDEVICE_OBJECT PnpManager::Plug(std::shared_ptr<SimulatedReader> reader,
                                const std::string& driverName) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    PDEVICE_OBJECT pdo = Connect(std::move(reader), driverName);
    // A failed start removes the stack, yet the device pointer is still returned; AddStatus then
    // gives STATUS_NO_SUCH_DEVICE.
    if (NT_SUCCESS(AddStatus(pdo))) Start(pdo);
    return pdo;
}

PDEVICE_OBJECT PnpManager::Plug(const ReaderModel& model, const std::string& driverName) {
    return Plug(std::make_shared<SimulatedReader>(model), driverName);
}

NTSTATUS PnpManager::AddStatus(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Stack* stack = Find(pdo);
    return stack == nullptr ? STATUS_NO_SUCH_DEVICE : stack->added;
}

NTSTATUS PnpManager::Send(PDEVICE_OBJECT pdo, UCHAR minor,
                          const std::function<void(PIO_STACK_LOCATION)>& prepare,
                          IO_STATUS_BLOCK* result) {
    KernelHost& host = KernelHost::Current();
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    PDEVICE_OBJECT top = host.io().Top(pdo);
    PIRP irp = host.io().AllocateIrp(top->StackSize, Pool::Origin::Host);
    PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
    next->MajorFunction = IRP_MJ_PNP;
    next->MinorFunction = minor;
    if (prepare) prepare(next);
    // What a request nobody handles completes with.
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    // m_LastReturned takes what the dispatch call returned, `status` below what the request ended
    // with: a driver that pends and later succeeds leaves STATUS_PENDING in the one and
    // STATUS_SUCCESS in the other. On a timeout the request is not freed here and *result stays
    // untouched.
    if (!SendAndWait(
            irp, [&] { return host.io().CallDriver(top, irp, false); }, "plug-and-play",
            &m_LastReturned)) {
        return STATUS_TIMEOUT;
    }
    NTSTATUS status = irp->IoStatus.Status;
    if (result != nullptr) *result = irp->IoStatus;
    host.io().FreeIrp(irp);
    return status;
}

NTSTATUS PnpManager::QueryCapabilities(PDEVICE_OBJECT pdo, DEVICE_CAPABILITIES* caps,
                                       USHORT version) {
    RtlZeroMemory(caps, sizeof *caps);
    caps->Size = sizeof *caps;
    caps->Version = version;
    caps->Address = 0xFFFFFFFF;
    caps->UINumber = 0xFFFFFFFF;
    return Send(pdo, IRP_MN_QUERY_CAPABILITIES, [caps](PIO_STACK_LOCATION s) {
        s->Parameters.DeviceCapabilities.Capabilities = caps;
    });
}

// Only the start request decides the outcome; the answers to the resource, capability and state
// requests are ignored. They still count as requests, so after a good start LastDispatchReturn
// speaks of the state query, not of the start.
NTSTATUS PnpManager::Start(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Stack* stack = Find(pdo);
    if (stack == nullptr || !NT_SUCCESS(stack->added)) return STATUS_NO_SUCH_DEVICE;
    Send(pdo, IRP_MN_FILTER_RESOURCE_REQUIREMENTS);
    NTSTATUS status = Send(pdo, IRP_MN_START_DEVICE);
    if (!NT_SUCCESS(status)) {
        Remove(stack->id);
        return status;
    }
    stack->started = true;
    DEVICE_CAPABILITIES caps;
    QueryCapabilities(pdo, &caps);
    Send(pdo, IRP_MN_QUERY_PNP_DEVICE_STATE);
    return status;
}

// A refused query is answered with a cancel, and no stop is sent. A stopped device takes the whole
// Start path again, so a failed restart removes the stack.
NTSTATUS PnpManager::Rebalance(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    NTSTATUS status = Send(pdo, IRP_MN_QUERY_STOP_DEVICE);
    if (!NT_SUCCESS(status)) {
        Send(pdo, IRP_MN_CANCEL_STOP_DEVICE);
        return status;
    }
    Send(pdo, IRP_MN_STOP_DEVICE);
    return Start(pdo);
}

// Open handles do not hold an ejection back; only a failed query does. A handle closed afterwards
// finds no stack, and HandleClosed does nothing.
NTSTATUS PnpManager::Eject(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Stack* stack = Find(pdo);
    if (stack == nullptr) return STATUS_NO_SUCH_DEVICE;
    NTSTATUS status = Send(pdo, IRP_MN_QUERY_REMOVE_DEVICE);
    if (!NT_SUCCESS(status)) {
        Send(pdo, IRP_MN_CANCEL_REMOVE_DEVICE);
        return status;
    }
    Remove(stack->id);
    return status;
}

void PnpManager::Remove(int id) {
    auto it = m_Stacks.find(id);
    if (it == m_Stacks.end()) return;
    // Copied and erased before the request goes out, so a driver call that leads back here, such
    // as a last handle closing, finds no entry and cannot remove it twice. The driver is released
    // last because the request still runs its code.
    Stack stack = it->second;
    m_Stacks.erase(it);
    // Without a driver's device the bus's own hears the removal.
    Send(stack.pdo, IRP_MN_REMOVE_DEVICE);
    if (stack.driver != nullptr) KernelHost::Current().drivers().Release(stack.driver);
}

void PnpManager::Unplug(PDEVICE_OBJECT pdo) {
    KernelHost::Current().bus().Reader(pdo).Disconnect();
    Settle();
}

void PnpManager::Departed(PDEVICE_OBJECT pdo) {
    Stack* stack = Find(pdo);
    if (stack == nullptr) {
        // Removed before (ejected) and now gone from the bus: its physical device goes too.
        Send(pdo, IRP_MN_REMOVE_DEVICE);
        return;
    }
    if (!stack->started) {
        Remove(stack->id);
        return;
    }
    Send(pdo, IRP_MN_SURPRISE_REMOVAL);
    // Cleared so that RemoveAll sends no second surprise removal while the stack waits for its
    // handles. With two open, the first close brings the count to 1 and the second to 0, where
    // HandleClosed calls Remove.
    stack->started = false;
    if (stack->handles == 0) {
        Remove(stack->id);
    } else {
        stack->removeWhenClosed = true;
    }
}

void PnpManager::Settle() {
    KernelHost& host = KernelHost::Current();
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Repeats until the bus reports nothing new, as departures may come in while these are
    // handled.
    for (;;) {
        std::vector<PDEVICE_OBJECT> departed = host.bus().TakeDepartures();
        if (departed.empty()) return;
        for (PDEVICE_OBJECT pdo : departed) {
            Stack* stack = Find(pdo);
            std::string driverName = stack != nullptr ? stack->driverName : std::string();
            bool cycled = host.bus().CyclePending(pdo);
            // The bus deletes the device at its removal: take what a replug needs first.
            int port = host.bus().PortOf(pdo);
            Departed(pdo);
            if (!cycled) continue;
            PDEVICE_OBJECT successor = host.bus().ReplugPort(port);
            // Each entry is one step: after two cycles A leads to B and B to C, so Successor(A)
            // gives B.
            m_Successors[pdo] = successor;
            if (NT_SUCCESS(AddStack(successor, driverName).added)) Start(successor);
        }
    }
}

void PnpManager::RemoveAll() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Ids are gathered first because Remove erases from the map; each is looked up again in case
    // its stack went in the meantime.
    std::vector<int> ids;
    for (auto& [id, stack] : m_Stacks) ids.push_back(id);
    for (int id : ids) {
        auto it = m_Stacks.find(id);
        if (it == m_Stacks.end()) continue;
        if (it->second.started) Send(it->second.pdo, IRP_MN_SURPRISE_REMOVAL);
        Remove(id);
    }
}

NTSTATUS PnpManager::LastDispatchReturn() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_LastReturned;
}

PDEVICE_OBJECT PnpManager::Fdo(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Guards the read below: a device without a stack may already have been deleted by the bus.
    if (Find(pdo) == nullptr) return nullptr;
    return pdo->AttachedDevice;
}

std::vector<PDEVICE_OBJECT> PnpManager::Devices() {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    std::vector<PDEVICE_OBJECT> devices;
    for (auto& [id, stack] : m_Stacks) devices.push_back(stack.pdo);
    return devices;
}

PDEVICE_OBJECT PnpManager::Successor(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Successors.find(pdo);
    return it == m_Successors.end() ? nullptr : it->second;
}

int PnpManager::StackOf(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    Stack* stack = Find(pdo);
    return stack == nullptr ? 0 : stack->id;
}

void PnpManager::HandleOpened(int stack) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Stacks.find(stack);
    if (it != m_Stacks.end()) ++it->second.handles;
}

void PnpManager::HandleClosed(int stack) {
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    auto it = m_Stacks.find(stack);
    if (it == m_Stacks.end()) return;
    if (--it->second.handles == 0 && it->second.removeWhenClosed) Remove(stack);
}

}  // namespace kvo::usbhost
