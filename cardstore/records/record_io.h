#pragma once
// The field encodings of record files (count byte, then that many bytes),
// the writer that stops at the first failing byte, and the reader state a
// load start sets. Internal to the library.

#include <cstddef>
#include <cstdint>

#include "cardstore/cardstore.h"

namespace cardstore::records {

// Where a mark's description stands in its record.
constexpr int kNearEnd = 0;
constexpr int kAfterName = 1;
constexpr int kUndecided = 2;

struct ReaderState {
    int version = 0;
    uint8_t endMark = 0x00;  // 0xFF from version 1 on
    int factor = 1;          // positions stored 4 times coarser: 4
    int placement = kUndecided;
    int previous = -1;  // placement of the file's previous mark record; -1 none yet
};

ReaderState& Reader();
void ResetRecordsForTests();

// Appends through FS_Putc; after the first failure nothing more is written
// and Result() keeps that failure.
class Writer {
  public:
    explicit Writer(int16_t handle) : m_Handle(handle) {}
    void Byte(uint8_t b);
    void Bytes(const uint8_t* p, size_t n);
    void OptByte(uint8_t v);                  // [1][v], or [0] for 0xFF
    void OptWord(uint16_t v);                 // [2][lo][hi], or [0] for 0xFFFF
    void OptLong(uint32_t v);                 // [4][b0..b3], or [0] for -1
    void Word(uint16_t v);                    // [2][lo][hi] always
    void Text(const char* text, size_t duz);  // [n][n characters], at most duz
    void Position(uint32_t v);                // 4 bytes: bits 16-23, 24-31, 0-7, 8-15
    FsResult Result() const { return m_Result; }

  private:
    int16_t m_Handle;
    FsResult m_Result = FS_OK;
};

enum class Got { Value, Absent, End };

// The next byte: FS_OK, -57 at the end of the file, or the read error.
FsResult NextByte(int16_t handle, uint8_t* byte);
// The next `width` bytes as one little-endian number (FS_OK, -57 at the end
// of the file, or the read error; `value` is kept on an error).
FsResult ReadLittleEndian(int16_t handle, int width, uint32_t* value);
// A number field of `width` bytes (little-endian). Errors: 8 for another
// count, -57 at the end of the file, a read error.
FsResult ReadNumber(int16_t handle, int width, Got* got, uint32_t* value);
// A field of any count; the first `keep` bytes land in `bytes`, the rest
// is skipped; `length` is the number kept.
FsResult ReadAny(int16_t handle, int keep, Got* got, uint8_t* bytes, int* length);
// Skips fields up to and with the end mark (-57 when the file ends first).
FsResult SkipToEnd(int16_t handle);
// Reads a 4-byte position value (no count byte).
FsResult ReadPosition(int16_t handle, uint32_t* value);

bool IsControl(uint8_t c);
bool HasControl(const uint8_t* bytes, int n);
// Copies at most `duz` - 1 bytes into a zero-terminated text.
void TakeText(char* out, size_t duz, const uint8_t* bytes, int n);

}  // namespace cardstore::records
