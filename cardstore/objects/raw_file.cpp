// Raw files: a small header, then plain bytes.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// Writes and reads a raw file: a header of four counted fields closed by 0xFF, then bytes passed
// through unchanged. The header must be handled before the data on the same handle, since reading
// it leaves the stream at the first data byte.
constexpr uint16_t kRawConstant = 6;

// A raw header field: count 0 leaves the value, the field's width reads it,
// any other count (the end mark too) is refused.
FsResult RawField(int16_t handle, int width, bool* present, uint32_t* value) {
    uint8_t count = 0;
    FsResult r = NextByte(handle, &count);
    if (r != FS_OK) return r;
    *present = count != 0;
    if (count == 0) return FS_OK;
    // The end mark is refused here too: as a count it is 255, which equals no field width.
    if (count != width) return CS_R_BAD_COUNT;
    return ReadLittleEndian(handle, width, value);
}

}  // namespace

extern "C" {

void FS_InitRawHeader(RawHeader* header) {
    if (!header) return;
    // -1 is the value stored as absent, so an untouched header saves kind and longValue as single
    // 0 bytes.
    header->kind = -1;
    header->longValue = -1;
    header->kindParameter = 1;
}

FsResult FS_RawWriteHeader(int16_t handle, RawHeader* header) {
    if (!header) return Fail(CS_E_NULL);
    Writer w(handle);
    w.Word(kRawConstant);
    // The parameter counts only for kind 1; for another kind 1 is stored whatever the caller set.
    w.Word(header->kind == 1 ? header->kindParameter : 1);
    w.OptWord(static_cast<uint16_t>(header->kind));
    w.OptLong(static_cast<uint32_t>(header->longValue));
    w.Byte(0xFF);
    return w.Result();
}

FsResult FS_RawReadHeader(int16_t handle, RawHeader* header) {
    if (!header) return Fail(CS_E_NULL);
    // Widths in file order: constant, parameter, kind, longValue. The constant has no member to go
    // to, so field 0 is read and dropped.
    const int widths[4] = {2, 2, 2, 4};
    for (int field = 0; field < 4; ++field) {
        bool present = false;
        uint32_t v = 0;
        FsResult r = RawField(handle, widths[field], &present, &v);
        if (r != FS_OK) return r;
        // An absent field keeps the caller's value, so the header should be initialised before the
        // call.
        if (!present) continue;
        if (field == 1) header->kindParameter = static_cast<uint16_t>(v);
        if (field == 2) header->kind = static_cast<int16_t>(v);  // sign-extended
        if (field == 3) header->longValue = static_cast<int32_t>(v);
    }
    // Passes the end mark, and any further fields before it, so that FS_RawRead starts at the
    // data.
    FsResult r = SkipToEnd(handle);
    return r == CS_E_END ? CS_R_NO_MORE : r;
}

FsResult FS_RawWrite(int16_t handle, const void* buffer, uint32_t count) {
    if (!buffer) return Fail(CS_E_NULL);
    return FS_WriteFileEx(handle, buffer, count);
}

FsResult FS_RawRead(int16_t handle, void* buffer, uint32_t count) {
    if (!buffer) return Fail(CS_E_NULL);
    return FS_ReadFileEx(handle, buffer, count);
}

}  // extern "C"
