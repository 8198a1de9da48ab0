// Opening files for reading and reading their bytes.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"
#include "cardstore/fs/open_read.h"

using namespace cardstore;

namespace cardstore {

// Common end of opening for reading. The handle is already claimed, so the lookup result is passed
// in as well: a failed lookup, chain check or first block all release the handle in one place.
int16_t OpenFound(int handle, OpenFile* f, FsResult found, bool checkChain) {
    FsResult r = found;
    // The check is handed f->block, the buffer FS_Getc later reads from, so it must come before
    // the first block is entered.
    if (r == FS_OK && checkChain) r = CheckChain(f->device, EntryAt(&f->dir), f->block);
    if (r == FS_OK) r = EnterFirstBlock(f);
    if (r != FS_OK) {
        FreeHandle(handle);
        return Fail(r);
    }
    Ok();
    return static_cast<int16_t>(handle);
}

}  // namespace cardstore

extern "C" {

int16_t FS_OpenR(const char* path) {
    // The handle is only looked up here and claimed after the path parses, so a bad path leaves
    // nothing to release.
    const int h = FirstFreeHandle();
    if (h < 0) return Fail(static_cast<FsResult>(h));
    ParsedPath p;
    FsResult r = ParsePath(path, &p);
    if (r != FS_OK) return Fail(r);
    OpenFile* f = Claim(h, p.device);
    return OpenFound(h, f, FindFile(p.device, p.name, p.type, &f->dir), true);
}

// Returns a byte as 0 to 255, or 0xFFFF on failure or at the end, with the reason in the last
// error.
uint16_t FS_Getc(int16_t handle) {
    OpenFile* f = ReaderOf(handle);
    if (!f) {
        Fail(CS_E_NOT_OPEN);
        return 0xFFFF;
    }
    // The record is open to the caller (FS_FileInfo): never index past the block.
    if (f->position < 2 || f->endOfData > f->device->blockSize) {
        Fail(CS_E_CHAIN);
        return 0xFFFF;
    }
    // Bytes 0 and 1 of a block hold the link word and data starts at offset 2, so a one-byte file
    // has endOfData 3. The next block is entered only when a byte from it is wanted.
    if (f->position >= f->endOfData) {
        const uint16_t link = Word(f->block);
        if (link & kLastBlock) {
            Fail(CS_E_END);
            return 0xFFFF;
        }
        FsResult r = EnterBlock(f, link);
        if (r != FS_OK) {
            Fail(r);
            return 0xFFFF;
        }
    }
    Ok();
    return f->block[f->position++];
}

// Stops at the first failure, the end of the file included. Bytes read until then stay in the
// buffer, but their number is not returned.
FsResult FS_ReadFileEx(int16_t handle, void* buffer, uint32_t count) {
    if (!ReaderOf(handle)) return Fail(CS_E_NOT_OPEN);
    if (!buffer) return Fail(CS_E_NULL);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t c = FS_Getc(handle);
        if (c == 0xFFFF) return static_cast<FsResult>(State().lastError);
        out[i] = static_cast<uint8_t>(c);
    }
    return Ok();
}

FsResult FS_ReadFile(int16_t handle, void* buffer, uint16_t count) {
    return FS_ReadFileEx(handle, buffer, count);
}

FsResult FS_CloseR(int16_t handle) {
    if (!ReaderOf(handle)) return Fail(CS_E_NOT_OPEN);
    FreeHandle(handle);
    return Ok();
}

}  // extern "C"
