/*
 * Reads a card image straight from its bytes and gives back what the volume and its record files
 * hold, so the tests have something to compare the library with. Decode finds the header block,
 * walks the 16-byte directory entries, follows each file's chain of blocks and unpacks the block
 * map. The contents it gathers can go to DecodeRecords, which splits them into counted fields, and
 * a resulting record to DecodeMark, which gives the fields their meaning. Damage is reported
 * through empty optionals, chainOk and ok, with whatever was read up to that point kept in the
 * result.
 */
#include "cardstore/testing/card_decoder.h"

#include <set>

namespace cardstore::testing::decoder {

namespace {

// Low byte first: 34 12 gives 0x1234. The caller must keep at + 1 inside the image, as the
// indexing is unchecked.
unsigned U16(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | (v[at + 1] << 8);
}

bool Dos(const std::vector<uint8_t>& image, size_t at) {
    return image[at + 1] == 'D' && image[at + 2] == 'O' && image[at + 3] == 'S';
}

// Returns a block number counted from the start of the image, or -1. On flash the directory and
// its map block form a group that can sit at several places in the first two 64 KB sectors, so
// each place is tried in turn. With 1024-byte blocks and 4 directory blocks the groups start at 0,
// 5, 10 and so on up to 55.
int FindHeader(const std::vector<uint8_t>& image, const Layout& l) {
    if (!l.flash) return Dos(image, 0) ? 0 : -1;
    const int perSector = 65536 / l.blockSize;
    const int step = l.dirBlocks + 1;
    for (int sector = 0; sector < 2; ++sector) {
        for (int p = 0; p + step <= perSector; p += step) {
            const size_t at = static_cast<size_t>(sector * perSector + p) * l.blockSize;
            if (Dos(image, at)) return sector * perSector + p;
            if (p == 0 && image[at + 1] == 0xFF) break;  // erased sector
        }
    }
    return -1;
}

void ReadChain(const std::vector<uint8_t>& image, const Layout& l, File& f) {
    std::set<int> seen;
    int b = f.firstBlock;
    f.chainOk = false;
    while (true) {
        // A block number seen before means a loop; without this check the walk would not end.
        if (b < l.firstData || b >= l.totalBlocks || !seen.insert(b).second) return;
        f.chain.push_back(b);
        const size_t at = static_cast<size_t>(b) * l.blockSize;
        const unsigned link = U16(image, at);
        // Bit 15 marks the last block, and the low bits then count its used bytes including the
        // link word itself: 0x8005 leaves 3 bytes of contents, 0x8002 none.
        if (link & 0x8000) {
            const unsigned used = link & 0x7FFF;
            if (used < 2 || used > static_cast<unsigned>(l.blockSize)) return;
            f.contents.insert(f.contents.end(), image.begin() + at + 2, image.begin() + at + used);
            // A chain that ends properly but differs in length from the directory's count keeps
            // its contents and still is not ok.
            f.chainOk = static_cast<int>(f.chain.size()) == f.blocks;
            return;
        }
        f.contents.insert(f.contents.end(), image.begin() + at + 2,
                          image.begin() + at + l.blockSize);
        b = static_cast<int>(link);
    }
}

}  // namespace

std::optional<Volume> Decode(const std::vector<uint8_t>& image, const Layout& l) {
    const int h = FindHeader(image, l);
    if (h < 0) return std::nullopt;
    Volume v;
    v.headerBlock = h;
    const size_t top = static_cast<size_t>(h) * l.blockSize;
    v.volumeName.assign(image.begin() + top + 4, image.begin() + top + 12);
    v.totalBlocks = static_cast<int>(U16(image, top + 12));
    v.version = image[top + 14];
    v.sizeUnits = image[top + 15];
    const int perBlock = l.blockSize / 16;
    for (int i = 0; i < l.dirBlocks * perBlock; ++i) {
        if (i == 0) continue;  // the volume header
        const size_t at = top + static_cast<size_t>(i) * 16;
        File f;
        f.entry = i;
        // Bit 15 stays in the type, so unfinished files are listed too and callers have to filter
        // them.
        f.type = static_cast<int>(U16(image, at));
        if (f.type == 0) continue;
        f.firstBlock = static_cast<int>(U16(image, at + 2) & 0x7FFF);
        f.name.assign(image.begin() + at + 4, image.begin() + at + 12);
        f.blocks = static_cast<int>(U16(image, at + 12));
        ReadChain(image, l, f);
        v.files.push_back(f);
    }
    const size_t map = static_cast<size_t>(h + l.dirBlocks) * l.blockSize;
    // The map follows the directory, lowest bits first. Flash packs four blocks to a byte, so
    // block 5 is bits 2 and 3 of byte 1; otherwise eight share a byte, and block 13 is bit 5 of
    // byte 1.
    for (int b = 0; b < l.totalBlocks; ++b)
        v.map.push_back(l.flash ? (image[map + b / 4] >> (2 * (b % 4))) & 3
                                : (image[map + b / 8] >> (b % 8)) & 1);
    return v;
}

RecordFile DecodeRecords(const std::vector<uint8_t>& file) {
    RecordFile out;
    size_t at = 0;
    auto more = [&](size_t n) { return at + n <= file.size(); };
    // False means the data ran out inside a field. The end mark is a success with end set and no
    // bytes, so callers test the result first and end second.
    auto field = [&](Field* f) {
        if (!more(1)) return false;
        const uint8_t count = file[at++];
        if (count == 0xFF) return f->end = true;
        if (!more(count)) return false;
        f->bytes.assign(file.begin() + at, file.begin() + at + count);
        at += count;
        return true;
    };
    if (!more(1)) return out;
    out.version = file[at++];
    if (out.version < 1 || out.version > 5) return out;
    // Fewer than three groups are closed by an end mark; after a third, the header fields follow
    // at once.
    for (int g = 0; g < 3; ++g) {
        Field f;
        if (!field(&f)) return out;
        if (f.end) break;
        out.dateGroups.push_back(f.bytes);
    }
    while (true) {
        Field f;
        if (!field(&f)) return out;
        if (f.end) break;
        out.header.push_back(f);
    }
    while (at < file.size()) {
        if (!more(8)) return out;
        // The high 16-bit word comes first, each word low byte first: 34 12 78 56 gives
        // 0x12345678.
        auto value = [&](size_t p) {
            return (static_cast<uint32_t>(file[p]) << 16) |
                   (static_cast<uint32_t>(file[p + 1]) << 24) | file[p + 2] |
                   (static_cast<uint32_t>(file[p + 3]) << 8);
        };
        RecordFile::Record r{value(at), value(at + 4), {}};
        at += 8;
        while (true) {
            Field f;
            if (!field(&f)) return out;
            if (f.end) break;
            r.fields.push_back(f);
        }
        out.records.push_back(r);
    }
    out.ok = true;
    return out;
}

std::optional<Mark> DecodeMark(const RecordFile::Record& r) {
    // Name, description, then fields 4 to 20 of the mark record's table.
    if (r.fields.size() != 19) return std::nullopt;
    Mark m;
    // The first position value of a mark is its y, the second its x.
    m.y = static_cast<int32_t>(r.first);
    m.x = static_cast<int32_t>(r.second);
    auto text = [&](int i) {
        return std::string(r.fields[i].bytes.begin(), r.fields[i].bytes.end());
    };
    // Low byte first, so 2C 01 gives 300; an empty field gives -1.
    auto number = [&](int i) -> int64_t {
        const auto& b = r.fields[i].bytes;
        if (b.empty()) return -1;
        int64_t v = 0;
        for (size_t k = 0; k < b.size(); ++k) v |= static_cast<int64_t>(b[k]) << (8 * k);
        return v;
    };
    m.name = text(0);
    m.description = text(1);
    m.type = static_cast<int>(number(2));
    m.number = static_cast<int>(number(3));
    m.ptClr = static_cast<int>(number(4));
    m.symbol = static_cast<int>(number(5));
    m.routeNumber = static_cast<int>(number(6));
    const auto& t = r.fields[7].bytes;
    if (t.size() == 4) {
        m.hasTime = true;
        m.day = t[0] % 32;
        m.month = t[1] / 16;
        m.yearBits = t[1] % 16;
        // This pair is high byte first, with the hour in the top 5 bits and the minute in the next
        // 6: 6B C0 is 27584, which gives 13:30.
        const int u = t[2] * 256 + t[3];
        m.hour = u / 2048;
        m.minute = (u / 32) % 64;
    }
    m.routeLeg = static_cast<int>(number(8));
    m.waterTemp = static_cast<int>(number(9));
    m.source = static_cast<int>(number(10));
    m.depth = number(11);
    m.rteClr = static_cast<int>(number(12));
    m.label = static_cast<int>(number(13));
    m.pointYear = static_cast<int>(number(14));
    // field 15 is the description near the end (empty here)
    m.danger = r.fields[16].bytes.empty() ? -1 : (r.fields[16].bytes[0] == 3 ? 1 : 0);
    m.speed = static_cast<int>(number(17));
    m.seconds = static_cast<int>(number(18));
    return m;
}

}  // namespace cardstore::testing::decoder
