// What the simulated reader does with each URB function.

#include <algorithm>

#include "platform/usbhost/host.h"
#include "platform/usbhost/sim_reader.h"

namespace kvo::usbhost {

namespace {

constexpr UCHAR kGetDescriptor = 6;
constexpr UCHAR kSetConfiguration = 9;
constexpr UCHAR kSetInterface = 11;
constexpr UCHAR kClearFeature = 1;
constexpr UCHAR kRequestDeviceToHost = 0x80;
constexpr UCHAR kRequestStandardInterface = 0x01;
constexpr UCHAR kRequestStandardEndpoint = 0x02;
constexpr UCHAR kRequestClass = 0x20;
constexpr UCHAR kRequestVendor = 0x40;
constexpr USHORT kEndpointHalt = 0;
// The largest transfer the simulated host controller takes on one pipe.
constexpr ULONG kLargestTransfer = 0x100000;

// Refuses a request that the device itself would not get to see: the URB carries the exact reason,
// the NTSTATUS the general one. The callers return through here before they record anything, so
// the capture holds no trace of it.
SimulatedReader::Outcome Invalid(PURB urb, USBD_STATUS usbd = USBD_STATUS_INVALID_PARAMETER) {
    urb->UrbHeader.Status = usbd;
    return {false, STATUS_INVALID_PARAMETER};
}

// Leaves the transfer length alone, so a caller that moves data has to store the moved count in
// the URB first.
SimulatedReader::Outcome Done(PURB urb) {
    urb->UrbHeader.Status = USBD_STATUS_SUCCESS;
    return {false, STATUS_SUCCESS};
}

// A stall is the device's answer, not the transport's: the request itself went through.
SimulatedReader::Outcome Stalled(PURB urb) {
    urb->UrbHeader.Status = USBD_STATUS_STALL_PID;
    return {false, STATUS_SUCCESS};
}

// An MDL wins over a plain pointer when both are given. The result may be null, which callers
// accept only for a transfer of no bytes.
uint8_t* DataBuffer(PVOID buffer, PMDL mdl) {
    if (mdl != nullptr) return static_cast<uint8_t*>(MmGetSystemAddressForMdlSafe(mdl, 0));
    return static_cast<uint8_t*>(buffer);
}

// A handle is a number to look up and is not dereferenced. Generation 1 and endpoint 0x81 give
// 0x10181, and the next generation gives 0x10281, so a handle kept from an earlier configuration
// is not found in m_Pipes.
PVOID PipeToken(unsigned generation, UCHAR endpoint) {
    return reinterpret_cast<PVOID>(static_cast<uintptr_t>(0x10000 + (generation << 8) + endpoint));
}

// Changes with each selected configuration, which is how SelectInterface recognizes an outdated
// handle: generation 1 gives 0xC0F00001, generation 2 gives 0xC0F00002.
PVOID ConfigurationToken(unsigned generation) {
    return reinterpret_cast<PVOID>(static_cast<uintptr_t>(0xC0F00000 + generation));
}

PVOID InterfaceToken(unsigned generation, UCHAR number) {
    return reinterpret_cast<PVOID>(static_cast<uintptr_t>(0x1F000000 + (generation << 8) + number));
}

}  // namespace

// Runs with m_Lock held, on a connected device and after Submit has logged the URB. Transfers that
// a request ends along the way go into finished, for Submit to complete once the lock is free.
SimulatedReader::Outcome SimulatedReader::Execute(PIRP irp, PURB urb,
                                                  std::vector<Finished>& finished) {
    switch (urb->UrbHeader.Function) {
        case URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE:
            return GetDescriptor(urb);
        case URB_FUNCTION_SELECT_CONFIGURATION:
            return SelectConfiguration(urb);
        case URB_FUNCTION_SELECT_INTERFACE:
            return SelectInterface(urb);
        case URB_FUNCTION_ABORT_PIPE:
        case URB_FUNCTION_RESET_PIPE:
            return PipeRequest(urb, finished);
        case URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER:
            return Transfer(irp, urb, finished);
        case URB_FUNCTION_VENDOR_DEVICE:
        case URB_FUNCTION_VENDOR_INTERFACE:
        case URB_FUNCTION_VENDOR_ENDPOINT:
        case URB_FUNCTION_VENDOR_OTHER:
        case URB_FUNCTION_CLASS_DEVICE:
        case URB_FUNCTION_CLASS_INTERFACE:
        case URB_FUNCTION_CLASS_ENDPOINT:
        case URB_FUNCTION_CLASS_OTHER:
            return VendorOrClass(urb);
        default:
            return Invalid(urb, USBD_STATUS_INVALID_URB_FUNCTION);
    }
}

// Looks up what the device would send, at full length; GetDescriptor cuts it to the size asked
// for. No value means that the device has no such descriptor, and the request then stalls.
std::optional<std::vector<uint8_t>> SimulatedReader::Descriptor(UCHAR type, UCHAR index,
                                                                USHORT language) const {
    if (type == USB_DEVICE_DESCRIPTOR_TYPE && index == 0) {
        // The struct is sent as it lies in memory, so it must have the layout of the descriptor on
        // the wire.
        auto* bytes = reinterpret_cast<const uint8_t*>(&m_Model.device);
        return std::vector<uint8_t>(bytes, bytes + sizeof m_Model.device);
    }
    if (type == USB_CONFIGURATION_DESCRIPTOR_TYPE && index == 0) return m_Model.configuration;
    if (type == USB_STRING_DESCRIPTOR_TYPE && index == 0) {
        // String 0 is the list of languages rather than text, so the language asked for plays no
        // part. It names one, low byte first: 4, 3, 0x09, 0x04.
        return std::vector<uint8_t>{4, USB_STRING_DESCRIPTOR_TYPE, kEnglish & 0xFF, kEnglish >> 8};
    }
    auto text = m_Model.strings.find(index);
    if (type == USB_STRING_DESCRIPTOR_TYPE && language == kEnglish &&
        text != m_Model.strings.end()) {
        // Two header bytes and two for each UTF-16 unit: the ten characters of TRX-000001 make 22
        // bytes. The length has to fit in one byte, which limits a string to 126 units.
        std::vector<uint8_t> bytes{static_cast<uint8_t>(2 + 2 * text->second.size()),
                                   USB_STRING_DESCRIPTOR_TYPE};
        for (char16_t c : text->second) {
            bytes.push_back(static_cast<uint8_t>(c & 0xFF));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
        return bytes;
    }
    return std::nullopt;
}

// Answers a descriptor read, with the usual rule that a device sends the shorter of what it has
// and what was asked for. A missing descriptor is a stall with no bytes moved, and a buffer that
// is missing although a length is given is refused.
SimulatedReader::Outcome SimulatedReader::GetDescriptor(PURB urb) {
    auto& r = urb->UrbControlDescriptorRequest;
    if (r.Hdr.Length < sizeof(URB_CONTROL_DESCRIPTOR_REQUEST)) return Invalid(urb);
    uint8_t* buffer = DataBuffer(r.TransferBuffer, r.TransferBufferMDL);
    if (r.TransferBufferLength > 0 && buffer == nullptr) return Invalid(urb);
    // The value holds the type in its high byte and the index in its low byte, so configuration 0
    // is 0x0200. The index field carries a language for strings alone. The length is 16 bits wide,
    // so a larger request is cut to 0xFFFF.
    ControlSetup setup{kRequestDeviceToHost, kGetDescriptor,
                       static_cast<USHORT>(r.DescriptorType << 8 | r.Index),
                       r.DescriptorType == USB_STRING_DESCRIPTOR_TYPE ? r.LanguageId : USHORT{0},
                       static_cast<USHORT>(std::min<ULONG>(r.TransferBufferLength, 0xFFFF))};
    auto reply = Descriptor(r.DescriptorType, r.Index, r.LanguageId);
    if (r.DescriptorType == USB_CONFIGURATION_DESCRIPTOR_TYPE && r.Index == 0) {
        // A read counts whatever its length. A driver that fetches the nine-byte header and then
        // the whole makes two reads, so a change set from read 2 gives it a header that belongs to
        // the old configuration.
        ++m_ConfigurationReads;
        if (m_ChangeFromRead != 0 && m_ConfigurationReads >= m_ChangeFromRead) {
            reply = m_ChangedConfiguration;
        }
    }
    if (!reply) {
        r.TransferBufferLength = 0;
        CaptureControl(m_DeviceNumber, setup, nullptr, kUsbmonStall, 0, nullptr);
        return Stalled(urb);
    }
    // A nine-byte read of Trx's 39-byte configuration gets the header alone, and the total length
    // inside it tells the host how much to ask for next.
    ULONG moved = std::min<ULONG>(setup.length, static_cast<ULONG>(reply->size()));
    std::copy_n(reply->begin(), moved, buffer);
    r.TransferBufferLength = moved;
    CaptureControl(m_DeviceNumber, setup, nullptr, 0, moved, buffer);
    return Done(urb);
}

// Finds one alternate setting of an interface by stepping from descriptor to descriptor. The
// pointer returned points into the model's own bytes, which do not change during the reader's
// life. Null means that there is no such pair.
const USB_INTERFACE_DESCRIPTOR* SimulatedReader::FindInterface(UCHAR number,
                                                               UCHAR alternate) const {
    const auto& c = m_Model.configuration;
    // Each step is the length byte of the current descriptor. A length of 0 would keep the loop in
    // place for ever, so it ends the walk, as does a tail too short for a length and a type.
    for (size_t at = 0; at + 2 <= c.size() && c[at] != 0; at += c[at]) {
        if (c[at + 1] != USB_INTERFACE_DESCRIPTOR_TYPE || at + 9 > c.size()) continue;
        auto* d = reinterpret_cast<const USB_INTERFACE_DESCRIPTOR*>(&c[at]);
        if (d->bInterfaceNumber == number && d->bAlternateSetting == alternate) return d;
    }
    return nullptr;
}

// Collects the endpoints that belong to one alternate setting. The descriptor must come from
// FindInterface, because its offset is worked out from its address inside the model's bytes.
std::vector<const USB_ENDPOINT_DESCRIPTOR*> SimulatedReader::Endpoints(
    const USB_INTERFACE_DESCRIPTOR* d) const {
    std::vector<const USB_ENDPOINT_DESCRIPTOR*> endpoints;
    const auto& c = m_Model.configuration;
    // Starts right after the interface descriptor. For setting 1 of VKA2 that is 32 + 9 = 41, with
    // endpoints at 41, 48 and 55. Class-specific descriptors in between are stepped over without
    // being counted.
    size_t at = reinterpret_cast<const uint8_t*>(d) - c.data() + d->bLength;
    // As many as the interface descriptor counts, which the caller sized its
    // record for: endpoint descriptors beyond them are no pipes of its.
    for (; at + 2 <= c.size() && c[at] != 0 && c[at + 1] != USB_INTERFACE_DESCRIPTOR_TYPE &&
           endpoints.size() < d->bNumEndpoints;
         at += c[at]) {
        if (c[at + 1] == USB_ENDPOINT_DESCRIPTOR_TYPE && at + 7 <= c.size()) {
            endpoints.push_back(reinterpret_cast<const USB_ENDPOINT_DESCRIPTOR*>(&c[at]));
        }
    }
    return endpoints;
}

// Writes the device's side of an interface into the caller's record and enters its pipes in
// m_Pipes. The caller must have checked that the record has room for bNumEndpoints pipes, since
// nothing is checked against its length here.
bool SimulatedReader::FillInterface(PUSBD_INTERFACE_INFORMATION info,
                                    const USB_INTERFACE_DESCRIPTOR* d) {
    auto endpoints = Endpoints(d);
    for (size_t i = 0; i < endpoints.size(); ++i) {
        // MaximumTransferSize is an input that the driver chose. The sizes are checked in a loop
        // of their own, so a refused record has had none of its fields written.
        if (UsbdPipe(info, static_cast<ULONG>(i))->MaximumTransferSize > kLargestTransfer)
            return false;
    }
    info->Class = d->bInterfaceClass;
    info->SubClass = d->bInterfaceSubClass;
    info->Protocol = d->bInterfaceProtocol;
    info->InterfaceHandle = InterfaceToken(m_Generation, d->bInterfaceNumber);
    info->NumberOfPipes = static_cast<ULONG>(endpoints.size());
    // Submit has just added this entry for the URB being carried out. With several interfaces in
    // one request, their sizes follow one another in the same list.
    UrbRecord& record = m_Urbs.back();
    for (size_t i = 0; i < endpoints.size(); ++i) {
        USBD_PIPE_INFORMATION* pipe = UsbdPipe(info, static_cast<ULONG>(i));
        const USB_ENDPOINT_DESCRIPTOR* e = endpoints[i];
        pipe->MaximumPacketSize = e->wMaxPacketSize;
        pipe->EndpointAddress = e->bEndpointAddress;
        pipe->Interval = e->bInterval;
        // The low two bits of the attributes give the transfer type, 2 for bulk and 3 for
        // interrupt; the higher bits are masked off.
        pipe->PipeType = static_cast<USBD_PIPE_TYPE>(e->bmAttributes & USB_ENDPOINT_TYPE_MASK);
        pipe->PipeHandle = PipeToken(m_Generation, e->bEndpointAddress);
        // Transfers are later judged by this entry and not by the caller's record, which may be
        // gone by then.
        m_Pipes[pipe->PipeHandle] =
            Pipe{e->bEndpointAddress, static_cast<UCHAR>(e->bmAttributes & USB_ENDPOINT_TYPE_MASK),
                 d->bInterfaceNumber, pipe->MaximumTransferSize, e->bInterval};
        record.maximumTransferSizes.push_back(pipe->MaximumTransferSize);
    }
    m_Alternates[d->bInterfaceNumber] = d->bAlternateSetting;
    return true;
}

void SimulatedReader::DropPipesOf(UCHAR interfaceNumber) {
    for (auto it = m_Pipes.begin(); it != m_Pipes.end();) {
        // Erasing returns the next position, so the iterator is moved on either by the erase or by
        // std::next and no entry is skipped.
        it = it->second.interfaceNumber == interfaceNumber ? m_Pipes.erase(it) : std::next(it);
    }
}

// Sets up the pipes for the interfaces that the driver lists, or with no descriptor returns the
// device to its unconfigured state. The URB is a fixed head followed by interface records of
// varying size, one after another.
SimulatedReader::Outcome SimulatedReader::SelectConfiguration(PURB urb) {
    auto& r = urb->UrbSelectConfiguration;
    const size_t first = offsetof(URB_SELECT_CONFIGURATION, Interface);
    if (r.Hdr.Length < first) return Invalid(urb);
    if (r.ConfigurationDescriptor == nullptr) {
        // Value 0 is the unconfigured state, and SelectInterface refuses to work in it even if the
        // driver still has a matching handle.
        m_Configured = 0;
        m_Pipes.clear();
        m_Alternates.clear();
        CaptureControl(m_DeviceNumber, ControlSetup{0, kSetConfiguration, 0, 0, 0}, nullptr, 0, 0,
                       nullptr);
        return Done(urb);
    }
    UCHAR value = r.ConfigurationDescriptor->bConfigurationValue;
    // Byte 5 of the configuration is its own value. The model has one configuration, so no other
    // value can be selected.
    if (value != m_Model.configuration[5]) return Invalid(urb);
    // Check every interface record before changing anything.
    std::vector<std::pair<PUSBD_INTERFACE_INFORMATION, const USB_INTERFACE_DESCRIPTOR*>> chosen;
    auto* base = reinterpret_cast<uint8_t*>(urb);
    for (size_t at = first; at < r.Hdr.Length;) {
        auto* info = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(base + at);
        // The minimum length keeps the walk moving, as a record of length 0 would be read again
        // without end. The second test keeps a record from reaching past the end of the URB.
        if (info->Length < offsetof(USBD_INTERFACE_INFORMATION, Pipes) ||
            at + info->Length > r.Hdr.Length) {
            return Invalid(urb);
        }
        const USB_INTERFACE_DESCRIPTOR* d =
            FindInterface(info->InterfaceNumber, info->AlternateSetting);
        // The driver sizes the record from its own idea of the interface. Checking it against the
        // model's endpoint count makes sure that FillInterface has room for the pipes it writes.
        if (d == nullptr || info->Length < UsbdInterfaceInformationSize(d->bNumEndpoints))
            return Invalid(urb);
        chosen.emplace_back(info, d);
        at += info->Length;
    }
    // A URB that ends right after its head lists no interface, and there would be nothing to
    // configure.
    if (chosen.empty()) return Invalid(urb);
    // Raised before the handles are made, so the new ones differ from those of the last
    // configuration. The first selection on a new reader works with generation 1.
    ++m_Generation;
    m_Pipes.clear();
    m_Alternates.clear();
    for (auto& [info, d] : chosen) {
        if (!FillInterface(info, d)) return Invalid(urb);
    }
    m_Configured = value;
    r.ConfigurationHandle = ConfigurationToken(m_Generation);
    CaptureControl(m_DeviceNumber, ControlSetup{0, kSetConfiguration, value, 0, 0}, nullptr, 0, 0,
                   nullptr);
    return Done(urb);
}

// Switches one interface to another alternate setting within the current configuration. The
// generation stays, so the configuration handle and the pipes of other interfaces remain valid.
SimulatedReader::Outcome SimulatedReader::SelectInterface(PURB urb) {
    auto& r = urb->UrbSelectInterface;
    if (r.Hdr.Length <
        offsetof(URB_SELECT_INTERFACE, Interface) + offsetof(USBD_INTERFACE_INFORMATION, Pipes)) {
        return Invalid(urb);
    }
    // A handle from an earlier selection carries an older generation and is refused, as is any
    // handle while the device is unconfigured.
    if (m_Configured == 0 || r.ConfigurationHandle != ConfigurationToken(m_Generation))
        return Invalid(urb);
    const USB_INTERFACE_DESCRIPTOR* d =
        FindInterface(r.Interface.InterfaceNumber, r.Interface.AlternateSetting);
    // Two lengths have to fit the new setting: the interface record inside the URB, and the URB as
    // a whole.
    if (d == nullptr || r.Interface.Length < UsbdInterfaceInformationSize(d->bNumEndpoints) ||
        r.Hdr.Length < SelectInterfaceRequestSize(d->bNumEndpoints)) {
        return Invalid(urb);
    }
    // The old pipes go first, since the new setting may lack some of them. When VKA2 goes from
    // setting 1 to 0, the handle of endpoint 0x83 stops being known.
    DropPipesOf(d->bInterfaceNumber);
    if (!FillInterface(&r.Interface, d)) return Invalid(urb);
    r.ConfigurationHandle = ConfigurationToken(m_Generation);
    CaptureControl(m_DeviceNumber,
                   ControlSetup{kRequestStandardInterface, kSetInterface, d->bAlternateSetting,
                                d->bInterfaceNumber, 0},
                   nullptr, 0, 0, nullptr);
    return Done(urb);
}

// Abort ends the transfers that wait on a pipe; reset clears the halt of its endpoint. Each leaves
// the other's part alone, so a stalled pipe stays halted after an abort.
SimulatedReader::Outcome SimulatedReader::PipeRequest(PURB urb, std::vector<Finished>& finished) {
    auto& r = urb->UrbPipeRequest;
    if (r.Hdr.Length < offsetof(URB_PIPE_REQUEST, Reserved)) return Invalid(urb);
    auto pipe = m_Pipes.find(r.PipeHandle);
    if (pipe == m_Pipes.end()) return Invalid(urb, USBD_STATUS_INVALID_PIPE_HANDLE);
    if (r.Hdr.Function == URB_FUNCTION_ABORT_PIPE) {
        PVOID handle = r.PipeHandle;
        // The transfers are completed by Submit after the lock is released, but before the abort's
        // own outcome is returned. One that is already being cancelled is passed over and ends
        // through CancelHeld.
        ClaimHeld([&](const Held& h) { return h.pipe == handle; }, STATUS_CANCELLED,
                  USBD_STATUS_CANCELED, finished);
        return Done(urb);
    }
    UCHAR endpoint = pipe->second.endpoint;
    m_Halted.erase(endpoint);
    // On the bus a reset pipe shows as a Clear Feature request for the endpoint's halt. An abort
    // sends the device nothing, so only the transfers it ends are recorded.
    CaptureControl(
        m_DeviceNumber,
        ControlSetup{kRequestStandardEndpoint, kClearFeature, kEndpointHalt, endpoint, 0}, nullptr,
        0, 0, nullptr);
    return Done(urb);
}

// Carries out a bulk or interrupt transfer. A halted endpoint stalls, OUT data is taken at once,
// and IN data comes from the endpoint's queue. An IN transfer that finds the queue empty is kept
// in m_Held until QueueInData, an abort, a cancel or a removal ends it.
SimulatedReader::Outcome SimulatedReader::Transfer(PIRP irp, PURB urb, std::vector<Finished>&) {
    auto& r = urb->UrbBulkOrInterruptTransfer;
    if (r.Hdr.Length < sizeof(URB_BULK_OR_INTERRUPT_TRANSFER)) return Invalid(urb);
    auto found = m_Pipes.find(r.PipeHandle);
    if (found == m_Pipes.end()) return Invalid(urb, USBD_STATUS_INVALID_PIPE_HANDLE);
    const Pipe& pipe = found->second;
    if (pipe.type != kEndpointBulk && pipe.type != kEndpointInterrupt) return Invalid(urb);
    uint8_t* buffer = DataBuffer(r.TransferBuffer, r.TransferBufferMDL);
    // The limit is the one the driver gave for this pipe when it selected the interface. A null
    // buffer is accepted with a length of 0.
    if ((r.TransferBufferLength > 0 && buffer == nullptr) ||
        r.TransferBufferLength > pipe.maximumTransfer) {
        return Invalid(urb);
    }
    bool in = (pipe.endpoint & USB_ENDPOINT_DIRECTION_MASK) != 0;
    // A mismatch is reported as a driver's error, and from here on the direction of the endpoint
    // decides.
    if (in != ((r.TransferFlags & USBD_TRANSFER_DIRECTION_IN) != 0)) {
        KernelHost::Current().Violation("a transfer's direction flag disagrees with its endpoint");
    }
    auto type =
        pipe.type == kEndpointInterrupt ? UsbTransferType::Interrupt : UsbTransferType::Bulk;
    uint64_t id = CaptureSubmit(type, pipe.endpoint, r.TransferBufferLength, buffer, pipe.interval);
    if (m_Halted.count(pipe.endpoint) != 0) {
        r.TransferBufferLength = 0;
        CaptureComplete(id, type, pipe.endpoint, kUsbmonStall, 0, nullptr, pipe.interval);
        return Stalled(urb);
    }
    if (!in) {
        m_OutData[pipe.endpoint].emplace_back(buffer, buffer + r.TransferBufferLength);
        CaptureComplete(id, type, pipe.endpoint, 0, r.TransferBufferLength, nullptr, pipe.interval);
        return Done(urb);
    }
    auto& queue = m_InData[pipe.endpoint];
    // An IN transfer of no bytes has nothing to wait for. It finishes at once and leaves the queue
    // untouched.
    if (r.TransferBufferLength == 0 || !queue.empty()) {
        ULONG moved = 0;
        if (r.TransferBufferLength > 0) {
            moved =
                std::min<ULONG>(r.TransferBufferLength, static_cast<ULONG>(queue.front().size()));
            std::copy_n(queue.front().begin(), moved, buffer);
            queue.pop_front();
        }
        bool shortOk = (r.TransferFlags & USBD_SHORT_TRANSFER_OK) != 0;
        bool isShort = moved < r.TransferBufferLength;
        r.TransferBufferLength = moved;
        CaptureComplete(id, type, pipe.endpoint, 0, moved, buffer, pipe.interval);
        // With 13 bytes for a request of 64 and no short-transfer flag, the URB carries the
        // short-transfer error while the NTSTATUS is still success. The 13 bytes and their count
        // are delivered either way.
        if (isShort && !shortOk) {
            urb->UrbHeader.Status = USBD_STATUS_ERROR_SHORT_TRANSFER;
            return {false, STATUS_SUCCESS};
        }
        return Done(urb);
    }
    // Nothing to send yet: the device answers NAK until data comes, or for ever.
    IoSetCancelRoutine(irp, m_CancelRoutine);
    // Getting the routine back means that the cancel came too early to run it, so the transfer
    // ends here. If the flag is set but the routine is gone, it is running already: the transfer
    // is held as usual, and CancelHeld finds it once m_Lock is free.
    if (__atomic_load_n(&irp->Cancel, __ATOMIC_SEQ_CST) &&
        IoSetCancelRoutine(irp, nullptr) != nullptr) {
        urb->UrbHeader.Status = USBD_STATUS_CANCELED;
        r.TransferBufferLength = 0;
        CaptureComplete(id, type, pipe.endpoint, kUsbmonUnlinked, 0, nullptr, pipe.interval);
        return {false, STATUS_CANCELLED};
    }
    // Marked before our lock is let go: only then can another thread complete it.
    IoMarkIrpPending(irp);
    urb->UrbHeader.Status = USBD_STATUS_PENDING;
    m_Held.push_back(Held{irp, urb, r.PipeHandle, id});
    return {true, STATUS_PENDING};
}

// The answers of a reader for which no test has set a firmware: a register file of 256 bytes, a
// status byte for one class request, and a stall for the rest.
ControlReply SimulatedReader::DefaultFirmware(const ControlSetup& setup,
                                              const std::vector<uint8_t>& out) {
    // Bits 5 and 6 of the request type separate standard, class and vendor requests, whatever the
    // recipient.
    UCHAR type = setup.requestType & 0x60;
    bool in = (setup.requestType & kRequestDeviceToHost) != 0;
    ControlReply reply;
    if (type == kRequestVendor && !in && setup.request == kFirmwareWriteRegisters) {
        // The address wraps at 256: four bytes written from 0xFE land in 0xFE, 0xFF, 0x00 and
        // 0x01. Reading wraps in the same way.
        for (size_t i = 0; i < out.size(); ++i) m_Registers[(setup.value + i) & 0xFF] = out[i];
    } else if (type == kRequestVendor && in && setup.request == kFirmwareReadRegisters) {
        for (size_t i = 0; i < setup.length; ++i)
            reply.data.push_back(m_Registers[(setup.value + i) & 0xFF]);
    } else if (type == kRequestClass && in && setup.request == kFirmwareClassStatus) {
        reply.data.push_back(0);
    } else {
        reply.stall = true;
    }
    return reply;
}

// Rebuilds the setup packet that the URB stands for, passes it with any OUT data to the firmware,
// and turns the reply into a stall or a copy. This runs with m_Lock held, and so does the
// firmware.
SimulatedReader::Outcome SimulatedReader::VendorOrClass(PURB urb) {
    auto& r = urb->UrbControlVendorClassRequest;
    if (r.Hdr.Length < sizeof(URB_CONTROL_VENDOR_OR_CLASS_REQUEST)) return Invalid(urb);
    USHORT f = r.Hdr.Function;
    bool vendor = f == URB_FUNCTION_VENDOR_DEVICE || f == URB_FUNCTION_VENDOR_INTERFACE ||
                  f == URB_FUNCTION_VENDOR_ENDPOINT || f == URB_FUNCTION_VENDOR_OTHER;
    UCHAR recipient = f == URB_FUNCTION_VENDOR_DEVICE || f == URB_FUNCTION_CLASS_DEVICE         ? 0
                      : f == URB_FUNCTION_VENDOR_INTERFACE || f == URB_FUNCTION_CLASS_INTERFACE ? 1
                      : f == URB_FUNCTION_VENDOR_ENDPOINT || f == URB_FUNCTION_CLASS_ENDPOINT   ? 2
                                                                                                : 3;
    bool in = (r.TransferFlags & USBD_TRANSFER_DIRECTION_IN) != 0;
    uint8_t* buffer = DataBuffer(r.TransferBuffer, r.TransferBufferMDL);
    // The setup packet has 16 bits for the length, so a longer request could not be expressed.
    if (r.TransferBufferLength > 0xFFFF || (r.TransferBufferLength > 0 && buffer == nullptr)) {
        return Invalid(urb);
    }
    // Direction, type and recipient share one byte. A vendor read from the device is 0x80 + 0x40 +
    // 0 = 0xC0, and a class write to an interface is 0x20 + 1 = 0x21.
    ControlSetup setup{static_cast<UCHAR>((in ? kRequestDeviceToHost : 0) |
                                          (vendor ? kRequestVendor : kRequestClass) | recipient),
                       r.Request, r.Value, r.Index, static_cast<USHORT>(r.TransferBufferLength)};
    std::vector<uint8_t> out;
    if (!in && buffer != nullptr) out.assign(buffer, buffer + r.TransferBufferLength);
    ControlReply reply;
    // A request that a test has marked stalls before any firmware sees it, so a marked register
    // write changes nothing.
    if (m_StalledRequests.count(r.Request) != 0) {
        reply.stall = true;
    } else {
        reply = m_Firmware ? m_Firmware(setup, out) : DefaultFirmware(setup, out);
    }
    if (reply.stall) {
        r.TransferBufferLength = 0;
        CaptureControl(m_DeviceNumber, setup, buffer, kUsbmonStall, 0, nullptr);
        return Stalled(urb);
    }
    ULONG moved = r.TransferBufferLength;
    if (in) {
        // The firmware may return more or less than was asked for. The smaller size counts, so the
        // buffer is not overrun and the URB reports what was really copied.
        moved = std::min<ULONG>(moved, static_cast<ULONG>(reply.data.size()));
        std::copy_n(reply.data.begin(), moved, buffer);
    }
    r.TransferBufferLength = moved;
    CaptureControl(m_DeviceNumber, setup, buffer, 0, moved, buffer);
    return Done(urb);
}

}  // namespace kvo::usbhost
