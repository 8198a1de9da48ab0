/*
 * Encodes USB events and appends them to a pcap file. Open writes the file header, Record adds a
 * record header and the encoded event, and Close ends the file; events recorded while no file is
 * open are dropped. One lock guards the file handle and keeps the two writes of a record together
 * when several threads record. Encode touches no shared state and needs no lock.
 */
#include "platform/usbhost/usbmon_capture.h"

namespace kvo::usbhost {

namespace {

// Written low byte first, which tells a reader the file's byte order; this magic also means that
// record times are in microseconds.
constexpr uint32_t kPcapMagic = 0xA1B2C3D4;
constexpr uint16_t kPcapMajor = 2;
constexpr uint16_t kPcapMinor = 4;
constexpr uint32_t kSnapLength = 0x40000;
constexpr uint32_t kLinkTypeUsbLinuxMmapped = 220;
constexpr uint16_t kBusNumber = 1;

// Appends the value low byte first on any machine. Negative numbers keep their two's complement
// form: -32 as an int32_t becomes E0 FF FF FF.
template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i)));
    }
}

}  // namespace

UsbmonRecorder::~UsbmonRecorder() {
    Close();
}

bool UsbmonRecorder::Open(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> hold(m_Lock);
    // Opening again ends the earlier file. If the new one cannot be created the handle stays null,
    // and Record ignores events.
    if (m_File != nullptr) std::fclose(m_File);
    m_File = std::fopen(file.c_str(), "wb");
    if (m_File == nullptr) return false;
    std::vector<uint8_t> header;
    Put<uint32_t>(header, kPcapMagic);
    Put<uint16_t>(header, kPcapMajor);
    Put<uint16_t>(header, kPcapMinor);
    // The time zone offset, followed by the timestamp accuracy; both are 0.
    Put<int32_t>(header, 0);
    Put<uint32_t>(header, 0);
    Put<uint32_t>(header, kSnapLength);
    Put<uint32_t>(header, kLinkTypeUsbLinuxMmapped);
    std::fwrite(header.data(), 1, header.size(), m_File);
    return true;
}

std::vector<uint8_t> UsbmonRecorder::Encode(const UsbmonEvent& e) {
    std::vector<uint8_t> out;
    // Times count 100 ns units: 25,000,017 gives 2 seconds and 5,000,017 / 10 = 500001
    // microseconds.
    int64_t seconds = e.time100ns / 10'000'000;
    int32_t micros = static_cast<int32_t>(e.time100ns % 10'000'000 / 10);
    Put<uint64_t>(out, e.id);
    out.push_back(static_cast<uint8_t>(e.type));
    out.push_back(static_cast<uint8_t>(e.transfer));
    out.push_back(e.endpoint);
    out.push_back(e.device);
    Put<uint16_t>(out, kBusNumber);
    // Setup and data flags: 0 when present, else a marker character.
    out.push_back(e.hasSetup ? 0 : '-');
    bool in = (e.endpoint & 0x80) != 0;
    out.push_back(e.dataFollows ? 0 : (in ? '<' : '>'));
    Put<int64_t>(out, seconds);
    Put<int32_t>(out, micros);
    Put<int32_t>(out, e.status);
    Put<uint32_t>(out, e.length);
    // Can differ from the length before it: a submitted read of 64 bytes without data writes 64,
    // then 0.
    Put<uint32_t>(out, e.dataFollows ? static_cast<uint32_t>(e.data.size()) : 0);
    // Eight bytes go out even without a setup packet, since the fields after them have fixed
    // offsets and the header must come to 64 bytes.
    for (uint8_t b : e.setup) out.push_back(e.hasSetup ? b : 0);
    Put<int32_t>(out, e.interval);
    Put<int32_t>(out, 0);   // start frame
    Put<uint32_t>(out, 0);  // transfer flags
    Put<uint32_t>(out, 0);  // isochronous descriptors
    if (e.dataFollows) out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

void UsbmonRecorder::Record(const UsbmonEvent& event) {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_File == nullptr) return;
    std::vector<uint8_t> packet = Encode(event);
    std::vector<uint8_t> record;
    Put<uint32_t>(record, static_cast<uint32_t>(event.time100ns / 10'000'000));
    Put<uint32_t>(record, static_cast<uint32_t>(event.time100ns % 10'000'000 / 10));
    Put<uint32_t>(record, static_cast<uint32_t>(packet.size()));
    // The captured and the original length are equal because no packet is cut.
    Put<uint32_t>(record, static_cast<uint32_t>(packet.size()));
    std::fwrite(record.data(), 1, record.size(), m_File);
    std::fwrite(packet.data(), 1, packet.size(), m_File);
}

void UsbmonRecorder::Close() {
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_File != nullptr) std::fclose(m_File);
    m_File = nullptr;
}

}  // namespace kvo::usbhost
