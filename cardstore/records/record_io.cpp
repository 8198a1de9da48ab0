// Field encodings shared by the record, object and raw readers and writers.

#include "cardstore/records/record_io.h"

#include <cstring>

#include "cardstore/core/core.h"

namespace cardstore::records {

// One state serves the whole program: a load start sets it for the readers, and a save start sets
// placement for the mark writer. Starting another file replaces those settings.
ReaderState& Reader() {
    static ReaderState state;
    return state;
}

void ResetRecordsForTests() {
    Reader() = ReaderState{};
}

// The other write methods all end up here, so this one check makes the first failure stick and
// turns later calls into no-ops.
void Writer::Byte(uint8_t b) {
    if (m_Result == FS_OK) m_Result = FS_Putc(b, m_Handle);
}

void Writer::Bytes(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n && m_Result == FS_OK; ++i) Byte(p[i]);
}

// 0xFF itself cannot be stored as a value, since it stands for absent.
void Writer::OptByte(uint8_t v) {
    if (v == 0xFF) return Byte(0);
    Byte(1);
    Byte(v);
}

void Writer::OptWord(uint16_t v) {
    if (v == 0xFFFF) return Byte(0);
    Word(v);
}

void Writer::Word(uint16_t v) {
    Byte(2);
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
}

void Writer::OptLong(uint32_t v) {
    if (v == 0xFFFFFFFFu) return Byte(0);
    Byte(4);
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
}

// A null text is written as an empty one. duz must stay below 255, because a count of 0xFF would
// read as the end mark.
void Writer::Text(const char* text, size_t duz) {
    const size_t n = text ? strnlen(text, duz) : 0;
    Byte(static_cast<uint8_t>(n));
    Bytes(reinterpret_cast<const uint8_t*>(text), n);
}

// 0x01020304 is written as 02 01 04 03: the high half first, each half low byte first.
void Writer::Position(uint32_t v) {
    Byte(static_cast<uint8_t>(v >> 16));
    Byte(static_cast<uint8_t>(v >> 24));
    Byte(static_cast<uint8_t>(v));
    Byte(static_cast<uint8_t>(v >> 8));
}

// FS_Getc reports failure as 0xFFFF, which no byte can equal; lastError then tells the end of the
// file (-1) from a real error.
FsResult NextByte(int16_t handle, uint8_t* byte) {
    const uint16_t c = FS_Getc(handle);
    if (c == 0xFFFF) {
        const int32_t e = State().lastError;
        return e == -1 ? CS_E_END : static_cast<FsResult>(e);
    }
    *byte = static_cast<uint8_t>(c);
    return FS_OK;
}

FsResult ReadLittleEndian(int16_t handle, int width, uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) {
        uint8_t b = 0;
        if (const FsResult r = NextByte(handle, &b); r != FS_OK) return r;
        v |= static_cast<uint32_t>(b) << (8 * i);
    }
    *value = v;
    return FS_OK;
}

// value is set only together with Got::Value; for Absent and End the caller's variable keeps its
// content.
FsResult ReadNumber(int16_t handle, int width, Got* got, uint32_t* value) {
    uint8_t count = 0;
    FsResult r = NextByte(handle, &count);
    if (r != FS_OK) return r;
    // The end mark is tested first: in version 0 files it is the 0 count.
    if (count == Reader().endMark) {
        *got = Got::End;
        return FS_OK;
    }
    if (count == 0) {
        *got = Got::Absent;
        return FS_OK;
    }
    // The field's bytes are still unread at this point, so the caller cannot go on with the
    // record.
    if (count != width) return CS_R_BAD_COUNT;
    if ((r = ReadLittleEndian(handle, width, value)) != FS_OK) return r;
    *got = Got::Value;
    return FS_OK;
}

FsResult ReadAny(int16_t handle, int keep, Got* got, uint8_t* bytes, int* length) {
    uint8_t count = 0;
    *length = 0;
    FsResult r = NextByte(handle, &count);
    if (r != FS_OK) return r;
    if (count == Reader().endMark) {
        *got = Got::End;
        return FS_OK;
    }
    *got = count == 0 ? Got::Absent : Got::Value;
    // Bytes beyond keep are still read, otherwise the next count would be taken from the middle of
    // this field.
    for (int i = 0; i < count; ++i) {
        uint8_t b = 0;
        if ((r = NextByte(handle, &b)) != FS_OK) return r;
        if (i < keep) bytes[(*length)++] = b;
    }
    return FS_OK;
}

// From version 1 on, a 0 count is an empty field and the loop goes on; in version 0 it is the end
// mark.
FsResult SkipToEnd(int16_t handle) {
    for (;;) {
        uint8_t count = 0;
        FsResult r = NextByte(handle, &count);
        if (r != FS_OK) return r;
        if (count == Reader().endMark) return FS_OK;
        for (int i = 0; i < count; ++i) {
            uint8_t skipped = 0;
            if ((r = NextByte(handle, &skipped)) != FS_OK) return r;
        }
    }
}

FsResult ReadPosition(int16_t handle, uint32_t* value) {
    uint8_t b[4];
    for (uint8_t& x : b) {
        FsResult r = NextByte(handle, &x);
        if (r != FS_OK) return r;
    }
    *value = (static_cast<uint32_t>(b[0]) << 16) | (static_cast<uint32_t>(b[1]) << 24) | b[2] |
             (static_cast<uint32_t>(b[3]) << 8);
    return FS_OK;
}

// Bytes from 0x80 up do not count as control characters, so texts may contain them.
bool IsControl(uint8_t c) {
    return c < 0x20 || c == 0x7F;
}

bool HasControl(const uint8_t* bytes, int n) {
    for (int i = 0; i < n; ++i)
        if (IsControl(bytes[i])) return true;
    return false;
}

// duz must be at least 1, as 0 - 1 would wrap. 42 bytes with duz 40 keep 39, and the zero goes to
// out[39].
void TakeText(char* out, size_t duz, const uint8_t* bytes, int n) {
    const size_t kept = static_cast<size_t>(n) < duz - 1 ? static_cast<size_t>(n) : duz - 1;
    std::memcpy(out, bytes, kept);
    out[kept] = 0;
}

}  // namespace cardstore::records
