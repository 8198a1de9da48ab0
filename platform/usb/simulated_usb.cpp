#include <algorithm>
#include <cstring>

#include "platform/usb/usb_link.h"

namespace kvo::usb {

namespace {

class SimulatedLink : public UsbLink {
  public:
    explicit SimulatedLink(std::shared_ptr<SimulatedUsbDevice> d) : m_D(std::move(d)) {
        m_D->open = true;
    }
    ~SimulatedLink() override { m_D->open = false; }
    int BulkWrite(const Bytes& data, std::chrono::milliseconds) override {
        m_D->bulk_out.push_back(data);
        return static_cast<int>(data.size());
    }
    int InterruptRead(uint8_t* data, int size, std::chrono::milliseconds) override {
        return Take(m_D->interrupt_in, data, size);
    }
    int BulkRead(uint8_t* data, int size, std::chrono::milliseconds) override {
        return Take(m_D->bulk_in, data, size);
    }
    int PacketSize() const override { return m_D->packet_size; }

  private:
    int Take(std::deque<Bytes>& queue, uint8_t* data, int size) {
        ++m_D->reads;
        if (m_D->before_read) m_D->before_read();
        if (queue.empty()) return 0;
        const Bytes chunk = queue.front();
        queue.pop_front();
        const size_t n = std::min(chunk.size(), static_cast<size_t>(size));
        if (n) std::memcpy(data, chunk.data(), n);
        return static_cast<int>(n);
    }
    std::shared_ptr<SimulatedUsbDevice> m_D;
};

}  // namespace

UsbOpen SimulatedUsbHost::Open(uint16_t vendor, uint16_t product) {
    if (!m_Device || m_Device->vendor != vendor || m_Device->product != product) return {};
    if (!m_Device->open_error.empty()) return {nullptr, m_Device->open_error};
    return {std::make_unique<SimulatedLink>(m_Device), {}};
}

}  // namespace kvo::usb
