// Core state, the last error, geometry checks and checked block I/O.

#include "cardstore/core/core.h"

namespace cardstore {

CoreState& State() {
    static CoreState state;
    return state;
}

void ResetCoreForTests() {
    State() = CoreState{};
}

FsResult Fail(FsResult error) {
    State().lastError = error;
    return error;
}

FsResult Ok() {
    State().lastError = -1;
    return FS_OK;
}

FsResult Result(FsResult r) {
    State().lastError = r;
    return r;
}

bool IsFlash(const DeviceDescr* d) {
    return d->flash != nullptr;
}

int EntriesPerBlock(const DeviceDescr* d) {
    return d->blockSize / kEntryBytes;
}

int BlocksPerSector(const DeviceDescr* d) {
    return d->flash->sectorBytes / d->blockSize;
}

bool SaneGeometry(const DeviceDescr* d) {
    if (!d || !d->readBlock || !d->writeBlock) return false;
    const int bs = d->blockSize;
    if (bs < 128 || bs > FS_BLOCK_DUZ || (bs & (bs - 1)) != 0) return false;
    if (d->totalBlocks <= 0 || d->dirBlocks <= 0) return false;
    if (d->firstDataBlock >= d->totalBlocks) return false;
    if (!IsFlash(d)) {
        // The map holds one bit per block in one block.
        return d->totalBlocks % 8 == 0 && d->totalBlocks / 8 <= bs &&
               d->headerBlock + d->dirBlocks < d->firstDataBlock;
    }
    const FlashGeometry* f = d->flash;
    if (!f->readBytes || !f->eraseSector) return false;
    if (f->sectorBytes != 65536 || f->systemSectors != 2) return false;
    const int bps = f->sectorBytes / bs;
    const long bytes = static_cast<long>(d->totalBlocks) * bs;
    return d->totalBlocks % 4 == 0 && d->totalBlocks / 4 <= bs && f->step == d->dirBlocks + 1 &&
           f->step <= bps && bytes % f->sectorBytes == 0 && f->sectors == bytes / f->sectorBytes &&
           f->sectors > f->systemSectors && f->sectors <= kSectorDuz &&
           d->firstDataBlock == f->systemSectors * bps;
}

bool IsDataBlock(const DeviceDescr* d, uint32_t block) {
    return block >= static_cast<uint32_t>(d->firstDataBlock) &&
           block < static_cast<uint32_t>(d->totalBlocks);
}

FsResult ReadBlock(DeviceDescr* d, uint32_t block, uint8_t* buffer) {
    if (block >= static_cast<uint32_t>(d->totalBlocks)) return CS_E_NULL;
    return d->readBlock(d, static_cast<uint16_t>(block), buffer);
}

FsResult WriteBlock(DeviceDescr* d, uint32_t block, uint8_t* buffer) {
    if (block >= static_cast<uint32_t>(d->totalBlocks)) return CS_E_NULL;
    return d->writeBlock(d, static_cast<uint16_t>(block), buffer);
}

uint16_t Word(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void PutWord(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

bool IsUserCard(const DeviceDescr* d) {
    return d->unit >= 10 && d->unit <= 14;
}

}  // namespace cardstore
