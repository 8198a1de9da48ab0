// Finding the system area, mounting, the chart-cartridge check and the
// commit of a directory entry with the map.

#include <cstring>

#include "cardstore/core/core.h"

namespace cardstore {

namespace {

bool HasDos(const uint8_t* p) {
    return p[0] == 'D' && p[1] == 'O' && p[2] == 'S';
}

// Whether the `count` blocks from `start` are erased. A commit cut short
// (a card pulled out) leaves written blocks where the next area would go.
FsResult Blank(DeviceDescr* d, uint32_t start, uint32_t count, bool* blank) {
    uint8_t* b = State().scratch;
    *blank = true;
    for (uint32_t i = 0; i < count && *blank; ++i) {
        FsResult r = ReadBlock(d, start + i, b);
        if (r != FS_OK) return r;
        for (int k = 0; k < d->blockSize; ++k)
            if (b[k] != 0xFF) *blank = false;
    }
    return FS_OK;
}

// Gives up the header of an area (bytes 1 to 3 cleared: bits only cleared,
// so no erase is needed).
FsResult GiveUpHeader(DeviceDescr* d, uint32_t block) {
    uint8_t* b = State().scratch;
    FsResult r = ReadBlock(d, block, b);
    if (r != FS_OK || !HasDos(b + 1)) return r;
    b[1] = b[2] = b[3] = 0;
    return WriteBlock(d, block, b);
}

// The position of the next system area after the one at `h`: the next step
// of the same sector when it fits and is blank, else the other system
// sector, erased first.
FsResult NextArea(DeviceDescr* d, uint32_t h, uint32_t* next) {
    const uint32_t step = static_cast<uint32_t>(d->flash->step);
    const uint32_t bps = static_cast<uint32_t>(BlocksPerSector(d));
    const uint32_t sector = h / bps;
    FsResult r;
    for (uint32_t at = h + step; (at + step) / bps == sector; at += step) {
        bool blank;
        if ((r = Blank(d, at, step, &blank)) != FS_OK) return r;
        if (blank) {
            *next = at;
            return FS_OK;
        }
        // A leftover of an interrupted commit must never be found as the live area.
        if ((r = GiveUpHeader(d, at)) != FS_OK) return r;
    }
    const int other = static_cast<int>((sector + 1) % 2);
    if ((r = d->flash->eraseSector(d, static_cast<int16_t>(other))) != FS_OK) return r;
    *next = static_cast<uint32_t>(other) * bps;
    return FS_OK;
}

// Whether the map `now` gives back any block the map `before` has in use
// (the bit maps of floppies and PEROM cards).
bool FreesBlocks(const DeviceDescr* d, const uint8_t* before, const uint8_t* now) {
    for (int i = 0; i < d->totalBlocks / 8; ++i)
        if (before[i] & ~now[i]) return true;
    return false;
}

}  // namespace

int32_t FindSystemArea(DeviceDescr* d) {
    if (!IsFlash(d)) {
        if (d->headerBlock + d->dirBlocks >= d->totalBlocks) return CS_E_NO_VOLUME;
        return d->headerBlock;
    }
    const FlashGeometry* f = d->flash;
    const int bps = BlocksPerSector(d);
    const int positions = (bps / f->step) * f->step;
    for (int s = 0; s < f->systemSectors; ++s) {
        for (int p = 0; p < positions; p += f->step) {
            uint8_t magic[3];
            const uint32_t address = static_cast<uint32_t>(p) * d->blockSize +
                                     static_cast<uint32_t>(s) * f->sectorBytes + 1;
            FsResult r = f->readBytes(d, address, 3, magic);
            if (r != FS_OK) return r;
            if (HasDos(magic)) return s * bps + p;
            if (p == 0 && magic[0] == 0xFF) break;  // an erased sector holds no area
        }
    }
    return CS_E_NO_VOLUME;
}

FsResult CardTypeCheck(DeviceDescr* d) {
    uint8_t* b = State().scratch;
    FsResult r = ReadBlock(d, 0, b);
    if (r != FS_OK) return r;
    if (b[0] == 0xFF && b[2] == 0xFF && b[3] == b[1] && b[1] != 0xFF) return CS_E_CARTRIDGE;
    return FS_OK;
}

FsResult Mount(DeviceDescr* d) {
    if (!SaneGeometry(d)) return CS_E_NO_DEVICE;
    FsResult r;
    if (IsUserCard(d) && (r = CardTypeCheck(d)) != FS_OK) return r;
    int32_t h = FindSystemArea(d);
    if (h < 0) return static_cast<FsResult>(h);
    uint8_t* b = State().scratch;
    if ((r = ReadBlock(d, static_cast<uint32_t>(h), b)) != FS_OK) return r;
    if (!HasDos(b + 1)) return CS_E_NO_VOLUME;
    if (b[14] > 1) return CS_E_VERSION;
    // Loading a flash card's map finishes a reclaim a pulled card left half
    // done, so its files read whole from the start. The map image is the
    // open writer's while there is one; its close loads this one again.
    if (IsFlash(d) && State().writers == 0) (void)LoadMap(d);
    return FS_OK;
}

FsResult CommitDirectory(DirContext* cursor) {
    DeviceDescr* d = cursor->device;
    int32_t found = FindSystemArea(d);
    if (found < 0) return static_cast<FsResult>(found);
    const uint32_t h = static_cast<uint32_t>(found);
    const uint32_t rel = static_cast<uint32_t>(cursor->currentBlock - cursor->firstDirBlock);
    if (cursor->currentBlock < cursor->firstDirBlock ||
        rel >= static_cast<uint32_t>(d->dirBlocks) || cursor->index >= EntriesPerBlock(d))
        return CS_E_NOT_FOUND;
    uint8_t* scratch = State().scratch;
    FsResult r;

    // On flash the new area's first block, its header, is written last: an
    // area is found by its header, and one found before its other blocks
    // and its map are written would hide every file and show every block in use.
    const bool flash = IsFlash(d);
    uint32_t next = h;
    if (flash) {
        if ((r = NextArea(d, h, &next)) != FS_OK) return r;
        for (uint32_t i = 1; i < static_cast<uint32_t>(d->dirBlocks); ++i) {
            if (i == rel) continue;
            if ((r = ReadBlock(d, h + i, scratch)) != FS_OK) return r;
            if ((r = WriteBlock(d, next + i, scratch)) != FS_OK) return r;
        }
    }

    // Only the one entry changes: the rest of its block stays as the card has it.
    uint8_t kept[kEntryBytes];
    std::memcpy(kept, cursor->block + cursor->index * kEntryBytes, kEntryBytes);
    if ((r = ReadBlock(d, h + rel, cursor->block)) != FS_OK) return r;
    std::memcpy(cursor->block + cursor->index * kEntryBytes, kept, kEntryBytes);

    // In place (floppies, PEROM) a cut between the two writes must never
    // leave a listed file whose blocks the map gives away: a map that takes
    // blocks is written before the entry that lists them, a map that frees
    // blocks after the entry that gave them up. A cut then at worst leaves
    // blocks in use that no file holds.
    const uint32_t mapBlock = next + static_cast<uint32_t>(d->dirBlocks);
    bool mapFirst = false;
    if (!flash) {
        if ((r = ReadBlock(d, mapBlock, scratch)) != FS_OK) return r;
        mapFirst = !FreesBlocks(d, scratch, State().map);
        if (mapFirst && (r = WriteBlock(d, mapBlock, State().map)) != FS_OK) return r;
    }
    if ((!flash || rel != 0) && (r = WriteBlock(d, next + rel, cursor->block)) != FS_OK) return r;

    // On flash the map goes into the new area before its header, and the
    // old header is given up only after both: an interrupted commit leaves
    // one complete area to be found.
    if (!mapFirst && (r = WriteBlock(d, mapBlock, State().map)) != FS_OK) return r;
    if (flash) {
        uint8_t* header = rel == 0 ? cursor->block : scratch;
        if (rel != 0 && (r = ReadBlock(d, h, scratch)) != FS_OK) return r;
        if ((r = WriteBlock(d, next, header)) != FS_OK) return r;
        if ((r = GiveUpHeader(d, h)) != FS_OK) return r;
    }
    cursor->firstDirBlock = static_cast<uint16_t>(next);
    cursor->currentBlock = static_cast<uint16_t>(next + rel);
    cursor->entry = reinterpret_cast<DirEntry*>(cursor->block + cursor->index * kEntryBytes);
    return FS_OK;
}

}  // namespace cardstore
