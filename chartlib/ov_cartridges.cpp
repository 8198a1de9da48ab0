// Cartridge information: the world background and the chart files.

#include <cstdio>
#include <cstring>

#include "chartlib/chart_objects.h"
#include "chartlib/chart_state.h"
#include "chartlib/object_text.h"

using namespace kvo::chartlib;

namespace {

// The pointer refers to an element of the shared object list, so it holds only until that list
// changes; a negative or too large index gives null.
const Cartridge* CartridgeAt(int index) {
    const auto& all = Objects().cartridges;
    return index >= 0 && static_cast<size_t>(index) < all.size() ? &all[static_cast<size_t>(index)]
                                                                 : nullptr;
}

// Copies bytes instead of writing through a cast pointer, because the caller's record need not be
// aligned for T. The value is stored in the machine's own byte order.
template <typename T>
void Put(uint8_t* record, size_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

}  // namespace

int ovGetNumOfCartridges() {
    Record("ovGetNumOfCartridges");
    return static_cast<int>(Objects().cartridges.size());
}

// The record is cleared before the index is checked, so an unknown cartridge leaves zeros and
// returns 1. A release on 15 March 2004 is packed as 24 x 512 + 3 x 32 + 15 = 12399.
int ovGetCdgInfo(int cartridge, void* record) {
    Record("ovGetCdgInfo", cartridge);
    if (!record) return 1;
    auto* r = static_cast<uint8_t*>(record);
    std::memset(r, 0, OV_CARTRIDGE_INFO_SIZE);
    const Cartridge* c = CartridgeAt(cartridge);
    if (!c) return 1;
    Put<uint32_t>(r, 4, c->size);
    r[8] = c->type;
    Put<uint16_t>(r, 10, c->release);
    // The date as one number: (year - 1980) x 512 + month x 32 + day; 0 for none.
    if (c->year >= 1980)
        Put<uint16_t>(r, 12,
                      static_cast<uint16_t>(((c->year - 1980) << 9) | (c->month << 5) | c->day));
    // Bytes 14 to 71 hold at most 57 bytes of text and the terminator, so byte 72 stays free for
    // the levels.
    CopyText(reinterpret_cast<char*>(r + 14), 72 - 14, c->description);
    r[72] = c->levels;
    CopyText(reinterpret_cast<char*>(r + 73), 84 - 73, c->name);
    Put<int32_t>(r, 84, c->serial);
    return 0;
}

int ovGetReleaseDate(int cartridge, char* text) {
    Record("ovGetReleaseDate", cartridge);
    if (!text) return 1;
    constexpr int kDateTextSize = 16;
    text[0] = '\0';
    const Cartridge* c = CartridgeAt(cartridge);
    if (!c) return 1;
    if (c->year == 0) return 0;  // a chart without a release date
    // Non-negative fields give ten characters, such as 05-03-2004.
    std::snprintf(text, kDateTextSize, "%02d-%02d-%04d", c->day % 100, c->month % 100,
                  c->year % 10000);
    return 0;
}
