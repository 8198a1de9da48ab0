#pragma once
// A card in memory for the core's tests: a DeviceDescr whose block, byte
// and erase operations work on a byte image, with the geometry of one row
// of the volume table. Flash cards behave as flash: a write may only clear
// bits, an erase fills a 64 KB sector with 0xFF. Failures can be set up
// per operation, and every operation is counted.

#include <cstdint>
#include <string>
#include <vector>

#include "cardstore/cardstore.h"

namespace cardstore::testing {

struct Geometry {
    const char* name;
    int16_t blockSize, totalBlocks, dirBlocks, firstData;
    int16_t sectors;  // 0: written block by block
    int32_t unit;
};

// The rows of the volume table (floppies, PEROM and flash cards, the TRX image).
const std::vector<Geometry>& VolumeRows();
Geometry Row(const std::string& name);

class MemoryCard {
  public:
    explicit MemoryCard(const Geometry& g, uint8_t fill = 0xFF);
    ~MemoryCard();
    MemoryCard(const MemoryCard&) = delete;
    MemoryCard& operator=(const MemoryCard&) = delete;

    DeviceDescr* device() { return &m_D; }
    std::vector<uint8_t>& bytes() { return m_Bytes; }
    const Geometry& geometry() const { return m_G; }
    bool flash() const { return m_G.sectors > 0; }

    // Counters, and the blocks written in order.
    int writes = 0, reads = 0, erases = 0, byteReads = 0;
    std::vector<uint16_t> written;
    // Failures: the write (or read) with this number (counted from 1 after
    // the failure is set) fails with `error`; 0 for none.
    int failWriteAt = 0, failReadAt = 0;
    FsResult error = CS_E_DEVICE;
    // Every read hands back its first byte changed (a failing medium).
    bool garbleReads = false;
    // A write that would set a bit on flash fails with this.
    FsResult flashRefusal = CS_E_CHAIN;

  private:
    static MemoryCard& Of(DeviceDescr* d);
    static FsResult Write(DeviceDescr* d, uint16_t block, uint8_t* buffer);
    static FsResult Read(DeviceDescr* d, uint16_t block, uint8_t* buffer);
    static FsResult Ready(DeviceDescr* d);
    static FsResult Prepare(DeviceDescr* d);
    static FsResult ReadBytes(DeviceDescr* d, uint32_t address, uint16_t count, uint8_t* buffer);
    static FsResult Erase(DeviceDescr* d, int16_t sector);

    DeviceDescr m_D;
    FlashGeometry m_Flash{};
    Geometry m_G;
    std::vector<uint8_t> m_Bytes;
};

}  // namespace cardstore::testing
