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

LONGLONG HostNow() {
    return KernelHost::Current().dispatcher().Now();
}

}  // namespace

SimulatedReader::SimulatedReader(ReaderModel model) : model_(std::move(model)) {}

void SimulatedReader::Attach(UCHAR deviceNumber, PDRIVER_CANCEL cancelRoutine,
                             UsbmonRecorder* recorder, std::function<void()> onDisconnect) {
    std::lock_guard<std::mutex> hold(lock_);
    deviceNumber_ = deviceNumber;
    cancelRoutine_ = cancelRoutine;
    recorder_ = recorder;
    onDisconnect_ = std::move(onDisconnect);
}

void SimulatedReader::SetRecorder(UsbmonRecorder* recorder) {
    std::lock_guard<std::mutex> hold(lock_);
    recorder_ = recorder;
}

void SimulatedReader::QueueInData(UCHAR endpoint, std::vector<uint8_t> bytes) {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> hold(lock_);
        inData_[endpoint].push_back(std::move(bytes));
        for (auto it = held_.begin(); it != held_.end() && !inData_[endpoint].empty();) {
            auto pipe = pipes_.find(it->pipe);
            if (pipe == pipes_.end() || pipe->second.endpoint != endpoint ||
                IoSetCancelRoutine(it->irp, nullptr) == nullptr) {
                // Not this endpoint's, or being cancelled: the cancel routine has it.
                ++it;
                continue;
            }
            auto& transfer = it->urb->UrbBulkOrInterruptTransfer;
            std::vector<uint8_t> packet = std::move(inData_[endpoint].front());
            inData_[endpoint].pop_front();
            auto* buffer = static_cast<uint8_t*>(
                transfer.TransferBufferMDL
                    ? MmGetSystemAddressForMdlSafe(transfer.TransferBufferMDL, 0)
                    : transfer.TransferBuffer);
            ULONG moved =
                std::min<ULONG>(transfer.TransferBufferLength, static_cast<ULONG>(packet.size()));
            std::copy_n(packet.begin(), moved, buffer);
            transfer.TransferBufferLength = moved;
            transfer.Hdr.Status = USBD_STATUS_SUCCESS;
            CaptureComplete(it->captureId,
                            pipe->second.type == kEndpointInterrupt ? UsbTransferType::Interrupt
                                                                    : UsbTransferType::Bulk,
                            endpoint, 0, moved, buffer, pipe->second.interval);
            finished.push_back(Finished{it->irp, STATUS_SUCCESS});
            it = held_.erase(it);
        }
    }
    CompleteOutside(finished);
}

std::vector<std::vector<uint8_t>> SimulatedReader::OutData(UCHAR endpoint) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = outData_.find(endpoint);
    return it == outData_.end() ? std::vector<std::vector<uint8_t>>{} : it->second;
}

void SimulatedReader::Stall(UCHAR endpoint) {
    std::lock_guard<std::mutex> hold(lock_);
    halted_.insert(endpoint);
}

bool SimulatedReader::Halted(UCHAR endpoint) const {
    std::lock_guard<std::mutex> hold(lock_);
    return halted_.count(endpoint) != 0;
}

void SimulatedReader::StallRequest(UCHAR request) {
    std::lock_guard<std::mutex> hold(lock_);
    stalledRequests_.insert(request);
}

void SimulatedReader::SetFirmware(Firmware firmware) {
    std::lock_guard<std::mutex> hold(lock_);
    firmware_ = std::move(firmware);
}

void SimulatedReader::AnswerConfigurationFrom(int read, std::vector<uint8_t> configuration) {
    std::lock_guard<std::mutex> hold(lock_);
    changeFromRead_ = configurationReads_ + read;
    changedConfiguration_ = std::move(configuration);
}

void SimulatedReader::DisconnectAfter(int urbs) {
    std::lock_guard<std::mutex> hold(lock_);
    disconnectAfter_ = urbs;
}

int SimulatedReader::HeldTransfers() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(held_.size());
}

std::vector<LONGLONG> SimulatedReader::CancelTimes() const {
    std::lock_guard<std::mutex> hold(lock_);
    return cancelTimes_;
}

std::vector<UrbRecord> SimulatedReader::Urbs() const {
    std::lock_guard<std::mutex> hold(lock_);
    return urbs_;
}

UCHAR SimulatedReader::ConfigurationValue() const {
    std::lock_guard<std::mutex> hold(lock_);
    return configured_;
}

UCHAR SimulatedReader::AlternateSetting(UCHAR interfaceNumber) const {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = alternates_.find(interfaceNumber);
    return it == alternates_.end() ? 0 : it->second;
}

int SimulatedReader::PortResets() const {
    std::lock_guard<std::mutex> hold(lock_);
    return portResets_;
}

bool SimulatedReader::Connected() const {
    std::lock_guard<std::mutex> hold(lock_);
    return connected_;
}

SimulatedReader::Outcome SimulatedReader::Submit(PIRP irp, PURB urb) {
    std::vector<Finished> finished;
    Outcome outcome;
    bool wentAway = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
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
        urbs_.push_back(record);
        if (connected_ && disconnectAfter_ == 0) wentAway = DisconnectNow(finished);
        if (disconnectAfter_ > 0) --disconnectAfter_;
        if (!connected_) {
            urb->UrbHeader.Status = USBD_STATUS_DEVICE_GONE;
            outcome.status = STATUS_DEVICE_NOT_CONNECTED;
        } else {
            outcome = Execute(irp, urb, finished);
        }
    }
    CompleteOutside(finished);
    if (wentAway && onDisconnect_) onDisconnect_();
    return outcome;
}

NTSTATUS SimulatedReader::ResetPort(UCHAR port) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!connected_) return STATUS_DEVICE_NOT_CONNECTED;
    ++portResets_;
    halted_.clear();
    ControlSetup setup{kHubPortRequestType, kSetFeature, kPortResetFeature, port, 0};
    CaptureControl(kHubDevice, setup, nullptr, 0, 0, nullptr);
    return STATUS_SUCCESS;
}

void SimulatedReader::Disconnect() {
    std::vector<Finished> finished;
    bool wentAway;
    {
        std::lock_guard<std::mutex> hold(lock_);
        wentAway = DisconnectNow(finished);
    }
    CompleteOutside(finished);
    if (wentAway && onDisconnect_) onDisconnect_();
}

bool SimulatedReader::DisconnectNow(std::vector<Finished>& finished) {
    if (!connected_) return false;
    connected_ = false;
    disconnectAfter_ = -1;
    ClaimHeld([](const Held&) { return true; }, STATUS_DEVICE_NOT_CONNECTED,
              USBD_STATUS_DEVICE_GONE, finished);
    return true;
}

void SimulatedReader::Reconnect() {
    std::lock_guard<std::mutex> hold(lock_);
    connected_ = true;
    disconnectAfter_ = -1;
    configured_ = 0;
    alternates_.clear();
    pipes_.clear();
    halted_.clear();
    ++generation_;
}

void SimulatedReader::CancelHeld(PIRP irp) {
    std::vector<Finished> finished;
    {
        std::lock_guard<std::mutex> hold(lock_);
        auto it =
            std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.irp == irp; });
        if (it == held_.end()) {
            KernelHost::Current().Violation("cancel of a transfer the reader does not hold");
            return;
        }
        cancelTimes_.push_back(HostNow());
        // The cancel routine has already been taken from the packet.
        Held h = *it;
        held_.erase(it);
        h.urb->UrbHeader.Status = USBD_STATUS_CANCELED;
        h.urb->UrbBulkOrInterruptTransfer.TransferBufferLength = 0;
        auto pipe = pipes_.find(h.pipe);
        UCHAR endpoint = pipe == pipes_.end() ? 0 : pipe->second.endpoint;
        CaptureComplete(h.captureId, UsbTransferType::Bulk, endpoint, kUsbmonUnlinked, 0, nullptr,
                        0);
        finished.push_back(Finished{irp, STATUS_CANCELLED});
    }
    CompleteOutside(finished);
}

void SimulatedReader::ClaimHeld(const std::function<bool(const Held&)>& which, NTSTATUS status,
                                USBD_STATUS usbd, std::vector<Finished>& finished) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (!which(*it) || IoSetCancelRoutine(it->irp, nullptr) == nullptr) {
            ++it;
            continue;
        }
        it->urb->UrbHeader.Status = usbd;
        it->urb->UrbBulkOrInterruptTransfer.TransferBufferLength = 0;
        auto pipe = pipes_.find(it->pipe);
        UCHAR endpoint = pipe == pipes_.end() ? 0 : pipe->second.endpoint;
        CaptureComplete(it->captureId, UsbTransferType::Bulk, endpoint,
                        status == STATUS_CANCELLED ? kUsbmonUnlinked : kUsbmonGone, 0, nullptr, 0);
        finished.push_back(Finished{it->irp, status});
        it = held_.erase(it);
    }
}

void SimulatedReader::CompleteOutside(std::vector<Finished>& finished) {
    // The host controller's completions run at dispatch level, as a DPC's do.
    IrqlScope raised(DISPATCH_LEVEL);
    for (const Finished& f : finished) {
        f.irp->IoStatus.Status = f.status;
        f.irp->IoStatus.Information = 0;
        IoCompleteRequest(f.irp, IO_NO_INCREMENT);
    }
    finished.clear();
}

void SimulatedReader::CaptureControl(UCHAR device, const ControlSetup& setup,
                                     const uint8_t* outData, int32_t status, uint32_t moved,
                                     const uint8_t* inData) {
    if (recorder_ == nullptr) return;
    bool in = (setup.requestType & 0x80) != 0;
    UsbmonEvent submit;
    submit.id = ++nextCaptureId_;
    submit.type = 'S';
    submit.transfer = UsbTransferType::Control;
    submit.endpoint = in ? 0x80 : 0x00;
    submit.device = device;
    submit.hasSetup = true;
    submit.setup[0] = setup.requestType;
    submit.setup[1] = setup.request;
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
    recorder_->Record(submit);
    UsbmonEvent complete = submit;
    complete.type = 'C';
    complete.hasSetup = false;
    complete.status = status;
    complete.length = moved;
    complete.dataFollows = in && moved > 0 && inData != nullptr;
    complete.data.clear();
    if (complete.dataFollows) complete.data.assign(inData, inData + moved);
    recorder_->Record(complete);
}

void SimulatedReader::CaptureTransfer(char type, uint64_t id, UsbTransferType transfer,
                                      UCHAR endpoint, int32_t status, uint32_t length,
                                      const uint8_t* data, UCHAR interval) {
    if (recorder_ == nullptr) return;
    UsbmonEvent e;
    e.id = id;
    e.type = type;
    e.transfer = transfer;
    e.endpoint = endpoint;
    e.device = deviceNumber_;
    e.status = status;
    e.length = length;
    e.interval = interval;
    // Data travels with the submission going out, with the completion coming in.
    bool in = (endpoint & 0x80) != 0;
    if (in == (type == 'C') && length > 0 && data != nullptr) {
        e.dataFollows = true;
        e.data.assign(data, data + length);
    }
    e.time100ns = HostNow();
    recorder_->Record(e);
}

uint64_t SimulatedReader::CaptureSubmit(UsbTransferType type, UCHAR endpoint, uint32_t length,
                                        const uint8_t* outData, UCHAR interval) {
    uint64_t id = ++nextCaptureId_;
    CaptureTransfer('S', id, type, endpoint, kUsbmonInProgress, length, outData, interval);
    return id;
}

void SimulatedReader::CaptureComplete(uint64_t id, UsbTransferType type, UCHAR endpoint,
                                      int32_t status, uint32_t moved, const uint8_t* inData,
                                      UCHAR interval) {
    CaptureTransfer('C', id, type, endpoint, status, moved, inData, interval);
}

}  // namespace kvo::usbhost
