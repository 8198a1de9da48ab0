#pragma once
// Records the simulated bus's traffic as Linux usbmon does, in a pcap file
// (link type 220, the 64-byte memory-mapped header per event), so that
// Wireshark and tshark decode it as they decode a real capture.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <vector>

namespace kvo::usbhost {

enum class UsbTransferType : uint8_t { Isochronous = 0, Interrupt = 1, Control = 2, Bulk = 3 };

struct UsbmonEvent {
    uint64_t id = 0;  // pairs a submission with its completion
    char type = 'S';  // 'S' submitted, 'C' completed
    UsbTransferType transfer = UsbTransferType::Control;
    uint8_t endpoint = 0;  // with bit 7 for device to host
    uint8_t device = 0;
    bool hasSetup = false;
    uint8_t setup[8] = {};
    int32_t status = 0;   // 0, or a negative errno as Linux reports it
    uint32_t length = 0;  // asked for at submission, moved at completion
    std::vector<uint8_t> data;
    bool dataFollows = false;  // false: the direction has no data in this event
    int32_t interval = 0;
    int64_t time100ns = 0;
};

// Linux's status values for the outcomes the simulation produces.
constexpr int32_t kUsbmonInProgress = -115;  // EINPROGRESS
constexpr int32_t kUsbmonStall = -32;        // EPIPE
constexpr int32_t kUsbmonUnlinked = -2;      // ENOENT
constexpr int32_t kUsbmonGone = -108;        // ESHUTDOWN

class UsbmonRecorder {
  public:
    ~UsbmonRecorder();
    bool Open(const std::filesystem::path& file);
    void Record(const UsbmonEvent& event);
    void Close();
    // Raw bytes of one event as written, for tests of the format.
    static std::vector<uint8_t> Encode(const UsbmonEvent& event);

  private:
    std::mutex m_Lock;
    std::FILE* m_File = nullptr;
};

}  // namespace kvo::usbhost
