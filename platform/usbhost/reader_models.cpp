/*
 * Builds the descriptor bytes and the power table that make up a reader model.
 * ConfigurationBuilder collects its parts as raw bytes in call order, and Build joins them behind
 * a nine-byte header, filling in the counts and the total length that depend on the whole list.
 * Trx and Vka2 combine such a configuration with a device descriptor, strings and sleep states.
 * The descriptor's string indexes 1, 2 and 3 must match the keys of the strings map, since a
 * reader looks its strings up there.
 */
#include "platform/usbhost/reader_models.h"

namespace kvo::usbhost {

namespace {

constexpr UCHAR kVendorClass = 0xFF;
constexpr UCHAR kBusPowered = 0x80;
constexpr UCHAR kHundredMilliamps = 50;  // MaxPower counts 2 mA

// USB devices on a sleeping PC: D2 while it can wake them, D3 once it is off.
void UsbSleepStates(DEVICE_POWER_STATE (&states)[PowerSystemMaximum]) {
    states[PowerSystemUnspecified] = PowerDeviceUnspecified;
    states[PowerSystemWorking] = PowerDeviceD0;
    states[PowerSystemSleeping1] = PowerDeviceD2;
    states[PowerSystemSleeping2] = PowerDeviceD2;
    states[PowerSystemSleeping3] = PowerDeviceD2;
    states[PowerSystemHibernate] = PowerDeviceD3;
    states[PowerSystemShutdown] = PowerDeviceD3;
}

// Fills what the two readers share, so that a model differs here only in product and release. The
// release is binary-coded decimal: 0x0106 reads as 1.06.
USB_DEVICE_DESCRIPTOR Device(USHORT product, USHORT release) {
    USB_DEVICE_DESCRIPTOR d{};
    d.bLength = sizeof d;
    d.bDescriptorType = USB_DEVICE_DESCRIPTOR_TYPE;
    d.bcdUSB = 0x0110;
    d.bDeviceClass = kVendorClass;
    d.bDeviceSubClass = 0;
    d.bDeviceProtocol = 0;
    d.bMaxPacketSize0 = 8;
    d.idVendor = kSimVendorId;
    d.idProduct = product;
    d.bcdDevice = release;
    d.iManufacturer = 1;
    d.iProduct = 2;
    d.iSerialNumber = 3;
    d.bNumConfigurations = 1;
    return d;
}

}  // namespace

ConfigurationBuilder& ConfigurationBuilder::Interface(UCHAR number, UCHAR alternate,
                                                      UCHAR interfaceClass) {
    // The zero after the alternate setting is the endpoint count, which Build raises as it meets
    // the endpoints that follow.
    m_Parts.push_back(Part{
        {9, USB_INTERFACE_DESCRIPTOR_TYPE, number, alternate, 0, interfaceClass, 0, 0, 0}, true});
    return *this;
}

ConfigurationBuilder& ConfigurationBuilder::Endpoint(UCHAR address, UCHAR attributes,
                                                     USHORT maxPacket, UCHAR interval) {
    // The packet size goes out low byte first: 64 becomes 0x40, 0x00.
    m_Parts.push_back(Part{
        {7, USB_ENDPOINT_DESCRIPTOR_TYPE, address, attributes,
         static_cast<uint8_t>(maxPacket & 0xFF), static_cast<uint8_t>(maxPacket >> 8), interval},
        false});
    return *this;
}

ConfigurationBuilder& ConfigurationBuilder::Extra(UCHAR type, UCHAR length) {
    // A descriptor needs at least its length and type bytes, so a length of 0 or 1 becomes 2. The
    // rest is a counting pattern: length 5 gives 5, type, 2, 3, 4.
    std::vector<uint8_t> bytes(length < 2 ? 2 : length, 0);
    bytes[0] = static_cast<uint8_t>(bytes.size());
    bytes[1] = type;
    for (size_t i = 2; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    m_Parts.push_back(Part{bytes, false});
    return *this;
}

std::vector<uint8_t> ConfigurationBuilder::Build(UCHAR configurationValue) const {
    // The header's nine bytes are reserved first, so a real interface starts at offset 9 or later
    // and 0 can mean that none has been seen yet.
    std::vector<uint8_t> out(9, 0);
    std::vector<uint8_t> interfaceNumbers;
    size_t lastInterface = 0;
    for (const Part& part : m_Parts) {
        if (part.isInterface) {
            lastInterface = out.size();
            bool known = false;
            // Alternate settings repeat their interface's number and must count once: the two
            // Interface calls in Vka2 give one interface.
            for (uint8_t n : interfaceNumbers) known = known || n == part.bytes[2];
            if (!known) interfaceNumbers.push_back(part.bytes[2]);
        } else if (part.bytes[1] == USB_ENDPOINT_DESCRIPTOR_TYPE && lastInterface != 0) {
            // Byte 4 of an interface descriptor is its endpoint count. An endpoint added before
            // the first interface is written out but counted nowhere.
            ++out[lastInterface + 4];
        }
        out.insert(out.end(), part.bytes.begin(), part.bytes.end());
    }
    out[0] = 9;
    out[1] = USB_CONFIGURATION_DESCRIPTOR_TYPE;
    // The total can be taken only after the parts are in. Trx gives 9 + 9 + 3 * 7 = 39 bytes, Vka2
    // gives 62.
    out[2] = static_cast<uint8_t>(out.size() & 0xFF);
    out[3] = static_cast<uint8_t>(out.size() >> 8);
    out[4] = static_cast<uint8_t>(interfaceNumbers.size());
    out[5] = configurationValue;
    out[6] = 0;
    out[7] = kBusPowered;
    out[8] = kHundredMilliamps;
    return out;
}

ReaderModel ReaderModel::Trx() {
    ReaderModel m;
    m.name = "TRX";
    m.device = Device(kTrxProductId, 0x0100);
    m.configuration = ConfigurationBuilder()
                          .Interface(0, 0)
                          .Endpoint(0x81, kEndpointBulk, 64)
                          .Endpoint(0x02, kEndpointBulk, 64)
                          .Endpoint(0x83, kEndpointInterrupt, 8, 16)
                          .Build();
    m.strings = {{1, u"Orvane"}, {2, u"TRX multimedia card reader"}, {3, u"TRX-000001"}};
    UsbSleepStates(m.deviceStates);
    return m;
}

ReaderModel ReaderModel::Vka2() {
    ReaderModel m;
    m.name = "VKA2";
    m.device = Device(kVka2ProductId, 0x0106);
    // Alternate setting 1 adds the interrupt endpoint that reports card changes.
    m.configuration = ConfigurationBuilder()
                          .Interface(0, 0)
                          .Endpoint(0x81, kEndpointBulk, 64)
                          .Endpoint(0x02, kEndpointBulk, 64)
                          .Interface(0, 1)
                          .Endpoint(0x81, kEndpointBulk, 64)
                          .Endpoint(0x02, kEndpointBulk, 64)
                          .Endpoint(0x83, kEndpointInterrupt, 8, 10)
                          .Build();
    m.strings = {{1, u"Orvane"}, {2, u"VKA2 data programming station"}, {3, u"VKA2-000001"}};
    UsbSleepStates(m.deviceStates);
    return m;
}

}  // namespace kvo::usbhost
