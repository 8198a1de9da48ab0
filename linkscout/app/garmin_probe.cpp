#include "linkscout/app/garmin_probe.h"

#include <algorithm>
#include <optional>

namespace linkscout {

namespace {

using namespace std::chrono_literals;
using kvo::usb::Bytes;

constexpr auto kReadTimeout = 250ms;
// Reads of one exchange before giving up on a silent or chattering device.
constexpr int kReadsDuz = 16;
constexpr int kInterruptChunk = 64;
constexpr int kBulkDuz = 4096;
constexpr size_t kHeader = 12;

uint32_t Little(const Bytes& b, size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<size_t>(i)];
    return v;
}

struct Packet {
    uint8_t type;
    uint16_t id;
    Bytes data;  // as much of the announced data as arrived
};

std::optional<Packet> Parse(const Bytes& raw) {
    if (raw.size() < kHeader) return std::nullopt;
    const size_t size = Little(raw, 8, 4);
    const size_t have = std::min(size, raw.size() - kHeader);
    return Packet{raw[0], static_cast<uint16_t>(Little(raw, 4, 2)),
                  Bytes(raw.begin() + kHeader, raw.begin() + static_cast<long>(kHeader + have))};
}

bool Stopped(const std::atomic<bool>* stop) {
    return stop && *stop;
}

// One packet, or nothing when the reads ran out; `reads` counts down.
std::optional<Packet> ReadPacket(kvo::usb::UsbLink& link, int& reads,
                                 const std::atomic<bool>* stop) {
    Bytes raw;
    uint8_t chunk[kInterruptChunk];
    while (reads > 0 && !Stopped(stop)) {
        --reads;
        const int n = link.InterruptRead(chunk, kInterruptChunk, kReadTimeout);
        if (n < 0) return std::nullopt;
        raw.insert(raw.end(), chunk, chunk + n);
        // A full chunk means more of the same packet follows.
        if (n == kInterruptChunk) continue;
        if (raw.empty()) continue;  // a time-out before anything came
        break;
    }
    std::optional<Packet> p = Parse(raw);
    if (p && p->type == 0 && p->id == 2 && reads > 0 && !Stopped(stop)) {
        // "Data available": the packet itself comes on the bulk pipe.
        --reads;
        Bytes bulk(kBulkDuz);
        const int n = link.BulkRead(bulk.data(), kBulkDuz, kReadTimeout);
        if (n <= 0) return std::nullopt;
        bulk.resize(static_cast<size_t>(n));
        p = Parse(bulk);
    }
    return p;
}

std::optional<Packet> AwaitPacket(kvo::usb::UsbLink& link, uint8_t type, uint16_t id,
                                  const std::atomic<bool>* stop) {
    int reads = kReadsDuz;
    while (reads > 0 && !Stopped(stop)) {
        std::optional<Packet> p = ReadPacket(link, reads, stop);
        if (p && p->type == type && p->id == id) return p;
    }
    return std::nullopt;
}

}  // namespace

Bytes GarminPacket(uint8_t type, uint16_t id, const Bytes& data) {
    Bytes p(kHeader + data.size(), 0);
    p[0] = type;
    p[4] = static_cast<uint8_t>(id);
    p[5] = static_cast<uint8_t>(id >> 8);
    for (int i = 0; i < 4; ++i)
        p[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(data.size() >> (8 * i));
    for (size_t i = 0; i < data.size(); ++i) p[kHeader + i] = data[i];
    return p;
}

bool GarminWritePacket(kvo::usb::UsbLink& link, uint8_t type, uint16_t id) {
    Bytes p = GarminPacket(type, id);
    p.resize(kHeader + 3, 0);
    if (link.BulkWrite(p, kReadTimeout) != static_cast<int>(p.size())) return false;
    const int packet = link.PacketSize();
    if (packet > 0 && p.size() % static_cast<size_t>(packet) == 0)
        return link.BulkWrite({}, kReadTimeout) == 0;
    return true;
}

GarminAnswer GarminIdentify(kvo::usb::UsbHost& host, const std::atomic<bool>* stop) {
    kvo::usb::UsbOpen opened = host.Open(kGarminVendor, kGarminProduct);
    if (!opened.link) return {{}, opened.error};
    kvo::usb::UsbLink& link = *opened.link;
    if (!GarminWritePacket(link, 0, 5) || !AwaitPacket(link, 0, 6, stop)) return {};
    if (!GarminWritePacket(link, 20, 254)) return {};
    const std::optional<Packet> product = AwaitPacket(link, 20, 255, stop);
    // Product id and software version, then the description up to its zero
    // byte, or to the end of what came when it has none.
    if (!product || product->data.size() <= 4) return {};
    const auto text = product->data.begin() + 4;
    const auto end = std::find(text, product->data.end(), uint8_t{0});
    return {std::string(text, end), {}};
}

}  // namespace linkscout
