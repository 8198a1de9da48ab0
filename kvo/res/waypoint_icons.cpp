#include "kvo/res/waypoint_icons.h"

#include <cstddef>
#include <cstdint>

#include "kvo/res/icons.h"

namespace {

struct IconRows {
    int id;
    const char* rows[IconImage::kSize];
};

#define KVO_ICON(id, ...) {id, {__VA_ARGS__}},
constexpr IconRows kIcons[] = {
#include "kvo/res/waypoint_icons.inc"
};
#undef KVO_ICON

// Palette letters as colour values (0x00BBGGRR).
uint32_t ColourOf(char c) {
    switch (c) {
        case 'k':
            return 0x000000;
        case 'w':
            return 0xffffff;
        case 'r':
            return 0x0000e0;
        case 'g':
            return 0x00b000;
        case 'b':
            return 0xff0000;
        case 'd':
            return 0x800000;
        case 'y':
            return 0x00ffff;
        case 'o':
            return 0x0080ff;
        case 'c':
            return 0xffff00;
        case 'n':
            return 0x808080;
        case 'm':
            return 0x204080;
        default:
            return 0x808080;
    }
}

}  // namespace

void AddWaypointIcons() {
    for (const IconRows& icon : kIcons) {
        IconImage image;
        for (int y = 0; y < IconImage::kSize; ++y) {
            for (int x = 0; x < IconImage::kSize; ++x) {
                const char c = icon.rows[y][x];
                const size_t i = size_t(y * IconImage::kSize + x);
                // '.' keeps the chart: (destination AND white) XOR 0.
                image.and_mask[i] = c == '.' ? 0x00ffffffu : 0u;
                image.xor_image[i] = c == '.' ? 0u : ColourOf(c);
            }
        }
        AddIcon(icon.id, image);
    }
}

int WaypointIconCount() {
    return int(sizeof(kIcons) / sizeof(kIcons[0]));
}
