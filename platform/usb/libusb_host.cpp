#include <libusb.h>

#include "platform/usb/usb_link.h"

namespace kvo::usb {

namespace {

int Transferred(int status, int moved) {
    if (status == 0) return moved;
    if (status == LIBUSB_ERROR_TIMEOUT) return moved;  // what came before the time-out
    return -1;
}

unsigned Millis(std::chrono::milliseconds ms) {
    return ms.count() <= 0 ? 1u : static_cast<unsigned>(ms.count());  // 0 would wait for ever
}

class LibusbLink : public UsbLink {
  public:
    LibusbLink(libusb_context* context, libusb_device_handle* handle, uint8_t bulk_in,
               uint8_t bulk_out, uint8_t interrupt_in, int packet_size)
        : m_Context(context),
          m_Handle(handle),
          bulk_in_(bulk_in),
          bulk_out_(bulk_out),
          interrupt_in_(interrupt_in),
          packet_size_(packet_size) {}
    ~LibusbLink() override {
        libusb_release_interface(m_Handle, 0);
        libusb_close(m_Handle);
        libusb_exit(m_Context);
    }
    int BulkWrite(const Bytes& data, std::chrono::milliseconds timeout) override {
        int moved = 0;
        const int status =
            libusb_bulk_transfer(m_Handle, bulk_out_, const_cast<uint8_t*>(data.data()),
                                 static_cast<int>(data.size()), &moved, Millis(timeout));
        return Transferred(status, moved);
    }
    int InterruptRead(uint8_t* data, int size, std::chrono::milliseconds timeout) override {
        int moved = 0;
        const int status =
            libusb_interrupt_transfer(m_Handle, interrupt_in_, data, size, &moved, Millis(timeout));
        return Transferred(status, moved);
    }
    int BulkRead(uint8_t* data, int size, std::chrono::milliseconds timeout) override {
        int moved = 0;
        const int status =
            libusb_bulk_transfer(m_Handle, bulk_in_, data, size, &moved, Millis(timeout));
        return Transferred(status, moved);
    }
    int PacketSize() const override { return packet_size_; }

  private:
    libusb_context* m_Context;
    libusb_device_handle* m_Handle;
    uint8_t bulk_in_, bulk_out_, interrupt_in_;
    int packet_size_;
};

class LibusbHost : public UsbHost {
  public:
    UsbOpen Open(uint16_t vendor, uint16_t product) override {
        libusb_context* context = nullptr;
        if (libusb_init(&context) != 0) return {};
        libusb_device** list = nullptr;
        const ssize_t count = libusb_get_device_list(context, &list);
        libusb_device* found = nullptr;
        for (ssize_t i = 0; i < count && !found; ++i) {
            libusb_device_descriptor d{};
            if (libusb_get_device_descriptor(list[i], &d) == 0 && d.idVendor == vendor &&
                d.idProduct == product)
                found = libusb_ref_device(list[i]);
        }
        if (list) libusb_free_device_list(list, 1);
        if (!found) {
            libusb_exit(context);
            return {};
        }
        UsbOpen result = OpenFound(context, found);
        libusb_unref_device(found);
        if (!result.link) libusb_exit(context);
        return result;
    }

  private:
    static UsbOpen OpenFound(libusb_context* context, libusb_device* device) {
        uint8_t bulk_in = 0, bulk_out = 0, interrupt_in = 0;
        int packet_size = 64;
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_active_config_descriptor(device, &config) == 0) {
            if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
                const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
                for (int e = 0; e < alt.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& ep = alt.endpoint[e];
                    const int kind = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
                    const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
                    if (kind == LIBUSB_TRANSFER_TYPE_BULK && in) bulk_in = ep.bEndpointAddress;
                    if (kind == LIBUSB_TRANSFER_TYPE_BULK && !in) {
                        bulk_out = ep.bEndpointAddress;
                        packet_size = ep.wMaxPacketSize;
                    }
                    if (kind == LIBUSB_TRANSFER_TYPE_INTERRUPT && in)
                        interrupt_in = ep.bEndpointAddress;
                }
            }
            libusb_free_config_descriptor(config);
        }
        if (!bulk_in || !bulk_out || !interrupt_in)
            return {nullptr, "the device offers no packet pipes"};

        libusb_device_handle* handle = nullptr;
        const int opened = libusb_open(device, &handle);
        if (opened == LIBUSB_ERROR_ACCESS)
            return {nullptr, "permission denied: the user may not open this USB device"};
        if (opened != 0) return {nullptr, libusb_strerror(static_cast<libusb_error>(opened))};
        if (libusb_kernel_driver_active(handle, 0) == 1) {
            libusb_close(handle);
            return {nullptr,
                    "held by the kernel's garmin_gps driver (unload it: modprobe -r garmin_gps)"};
        }
        const int claimed = libusb_claim_interface(handle, 0);
        if (claimed != 0) {
            libusb_close(handle);
            return {nullptr, claimed == LIBUSB_ERROR_BUSY
                                 ? "in use by another program"
                                 : libusb_strerror(static_cast<libusb_error>(claimed))};
        }
        return {std::make_unique<LibusbLink>(context, handle, bulk_in, bulk_out, interrupt_in,
                                             packet_size > 0 ? packet_size : 64),
                {}};
    }
};

}  // namespace

std::unique_ptr<UsbHost> MakeLibusbHost() {
    return std::make_unique<LibusbHost>();
}

}  // namespace kvo::usb
