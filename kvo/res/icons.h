#pragma once
// The program's icons by resource number. An icon is 32 x 32 pixels drawn
// the way the platform draws icons: each destination pixel becomes
// (destination AND mask) XOR image, so a mask of 0x00FFFFFF with an image of
// 0 leaves the pixel as it was (transparent), a mask of 0 paints the image,
// and a mask of 0x00FFFFFF with a non-zero image inverts through it.
// The owners of icons (waypoint symbols, targets) add them at start-up.

#include <array>
#include <cstdint>

struct IconImage {
    static constexpr int kSize = 32;
    // Row by row from the top; colours as 0x00BBGGRR.
    std::array<uint32_t, kSize * kSize> and_mask{};
    std::array<uint32_t, kSize * kSize> xor_image{};
};

// The icon of resource number `id`, or null when there is none.
const IconImage* FindIcon(int id);
// Adds (or replaces) the icon of `id`.
void AddIcon(int id, const IconImage& icon);
