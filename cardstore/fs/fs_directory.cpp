// The directory walk.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/core/files.h"

using namespace cardstore;

extern "C" {

// A null device means the current one. The walk starts on entry 0, so the first FS_ReadDir moves
// to entry 1.
FsResult FS_OpenDir(DeviceDescr* device, DirContext* context) {
    if (!context) return Fail(CS_E_NULL);
    if (!device) device = State().current;
    if (!device) return Fail(CS_E_NO_DEVICE);
    return Result(OpenDirectory(device, context));
}

FsResult FS_ReadDir(DirContext* context) {
    if (!context) return Fail(CS_E_NULL);
    if (!context->device) return Fail(CS_E_NO_DIR_DEVICE);
    return Result(NextEntry(context));
}

FsResult FS_GetDirEntry(DirContext* context, DirEntry* entry) {
    if (!context || !entry) return Fail(CS_E_NULL);
    if (!context->device) return Fail(CS_E_NO_DIR_DEVICE);
    // The index is the caller's: never read outside the block buffer.
    if (context->index >= FS_BLOCK_DUZ / kEntryBytes) return Fail(CS_E_NOT_FOUND);
    *entry = EntryAt(context);
    return Ok();
}

// The walk takes no file handle, so there is nothing to release, and the context can be opened
// again.
FsResult FS_CloseDir(DirContext* context) {
    (void)context;
    return Ok();
}

// Reopens the caller's context on the current device and leaves it at the end of the walk, so a
// walk in progress there is lost.
int16_t FS_FilesPresent(DirContext* context) {
    if (!context) return Fail(CS_E_NULL);
    DeviceDescr* d = State().current;
    if (!d) return Fail(CS_E_NO_DEVICE);
    FsResult r = OpenDirectory(d, context);
    if (r != FS_OK) return Fail(r);
    int16_t files = 0;
    while ((r = NextEntry(context)) == FS_OK)
        if (EntryAt(context).type != 0) ++files;
    // CS_E_NOT_FOUND is the normal end of the walk; any other code means the count is incomplete
    // and is returned instead.
    if (r != CS_E_NOT_FOUND) return Fail(r);
    Ok();
    return files;
}

}  // extern "C"
