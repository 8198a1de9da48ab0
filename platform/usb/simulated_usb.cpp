#include <algorithm>
#include <cstring>

#include "platform/usb/usb_link.h"

namespace kvo::usb {

namespace {

class SimulatedLink : public UsbLink {
  public:
    explicit SimulatedLink(std::shared_ptr<SimulatedUsbDevice> d) : d_(std::move(d)) {
        d_->open = true;
    }
    ~SimulatedLink() override { d_->open = false; }
    int BulkWrite(const Bytes& data, std::chrono::milliseconds) override {
        d_->bulk_out.push_back(data);
        return static_cast<int>(data.size());
    }
    int InterruptRead(uint8_t* data, int size, std::chrono::milliseconds) override {
        return Take(d_->interrupt_in, data, size);
    }
    int BulkRead(uint8_t* data, int size, std::chrono::milliseconds) override {
        return Take(d_->bulk_in, data, size);
    }
    int PacketSize() const override { return d_->packet_size; }

  private:
    int Take(std::deque<Bytes>& queue, uint8_t* data, int size) {
        ++d_->reads;
        if (d_->before_read) d_->before_read();
        if (queue.empty()) return 0;
        const Bytes chunk = queue.front();
        queue.pop_front();
        const size_t n = std::min(chunk.size(), static_cast<size_t>(size));
        if (n) std::memcpy(data, chunk.data(), n);
        return static_cast<int>(n);
    }
    std::shared_ptr<SimulatedUsbDevice> d_;
};

}  // namespace

UsbOpen SimulatedUsbHost::Open(uint16_t vendor, uint16_t product) {
    if (!device_ || device_->vendor != vendor || device_->product != product) return {};
    if (!device_->open_error.empty()) return {nullptr, device_->open_error};
    return {std::make_unique<SimulatedLink>(device_), {}};
}

}  // namespace kvo::usb
