// Geometry and block operations of PEROM and flash cards in a reader.

#include "cardstore/backends/card_reader.h"

#include <chrono>
#include <thread>

#include "chartlib/ov_readers.h"
#include "chartlib/ovlib.h"

namespace cardstore::backends {

namespace {

constexpr uint32_t kSectorBytes = 65536;
constexpr uint32_t kOneMegabyte = 1u << 20;

struct Row {
    uint16_t chip;    // PEROM identifier; for flash rows the chip at byte 0
    uint16_t second;  // flash: the identifier of the chip that follows, 0 for none
    int16_t blockSize, totalBlocks, dirBlocks, firstData, sectors;
};
// Card geometries by chip (the flash rows: 1, 2, 2, 3 and 4 MB).
constexpr Row kPerom[] = {
    {0x1FD5, 0, 128, 1024, 16, 17, 0},
    {0x1FDA, 0, 256, 1024, 16, 17, 0},
    {0x1F5B, 0, 512, 1024, 4, 5, 0},
    {0x1FA4, 0, 256, 2048, 8, 9, 0},
};
constexpr Row kFlash[] = {
    {0x89A6, 0, 512, 2048, 16, 256, 16},      {0x89A6, 0x89A6, 1024, 2048, 8, 128, 32},
    {0x89AA, 0, 1024, 2048, 8, 128, 32},      {0x89AA, 0x89A6, 1024, 3072, 8, 128, 48},
    {0x89AA, 0x89AA, 1024, 4096, 8, 128, 64},
};

void Apply(DeviceDescr* d, const Row& row) {
    d->blockSize = row.blockSize;
    d->totalBlocks = row.totalBlocks;
    d->headerBlock = 0;
    d->dirBlocks = row.dirBlocks;
    d->firstDataBlock = row.firstData;
}

}  // namespace

FsResult FindCardGeometry(DeviceDescr* d, CardReader& r, CardSlotState& s, const CardOps& ops) {
    const uint16_t perom = r.PeromId();
    for (const Row& row : kPerom) {
        if (row.chip != perom) continue;
        Apply(d, row);
        d->writeBlock = ops.peromWrite;
        d->flash = nullptr;
        s.pageSize = row.blockSize;
        s.flash = false;
        s.chipBytes = static_cast<uint32_t>(row.blockSize) * static_cast<uint32_t>(row.totalBlocks);
        return FS_OK;
    }
    const uint16_t first = r.FlashId(0);
    if (first != 0x89A6 && first != 0x89AA) return CS_E_NO_DEVICE;
    // A second chip starts where the first (1 or 2 MB) ends.
    const uint16_t next = r.FlashId(first == 0x89A6 ? kOneMegabyte : 2 * kOneMegabyte);
    uint16_t second = 0;
    if (next == 0x89A6 || (first == 0x89AA && next == 0x89AA)) second = next;
    for (const Row& row : kFlash) {
        if (row.chip != first || row.second != second) continue;
        Apply(d, row);
        s.pageSize = row.blockSize;
        s.flash = true;
        s.chipBytes = static_cast<uint32_t>(row.blockSize) * static_cast<uint32_t>(row.totalBlocks);
        s.geometry =
            FlashGeometry{static_cast<int32_t>(kSectorBytes),      row.sectors,   2,
                          static_cast<int16_t>(row.dirBlocks + 1), ops.readBytes, ops.erase};
        d->writeBlock = ops.flashWrite;
        d->flash = &s.geometry;
        return FS_OK;
    }
    return CS_E_NO_DEVICE;
}

FsResult EraseCard(DeviceDescr* d, CardReader& r, int slot) {
    if (!d->flash) return FS_OK;
    for (int16_t sector = 0; sector < d->flash->sectors; ++sector) {
        FsResult e = CardErase(d, r, slot, sector);
        if (e != FS_OK) return e;
    }
    return FS_OK;
}

FsResult CardReadBlock(DeviceDescr* d, CardReader& r, int slot, uint16_t block, uint8_t* buffer) {
    if (!buffer || block >= d->totalBlocks) return CS_E_NULL;
    r.Select(slot, false);
    const uint32_t address = static_cast<uint32_t>(block) * static_cast<uint32_t>(d->blockSize);
    // A failed read (a card pulled out) is reported, never taken for data.
    return r.Read(address, buffer, static_cast<uint32_t>(d->blockSize)) ? FS_OK : CS_E_DEVICE;
}

FsResult CardWriteBlock(DeviceDescr* d, CardReader& r, int slot, bool flash, uint16_t block,
                        uint8_t* buffer) {
    if (!buffer || block >= d->totalBlocks) return CS_E_NULL;
    r.Select(slot, true);
    const uint32_t address = static_cast<uint32_t>(block) * static_cast<uint32_t>(d->blockSize);
    const uint32_t n = static_cast<uint32_t>(d->blockSize);
    const int failed = flash ? r.WriteFlash(address, buffer, n) : r.WritePerom(address, buffer, n);
    return failed ? CS_E_CHAIN : FS_OK;
}

FsResult CardReadBytes(DeviceDescr* d, CardReader& r, int slot, uint32_t address, uint16_t count,
                       uint8_t* buffer) {
    if (!buffer) return CS_E_NULL;
    const uint32_t size =
        static_cast<uint32_t>(d->totalBlocks) * static_cast<uint32_t>(d->blockSize);
    if (count > size || address > size - count) return CS_E_NULL;
    r.Select(slot, false);
    return r.Read(address, buffer, count) ? FS_OK : CS_E_DEVICE;
}

FsResult CardErase(DeviceDescr* d, CardReader& r, int slot, int16_t sector) {
    if (!d->flash || sector < 0 || sector >= d->flash->sectors) return CS_E_NULL;
    r.Select(slot, true);
    return r.Erase(static_cast<uint32_t>(sector) * kSectorBytes) ? CS_E_CHAIN : FS_OK;
}

void* RequestReader(uint16_t kind) {
    ovReaderRequest request{kind, 1, 0, nullptr};
    ovcCustomFunction(OV_CF_READER_OBJECT, reinterpret_cast<intptr_t>(&request));
    return request.result;
}

void ReaderSettles() {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace cardstore::backends
