// Format, the destructive test, delete and rename.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"

using namespace cardstore;

namespace {

// A chart cartridge is never written: the check runs after the init that
// selects the card.
FsResult RefuseCartridge(DeviceDescr* d) {
    // Devices that are not user cards pass without being initialised or checked here.
    if (!IsUserCard(d)) return FS_OK;
    FsResult r = d->init ? d->init(d) : FS_OK;
    if (r != FS_OK) return r;
    if (!SaneGeometry(d)) return CS_E_NO_DEVICE;
    return CardTypeCheck(d);
}

// Parses the path and readies its device for writing from scratch.
FsResult PrepareDevice(const char* path, ParsedPath* p) {
    // A new volume under a file being written would be corrupted by its close.
    if (State().writers > 0) return CS_E_WRITING;
    FsResult r = ParsePath(path, p);
    if (r != FS_OK) return r;
    DeviceDescr* d = p->device;
    // The cartridge check must come before prepare, so that a refused card never reaches that
    // step.
    if ((r = RefuseCartridge(d)) != FS_OK) return r;
    if (d->prepare && (r = d->prepare(d)) != FS_OK) return r;
    // Checked after prepare for every device; for one that is not a user card this is the first
    // geometry check here.
    return SaneGeometry(d) ? FS_OK : CS_E_NO_DEVICE;
}

// Writes the header block, then the empty directory blocks, then the map. The 16 header bytes take
// the place of directory entry 0, which is why files start at entry 1.
FsResult Format(const char* path) {
    ParsedPath p;
    FsResult r = PrepareDevice(path, &p);
    if (r != FS_OK) return r;
    DeviceDescr* d = p.device;
    const uint16_t h = d->headerBlock;
    uint8_t* b = State().scratch;
    std::memset(b, 0, FS_BLOCK_DUZ);
    std::memcpy(b, "ODOS", 4);
    std::memcpy(b + 4, p.name, 8);
    PutWord(b + 12, static_cast<uint16_t>(d->totalBlocks));
    // The version byte; mounting a card with another value, such as 7, fails with CS_E_VERSION.
    // The size byte after it is 90 for 2880 blocks of 512 bytes.
    b[14] = 1;
    // Size in 16 KB units, low 8 bits: a 4 MB card stores 0.
    b[15] = static_cast<uint8_t>((static_cast<uint32_t>(d->totalBlocks) * d->blockSize) / 16384);
    if ((r = WriteBlock(d, h, b)) != FS_OK) return r;
    std::memset(b, 0, FS_BLOCK_DUZ);
    // Block 0 of the directory is the header block just written, so clearing starts at 1. Zeroed
    // entries have type 0, which means free.
    for (int i = 1; i < d->dirBlocks; ++i)
        if ((r = WriteBlock(d, h + static_cast<uint32_t>(i), b)) != FS_OK) return r;
    return FormatMap(d, h);
}

// Destroys the contents of the device. It checks a sample of blocks by writing and reading back,
// then formats, so success leaves an empty volume named by the path.
FsResult Test(const char* path) {
    ParsedPath p;
    FsResult r = PrepareDevice(path, &p);
    if (r != FS_OK) return r;
    DeviceDescr* d = p.device;
    uint8_t pattern[FS_BLOCK_DUZ];
    uint8_t back[FS_BLOCK_DUZ];
    int k = 0;
    // Visits blocks 0, 1, 2, 4, 8 and so on; 0 needs its own step because doubling it would never
    // move on. With 2880 blocks the last one tested is 2048.
    for (int32_t b = 0; b < d->totalBlocks; b = b == 0 ? 1 : b * 2, ++k) {
        // The pattern starts one higher for each block tested: at 0 in block 0, 1 in block 1, 2 in
        // block 2, 3 in block 4.
        for (int i = 0; i < d->blockSize; ++i) pattern[i] = static_cast<uint8_t>((i + k) % 256);
        if ((r = WriteBlock(d, static_cast<uint32_t>(b), pattern)) != FS_OK) return r;
        // Cleared so that a read which reports success but fills nothing cannot match by leftover
        // bytes.
        std::memset(back, 0, sizeof back);
        if ((r = ReadBlock(d, static_cast<uint32_t>(b), back)) != FS_OK) return r;
        if (std::memcmp(pattern, back, static_cast<size_t>(d->blockSize)) != 0) return CS_E_CHAIN;
    }
    return Format(path);
}

FsResult Delete(const char* path) {
    if (State().writers > 0) return CS_E_WRITING;
    const int h = FirstFreeHandle();
    if (h < 0) return static_cast<FsResult>(h);
    ParsedPath p;
    FsResult r = ParsePath(path, &p);
    if (r != FS_OK) return r;
    // The handle is claimed only for its directory context and buffer, and is released whether or
    // not the file is found.
    OpenFile* f = Claim(h, p.device);
    r = FindFile(p.device, p.name, p.type, &f->dir);
    if (r == FS_OK) r = DeleteAt(f);
    FreeHandle(h);
    return r;
}

// The new name is looked up first and must be missing; the old one is looked up second, so that
// the context ends on the entry to change. Renaming a file to its own name therefore gives
// CS_E_EXISTS.
FsResult Rename(const char* oldPath, const char* newPath) {
    if (State().writers > 0) return CS_E_WRITING;
    const int h = FirstFreeHandle();
    if (h < 0) return static_cast<FsResult>(h);
    ParsedPath to;
    FsResult r = ParsePath(newPath, &to);
    if (r != FS_OK) return r;
    if (to.type == 0) return CS_E_BAD_PATH;  // the file would read as a free entry
    OpenFile* f = Claim(h, to.device);
    r = FindFile(to.device, to.name, to.type, &f->dir);
    // Here a successful lookup is the failure, and CS_E_NOT_FOUND is the way on.
    if (r == FS_OK) r = CS_E_EXISTS;
    if (r == CS_E_NOT_FOUND) {
        ParsedPath from;
        r = ParsePath(oldPath, &from);
        // Only the directory entry changes and the data blocks stay where they are, so both names
        // must be on one device.
        if (r == FS_OK && from.device != to.device) r = CS_E_OTHER_DEVICE;
        if (r == FS_OK) r = FindFile(from.device, from.name, from.type, &f->dir);
        if (r == FS_OK) {
            DirEntry e = EntryAt(&f->dir);
            std::memcpy(e.name, to.name, 8);
            e.type = to.type;
            // The first block and block count in the entry are kept, so the renamed file keeps its
            // chain.
            PutEntry(&f->dir, e);
            r = LoadMap(to.device);
            if (r == FS_OK) r = CommitDirectory(&f->dir);
        }
    }
    FreeHandle(h);
    return r;
}

}  // namespace

extern "C" {

FsResult FS_Format(const char* path) {
    return Result(Format(path));
}

FsResult FS_Test(const char* path) {
    return Result(Test(path));
}

FsResult FS_Delete(const char* path) {
    return Result(Delete(path));
}

FsResult FS_Rename(const char* oldPath, const char* newPath) {
    return Result(Rename(oldPath, newPath));
}

}  // extern "C"
