#pragma once
// The two card readers the simulated bus can carry, TRX and VKA2, as their
// descriptors say they are, and a builder for configurations of other shapes.
// The vendor and product numbers are the project's placeholders, the same
// as the INF files' hardware IDs (drivers/usbreader/inf): the readers' real
// ones are not recorded.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/usbhost/usb.h"

namespace kvo::usbhost {

constexpr USHORT kSimVendorId = 0xF0A5;
constexpr USHORT kTrxProductId = 0x0101;
constexpr USHORT kVka2ProductId = 0x0102;
constexpr USHORT kEnglish = 0x0409;

// Builds a configuration descriptor and what follows it, in order; counts
// endpoints, interfaces and the total length itself.
class ConfigurationBuilder {
  public:
    ConfigurationBuilder& Interface(UCHAR number, UCHAR alternate, UCHAR interfaceClass = 0xFF);
    ConfigurationBuilder& Endpoint(UCHAR address, UCHAR attributes, USHORT maxPacket,
                                   UCHAR interval = 0);
    // A class- or vendor-specific descriptor of `length` bytes (at most 255).
    ConfigurationBuilder& Extra(UCHAR type, UCHAR length);
    std::vector<uint8_t> Build(UCHAR configurationValue = 1) const;

  private:
    struct Part {
        std::vector<uint8_t> bytes;
        bool isInterface;
    };
    std::vector<Part> m_Parts;
};

struct ReaderModel {
    std::string name;
    USB_DEVICE_DESCRIPTOR device{};
    std::vector<uint8_t> configuration;
    std::map<UCHAR, std::u16string> strings;  // in English
    // What the hub reports as the deepest device state for each system state.
    DEVICE_POWER_STATE deviceStates[PowerSystemMaximum]{};

    static ReaderModel Trx();
    static ReaderModel Vka2();
};

constexpr UCHAR kEndpointBulk = 2;
constexpr UCHAR kEndpointInterrupt = 3;

}  // namespace kvo::usbhost
