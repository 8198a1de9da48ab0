// Line and area objects: a header, then points written one at a time.

#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// Saves and loads line and area objects as a run of counted fields closed by a 0xFF mark. An area
// header is a line header followed by 20 more words, so both kinds share WriteCommon and
// ReadHeader, whose field order must stay the same. A loader clears the caller's struct, fills it
// in file order until the known fields are read or the object ends early, then lets Tail pass over
// what is left. That is how an area header can be loaded as a line header with the stream left at
// its first point.
constexpr int kNameKeep = 32;

// A word of 0xFFFF is stored as absent, a single 0 byte, and loads as 0. The word 5 is stored as
// 02 05 00.
void WriteWords(Writer& w, const uint16_t* words, int n) {
    for (int i = 0; i < n; ++i) w.OptWord(words[i]);
}

FsResult WriteCommon(Writer& w, const LineHeader* h) {
    // At most 31 characters are stored, which leaves room for the closing zero in a 32-byte name.
    w.Text(h->name, kNameKeep - 1);
    w.OptWord(h->required);
    w.Byte(1);  // the byte is never written absent, 0xFF included
    w.Byte(h->byteValue);
    // -1 counts as absent here, so it is stored as a single 0 byte and comes back as 0.
    w.OptLong(static_cast<uint32_t>(h->longValue));
    WriteWords(w, h->words, 6);
    return w.Result();
}

// One number field of an object: false when the object ends here (its end
// mark, or an error in *r).
bool ReadField(int16_t handle, int width, uint32_t* out, FsResult* r) {
    Got got;
    uint32_t v = 0;
    if ((*r = ReadNumber(handle, width, &got, &v)) != FS_OK) return false;
    if (got == Got::End) return false;
    // An absent field also returns true but leaves *out alone, so callers set their default first.
    // At the end mark *r is FS_OK, which makes a short object a success whose remaining fields
    // keep their cleared values.
    if (got == Got::Value) *out = v;
    return true;
}

// Skips what follows the known fields (files of version above 0).
FsResult Tail(int16_t handle) {
    if (Reader().version == 0) return FS_OK;
    FsResult r = SkipToEnd(handle);
    // Running out of file before the end mark is reported as CS_R_NO_MORE, not as an error of
    // reading.
    return r == CS_E_END ? CS_R_NO_MORE : r;
}

// Reads the common header fields and then `extra` words; true when all
// were read (the object's tail follows), false when it ended or failed.
bool ReadHeader(int16_t handle, LineHeader* h, uint16_t* extra, int extraCount, FsResult* r) {
    Got got;
    uint8_t name[kNameKeep];
    int n;
    if ((*r = ReadAny(handle, kNameKeep, &got, name, &n)) != FS_OK || got == Got::End) return false;
    // A name with a control character is not taken over; the field stays empty because the loaders
    // clear the header first.
    if (!HasControl(name, n)) TakeText(h->name, sizeof h->name, name, n);
    uint32_t v = 0;
    if (!ReadField(handle, 2, &v, r)) return false;
    h->required = static_cast<uint16_t>(v);
    // Reset before each field, or an absent one would take the value of the field before it.
    v = 0;
    if (!ReadField(handle, 1, &v, r)) return false;
    h->byteValue = static_cast<uint8_t>(v);
    v = 0;
    if (!ReadField(handle, 4, &v, r)) return false;
    h->longValue = static_cast<int32_t>(v);
    for (int i = 0; i < 6; ++i) {
        v = 0;
        if (!ReadField(handle, 2, &v, r)) return false;
        h->words[i] = static_cast<uint16_t>(v);
    }
    // For a line header the count is 0 and `extra` is null; the loop then never touches it.
    for (int i = 0; i < extraCount; ++i) {
        v = 0;
        if (!ReadField(handle, 2, &v, r)) return false;
        extra[i] = static_cast<uint16_t>(v);
    }
    return true;
}

}  // namespace

extern "C" {

void FS_InitLineHeader(LineHeader* header) {
    if (header) std::memset(header, 0, sizeof *header);
}

void FS_InitAreaHeader(AreaHeader* header) {
    if (header) std::memset(header, 0, sizeof *header);
}

void FS_InitAreaData(ObjectPoint* point) {
    if (point) *point = ObjectPoint{0, 0};
}

void FS_InitLineData(ObjectPoint* point) {
    FS_InitAreaData(point);
}

FsResult FS_SaveLineHeader(int16_t handle, LineHeader* header) {
    // Checked before anything is written, so a refused header leaves the file as it was. A
    // `required` of 0 gives the same code as a null pointer.
    if (!header || header->required == 0) return Fail(CS_E_NULL);
    Writer w(handle);
    WriteCommon(w, header);
    w.Byte(0xFF);
    return w.Result();
}

FsResult FS_SaveAreaHeader(int16_t handle, AreaHeader* header) {
    if (!header || header->line.required == 0) return Fail(CS_E_NULL);
    Writer w(handle);
    WriteCommon(w, &header->line);
    // The 4 words come before the 16, the order in which FS_LoadAreaHeader splits `extra`.
    WriteWords(w, header->words4, 4);
    WriteWords(w, header->words16, 16);
    w.Byte(0xFF);
    return w.Result();
}

FsResult FS_SaveAreaData(int16_t handle, ObjectPoint* point) {
    if (!point) return Fail(CS_E_NULL);
    Writer w(handle);
    w.OptLong(static_cast<uint32_t>(point->first));
    w.OptLong(static_cast<uint32_t>(point->second));
    w.Byte(0xFF);
    return w.Result();
}

FsResult FS_SaveLineData(int16_t handle, ObjectPoint* point) {
    return FS_SaveAreaData(handle, point);
}

FsResult FS_LoadLineHeader(int16_t handle, LineHeader* header) {
    if (!header) return Fail(CS_E_NULL);
    FS_InitLineHeader(header);
    FsResult r;
    if (!ReadHeader(handle, header, nullptr, 0, &r)) return r;
    return Tail(handle);
}

FsResult FS_LoadAreaHeader(int16_t handle, AreaHeader* header) {
    if (!header) return Fail(CS_E_NULL);
    FS_InitAreaHeader(header);
    uint16_t extra[20] = {};
    FsResult r;
    const bool complete = ReadHeader(handle, &header->line, extra, 20, &r);
    // Copied even when the object ended early: `extra` starts at zero, so words not read come out
    // as 0. The last one, words16[15], is extra[19].
    std::memcpy(header->words4, extra, sizeof header->words4);
    std::memcpy(header->words16, extra + 4, sizeof header->words16);
    return complete ? Tail(handle) : r;
}

FsResult FS_LoadAreaData(int16_t handle, ObjectPoint* point) {
    if (!point) return Fail(CS_E_NULL);
    FS_InitAreaData(point);
    uint32_t first = 0, second = 0;
    FsResult r;
    // If the first number ends the object or fails, the second is not read and stays 0, and `r`
    // holds the reason.
    bool complete = ReadField(handle, 4, &first, &r) && ReadField(handle, 4, &second, &r);
    point->first = static_cast<int32_t>(first);
    point->second = static_cast<int32_t>(second);
    return complete ? Tail(handle) : r;
}

FsResult FS_LoadLineData(int16_t handle, ObjectPoint* point) {
    return FS_LoadAreaData(handle, point);
}

}  // extern "C"
