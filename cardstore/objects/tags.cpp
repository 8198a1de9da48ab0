// Tagged values: a tag number, then a value whose width and range come from
// the fixed tag table.

#include <cmath>
#include <cstring>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/records/record_io.h"

using namespace cardstore;
using namespace cardstore::records;

namespace {

// Stores tagged values as a two-byte number followed by one, two or four bytes, low byte first,
// with no count or type in the file. Width and limits come from the table in Entry, so writer and
// reader agree only as long as they share that table. The savers go through SaveTag, which checks
// number, kind and range before it writes; FS_ReadTag takes the number first, looks up the width
// and then reads the value. The number 0xFFFF ends a list of tags.
constexpr uint16_t kEndTag = 0xFFFF;
// The highest number in the table, which therefore has 38 entries. Callers compare with it before
// they call Entry.
constexpr uint16_t kTagDuz = 37;

// kSigned is a flag added to an integer kind. It changes how bounds are compared, not the width.
enum : uint8_t { kLong = 1, kWord = 2, kByte = 3, kFloat = 4, kSigned = 0x80 };

TagInfo Row(uint8_t kind, int32_t minimum, int32_t maximum, uint16_t scale) {
    return TagInfo{kind, minimum, maximum, scale};
}

const TagInfo& Entry(uint16_t number) {
    // A tag's number is its position, so an entry inserted or moved would change the meaning of
    // files already written. Entry does not check the index itself.
    static const TagInfo table[kTagDuz + 1] = {
        Row(kByte, 0, 100, 1),  // 0
        // 1 to 24: on/off switches
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1), Row(kByte, 0, 1, 1),
        Row(kWord, 0, 65535, 1),                                              // 25
        Row(kByte, 0, 255, 1), Row(kByte, 0, 255, 1),                         // 26, 27
        Row(kFloat, 0, 1000, 10),                                             // 28
        Row(kWord, 0, 1000, 1),                                               // 29
        Row(kFloat, 0, 100, 10),                                              // 30
        Row(kByte, 0, 255, 1),                                                // 31
        Row(kFloat, 0, 500, 10),                                              // 32
        Row(kByte, 0, 100, 1), Row(kByte, 0, 100, 1), Row(kByte, 0, 100, 1),  // 33 to 35
        Row(kWord, 0, 1000, 1),                                               // 36
        Row(kByte, 0, 1, 1),                                                  // 37
    };
    return table[number];
}

int Width(uint8_t kind) {
    switch (kind) {
        case kLong:
        case kFloat:
        case kLong | kSigned:
            return 4;
        case kWord:
        case kWord | kSigned:
            return 2;
        case kByte:
        case kByte | kSigned:
            return 1;
        default:
            // No width means an unknown kind, which FS_ReadTag refuses, as it could not tell how
            // many bytes to read.
            return 0;
    }
}

bool InRange(const TagInfo& e, uint32_t value) {
    // Tested first, because the bits of a float compared as an integer would say nothing about its
    // value.
    if (e.kind == kFloat) {
        // A float holds the value itself; the table's bounds are in units of
        // 1/scale, so the value times the scale must lie within them.
        float f;
        std::memcpy(&f, &value, sizeof f);
        const double scaled = static_cast<double>(f) * e.scale;
        // NaN and infinity are refused. For tag 28, 100.0 scales to 1000 and fits, while -0.5
        // scales to -5 and does not.
        return std::isfinite(scaled) && scaled >= e.minimum && scaled <= e.maximum;
    }
    if (e.kind & kSigned) {
        const int32_t v = static_cast<int32_t>(value);
        return v >= e.minimum && v <= e.maximum;
    }
    // Compared without sign, so the bits of -1 count as 4294967295 and not as a value below the
    // minimum.
    return value >= static_cast<uint32_t>(e.minimum) && value <= static_cast<uint32_t>(e.maximum);
}

FsResult SaveTag(int16_t handle, Tag* tag, bool (*fits)(uint8_t kind), int width) {
    if (!tag || tag->number > kTagDuz) return Fail(CS_E_NULL);
    const TagInfo& e = Entry(tag->number);
    if (!fits(e.kind)) return Fail(CS_E_TAG_RANGE);
    uint32_t value = tag->value.u;
    // Cut to the stored width before the range check, so the value checked is the value written:
    // for a byte tag 0x0164 becomes 0x64, or 100.
    if (width == 1) value &= 0xFF;
    if (width == 2) value &= 0xFFFF;
    // The last check before the Writer is made; a refused tag leaves no half-written number in the
    // file.
    if (!InRange(e, value)) return Fail(CS_E_TAG_RANGE);
    Writer w(handle);
    w.Byte(static_cast<uint8_t>(tag->number));
    w.Byte(static_cast<uint8_t>(tag->number >> 8));
    for (int i = 0; i < width; ++i) w.Byte(static_cast<uint8_t>(value >> (8 * i)));
    return w.Result();
}

}  // namespace

extern "C" {

FsResult FS_GetTagInfo(uint16_t number, TagInfo* info) {
    if (!info || number > kTagDuz) return Fail(CS_E_NULL);
    *info = Entry(number);
    return Ok();
}

void FS_InitTag(Tag* tag) {
    if (!tag) return;
    tag->number = 0;
    tag->value.u = 0;
}

uint8_t FS_CheckTagRange(uint16_t number, uint32_t value) {
    if (number > kTagDuz) return 0;
    return InRange(Entry(number), value) ? 1 : 0;
}

FsResult FS_ReadTag(int16_t handle, Tag* tag) {
    if (!tag) return Fail(CS_E_NULL);
    uint8_t lo, hi;
    FsResult r = NextByte(handle, &lo);
    if (r == FS_OK) r = NextByte(handle, &hi);
    if (r != FS_OK) return r;
    // Stored before it is checked, so the caller can see which number was refused.
    tag->number = static_cast<uint16_t>(lo | (hi << 8));
    // Must come before the range check, since 0xFFFF is also above the last number in the table.
    if (tag->number == kEndTag) return CS_R_NO_MORE;
    if (tag->number > kTagDuz) return CS_E_TAG_RANGE;
    const int width = Width(Entry(tag->number).kind);
    if (width == 0) return CS_E_TAG_RANGE;
    // Starts from what the caller's tag holds, so the upper bytes take part in the range check.
    // With 0x100 left in it, a stored 5 for tag 26 becomes 0x105, or 261, and is refused as above
    // 255; FS_InitTag before the read avoids this.
    uint32_t value = tag->value.u;
    for (int i = 0; i < width; ++i) {
        uint8_t b;
        if ((r = NextByte(handle, &b)) != FS_OK) return r;
        // Only the value's low bytes are read: the others keep what they held.
        value = (value & ~(0xFFu << (8 * i))) | (static_cast<uint32_t>(b) << (8 * i));
    }
    tag->value.u = value;
    return FS_CheckTagRange(tag->number, value) ? FS_OK : CS_E_TAG_RANGE;
}

// The savers differ only in the kinds they accept and the width they write. The width must match
// what Width returns for those kinds, or FS_ReadTag would lose its place.
FsResult FS_SaveByteTag(int16_t handle, Tag* tag) {
    return SaveTag(
        handle, tag, [](uint8_t k) { return k == kByte || k == (kByte | kSigned); }, 1);
}

FsResult FS_SaveWordTag(int16_t handle, Tag* tag) {
    return SaveTag(
        handle, tag, [](uint8_t k) { return k == kWord || k == (kWord | kSigned); }, 2);
}

FsResult FS_SaveLongTag(int16_t handle, Tag* tag) {
    return SaveTag(
        handle, tag, [](uint8_t k) { return k == kLong || k == (kLong | kSigned); }, 4);
}

// Takes the plain float kind alone: a float carries its own sign, so there is no kSigned form.
FsResult FS_SaveFloatTag(int16_t handle, Tag* tag) {
    return SaveTag(
        handle, tag, [](uint8_t k) { return k == kFloat; }, 4);
}

FsResult FS_SaveEndTag(int16_t handle) {
    Writer w(handle);
    // Two 0xFF bytes read back as the number 0xFFFF. No value follows, so reading stops right
    // after them.
    w.Byte(0xFF);
    w.Byte(0xFF);
    return w.Result();
}

}  // extern "C"
