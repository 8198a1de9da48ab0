// Paths, handles, directory lookups and chain walks shared by the exports.

#include "cardstore/core/files.h"

#include <cstring>

namespace cardstore {

namespace {

char UpperAZ(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int TableCount() {
    const CoreState& s = State();
    int n = 0;
    if (s.table)
        while (s.table[n]) ++n;
    return n;
}

uint16_t ParseType(const char* digits) {
    if (*digits < '0' || *digits > '9') return kTypeDuz;  // no number, or a negative one
    unsigned value = 0;
    for (; *digits >= '0' && *digits <= '9'; ++digits) {
        value = value * 10 + static_cast<unsigned>(*digits - '0');
        if (value > kTypeDuz) return kTypeDuz;
    }
    return static_cast<uint16_t>(value);
}

// Leaves the open file at its end, so a failed block is never read past.
FsResult Stop(OpenFile* f, FsResult error) {
    PutWord(f->block, kLastBlock | 2);
    f->position = 2;
    f->endOfData = 2;
    return error;
}

}  // namespace

DeviceDescr* DeviceOfPath(const char* path) {
    CoreState& s = State();
    if (path && path[0] && path[1] == ':') {
        const char letter = UpperAZ(path[0]);
        if (letter < 'A' || letter > 'Z') return nullptr;
        const int index = letter - 'A';
        return index < TableCount() ? s.table[index] : nullptr;
    }
    return s.current;
}

FsResult ParsePath(const char* path, ParsedPath* out) {
    if (!path) return CS_E_NULL;
    out->device = DeviceOfPath(path);
    if (!out->device) return CS_E_BAD_PATH;
    if (path[0] && path[1] == ':') path += 2;
    std::memset(out->name, ' ', sizeof out->name);
    int n = 0;
    for (; *path && *path != '.'; ++path)
        if (n < 8) out->name[n++] = *path;  // characters after the eighth are dropped
    out->type = *path == '.' ? ParseType(path + 1) : kTypeDuz;
    return FS_OK;
}

int FirstFreeHandle() {
    for (int i = 0; i < kHandles; ++i)
        if (!State().files[i].device) return i;
    return CS_E_NO_HANDLE;
}

OpenFile* Claim(int handle, DeviceDescr* d) {
    OpenFile& f = State().files[handle];
    f = OpenFile{};
    f.device = d;
    return &f;
}

void FreeHandle(int handle) {
    if (handle < 0 || handle >= kHandles) return;
    CoreState& s = State();
    s.files[handle].device = nullptr;
    if (s.writerHandle == handle) {
        s.writerHandle = -1;
        s.writers = 0;
    }
}

OpenFile* ReaderOf(int handle) {
    CoreState& s = State();
    if (handle < 0 || handle >= kHandles || !s.files[handle].device || s.writerHandle == handle)
        return nullptr;
    return &s.files[handle];
}

OpenFile* WriterOf(int handle) {
    CoreState& s = State();
    if (handle < 0 || handle >= kHandles || s.writerHandle != handle || !s.files[handle].device)
        return nullptr;
    return &s.files[handle];
}

bool NamesMatch(const char* a, const char* b) {
    for (int i = 0; i < 8; ++i)
        if (UpperAZ(a[i]) != UpperAZ(b[i])) return false;
    return true;
}

int16_t NameCheck(const char* name) {
    int16_t x = 0;
    for (int i = 0; i < 8; ++i) x = static_cast<int16_t>(x ^ static_cast<int8_t>(name[i]));
    return x;
}

FsResult OpenDirectory(DeviceDescr* d, DirContext* ctx) {
    if (!SaneGeometry(d)) return CS_E_NO_DEVICE;
    int32_t h = FindSystemArea(d);
    if (h < 0) return static_cast<FsResult>(h);
    FsResult r = ReadBlock(d, static_cast<uint32_t>(h), ctx->block);
    if (r != FS_OK) return r;
    if (ctx->block[1] != 'D' || ctx->block[2] != 'O' || ctx->block[3] != 'S') return CS_E_NO_VOLUME;
    ctx->device = d;
    ctx->firstDirBlock = static_cast<uint16_t>(h);
    ctx->currentBlock = static_cast<uint16_t>(h);
    ctx->index = 0;
    ctx->entry = reinterpret_cast<DirEntry*>(ctx->block);
    return FS_OK;
}

FsResult NextEntry(DirContext* ctx) {
    DeviceDescr* d = ctx->device;
    if (!SaneGeometry(d)) return CS_E_NO_DIR_DEVICE;
    const int epb = EntriesPerBlock(d);
    const int rel = ctx->currentBlock - ctx->firstDirBlock;
    // The cursor is the caller's: a damaged one ends the walk.
    if (rel < 0 || rel >= d->dirBlocks || ctx->index >= epb) return CS_E_NOT_FOUND;
    if (ctx->index + 1 < epb) {
        ++ctx->index;
    } else {
        if (rel + 1 >= d->dirBlocks) return CS_E_NOT_FOUND;
        FsResult r = ReadBlock(d, ctx->currentBlock + 1u, ctx->block);
        if (r != FS_OK) return r;
        ++ctx->currentBlock;
        ctx->index = 0;
    }
    ctx->entry = reinterpret_cast<DirEntry*>(ctx->block + ctx->index * kEntryBytes);
    return FS_OK;
}

DirEntry EntryAt(const DirContext* ctx) {
    const uint8_t* p = ctx->block + ctx->index * kEntryBytes;
    DirEntry e;
    e.type = Word(p);
    e.firstBlock = Word(p + 2);
    std::memcpy(e.name, p + 4, 8);
    e.blocks = Word(p + 12);
    e.reserved = Word(p + 14);
    return e;
}

void PutEntry(DirContext* ctx, const DirEntry& e) {
    uint8_t* p = ctx->block + ctx->index * kEntryBytes;
    PutWord(p, e.type);
    PutWord(p + 2, e.firstBlock);
    std::memcpy(p + 4, e.name, 8);
    PutWord(p + 12, e.blocks);  // bytes 14 and 15 stay as the card has them
}

FsResult FindFile(DeviceDescr* d, const char* name, uint16_t type, DirContext* ctx) {
    FsResult r = OpenDirectory(d, ctx);
    if (r != FS_OK) return r;
    while ((r = NextEntry(ctx)) == FS_OK) {
        const DirEntry e = EntryAt(ctx);
        // Type 0 is a free entry, whatever name it still carries.
        if (e.type != 0 && e.type == type && NamesMatch(e.name, name)) return FS_OK;
    }
    return r;
}

FsResult FindDescribed(const FileDescr* fd, DirContext* ctx, bool fileOnly) {
    if (!fd->device) return CS_E_NULL;
    FsResult r = OpenDirectory(fd->device, ctx);
    if (r != FS_OK) return r;
    const DeviceDescr* d = fd->device;
    const int epb = EntriesPerBlock(d);
    const int rel = fd->entry / epb;
    if (rel >= d->dirBlocks || fd->entry == 0) return CS_E_NOT_FOUND;
    if (rel > 0) {
        if ((r = ReadBlock(fd->device, ctx->firstDirBlock + static_cast<uint32_t>(rel),
                           ctx->block)) != FS_OK)
            return r;
        ctx->currentBlock = static_cast<uint16_t>(ctx->firstDirBlock + rel);
    }
    ctx->index = static_cast<uint16_t>(fd->entry % epb);
    ctx->entry = reinterpret_cast<DirEntry*>(ctx->block + ctx->index * kEntryBytes);
    const DirEntry e = EntryAt(ctx);
    if (e.type != fd->type || NameCheck(e.name) != fd->nameCheck) return CS_E_NOT_FOUND;
    if (fileOnly && (e.type == 0 || (e.type & kWriting))) return CS_E_NOT_FOUND;
    return FS_OK;
}

FsResult CheckChain(DeviceDescr* d, const DirEntry& e, uint8_t* buffer) {
    const uint32_t count = e.blocks;
    // No chain is longer than the data area: this also ends a loop.
    const uint32_t longest = static_cast<uint32_t>(d->totalBlocks - d->firstDataBlock);
    if (count == 0 || count > longest) return CS_E_CHAIN;
    uint32_t block = e.firstBlock & 0x7FFF;
    for (uint32_t n = 1;; ++n) {
        if (!IsDataBlock(d, block)) return CS_E_CHAIN;
        FsResult r = ReadBlock(d, block, buffer);
        if (r != FS_OK) return r;
        const uint16_t link = Word(buffer);
        if (link & kLastBlock) {
            const int end = link & 0x7FFF;
            if (end < 2 || end > d->blockSize) return CS_E_CHAIN;
            return n == count ? FS_OK : CS_E_CHAIN;
        }
        if (n >= count) return CS_E_CHAIN;
        block = link;
    }
}

FsResult EnterFirstBlock(OpenFile* f) {
    f->blocksEntered = 0;
    return EnterBlock(f, EntryAt(&f->dir).firstBlock & 0x7FFF);
}

FsResult EnterBlock(OpenFile* f, uint32_t block) {
    DeviceDescr* d = f->device;
    const DirEntry e = EntryAt(&f->dir);
    if (!IsDataBlock(d, block) || static_cast<uint16_t>(f->blocksEntered) >= e.blocks)
        return Stop(f, CS_E_CHAIN);
    FsResult r = ReadBlock(d, block, f->block);
    if (r != FS_OK) return Stop(f, r);
    const uint16_t link = Word(f->block);
    int16_t end = d->blockSize;
    if (link & kLastBlock) {
        end = static_cast<int16_t>(link & 0x7FFF);
        // The last block must carry exactly the entry's count of blocks.
        if (end < 2 || end > d->blockSize || f->blocksEntered + 1 != e.blocks)
            return Stop(f, CS_E_CHAIN);
    }
    ++f->blocksEntered;
    f->currentBlock = static_cast<int16_t>(block);
    f->position = 2;
    f->endOfData = end;
    return FS_OK;
}

FsResult DeleteAt(OpenFile* f) {
    DeviceDescr* d = f->device;
    DirEntry e = EntryAt(&f->dir);
    FsResult r = LoadMap(d);
    if (r != FS_OK) return r;
    // A damaged chain is refused before anything changes: freeing it could
    // give away blocks of other files.
    if ((r = CheckChain(d, e, f->block)) != FS_OK) return r;
    uint32_t block = e.firstBlock & 0x7FFF;
    for (uint32_t n = 0; n < e.blocks; ++n) {
        if ((r = ReadBlock(d, block, f->block)) != FS_OK) return r;
        FreeBlock(d, block);
        const uint16_t link = Word(f->block);
        if (link & kLastBlock) break;
        block = link;
    }
    e.type = 0;
    PutEntry(&f->dir, e);
    return CommitDirectory(&f->dir);
}

}  // namespace cardstore
