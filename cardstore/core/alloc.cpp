// The allocation map: loading, formatting, allocating and freeing blocks,
// and on flash the sector bookkeeping with reclaim through the spare sector.

#include <cstring>

#include "cardstore/core/core.h"

namespace cardstore {

namespace {

// Flash map fields: 0 erased, 3 in use, 2 freed (usable after an erase).
constexpr int kFree = 0;
constexpr int kFreed = 2;
constexpr int kUsed = 3;

int Field(uint32_t block) {
    return (State().map[block / 4] >> (2 * (block % 4))) & 3;
}

void SetField(uint32_t block, int value) {
    uint8_t& byte = State().map[block / 4];
    const int shift = 2 * (block % 4);
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | (value << shift));
}

void MarkInUse(const DeviceDescr* d, uint32_t block) {
    if (IsFlash(d))
        SetField(block, kUsed);
    else
        State().map[block / 8] |= static_cast<uint8_t>(1 << (block % 8));
}

int Sectors(const DeviceDescr* d) {
    return d->flash->sectors;
}

void CountSectors(const DeviceDescr* d) {
    CoreState& s = State();
    const int bps = BlocksPerSector(d);
    const int n = Sectors(d);
    s.emptySectors = 0;
    for (int sector = 0; sector < n; ++sector) {
        if (sector < d->flash->systemSectors) {
            s.sectorUse[sector] = static_cast<int16_t>(bps);
            continue;
        }
        int16_t use = 0;
        for (int i = 0; i < bps; ++i)
            if (Field(static_cast<uint32_t>(sector * bps + i)) != kFree) ++use;
        s.sectorUse[sector] = use;
        if (use == 0) ++s.emptySectors;
    }
    if (s.currentSector < 0 || s.currentSector >= n) s.currentSector = 0;
}

bool SectorHasFreed(const DeviceDescr* d, int sector) {
    const int bps = BlocksPerSector(d);
    for (int i = 0; i < bps; ++i)
        if (Field(static_cast<uint32_t>(sector * bps + i)) == kFreed) return true;
    return false;
}

FsResult BlankHead(DeviceDescr* d, uint32_t block, bool* blank) {
    uint8_t head[2];
    FsResult r = d->flash->readBytes(d, block * d->blockSize, 2, head);
    *blank = head[0] == 0xFF && head[1] == 0xFF;
    return r;
}

// A reclaim cut short (a card pulled out) between the erase of its source
// sector and the end of the copy back leaves live blocks only in the spare,
// which the map shows empty and the next allocation would erase. A block in
// use always has its link word written, so a source block in use that reads
// blank was erased: it is copied back from the spare, before anything else.
FsResult FinishReclaim(DeviceDescr* d) {
    CoreState& s = State();
    const int n = Sectors(d);
    const int bps = BlocksPerSector(d);
    uint8_t* b = s.scratch;
    FsResult r;
    for (int spare = d->flash->systemSectors; spare < n; ++spare) {
        if (s.sectorUse[spare] != 0) continue;
        const uint32_t to = static_cast<uint32_t>(spare * bps);
        for (int source = d->flash->systemSectors; source < n; ++source) {
            if (source == spare || s.sectorUse[source] == 0) continue;
            const uint32_t from = static_cast<uint32_t>(source * bps);
            bool copied = false;
            for (int i = 0; i < bps; ++i) {
                if (Field(from + i) != kUsed) continue;
                bool lost, kept;
                if ((r = BlankHead(d, from + i, &lost)) != FS_OK) return r;
                if (!lost) continue;
                if ((r = BlankHead(d, to + i, &kept)) != FS_OK) return r;
                if (kept) continue;
                if ((r = ReadBlock(d, to + i, b)) != FS_OK) return r;
                if ((r = WriteBlock(d, from + i, b)) != FS_OK) return r;
                copied = true;
            }
            if (copied) return EraseIfNeeded(d, spare);
        }
    }
    return FS_OK;
}

// Gives the sector that lost its freed blocks, or an error.
int Reclaim(DeviceDescr* d) {
    CoreState& s = State();
    const int n = Sectors(d);
    const int first = d->flash->systemSectors;
    const int bps = BlocksPerSector(d);
    int spare = -1;
    for (int sector = first; sector < n && spare < 0; ++sector)
        if (s.sectorUse[sector] == 0) spare = sector;
    if (spare < 0) return CS_E_FULL;
    int source = -1;
    for (int i = 1; i <= n && source < 0; ++i) {
        const int sector = (s.currentSector + i) % n;
        if (sector < first || sector == spare) continue;
        if (SectorHasFreed(d, sector)) source = sector;
    }
    if (source < 0) return CS_E_FULL;

    FsResult r;
    if ((r = EraseIfNeeded(d, spare)) != FS_OK) return r;
    const uint32_t from = static_cast<uint32_t>(source * bps);
    const uint32_t to = static_cast<uint32_t>(spare * bps);
    uint8_t* b = s.scratch;
    for (int i = 0; i < bps; ++i) {
        if (Field(from + i) != kUsed) continue;
        if ((r = ReadBlock(d, from + i, b)) != FS_OK) return r;
        if ((r = WriteBlock(d, to + i, b)) != FS_OK) return r;
    }
    if ((r = d->flash->eraseSector(d, static_cast<int16_t>(source))) != FS_OK) return r;
    int16_t used = 0;
    for (int i = 0; i < bps; ++i) {
        if (Field(from + i) != kUsed) {
            SetField(from + i, kFree);  // erased now
            continue;
        }
        // Block numbers never change, so every chain stays valid.
        if ((r = ReadBlock(d, to + i, b)) != FS_OK) return r;
        if ((r = WriteBlock(d, from + i, b)) != FS_OK) return r;
        ++used;
    }
    s.sectorUse[source] = used;
    if (used == 0) ++s.emptySectors;
    if ((r = EraseIfNeeded(d, spare)) != FS_OK) return r;
    return source;
}

int ChooseSector(DeviceDescr* d) {
    CoreState& s = State();
    const int n = Sectors(d);
    const int bps = BlocksPerSector(d);
    for (int i = 0; i < n; ++i) {
        const int sector = (s.currentSector + i) % n;
        if (s.sectorUse[sector] > 0 && s.sectorUse[sector] < bps) {
            ++s.sectorUse[sector];
            s.currentSector = static_cast<int16_t>(sector);
            return sector;
        }
    }
    int empty = -1;
    for (int i = 0; i < n && empty < 0; ++i) {
        const int sector = (s.currentSector + i) % n;
        if (s.sectorUse[sector] == 0) empty = sector;
    }
    if (empty < 0) return CS_E_FULL;
    int taken = empty;
    if (s.emptySectors <= 1) {
        // The last empty sector is the spare: make room elsewhere first.
        int reclaimed = Reclaim(d);
        if (reclaimed < 0) return reclaimed;
        taken = reclaimed;
        if (s.sectorUse[taken] == 0) --s.emptySectors;
    } else {
        --s.emptySectors;
    }
    if (s.sectorUse[taken] == 0) {
        FsResult r = EraseIfNeeded(d, taken);
        if (r != FS_OK) return r;
    }
    ++s.sectorUse[taken];
    s.currentSector = static_cast<int16_t>(taken);
    return taken;
}

int32_t AllocateFlash(DeviceDescr* d) {
    CoreState& s = State();
    const int bps = BlocksPerSector(d);
    const uint32_t end = static_cast<uint32_t>(d->totalBlocks) / 4;
    // Every pass takes one erased field or fails, so the passes end.
    for (int pass = 0; pass <= d->totalBlocks; ++pass) {
        int sector = ChooseSector(d);
        if (sector < 0) return sector;
        int32_t block = -1;
        for (uint32_t byte = static_cast<uint32_t>(sector * bps / 4); byte < end && block < 0;
             ++byte) {
            if ((s.map[byte] & 0xAA) == 0xAA) continue;
            for (int f = 0; f < 4; ++f)
                if (Field(byte * 4 + f) == kFree) {
                    block = static_cast<int32_t>(byte * 4 + f);
                    break;
                }
        }
        if (block < 0) return CS_E_FULL;
        SetField(static_cast<uint32_t>(block), kUsed);
        uint8_t head[2];
        FsResult r = d->flash->readBytes(d, static_cast<uint32_t>(block) * d->blockSize, 2, head);
        if (r != FS_OK) {
            SetField(static_cast<uint32_t>(block), kFreed);
            return r;
        }
        if (head[0] == 0xFF && head[1] == 0xFF) return block;
        // Written since its sector's last erase: not usable until the next one.
        SetField(static_cast<uint32_t>(block), kFreed);
    }
    return CS_E_FULL;
}

}  // namespace

FsResult EraseIfNeeded(DeviceDescr* d, int sector) {
    const int bps = BlocksPerSector(d);
    for (int i = 0; i < bps; ++i) {
        uint8_t head[2];
        const uint32_t block = static_cast<uint32_t>(sector * bps + i);
        FsResult r = d->flash->readBytes(d, block * d->blockSize, 2, head);
        if (r != FS_OK) return r;
        if (head[0] != 0xFF || head[1] != 0xFF)
            return d->flash->eraseSector(d, static_cast<int16_t>(sector));
    }
    return FS_OK;
}

FsResult LoadMap(DeviceDescr* d) {
    int32_t h = FindSystemArea(d);
    if (h < 0) return static_cast<FsResult>(h);
    FsResult r = ReadBlock(d, static_cast<uint32_t>(h + d->dirBlocks), State().map);
    if (r != FS_OK) return r;
    if (IsFlash(d)) {
        CountSectors(d);
        if ((r = FinishReclaim(d)) != FS_OK) return r;
    } else {
        // A damaged map must never hand out the directory or the map itself.
        for (int b = 0; b < d->firstDataBlock; ++b) MarkInUse(d, static_cast<uint32_t>(b));
    }
    return FS_OK;
}

FsResult FormatMap(DeviceDescr* d, uint16_t header) {
    std::memset(State().map, 0, sizeof State().map);
    for (uint32_t b = header; b < static_cast<uint32_t>(d->firstDataBlock); ++b) MarkInUse(d, b);
    return WriteBlock(d, static_cast<uint32_t>(header + d->dirBlocks), State().map);
}

int32_t AllocateBlock(DeviceDescr* d) {
    if (IsFlash(d)) return AllocateFlash(d);
    uint8_t* map = State().map;
    const int bytes = d->totalBlocks / 8;
    for (int i = 0; i < bytes; ++i) {
        if (map[i] == 0xFF) continue;
        int bit = 0;
        while (map[i] & (1 << bit)) ++bit;
        map[i] = static_cast<uint8_t>(map[i] | (1 << bit));
        return i * 8 + bit;
    }
    return CS_E_FULL;
}

void FreeBlock(DeviceDescr* d, uint32_t block) {
    // Only blocks a chain may hold are ever given back.
    if (!IsDataBlock(d, block)) return;
    if (IsFlash(d))
        SetField(block, kFreed);
    else
        State().map[block / 8] = static_cast<uint8_t>(State().map[block / 8] & ~(1 << (block % 8)));
}

}  // namespace cardstore
