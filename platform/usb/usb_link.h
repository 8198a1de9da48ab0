#pragma once
// A USB device opened for a short exchange of packets, in place of a vendor's
// device interface: found by its USB ids, its first interface claimed, and
// released and closed when the link goes. Every transfer has a time-out.
//
// The real host is libusb-1.0; tests use SimulatedUsbHost, which plays a
// scripted device.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvo::usb {

using Bytes = std::vector<uint8_t>;

class UsbLink {
  public:
    virtual ~UsbLink() = default;
    // The bytes moved; 0 when the time-out passed first; -1 on failure
    // (the device gone, a stalled pipe).
    virtual int BulkWrite(const Bytes& data, std::chrono::milliseconds timeout) = 0;
    virtual int InterruptRead(uint8_t* data, int size, std::chrono::milliseconds timeout) = 0;
    virtual int BulkRead(uint8_t* data, int size, std::chrono::milliseconds timeout) = 0;
    // The bulk-out pipe's packet size.
    virtual int PacketSize() const = 0;
};

struct UsbOpen {
    std::unique_ptr<UsbLink> link;  // null: no such device, or it could not be opened
    std::string error;              // why a device that is there could not be opened
};

class UsbHost {
  public:
    virtual ~UsbHost() = default;
    virtual UsbOpen Open(uint16_t vendor, uint16_t product) = 0;
};

// The machine's USB, through libusb-1.0.
std::unique_ptr<UsbHost> MakeLibusbHost();

// A scripted device: what it answers on the interrupt and bulk pipes, one
// queued chunk per read (an empty queue reads as a time-out), and what it
// was sent. Used by one thread at a time.
struct SimulatedUsbDevice {
    uint16_t vendor = 0;
    uint16_t product = 0;
    int packet_size = 64;
    std::deque<Bytes> interrupt_in;
    std::deque<Bytes> bulk_in;
    std::vector<Bytes> bulk_out;
    std::string open_error;  // non-empty: the device is there but cannot be opened
    // Runs before each read, on the reading thread: a test holds a slow
    // device's answer here.
    std::function<void()> before_read;
    int reads = 0;
    bool open = false;
};

class SimulatedUsbHost : public UsbHost {
  public:
    explicit SimulatedUsbHost(std::shared_ptr<SimulatedUsbDevice> device = nullptr)
        : m_Device(std::move(device)) {}
    UsbOpen Open(uint16_t vendor, uint16_t product) override;

  private:
    std::shared_ptr<SimulatedUsbDevice> m_Device;
};

}  // namespace kvo::usb
