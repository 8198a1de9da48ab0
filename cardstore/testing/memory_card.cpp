/*
 * Stands in for card hardware by keeping a whole card in a byte vector behind the library's device
 * descriptor. The constructor puts static callbacks into the descriptor and enters its address in
 * a map shared by the process; the callbacks that work on the bytes find their card again through
 * that map. The destructor removes the entry, so a descriptor must not be used after its card is
 * gone.
 */
#include "cardstore/testing/memory_card.h"

#include <cstring>
#include <map>
#include <stdexcept>

namespace cardstore::testing {

namespace {

// The card of each descriptor handed to the library.
std::map<const DeviceDescr*, MemoryCard*>& Cards() {
    static std::map<const DeviceDescr*, MemoryCard*> cards;
    return cards;
}

}  // namespace

const std::vector<Geometry>& VolumeRows() {
    static const std::vector<Geometry> rows = {
        {"floppy 720 KB", 512, 1440, 2, 3, 0, 0},
        {"floppy 1.44 MB", 512, 2880, 2, 3, 0, 0},
        {"PEROM 128 KB", 128, 1024, 16, 17, 0, 10},
        {"PEROM 256 KB", 256, 1024, 16, 17, 0, 10},
        {"PEROM 512 KB 1F5B", 512, 1024, 4, 5, 0, 10},
        {"PEROM 512 KB 1FA4", 256, 2048, 8, 9, 0, 10},
        {"flash 1 MB", 512, 2048, 16, 256, 16, 10},
        {"flash 2 MB", 1024, 2048, 8, 128, 32, 10},
        {"flash 3 MB", 1024, 3072, 8, 128, 48, 10},
        {"flash 4 MB", 1024, 4096, 8, 128, 64, 10},
        {"TRX image", 512, 2048, 16, 256, 16, 18},
    };
    return rows;
}

Geometry Row(const std::string& name) {
    for (const Geometry& g : VolumeRows())
        if (name == g.name) return g;
    throw std::invalid_argument("no volume row " + name);
}

MemoryCard::MemoryCard(const Geometry& g, uint8_t fill)
    : m_G(g), m_Bytes(static_cast<size_t>(g.blockSize) * static_cast<size_t>(g.totalBlocks), fill) {
    m_D = DeviceDescr{g.blockSize, g.totalBlocks, 0,     g.dirBlocks, g.firstData, Write,
                      Read,        Prepare,       Ready, nullptr,     g.unit};
    if (g.sectors) {
        // The descriptor stores the address of this member, so the geometry must live exactly as
        // long as the card.
        m_Flash = FlashGeometry{65536,     g.sectors, 2, static_cast<int16_t>(g.dirBlocks + 1),
                                ReadBytes, Erase};
        m_D.flash = &m_Flash;
    }
    Cards()[&m_D] = this;
}

MemoryCard::~MemoryCard() {
    Cards().erase(&m_D);
}

MemoryCard& MemoryCard::Of(DeviceDescr* d) {
    return *Cards().at(d);
}

FsResult MemoryCard::Ready(DeviceDescr*) {
    return FS_OK;
}

FsResult MemoryCard::Prepare(DeviceDescr* d) {
    // A flash card is erased before it is formatted or tested, as the readers do it.
    MemoryCard& c = Of(d);
    // Cards without sectors run this loop zero times and keep their contents.
    for (int16_t s = 0; s < c.m_G.sectors; ++s) Erase(d, s);
    return FS_OK;
}

FsResult MemoryCard::Write(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    MemoryCard& c = Of(d);
    // The count rises before the comparison, so a failWriteAt of 0 does not match. A write failed
    // here changes no byte and is not listed in written.
    if (++c.writes == c.failWriteAt) return c.error;
    c.written.push_back(block);
    uint8_t* at = c.m_Bytes.data() + static_cast<size_t>(block) * c.m_G.blockSize;
    // The mask finds bits that are 1 in the buffer but 0 on the card: 0x1F over 0x0F leaves 0x10
    // and is refused, while 0x05 over 0x0F passes. The whole block is tested before the copy, so a
    // refusal leaves it unchanged.
    if (c.flash())
        for (int i = 0; i < c.m_G.blockSize; ++i)
            if (buffer[i] & ~at[i]) return c.flashRefusal;
    std::memcpy(at, buffer, static_cast<size_t>(c.m_G.blockSize));
    return FS_OK;
}

FsResult MemoryCard::Read(DeviceDescr* d, uint16_t block, uint8_t* buffer) {
    MemoryCard& c = Of(d);
    if (++c.reads == c.failReadAt) return c.error;
    std::memcpy(buffer, c.m_Bytes.data() + static_cast<size_t>(block) * c.m_G.blockSize,
                static_cast<size_t>(c.m_G.blockSize));
    // Only the caller's copy is changed; the image keeps its byte.
    if (c.garbleReads) buffer[0] ^= 0x40;
    return FS_OK;
}

FsResult MemoryCard::ReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer) {
    MemoryCard& c = Of(d);
    ++c.byteReads;
    if (address + count > c.m_Bytes.size()) return CS_E_NULL;
    std::memcpy(buffer, c.m_Bytes.data() + address, count);
    return FS_OK;
}

FsResult MemoryCard::Erase(DeviceDescr* d, int16_t sector) {
    MemoryCard& c = Of(d);
    ++c.erases;
    std::memset(c.m_Bytes.data() + static_cast<size_t>(sector) * 65536, 0xFF, 65536);
    return FS_OK;
}

}  // namespace cardstore::testing
