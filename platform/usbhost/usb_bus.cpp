/*
 * Plays the bus side of a USB stack: it keeps simulated readers on numbered ports and gives each
 * plug-in a physical device object whose requests all come back to Dispatch. Requests are answered
 * at once or queued for a worker thread, as the port's behaviour settings choose. When a reader
 * leaves, its hook marks the device as departed and queues it for TakeDepartures; the record stays
 * until a remove request deletes it. m_Lock guards ports, device records and departures, while
 * m_WorkLock guards only the worker's queue and flags.
 */
#include "platform/usbhost/usb_bus.h"

#include <algorithm>
#include <cstdio>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/wide_text.h"

namespace kvo::usbhost {

namespace {

// The hub is device 1 in a capture; the reader on port n is device n + 1.
constexpr UCHAR kFirstReaderDevice = 2;

NTSTATUS HubDispatch(PDEVICE_OBJECT pdo, PIRP irp) {
    return KernelHost::Current().bus().Dispatch(pdo, irp);
}

void CancelHeldTransfer(PDEVICE_OBJECT pdo, PIRP irp) {
    KernelHost::Current().bus().Reader(pdo).CancelHeld(irp);
}

// The mask keeps the text to four digits, so it fits the buffer for any input: 0x72F gives "072F"
// and 0x1072F gives the same.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

}  // namespace

// The worker starts inside the initialiser list and uses the queue, its lock and its flags
// straight away. Members are built in declaration order, so those must be declared ahead of
// m_Thread.
UsbBus::UsbBus() : m_Thread([this] { Run(); }) {
    m_DriverExtension.DriverObject = &m_Driver;
    m_Driver.DriverExtension = &m_DriverExtension;
    for (auto& major : m_Driver.MajorFunction) major = &HubDispatch;
}

UsbBus::~UsbBus() {
    {
        std::lock_guard<std::mutex> hold(m_WorkLock);
        // Set under the lock, so the worker cannot check the flag, miss the wake-up and then sleep
        // for good.
        m_Stopping = true;
        m_WorkChanged.notify_all();
    }
    // Run returns only once its queue is empty, so every deferred completion has run before the
    // devices below are deleted.
    m_Thread.join();
    // Physical devices still on the bus go with it.
    for (auto& [pdo, record] : m_Pdos) KernelHost::Current().io().DeleteDevice(pdo);
}

// Makes a new device object for the reader on a port, which must exist or at() throws. The number
// comes from a counter that is never wound back, so a replugged port gets a fresh name and
// instance path. m_Lock is released while the host creates the device.
PDEVICE_OBJECT UsbBus::CreatePdo(int port) {
    KernelHost& host = KernelHost::Current();
    int number;
    std::shared_ptr<SimulatedReader> reader;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        number = m_NextPdoNumber++;
        reader = m_Ports.at(port).reader;
    }
    PDEVICE_OBJECT pdo = nullptr;
    // The device extension is a single int, the port number, from which PortFor and PortOf find
    // their way back.
    host.io().CreateDevice(&m_Driver, sizeof(int),
                           u"\\Device\\USBPDO-" + Wide(std::to_string(number)),
                           FILE_DEVICE_BUS_EXTENDER, 0, &pdo, Pool::Origin::Host);
    *static_cast<int*>(pdo->DeviceExtension) = port;
    pdo->Flags &= ~DO_DEVICE_INITIALIZING;
    pdo->Flags |= DO_POWER_PAGABLE;
    const USB_DEVICE_DESCRIPTOR& d = reader->Model().device;
    // Vendor 0x1234, product 0x0001 and device number 3 give USB#VID_1234&PID_0001#3.
    host.io().SetInstancePath(pdo, Wide("USB#VID_" + Hex4(d.idVendor) + "&PID_" +
                                        Hex4(d.idProduct) + "#" + std::to_string(number)));
    std::lock_guard<std::mutex> hold(m_Lock);
    // Until this record exists, RecordFor throws for the device, so no PnP, power or internal
    // request may reach it earlier.
    m_Pdos[pdo] = PdoRecord{port, {}, {}, false, false};
    return pdo;
}

PDEVICE_OBJECT UsbBus::AddReader(std::shared_ptr<SimulatedReader> reader) {
    int port;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // Ports count from 1 and are not erased here, so size plus one is always a free number.
        port = static_cast<int>(m_Ports.size()) + 1;
        Port& p = m_Ports[port];
        p.number = port;
        p.reader = reader;
        for (int s = 0; s < PowerSystemMaximum; ++s) {
            // Each port has its own copy of the power-state map, so a change made through
            // Behaviour leaves the reader's model as it was.
            p.behaviour.deviceStates[s] = reader->Model().deviceStates[s];
        }
    }
    // The port holds the reader; its hook must not hold it back.
    SimulatedReader* raw = reader.get();
    // Port 1 becomes capture device 1 - 1 + 2 = 2. The hook takes m_Lock itself, so whatever fires
    // it must not hold that lock. Skipping records already departed keeps a device from being
    // queued twice, and leaves alone older devices of the same port.
    reader->Attach(static_cast<UCHAR>(port - 1 + kFirstReaderDevice), &CancelHeldTransfer,
                   m_Capturing ? &m_Recorder : nullptr, [this, raw] {
                       std::lock_guard<std::mutex> hold(m_Lock);
                       for (auto& [pdo, record] : m_Pdos) {
                           if (m_Ports[record.port].reader.get() != raw || record.departed)
                               continue;
                           record.departed = true;
                           m_Departures.push_back(pdo);
                       }
                   });
    return CreatePdo(port);
}

// Brings the same reader back on its port under a new device object. The old object keeps its own
// departed record until it is removed, while behaviour settings and the cycle count belong to the
// port and carry over.
PDEVICE_OBJECT UsbBus::ReplugPort(int port) {
    std::shared_ptr<SimulatedReader> reader;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        reader = m_Ports.at(port).reader;
    }
    reader->Reconnect();
    return CreatePdo(port);
}

// The lock covers only the lookup; callers use the reference after it is released, which relies on
// ports staying in the map.
UsbBus::Port& UsbBus::PortFor(PDEVICE_OBJECT pdo) {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Ports.at(*static_cast<int*>(pdo->DeviceExtension));
}

// The caller must hold m_Lock, and keep it while using the reference, since a remove request may
// erase the record. Throws for a device that has no record.
UsbBus::PdoRecord& UsbBus::RecordFor(PDEVICE_OBJECT pdo) {
    return m_Pdos.at(pdo);
}

SimulatedReader& UsbBus::Reader(PDEVICE_OBJECT pdo) {
    return *PortFor(pdo).reader;
}

PortBehaviour& UsbBus::Behaviour(PDEVICE_OBJECT pdo) {
    return PortFor(pdo).behaviour;
}

int UsbBus::PortOf(PDEVICE_OBJECT pdo) const {
    return *static_cast<int*>(pdo->DeviceExtension);
}

// Returns a copy, and an empty list once the device's record is gone, so it can be asked after
// removal.
std::vector<UCHAR> UsbBus::PnpSeen(PDEVICE_OBJECT pdo) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Pdos.find(pdo);
    return it == m_Pdos.end() ? std::vector<UCHAR>{} : it->second.pnpSeen;
}

std::vector<PowerSeen> UsbBus::PowerSeenAt(PDEVICE_OBJECT pdo) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Pdos.find(pdo);
    return it == m_Pdos.end() ? std::vector<PowerSeen>{} : it->second.powerSeen;
}

int UsbBus::PortCycles(PDEVICE_OBJECT pdo) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Ports.at(*static_cast<int*>(pdo->DeviceExtension)).cycles;
}

// The mark belongs to the device, not the port: it is not cleared here, and the device that
// replaces this one starts without it.
bool UsbBus::CyclePending(PDEVICE_OBJECT pdo) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Pdos.find(pdo);
    return it != m_Pdos.end() && it->second.cyclePending;
}

// Hands over the whole list and leaves it empty, so each departure is reported once. The records
// stay in m_Pdos until the remove request.
std::vector<PDEVICE_OBJECT> UsbBus::TakeDepartures() {
    std::lock_guard<std::mutex> hold(m_Lock);
    std::vector<PDEVICE_OBJECT> departed;
    departed.swap(m_Departures);
    return departed;
}

void UsbBus::DisconnectAll() {
    // The readers are copied out first because their hook locks m_Lock; disconnecting them with it
    // held could deadlock.
    std::vector<std::shared_ptr<SimulatedReader>> readers;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        for (auto& [number, port] : m_Ports) readers.push_back(port.reader);
    }
    for (auto& reader : readers) reader->Disconnect();
}

int UsbBus::DeparturesPending() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return static_cast<int>(m_Departures.size());
}

// Work runs on the one worker thread in the order it was queued.
void UsbBus::Later(std::function<void()> work) {
    std::lock_guard<std::mutex> hold(m_WorkLock);
    m_Work.push_back(std::move(work));
    m_WorkChanged.notify_all();
}

// Waits until nothing is queued or running. It must not be called from a work item, whose own
// m_Working flag would keep it waiting forever.
void UsbBus::Drain() {
    std::unique_lock<std::mutex> hold(m_WorkLock);
    m_WorkChanged.wait(hold, [&] { return m_Work.empty() && !m_Working; });
}

void UsbBus::Run() {
    std::unique_lock<std::mutex> hold(m_WorkLock);
    for (;;) {
        m_WorkChanged.wait(hold, [&] { return !m_Work.empty() || m_Stopping; });
        // An empty queue here means the bus is stopping; work still queued at that point is run
        // first.
        if (m_Work.empty()) return;
        std::function<void()> work = std::move(m_Work.front());
        m_Work.pop_front();
        // Set before the lock is released, so Drain cannot take an empty queue for idleness while
        // the popped item still runs. The lock is dropped during the call so that work may itself
        // call Later.
        m_Working = true;
        hold.unlock();
        work();
        hold.lock();
        m_Working = false;
        m_WorkChanged.notify_all();
    }
}

// If the file cannot be opened, nothing changes. Otherwise present readers get the recorder here,
// and later ones get it in AddReader through m_Capturing.
bool UsbBus::StartCapture(const std::filesystem::path& file) {
    if (!m_Recorder.Open(file)) return false;
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Capturing = true;
    for (auto& [number, port] : m_Ports) port.reader->SetRecorder(&m_Recorder);
    return true;
}

void UsbBus::StopCapture() {
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Capturing = false;
        // Readers let go of the recorder before it is closed.
        for (auto& [number, port] : m_Ports) port.reader->SetRecorder(nullptr);
    }
    m_Recorder.Close();
}

// Completes a request now or on the worker, at dispatch level if asked. Once IoCompleteRequest is
// called the request may be gone, so the result returned comes from the argument and not from the
// irp.
NTSTATUS UsbBus::Finish(PIRP irp, NTSTATUS status, bool later, bool atDispatch) {
    irp->IoStatus.Status = status;
    if (!later) {
        if (atDispatch) {
            IrqlScope raised(DISPATCH_LEVEL);
            IoCompleteRequest(irp, IO_NO_INCREMENT);
        } else {
            IoCompleteRequest(irp, IO_NO_INCREMENT);
        }
        return status;
    }
    // Marked before queueing, because the worker may complete the request before this function
    // returns. A request marked pending must also be answered with STATUS_PENDING.
    IoMarkIrpPending(irp);
    Later([irp, atDispatch] {
        IrqlScope raised(atDispatch ? DISPATCH_LEVEL : PASSIVE_LEVEL);
        IoCompleteRequest(irp, IO_NO_INCREMENT);
    });
    return STATUS_PENDING;
}

NTSTATUS UsbBus::Dispatch(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    switch (stack->MajorFunction) {
        case IRP_MJ_CREATE:
        case IRP_MJ_CLOSE:
        case IRP_MJ_CLEANUP:
            irp->IoStatus.Information = 0;
            return Finish(irp, STATUS_SUCCESS, false, false);
        case IRP_MJ_INTERNAL_DEVICE_CONTROL:
            return InternalControl(pdo, irp);
        case IRP_MJ_PNP:
            return Pnp(pdo, irp);
        case IRP_MJ_POWER:
            return Power(pdo, irp);
        default:
            return Finish(irp, STATUS_INVALID_DEVICE_REQUEST, false, false);
    }
}

NTSTATUS UsbBus::InternalControl(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    Port& port = PortFor(pdo);
    bool departed;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        departed = RecordFor(pdo).departed;
    }
    if (departed) {
        // A physical device whose reader left answers nothing, even once the port has a new one.
        if (stack->Parameters.DeviceIoControl.IoControlCode == IOCTL_INTERNAL_USB_SUBMIT_URB) {
            static_cast<PURB>(stack->Parameters.Others.Argument1)->UrbHeader.Status =
                USBD_STATUS_DEVICE_GONE;
        }
        return Finish(irp, STATUS_DEVICE_NOT_CONNECTED, false, false);
    }
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
        case IOCTL_INTERNAL_USB_SUBMIT_URB: {
            auto* urb = static_cast<PURB>(stack->Parameters.Others.Argument1);
            SimulatedReader::Outcome outcome = port.reader->Submit(irp, urb);
            // A held transfer stays with the reader; finishing it here as well would complete the
            // same request twice.
            if (outcome.held) return STATUS_PENDING;
            // The host controller completes transfers from its interrupt, at dispatch level.
            return Finish(irp, outcome.status, port.behaviour.completeUrbsLater, true);
        }
        case IOCTL_INTERNAL_USB_RESET_PORT:
            return Finish(irp, port.reader->ResetPort(static_cast<UCHAR>(port.number)), false,
                          false);
        case IOCTL_INTERNAL_USB_CYCLE_PORT: {
            if (!port.reader->Connected())
                return Finish(irp, STATUS_DEVICE_NOT_CONNECTED, false, false);
            {
                std::lock_guard<std::mutex> hold(m_Lock);
                ++port.cycles;
                // Set before the disconnect below, so whoever then takes the departure can tell a
                // port cycle from an unplugged reader.
                RecordFor(pdo).cyclePending = true;
            }
            NTSTATUS status = Finish(irp, STATUS_SUCCESS, false, false);
            // The hub drops the port and lets it come back: a departure, then a new device.
            port.reader->Disconnect();
            return status;
        }
        default:
            return Finish(irp, STATUS_INVALID_DEVICE_REQUEST, false, false);
    }
}

NTSTATUS UsbBus::Pnp(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    UCHAR minor = stack->MinorFunction;
    Port& port = PortFor(pdo);
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        RecordFor(pdo).pnpSeen.push_back(minor);
    }
    // Starts from the status already in the request, so a minor function not handled below goes
    // back unchanged, as the driver model expects of a bus driver.
    NTSTATUS status = irp->IoStatus.Status;
    switch (minor) {
        case IRP_MN_START_DEVICE:
        case IRP_MN_QUERY_STOP_DEVICE:
        case IRP_MN_STOP_DEVICE:
        case IRP_MN_CANCEL_STOP_DEVICE:
        case IRP_MN_QUERY_REMOVE_DEVICE:
        case IRP_MN_CANCEL_REMOVE_DEVICE:
        case IRP_MN_SURPRISE_REMOVAL:
        case IRP_MN_REMOVE_DEVICE:
            status = STATUS_SUCCESS;
            break;
        case IRP_MN_QUERY_CAPABILITIES: {
            PDEVICE_CAPABILITIES caps = stack->Parameters.DeviceCapabilities.Capabilities;
            // A record too small for the fields is left untouched and the incoming status stands.
            if (caps->Size >= sizeof(DEVICE_CAPABILITIES)) {
                caps->Removable = 1;
                caps->DeviceD2 = 1;
                caps->Address = static_cast<ULONG>(port.number);
                caps->UINumber = static_cast<ULONG>(port.number);
                for (int s = 0; s < PowerSystemMaximum; ++s) {
                    caps->DeviceState[s] = port.behaviour.deviceStates[s];
                }
                status = STATUS_SUCCESS;
            }
            break;
        }
        default:
            break;
    }
    // The port's configured answer comes last and overrides any result above, even when the
    // capabilities have been filled in.
    auto answer = port.behaviour.pnpStatus.find(minor);
    if (answer != port.behaviour.pnpStatus.end()) status = answer->second;
    // Removal ignores completePnpLater: it is completed at once, so the device can be deleted
    // after its last request and not under it.
    if (minor != IRP_MN_REMOVE_DEVICE) {
        return Finish(irp, status, port.behaviour.completePnpLater, false);
    }
    Finish(irp, status, false, false);
    // A reader that has left the bus takes its physical device with it.
    bool departed;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        departed = RecordFor(pdo).departed;
        // With the reader still plugged in, the device and its record outlive the remove request.
        // Otherwise it also leaves the departure list, so TakeDepartures cannot hand out a deleted
        // object.
        if (departed) {
            m_Pdos.erase(pdo);
            m_Departures.erase(std::remove(m_Departures.begin(), m_Departures.end(), pdo),
                               m_Departures.end());
        }
    }
    if (departed) KernelHost::Current().io().DeleteDevice(pdo);
    return status;
}

NTSTATUS UsbBus::Power(PDEVICE_OBJECT pdo, PIRP irp) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    Port& port = PortFor(pdo);
    // Called before the request is completed, as the older Windows power rules require, so the
    // next power request can be sent.
    PoStartNextPowerIrp(irp);
    NTSTATUS status = irp->IoStatus.Status;
    UCHAR minor = stack->MinorFunction;
    if (minor == IRP_MN_SET_POWER || minor == IRP_MN_QUERY_POWER) {
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            RecordFor(pdo).powerSeen.push_back(
                PowerSeen{minor, stack->Parameters.Power.Type, stack->Parameters.Power.State});
        }
        // Without a configured answer, set and query requests succeed; other power minors keep
        // their incoming status.
        status = port.behaviour.powerAnswer
                     ? port.behaviour.powerAnswer(minor, stack->Parameters.Power.Type,
                                                  stack->Parameters.Power.State)
                     : STATUS_SUCCESS;
    }
    return Finish(irp, status, port.behaviour.completePowerLater,
                  port.behaviour.completePowerAtDispatch);
}

}  // namespace kvo::usbhost
