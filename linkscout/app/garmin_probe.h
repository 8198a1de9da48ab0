#pragma once
// A Garmin GPS on USB that speaks Garmin's own packet protocol: asked for its
// product description, so the port list can say it is there and cannot feed
// KVO until it is set to NMEA on a serial cable. Every read has a time-out
// and the exchange a bound, so a device that never answers costs a few
// seconds at most; the device is closed after the probe.

#include <atomic>
#include <string>

#include "platform/usb/usb_link.h"

namespace linkscout {

// Garmin's USB ids (the GPS in its own protocol).
inline constexpr uint16_t kGarminVendor = 0x091e;
inline constexpr uint16_t kGarminProduct = 0x0003;

struct GarminAnswer {
    std::string product;  // the description; empty when none came
    std::string error;    // a device is there but could not be asked
};

// One packet: the 12-byte header (type, 3 reserved, id, 2 reserved, data
// size) and the data.
kvo::usb::Bytes GarminPacket(uint8_t type, uint16_t id, const kvo::usb::Bytes& data = {});

// Writes a packet with no data as the device expects it (15 bytes), and a
// zero-length write after it when that fills whole USB packets.
bool GarminWritePacket(kvo::usb::UsbLink& link, uint8_t type, uint16_t id);

// `stop`, when given and set, ends the exchange before its next read.
GarminAnswer GarminIdentify(kvo::usb::UsbHost& host, const std::atomic<bool>* stop = nullptr);

}  // namespace linkscout
