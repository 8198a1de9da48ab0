// Creating files, appending bytes, and the commit or discard at close.

#include <cstdio>
#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"

using namespace cardstore;

namespace {

// Keeps the first failure of the writer and ignores later ones. FS_CloseW reads it to decide
// between commit and discard.
FsResult NoteFailure(FsResult error) {
    CoreState& s = State();
    if (s.writerFailure == FS_OK) s.writerFailure = error;
    return Fail(error);
}

// Walks the directory twice: once to make sure the name is not taken, then from the start for the
// first free entry. The new entry and the allocated block stay in memory until the file is closed.
FsResult CreateEntry(OpenFile* f, const ParsedPath& p) {
    DeviceDescr* d = p.device;
    FsResult r = FindFile(d, p.name, p.type, &f->dir);
    if (r == FS_OK) return CS_E_EXISTS;
    if (r != CS_E_NOT_FOUND) return r;
    if ((r = OpenDirectory(d, &f->dir)) != FS_OK) return r;
    while ((r = NextEntry(&f->dir)) == FS_OK)
        if (EntryAt(&f->dir).type == 0) break;
    // Reaching the end here means that no entry is free, so the code is changed to say the
    // directory is full.
    if (r == CS_E_NOT_FOUND) return CS_E_NO_ENTRY;
    if (r != FS_OK) return r;
    if ((r = LoadMap(d)) != FS_OK) return r;
    const int32_t first = AllocateBlock(d);
    if (first < 0) return static_cast<FsResult>(first);
    DirEntry e = EntryAt(&f->dir);
    std::memcpy(e.name, p.name, 8);
    e.type = static_cast<uint16_t>(p.type | kWriting);  // found by no lookup until closed
    e.firstBlock = static_cast<uint16_t>(first);
    e.blocks = 1;
    PutEntry(&f->dir, e);
    f->currentBlock = static_cast<int16_t>(first);
    // Data starts after the two bytes kept for the link word.
    f->position = 2;
    f->endOfData = d->blockSize;
    f->blocksEntered = 0;
    return FS_OK;
}

// Frees `count` blocks of a chain, following the link words written so far.
void FreeChain(DeviceDescr* d, uint32_t block, uint32_t count, uint8_t* buffer) {
    for (uint32_t n = 0; n < count; ++n) {
        FreeBlock(d, block);
        // The last block counted may not have its link written yet, so it is freed without being
        // read. For three blocks, three are freed and two links are followed.
        if (n + 1 == count || ReadBlock(d, block, buffer) != FS_OK) return;
        const uint16_t link = Word(buffer);
        if ((link & kLastBlock) || !IsDataBlock(d, link)) return;
        block = link;
    }
}

}  // namespace

extern "C" {

int16_t FS_OpenW(const char* path) {
    CoreState& s = State();
    if (s.writers > 0) return Fail(CS_E_WRITING);
    const int h = FirstFreeHandle();
    if (h < 0) return Fail(static_cast<FsResult>(h));
    ParsedPath p;
    FsResult r = ParsePath(path, &p);
    if (r != FS_OK) return Fail(r);
    // Type 0 marks a free entry: a file of that type would vanish at close.
    if (p.type == 0) return Fail(CS_E_BAD_PATH);
    OpenFile* f = Claim(h, p.device);
    if ((r = CreateEntry(f, p)) != FS_OK) {
        FreeHandle(h);
        return Fail(r);
    }
    // Set only after the entry exists, so a failed open leaves no writer behind to block the next
    // one.
    s.writers = 1;
    s.writerHandle = h;
    s.writerFailure = FS_OK;
    Ok();
    return static_cast<int16_t>(h);
}

FsResult FS_Putc(uint8_t byte, int16_t handle) {
    OpenFile* f = WriterOf(handle);
    if (!f) return Fail(CS_E_NOT_OPEN);
    DeviceDescr* d = f->device;
    // A full block is written only when another byte arrives. A 512-byte block holds 510 data
    // bytes, so the 511th byte starts the second block, and a file of exactly 510 bytes gets no
    // empty one.
    if (f->position >= d->blockSize) {
        // The next block must be allocated before this one is written, because its number goes
        // into this block's link word.
        const int32_t next = AllocateBlock(d);
        if (next < 0) return NoteFailure(static_cast<FsResult>(next));
        PutWord(f->block, static_cast<uint16_t>(next));
        FsResult r = WriteBlock(d, static_cast<uint16_t>(f->currentBlock), f->block);
        if (r != FS_OK) {
            // The entry does not count this block yet, so the discard at close would not free it.
            FreeBlock(d, static_cast<uint32_t>(next));
            return NoteFailure(r);
        }
        // The count goes up only once the link is on the device, which keeps it in step with the
        // chain FreeChain follows.
        DirEntry e = EntryAt(&f->dir);
        ++e.blocks;
        PutEntry(&f->dir, e);
        ++f->blocksEntered;
        f->currentBlock = static_cast<int16_t>(next);
        f->position = 2;
        std::memset(f->block, 0, sizeof f->block);
    }
    f->block[f->position++] = byte;
    return Ok();
}

// Stops at the first byte that fails. Earlier bytes stay in the file, but a noted failure makes
// FS_CloseW discard all of it.
FsResult FS_WriteFileEx(int16_t handle, const void* buffer, uint32_t count) {
    if (!WriterOf(handle)) return Fail(CS_E_NOT_OPEN);
    if (!buffer) return Fail(CS_E_NULL);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        FsResult r = FS_Putc(in[i], handle);
        if (r != FS_OK) return r;
    }
    return Ok();
}

FsResult FS_WriteFile(int16_t handle, const void* buffer, uint16_t count) {
    return FS_WriteFileEx(handle, buffer, count);
}

FsResult FS_Puts(const char* text, int16_t handle) {
    if (!WriterOf(handle)) return Fail(CS_E_NOT_OPEN);
    if (!text) return Fail(CS_E_NULL);
    // The terminating zero is not written.
    return FS_WriteFileEx(handle, text, static_cast<uint32_t>(std::strlen(text)));
}

// Commits the file, or discards it if any write failed. A failure of the last block or of the
// directory commit is reported here, so the result must be checked even when every FS_Putc
// succeeded.
FsResult FS_CloseW(int16_t handle) {
    CoreState& s = State();
    // Tested before the handle, so with no writer open any handle value gives success.
    if (s.writers == 0) {
        s.writers = 0;
        return Ok();
    }
    OpenFile* f = WriterOf(handle);
    if (!f) return Fail(CS_E_NOT_OPEN);
    DeviceDescr* d = f->device;
    FsResult first = s.writerFailure;
    DirEntry e = EntryAt(&f->dir);
    if (first == FS_OK) {
        // Without the mark the type is the one asked for, and lookups can find the file.
        e.type = static_cast<uint16_t>(e.type & ~kWriting);
        PutEntry(&f->dir, e);
        // The last link word carries the end position instead of a block number: a one-byte file
        // stores 3 with the kLastBlock bit.
        PutWord(f->block, static_cast<uint16_t>(kLastBlock | f->position));
        std::memset(f->block + f->position, 0, static_cast<size_t>(d->blockSize - f->position));
        first = WriteBlock(d, static_cast<uint16_t>(f->currentBlock), f->block);
    }
    // Not an else: a failure to write the last block just above must also discard the file.
    if (first != FS_OK) {
        e.type = 0;
        PutEntry(&f->dir, e);
        // The file's data is given up at this point, so its buffer can be reused for reading the
        // links.
        FreeChain(d, e.firstBlock, e.blocks, f->block);
    }
    // Runs after a discard too. Its error is returned only if nothing failed before it.
    FsResult r = CommitDirectory(&f->dir);
    if (first == FS_OK) first = r;
    FreeHandle(handle);
    s.writerFailure = FS_OK;
    return Result(first);
}

// Returns the live record, not a copy, and does so even for a handle that is not open. Only a
// handle out of range gives null.
OpenFile* FS_FileInfo(int16_t handle) {
    if (handle < 0 || handle >= kHandles) return nullptr;
    return &State().files[handle];
}

// The output must have room for FS_FILE_NAME_DUZ characters. The name may be eight characters with
// no terminator, so it is copied before the padding is cut: "ROUTE1  " with type 4 gives
// "ROUTE1.004".
void BuildFileName(char* out, const char* name, uint16_t type) {
    if (!out || !name) return;
    char trimmed[9] = {};
    int n = 0;
    while (n < 8 && name[n]) {
        trimmed[n] = name[n];
        ++n;
    }
    while (n > 0 && trimmed[n - 1] == ' ') trimmed[--n] = 0;
    std::snprintf(out, FS_FILE_NAME_DUZ, "%s.%.3d", trimmed, type);
}

}  // extern "C"
