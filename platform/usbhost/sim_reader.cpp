// The simulated reader's state, its test-facing side, waiting transfers and capture.

#include "platform/usbhost/sim_reader.h"

#include <algorithm>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/host.h"

namespace kvo::usbhost {

namespace {

constexpr UCHAR kHubDevice = 1;
constexpr UCHAR kHubPortRequestType = 0x23;  // class, host to device, other (a port)
constexpr UCHAR kSetFeature = 3;
constexpr USHORT kPortResetFeature = 4;

// Capture events and cancel times both come from the host's clock, so they can be compared with
// each other.
LONGLONG HostNow() {
    return KernelHost::Current().dispatcher().Now();
}

}  // namespace

SimulatedReader::SimulatedReader(ReaderModel model) : m_Model(std::move(model)) {}

// Gives the reader what it needs from its bus. The cancel routine is set on each transfer that has
// to wait, and onDisconnect runs without m_Lock, once for each change from connected to gone.
void SimulatedReader::Attach(UCHAR deviceNumber, PDRIVER_CANCEL cancelRoutine,
                             UsbmonRecorder* recorder, std::function<void()> onDisconnect) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_DeviceNumber = deviceNumber;
    m_CancelRoutine = cancelRoutine;
    m_Recorder = recorder;
    m_OnDisconnect = std::move(onDisconnect);
}

void SimulatedReader::SetRecorder(UsbmonRecorder* recorder) {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Recorder = recorder;
}

// Adds one packet to the endpoint's queue, then offers the queue to the waiting transfers, oldest
// first, until the queue or the list runs out. With nothing waiting, the packet stays for a later
// Transfer.
void SimulatedReader::QueueInData(UCHAR endpoint, std::vector<uint8_t> bytes) {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_InData[endpoint].push_back(std::move(bytes));
        for (auto it = m_Held.begin(); it != m_Held.end() && !m_InData[endpoint].empty();) {
            auto pipe = m_Pipes.find(it->pipe);
            // The order of these tests matters. IoSetCancelRoutine comes last because it takes the
            // cancel routine away, and a transfer on another endpoint must keep its own. Getting a
            // non-null routine back is what makes this thread the one that completes the packet.
            if (pipe == m_Pipes.end() || pipe->second.endpoint != endpoint ||
                IoSetCancelRoutine(it->irp, nullptr) == nullptr) {
                // Not this endpoint's, or being cancelled: the cancel routine has it.
                ++it;
                continue;
            }
            auto& transfer = it->urb->UrbBulkOrInterruptTransfer;
            // One packet answers one transfer. With 13 bytes queued and room for 64, 13 are moved;
            // with 100 queued, 64 are moved and the rest goes with the packet.
            std::vector<uint8_t> packet = std::move(m_InData[endpoint].front());
            m_InData[endpoint].pop_front();
            auto* buffer = static_cast<uint8_t*>(
                transfer.TransferBufferMDL
                    ? MmGetSystemAddressForMdlSafe(transfer.TransferBufferMDL, 0)
                    : transfer.TransferBuffer);
            ULONG moved =
                std::min<ULONG>(transfer.TransferBufferLength, static_cast<ULONG>(packet.size()));
            std::copy_n(packet.begin(), moved, buffer);
            transfer.TransferBufferLength = moved;
            transfer.Hdr.Status = USBD_STATUS_SUCCESS;
            // The capture reads the buffer and the URB now, because both go back to their owner
            // once the request is completed.
            CaptureComplete(it->captureId,
                            pipe->second.type == kEndpointInterrupt ? UsbTransferType::Interrupt
                                                                    : UsbTransferType::Bulk,
                            endpoint, 0, moved, buffer, pipe->second.interval);
            // Only noted here. The completion waits until m_Lock is released, as a completion
            // routine may submit the next URB straight away and take the lock again.
            finished.push_back(Finished{it->irp, STATUS_SUCCESS});
            it = m_Held.erase(it);
        }
    }
    CompleteOutside(finished);
}

// Returns a copy with one entry per OUT transfer, in the order sent, or an empty list if the
// endpoint has received none.
std::vector<std::vector<uint8_t>> SimulatedReader::OutData(UCHAR endpoint) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_OutData.find(endpoint);
    return it == m_OutData.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

void SimulatedReader::Stall(UCHAR endpoint) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // The key is the endpoint address with its direction bit, so 0x81 and 0x01 halt separately. A
    // pipe reset, a port reset or Reconnect takes the mark away.
    m_Halted.insert(endpoint);
}

bool SimulatedReader::Halted(UCHAR endpoint) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Halted.count(endpoint) != 0;
}

void SimulatedReader::StallRequest(UCHAR request) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // Looked at for vendor and class requests. Nothing takes a request out of this set again, and
    // Reconnect leaves it as it is.
    m_StalledRequests.insert(request);
}

void SimulatedReader::SetFirmware(Firmware firmware) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // The function is called with m_Lock held, so it must not call back into this reader's locking
    // methods. An empty function brings DefaultFirmware back.
    m_Firmware = std::move(firmware);
}

void SimulatedReader::AnswerConfigurationFrom(int read, std::vector<uint8_t> configuration) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // Turns a count from now into a count from the start. After 3 reads, read = 1 gives 4, and
    // GetDescriptor raises its counter to 4 before it compares, so the very next read is changed.
    m_ChangeFromRead = m_ConfigurationReads + read;
    m_ChangedConfiguration = std::move(configuration);
}

void SimulatedReader::DisconnectAfter(int urbs) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // With 2, the next two URBs are carried out and the third finds the device gone. With 0 it is
    // the next one, and -1 means no removal is planned.
    m_DisconnectAfter = urbs;
}

int SimulatedReader::HeldTransfers() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    // A transfer being cancelled still counts until CancelHeld has removed it.
    return static_cast<int>(m_Held.size());
}

std::vector<LONGLONG> SimulatedReader::CancelTimes() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_CancelTimes;
}

std::vector<UrbRecord> SimulatedReader::Urbs() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Urbs;
}

UCHAR SimulatedReader::ConfigurationValue() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Configured;
}

UCHAR SimulatedReader::AlternateSetting(UCHAR interfaceNumber) const {
    std::lock_guard<std::mutex> hold(m_Lock);
    auto it = m_Alternates.find(interfaceNumber);
    // An interface nobody has selected reads as setting 0, the same as one set to 0.
    return it == m_Alternates.end() ? 0 : it->second;
}

int SimulatedReader::PortResets() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_PortResets;
}

bool SimulatedReader::Connected() const {
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Connected;
}

// Logs the URB, applies a planned removal, then lets Execute do the work, all under one hold of
// m_Lock. If the outcome is not held, the reader has not completed the request and leaves that to
// the caller. If it is held, another thread may complete it before this method returns, so the
// caller must not touch the packet or the URB afterwards.
SimulatedReader::Outcome SimulatedReader::Submit(PIRP irp, PURB urb) {
    std::vector<Finished> finished;
    Outcome outcome;
    bool wentAway = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        UrbRecord record{urb->UrbHeader.Function, urb->UrbHeader.Length, 0, 0, {}};
        switch (urb->UrbHeader.Function) {
            case URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER:
                record.transferFlags = urb->UrbBulkOrInterruptTransfer.TransferFlags;
                record.transferLength = urb->UrbBulkOrInterruptTransfer.TransferBufferLength;
                break;
            case URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE:
                record.transferLength = urb->UrbControlDescriptorRequest.TransferBufferLength;
                break;
            case URB_FUNCTION_SELECT_CONFIGURATION:
            case URB_FUNCTION_SELECT_INTERFACE:
            case URB_FUNCTION_ABORT_PIPE:
            case URB_FUNCTION_RESET_PIPE:
                break;
            default:
                record.transferFlags = urb->UrbControlVendorClassRequest.TransferFlags;
                record.transferLength = urb->UrbControlVendorClassRequest.TransferBufferLength;
                break;
        }
        // Logged before anything can fail, so refused URBs appear too. It must also come before
        // Execute, because FillInterface adds the pipe sizes to the last record.
        m_Urbs.push_back(record);
        // The test for 0 comes before the countdown. Starting from 1, this URB lowers the count to
        // 0 and still runs, and the next one triggers the removal.
        if (m_Connected && m_DisconnectAfter == 0) wentAway = DisconnectNow(finished);
        if (m_DisconnectAfter > 0) --m_DisconnectAfter;
        if (!m_Connected) {
            urb->UrbHeader.Status = USBD_STATUS_DEVICE_GONE;
            outcome.status = STATUS_DEVICE_NOT_CONNECTED;
        } else {
            outcome = Execute(irp, urb, finished);
        }
    }
    // Waiting transfers are completed before the bus hears of the removal, and both happen without
    // m_Lock because either may call back into the reader.
    CompleteOutside(finished);
    if (wentAway && m_OnDisconnect) m_OnDisconnect();
    return outcome;
}

// Clears the halts but keeps the configuration, the pipes and the waiting transfers. The capture
// shows it as a request to the hub, with the port number as its index.
NTSTATUS SimulatedReader::ResetPort(UCHAR port) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_Connected) return STATUS_DEVICE_NOT_CONNECTED;
    ++m_PortResets;
    m_Halted.clear();
    ControlSetup setup{kHubPortRequestType, kSetFeature, kPortResetFeature, port, 0};
    CaptureControl(kHubDevice, setup, nullptr, 0, 0, nullptr);
    return STATUS_SUCCESS;
}

void SimulatedReader::Disconnect() {
    std::vector<Finished> finished;
    bool wentAway;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        wentAway = DisconnectNow(finished);
    }
    CompleteOutside(finished);
    if (wentAway && m_OnDisconnect) m_OnDisconnect();
}

// Needs m_Lock held. Returns true only on the change to disconnected, so a second call neither
// claims transfers nor causes a second notice. The caller must pass the claimed transfers to
// CompleteOutside after releasing the lock.
bool SimulatedReader::DisconnectNow(std::vector<Finished>& finished) {
    if (!m_Connected) return false;
    m_Connected = false;
    m_DisconnectAfter = -1;
    ClaimHeld([](const Held&) { return true; }, STATUS_DEVICE_NOT_CONNECTED,
              USBD_STATUS_DEVICE_GONE, finished);
    return true;
}

// Forgets the configuration, the alternate settings, the pipes and the halts. Queued IN data,
// recorded OUT data, firmware registers and the test counters stay.
void SimulatedReader::Reconnect() {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Connected = true;
    m_DisconnectAfter = -1;
    m_Configured = 0;
    m_Alternates.clear();
    m_Pipes.clear();
    m_Halted.clear();
    // Handles are made from the generation, so those handed out before the reconnection do not
    // match the ones given out after it.
    ++m_Generation;
}

// Ends one waiting transfer on behalf of its cancel routine. The other paths skip a transfer whose
// routine is already gone, so it is still in m_Held for this method to find.
void SimulatedReader::CancelHeld(PIRP irp) {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        auto it =
            std::find_if(m_Held.begin(), m_Held.end(), [&](const Held& h) { return h.irp == irp; });
        if (it == m_Held.end()) {
            KernelHost::Current().Violation("cancel of a transfer the reader does not hold");
            return;
        }
        m_CancelTimes.push_back(HostNow());
        // The cancel routine has already been taken from the packet.
        Held h = *it;
        m_Held.erase(it);
        h.urb->UrbHeader.Status = USBD_STATUS_CANCELED;
        h.urb->UrbBulkOrInterruptTransfer.TransferBufferLength = 0;
        auto pipe = m_Pipes.find(h.pipe);
        UCHAR endpoint = pipe == m_Pipes.end() ? 0 : pipe->second.endpoint;
        CaptureComplete(h.captureId, UsbTransferType::Bulk, endpoint, kUsbmonUnlinked, 0, nullptr,
                        0);
        finished.push_back(Finished{irp, STATUS_CANCELLED});
    }
    CompleteOutside(finished);
}

// Takes the transfers that match out of m_Held and sets their final URB status, with m_Lock held.
// It completes nothing itself: the caller does that through CompleteOutside.
void SimulatedReader::ClaimHeld(const std::function<bool(const Held&)>& which, NTSTATUS status,
                                USBD_STATUS usbd, std::vector<Finished>& finished) {
    for (auto it = m_Held.begin(); it != m_Held.end();) {
        // The predicate runs first so that transfers that do not match keep their cancel routine.
        // A null routine means a cancel is under way, and that transfer is left for CancelHeld.
        if (!which(*it) || IoSetCancelRoutine(it->irp, nullptr) == nullptr) {
            ++it;
            continue;
        }
        it->urb->UrbHeader.Status = usbd;
        it->urb->UrbBulkOrInterruptTransfer.TransferBufferLength = 0;
        auto pipe = m_Pipes.find(it->pipe);
        UCHAR endpoint = pipe == m_Pipes.end() ? 0 : pipe->second.endpoint;
        CaptureComplete(it->captureId, UsbTransferType::Bulk, endpoint,
                        status == STATUS_CANCELLED ? kUsbmonUnlinked : kUsbmonGone, 0, nullptr, 0);
        finished.push_back(Finished{it->irp, status});
        it = m_Held.erase(it);
    }
}

// Must be called without m_Lock. The list is emptied at the end, so a second call with it does
// nothing.
void SimulatedReader::CompleteOutside(std::vector<Finished>& finished) {
    // The host controller's completions run at dispatch level, as a DPC's do.
    IrqlScope raised(DISPATCH_LEVEL);
    for (const Finished& f : finished) {
        f.irp->IoStatus.Status = f.status;
        // The byte count travels in the URB's TransferBufferLength, which was set when the
        // transfer was claimed.
        f.irp->IoStatus.Information = 0;
        IoCompleteRequest(f.irp, IO_NO_INCREMENT);
    }
    finished.clear();
}

// A control request is answered at once here, so one call records both its submission and its
// completion, under the same id and time. Data goes with the submission for an OUT request and
// with the completion for an IN one.
void SimulatedReader::CaptureControl(UCHAR device, const ControlSetup& setup,
                                     const uint8_t* outData, int32_t status, uint32_t moved,
                                     const uint8_t* inData) {
    if (m_Recorder == nullptr) return;
    bool in = (setup.requestType & 0x80) != 0;
    UsbmonEvent submit;
    submit.id = ++m_NextCaptureId;
    submit.type = 'S';
    submit.transfer = UsbTransferType::Control;
    submit.endpoint = in ? 0x80 : 0x00;
    submit.device = device;
    submit.hasSetup = true;
    submit.setup[0] = setup.requestType;
    submit.setup[1] = setup.request;
    // The 16-bit setup fields go out low byte first, as on the bus: value 0x0200 becomes 0x00,
    // 0x02.
    submit.setup[2] = static_cast<uint8_t>(setup.value);
    submit.setup[3] = static_cast<uint8_t>(setup.value >> 8);
    submit.setup[4] = static_cast<uint8_t>(setup.index);
    submit.setup[5] = static_cast<uint8_t>(setup.index >> 8);
    submit.setup[6] = static_cast<uint8_t>(setup.length);
    submit.setup[7] = static_cast<uint8_t>(setup.length >> 8);
    submit.status = kUsbmonInProgress;
    submit.length = setup.length;
    if (!in && setup.length > 0 && outData != nullptr) {
        submit.dataFollows = true;
        submit.data.assign(outData, outData + setup.length);
    }
    submit.time100ns = HostNow();
    m_Recorder->Record(submit);
    UsbmonEvent complete = submit;
    complete.type = 'C';
    complete.hasSetup = false;
    complete.status = status;
    complete.length = moved;
    complete.dataFollows = in && moved > 0 && inData != nullptr;
    complete.data.clear();
    if (complete.dataFollows) complete.data.assign(inData, inData + moved);
    m_Recorder->Record(complete);
}

void SimulatedReader::CaptureTransfer(char type, uint64_t id, UsbTransferType transfer,
                                      UCHAR endpoint, int32_t status, uint32_t length,
                                      const uint8_t* data, UCHAR interval) {
    if (m_Recorder == nullptr) return;
    UsbmonEvent e;
    e.id = id;
    e.type = type;
    e.transfer = transfer;
    e.endpoint = endpoint;
    e.device = m_DeviceNumber;
    e.status = status;
    e.length = length;
    e.interval = interval;
    // Data travels with the submission going out, with the completion coming in.
    bool in = (endpoint & 0x80) != 0;
    // True for a submission on an OUT endpoint and for a completion on an IN endpoint. For 0x81
    // only the 'C' event carries bytes, for 0x02 only the 'S' event.
    if (in == (type == 'C') && length > 0 && data != nullptr) {
        e.dataFollows = true;
        e.data.assign(data, data + length);
    }
    e.time100ns = HostNow();
    m_Recorder->Record(e);
}

uint64_t SimulatedReader::CaptureSubmit(UsbTransferType type, UCHAR endpoint, uint32_t length,
                                        const uint8_t* outData, UCHAR interval) {
    // The id is taken even without a recorder, because a waiting transfer keeps it and its
    // completion may be recorded by one set in the meantime.
    uint64_t id = ++m_NextCaptureId;
    CaptureTransfer('S', id, type, endpoint, kUsbmonInProgress, length, outData, interval);
    return id;
}

void SimulatedReader::CaptureComplete(uint64_t id, UsbTransferType type, UCHAR endpoint,
                                      int32_t status, uint32_t moved, const uint8_t* inData,
                                      UCHAR interval) {
    CaptureTransfer('C', id, type, endpoint, status, moved, inData, interval);
}

}  // namespace kvo::usbhost
