// The start of a record file: version byte, date part and header part.

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// The version the save starts write and the highest the readers accept; a larger version byte
// gives CS_R_BAD_VERSION.
constexpr uint8_t kVersion = 5;
constexpr int kGroupCounts[3] = {2, 1, 2};  // time, year, date

// The point class stands before the family here, the reverse of the load start's output
// parameters: {2, 6, 3} is type 2, point class 6, family 3.
struct TypeRow {
    uint16_t type, pointClass, family;
};
// Record file types: the point class and the record family of each.
constexpr TypeRow kTypes[] = {{1, 1, 0},   {2, 6, 3},   {3, 4, 0},   {4, 0, 1},   {5, 2, 0},
                              {6, 3, 0},   {7, 5, 0},   {8, 0, 2},   {10, 10, 1}, {11, 11, 0},
                              {12, 12, 2}, {13, 13, 4}, {14, 14, 5}, {15, 15, 6}, {16, 16, 7}};

// Besides writing the fields, this sets the shared placement that P2C_MER_File_Add_Data looks up,
// so the start must be written before the marks. With flags2 0xE0 and flags1 0xC0, bit 5 of flags2
// is set and bit 5 of flags1 is clear, which gives kNearEnd.
FsResult WriteHeaderPart(Writer& w, const HeaderFileStructure* h) {
    // The description of later marks follows the name unless the header says otherwise.
    Reader().placement = (h->flags2 & 0x20) ? ((h->flags1 >> 5) & 1) : kAfterName;
    w.OptByte(h->flags1);
    w.OptWord(h->headerWord);
    w.OptByte(h->flags2);
    w.OptLong(static_cast<uint32_t>(h->headerLong));
    w.Byte(0xFF);
    return w.Result();
}

uint8_t AbsentGroup(int version) {
    return version == 0 ? 0xFF : 0x00;
}

// Reads the header fields of a version 5 file into the reader state.
FsResult ReadHeaderPart(int16_t handle, LoadStartInfo* info) {
    // The caller has already reset this state, so a header that ends early or leaves fields absent
    // keeps factor 1 and an undecided placement.
    ReaderState& rs = Reader();
    bool flags1Present = false;
    uint32_t flags1 = 0;
    const int widths[4] = {1, 2, 1, 4};
    for (int field = 0; field < 4; ++field) {
        Got got;
        uint32_t v = 0;
        FsResult r = ReadNumber(handle, widths[field], &got, &v);
        if (r != FS_OK) return r;
        if (got == Got::End) return FS_OK;
        if (got == Got::Absent) continue;
        switch (field) {
            case 0:
                flags1Present = true;
                flags1 = v;
                // Bit 7 clear marks coarse positions: 0x40 gives factor 4, while the default 0xC0
                // leaves it at 1.
                if (!(v & 0x80)) rs.factor = 4;
                break;
            case 2:
                // Without this bit the placement stays undecided, and the mark reader works it out
                // from field lengths.
                if (v & 0x20)
                    rs.placement = flags1Present ? static_cast<int>((flags1 >> 5) & 1) : 0;
                break;
            case 3:
                info->headerLong = static_cast<int32_t>(v);
                break;
            default:
                break;  // the header word has no effect
        }
    }
    // Further fields are passed over up to the end mark, which leaves the handle at the first
    // record.
    return SkipToEnd(handle);
}

}  // namespace

extern "C" {

// The defaults mean fine positions (flags1 bit 7 set) and a description after the name (flags2 bit
// 5 clear). None of them equals its field's absent value, so all four are written out.
void P2C_InitHeaderFileStructure(HeaderFileStructure* header) {
    if (!header) return;
    *header = HeaderFileStructure{};
    header->size = sizeof(HeaderFileStructure);
    header->flags1 = 0xC0;
    header->headerWord = 0x7FFF;
    header->flags2 = 0xC0;
    header->headerLong = 0;
}

FsResult P2C_Do_Save_Start(int16_t handle, HeaderFileStructure* header) {
    if (!header) return Fail(CS_E_NULL);
    Writer w(handle);
    w.Byte(kVersion);
    for (int g = 0; g < 3; ++g) w.Byte(0);  // three absent date groups
    return WriteHeaderPart(w, header);
}

FsResult P2C_Do_Save_Start_DateTime(int16_t handle, uint16_t t1, uint16_t t2, uint16_t year,
                                    uint16_t d1, uint16_t d2, HeaderFileStructure* header) {
    if (!header) return Fail(CS_E_NULL);
    Writer w(handle);
    w.Byte(kVersion);
    // Each value is cut to its low byte: the year 2024 (0x7E8) is stored as 0xE8, or 232.
    const uint8_t date[] = {
        2, static_cast<uint8_t>(t1), static_cast<uint8_t>(t2), 1, static_cast<uint8_t>(year),
        2, static_cast<uint8_t>(d1), static_cast<uint8_t>(d2)};
    w.Bytes(date, sizeof date);
    return WriteHeaderPart(w, header);
}

FsResult C2P_Get_DateTime(int16_t handle, uint16_t* t1, uint16_t* t2, uint16_t* year, uint16_t* d1,
                          uint16_t* d2) {
    if (!t1 || !t2 || !year || !d1 || !d2) return Fail(CS_E_NULL);
    *t1 = 0;
    *t2 = 0;
    *year = 80;
    *d1 = 1;
    *d2 = 1;
    uint8_t version;
    FsResult r = NextByte(handle, &version);
    if (r == CS_E_END || (r == FS_OK && version > kVersion)) return CS_R_BAD_VERSION;
    if (r == FS_OK) {
        // Version 0 swaps the two marks: 0 ends the date part, 0xFF is an absent group.
        const uint8_t end = version == 0 ? 0x00 : 0xFF;
        // The year has one slot; the check against kGroupCounts keeps the loop from reaching its
        // nullptr.
        uint16_t* fields[3][2] = {{t1, t2}, {year, nullptr}, {d1, d2}};
        for (int g = 0; g < 3; ++g) {
            uint8_t count;
            if (NextByte(handle, &count) != FS_OK || count == end) break;
            if (count == AbsentGroup(version)) continue;
            if (count != kGroupCounts[g]) break;
            bool ok = true;
            for (int i = 0; i < count && ok; ++i) {
                uint8_t b;
                ok = NextByte(handle, &b) == FS_OK;
                if (ok) *fields[g][i] = b;
            }
            if (!ok) break;
        }
    }
    return static_cast<FsResult>(GetErrno());
}

// Checks the type before touching the file, then reads the version, the date groups and, in
// version 5, the header. On success the handle stands at the first record and the shared reader
// state fits this file.
FsResult C2P_Do_Load_StartEx(int16_t handle, uint16_t type, uint16_t* family, uint16_t* pointClass,
                             LoadStartInfo* info) {
    if (!info || !family || !pointClass) return Fail(CS_E_NULL);
    *info = LoadStartInfo{0, 0, 0, 80, 1, 1};
    const TypeRow* row = nullptr;
    for (const TypeRow& t : kTypes)
        if (t.type == type) row = &t;
    if (!row) return CS_R_NOT_RECORD_FILE;
    *family = row->family;
    *pointClass = row->pointClass;

    uint8_t version;
    FsResult r = NextByte(handle, &version);
    // An empty file counts as a bad version; an end further on is passed back as CS_E_END.
    if (r == CS_E_END || (r == FS_OK && version > kVersion)) return CS_R_BAD_VERSION;
    if (r != FS_OK) return r;
    ReaderState& rs = Reader();
    rs.version = version;
    // Set before any field is read, because ReadNumber and SkipToEnd compare each count with it.
    rs.endMark = version == 0 ? 0x00 : 0xFF;
    if (version > 0) {
        for (int g = 0; g < 3; ++g) {
            uint8_t count;
            if ((r = NextByte(handle, &count)) != FS_OK) return r;
            if (count == rs.endMark) break;
            if (count != 0 && count != kGroupCounts[g]) return CS_R_BAD_COUNT;
            for (int i = 0; i < count; ++i) {
                uint8_t skipped;
                if ((r = NextByte(handle, &skipped)) != FS_OK) return r;
            }
        }
    }
    // Clears what an earlier file left behind. This must come before ReadHeaderPart, which
    // overrides placement and factor.
    rs.placement = kUndecided;
    rs.factor = 1;
    rs.previous = -1;
    if (version == kVersion) return ReadHeaderPart(handle, info);
    // Versions 1 to 4 have their header skipped, so placement remains undecided and factor 1.
    if (version > 0) return SkipToEnd(handle);
    return FS_OK;
}

FsResult C2P_Do_Load_Start(int16_t handle, uint16_t type, uint16_t* family, uint16_t* pointClass) {
    LoadStartInfo info;
    return C2P_Do_Load_StartEx(handle, type, family, pointClass, &info);
}

}  // extern "C"
