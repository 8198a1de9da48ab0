// Space queries about the current device.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"

using namespace cardstore;

namespace {

// A device whose geometry fails the check is treated like no device, so the callers can divide and
// index by its fields.
DeviceDescr* Current() {
    DeviceDescr* d = State().current;
    return SaneGeometry(d) ? d : nullptr;
}

// Starts at the map byte that holds the first data block, not at its exact bit. With
// firstDataBlock 17, counting begins at byte 2, which is block 16.
int CountUsed(const DeviceDescr* d, const uint8_t* map) {
    int used = 0;
    // A flash map has two bits per block, four blocks to a byte, and only the value 3 counts as
    // used. The other maps have one bit per block.
    if (IsFlash(d)) {
        for (int byte = d->firstDataBlock / 4; byte < d->totalBlocks / 4; ++byte)
            for (int f = 0; f < 4; ++f) used += ((map[byte] >> (2 * f)) & 3) == 3;
    } else {
        for (int byte = d->firstDataBlock / 8; byte < d->totalBlocks / 8; ++byte)
            for (int bit = 0; bit < 8; ++bit) used += (map[byte] >> bit) & 1;
    }
    return used;
}

}  // namespace

extern "C" {

int16_t FS_TotalBlocks(void) {
    const DeviceDescr* d = Current();
    if (!d) return Fail(CS_E_NO_DEVICE);
    int total = d->totalBlocks - d->firstDataBlock;
    if (IsFlash(d)) total -= BlocksPerSector(d);  // the spare sector is never filled
    return static_cast<int16_t>(total);
}

int16_t FS_BlocksUsed(void) {
    DeviceDescr* d = Current();
    if (!d) return Fail(CS_E_NO_DEVICE);
    int32_t h = FindSystemArea(d);
    if (h < 0) return Fail(static_cast<FsResult>(h));
    uint8_t* map = State().scratch;
    // The map lies right after the directory blocks. It is read from the device into the shared
    // scratch block, whose old contents are lost.
    FsResult r = ReadBlock(d, static_cast<uint32_t>(h + d->dirBlocks), map);
    if (r != FS_OK) return Fail(r);
    return static_cast<int16_t>(CountUsed(d, map));
}

int16_t FS_BlocksFree(void) {
    const int16_t total = FS_TotalBlocks();
    // A negative result is an error code, not a count, and is handed on unchanged.
    if (total < 0) return total;
    const int16_t used = FS_BlocksUsed();
    if (used < 0) return used;
    return static_cast<int16_t>(total - used);
}

int16_t FS_BlockSize(void) {
    const DeviceDescr* d = Current();
    if (!d) return Fail(CS_E_NO_DEVICE);
    return d->blockSize;
}

int32_t FS_SpaceFree(void) {
    const int16_t free = FS_BlocksFree();
    if (free < 0) return free;
    // Counts whole blocks, so the two link bytes of each are included. FS_BlocksFree has already
    // failed if there is no current device.
    return static_cast<int32_t>(free) * State().current->blockSize;
}

int32_t FS_DeviceSize(void) {
    const DeviceDescr* d = Current();
    if (!d) return Fail(CS_E_NO_DEVICE);
    // The result is in kilobytes: 2880 blocks of 512 bytes give 1440.
    return static_cast<int32_t>(d->totalBlocks) * d->blockSize / 1024;
}

}  // extern "C"
