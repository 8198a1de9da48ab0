#pragma once
// An independent reader of card images for the tests, written from the
// on-card format's tables (volume header, directory entries, link words,
// both kinds of map, record files) and sharing no code with the library.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cardstore::testing::decoder {

struct Layout {
    int blockSize, totalBlocks, dirBlocks, firstData;
    bool flash;
};

struct File {
    int entry;         // counted from entry 0 of the first directory block
    int type;          // bit 15 set while written
    std::string name;  // the 8 bytes, blank-padded
    int firstBlock, blocks;
    std::vector<int> chain;  // the blocks followed
    bool chainOk;            // in the data area, no loop, last mark at the count
    std::vector<uint8_t> contents;
};

struct Volume {
    int headerBlock;
    std::string volumeName;
    int totalBlocks, version, sizeUnits;
    std::vector<File> files;  // entries with a type other than 0
    std::vector<int> map;     // per block: 0/1, or the flash field 0..3
};

// The volume on an image, or nothing when no header is found.
std::optional<Volume> Decode(const std::vector<uint8_t>& image, const Layout& layout);

// ---- record files ----

// One field: its count byte and bytes; `end` for the end mark.
struct Field {
    bool end = false;
    std::vector<uint8_t> bytes;
};

struct RecordFile {
    int version = -1;
    std::vector<std::vector<uint8_t>> dateGroups;
    std::vector<Field> header;
    // Each record: its two position values (as read, first then second)
    // and its fields up to the end mark.
    struct Record {
        uint32_t first, second;
        std::vector<Field> fields;
    };
    std::vector<Record> records;
    bool ok = false;  // the whole file parsed
};

// A version 1 to 5 record file (end mark 0xFF).
RecordFile DecodeRecords(const std::vector<uint8_t>& file);

// A mark record's fields by the writer's order, decoded.
struct Mark {
    int32_t x, y;
    std::string name, description;
    int type = -1, number = -1, ptClr = -1, symbol = -1, routeNumber = -1;
    int day = 0, month = 0, yearBits = 0, hour = 0, minute = 0;
    bool hasTime = false;
    int routeLeg = -1, waterTemp = -1, source = -1;
    int64_t depth = -1;
    int rteClr = -1, label = -1, pointYear = -1, danger = -1, speed = -1, seconds = -1;
};
// The description follows the name (headers whose flags 2 lack bit 5).
std::optional<Mark> DecodeMark(const RecordFile::Record& r);

}  // namespace cardstore::testing::decoder
