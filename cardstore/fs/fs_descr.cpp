// File descriptors: a file found again by its entry number.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"
#include "cardstore/fs/open_read.h"

using namespace cardstore;

namespace {

void Describe(const DirContext* ctx, uint16_t type, FileDescr* fd) {
    const DirEntry e = EntryAt(ctx);
    fd->nameCheck = NameCheck(e.name);
    fd->entry = static_cast<uint16_t>(
        (ctx->currentBlock - ctx->firstDirBlock) * EntriesPerBlock(ctx->device) + ctx->index);
    fd->type = type;
    fd->device = ctx->device;
}

int16_t OpenDescribed(FileDescr* descr, bool checkChain) {
    if (!descr) return Fail(CS_E_NULL);
    const int h = FirstFreeHandle();
    if (h < 0) return Fail(static_cast<FsResult>(h));
    OpenFile* f = Claim(h, descr->device);
    return OpenFound(h, f, FindDescribed(descr, &f->dir, true), checkChain);
}

}  // namespace

extern "C" {

FsResult FD_GetCurrFileDescr(DirContext* context, FileDescr* descr) {
    if (!context || !descr) return Fail(CS_E_NULL);
    if (!context->device) return Fail(CS_E_NO_DIR_DEVICE);
    if (!SaneGeometry(context->device) || context->index >= EntriesPerBlock(context->device))
        return Fail(CS_E_NOT_FOUND);
    Describe(context, EntryAt(context).type, descr);
    return Ok();
}

FsResult FD_GetFileDescr(int16_t handle, FileDescr* descr) {
    if (!descr) return Fail(CS_E_NULL);
    OpenFile* f = ReaderOf(handle);
    if (!f) f = WriterOf(handle);
    if (!f) return Fail(CS_E_NOT_OPEN);
    Describe(&f->dir, static_cast<uint16_t>(EntryAt(&f->dir).type & ~kWriting), descr);
    return Ok();
}

int16_t FD_OpenR_NoIntegrityTest(FileDescr* descr) {
    return OpenDescribed(descr, false);
}

int16_t FD_OpenR(FileDescr* descr) {
    return OpenDescribed(descr, true);
}

FsResult FD_CloseR(int16_t handle) {
    return FS_CloseR(handle);
}

FsResult FD_Delete(FileDescr* descr) {
    if (!descr) return Fail(CS_E_NULL);
    if (State().writers > 0) return Fail(CS_E_WRITING);
    const int h = FirstFreeHandle();
    if (h < 0) return Fail(static_cast<FsResult>(h));
    OpenFile* f = Claim(h, descr->device);
    FsResult r = FindDescribed(descr, &f->dir, true);
    if (r == FS_OK) r = DeleteAt(f);
    FreeHandle(h);
    return Result(r);
}

FsResult FD_GetNameOfFile(FileDescr* descr, DirContext* context, char* name) {
    if (!descr || !context || !name) return Fail(CS_E_NULL);
    FsResult r = FindDescribed(descr, context, false);
    if (r != FS_OK) return Fail(r);
    const DirEntry e = EntryAt(context);
    for (int i = 0; i < 8 && e.name[i]; ++i) name[i] = e.name[i];
    return Ok();
}

}  // extern "C"
