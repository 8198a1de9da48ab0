#pragma once
// Coverage masks: the device pixels a figure covers, as row spans, and how a
// raster operation is applied to them. Internal to the raster layer.

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/raster/raster.h"

typedef struct _cairo cairo_t;

namespace kvo::raster {

struct Span {
    int y, x0, x1;  // pixels x0 .. x1-1 of row y, relative to the mask's origin
};

struct Mask {
    std::vector<Span> spans;
    Rect bounds;  // relative to the origin; empty when nothing is covered
    // Masks of many short spans (text) also keep one byte per pixel of their
    // bounds, row by row: walking those is faster than the spans.
    std::vector<uint8_t> bits;
    void Add(int y, int x0, int x1) {
        if (x1 <= x0) return;
        spans.push_back({y, x0, x1});
        bounds = bounds.Union({x0, y, x1, y + 1});
    }
};

// Renders with Cairo, anti-aliasing off, into a scratch alpha mask of the
// given size; `draw` builds and fills or strokes its path in those pixels.
template <typename Draw>
Mask RenderMask(int width, int height, Draw draw);
Mask RenderMaskImpl(int width, int height, void (*draw)(cairo_t*, const void*), const void* ctx);
template <typename Draw>
Mask RenderMask(int width, int height, Draw draw) {
    return RenderMaskImpl(
        width, height, [](cairo_t* cr, const void* c) { (*static_cast<const Draw*>(c))(cr); },
        &draw);
}

// The pixels of an alpha image (one byte a pixel, rows `stride` bytes
// apart) at least half covered, as RenderMask keeps them.
Mask MaskFromCoverage(const unsigned char* alpha, int width, int height, int stride);

// Pixels covered by both, and by the first but not the second.
Mask Subtract(const Mask& a, const Mask& b);

// The colour one covered pixel gets: a plain colour, or a hatch with its
// background (none in transparent mode).
struct Paint {
    uint32_t fg = 0;        // stored pixel form
    int hatch = -1;         // -1 solid, else HatchStyle
    bool opaqueBg = false;  // hatch gaps take bg
    uint32_t bg = 0;
};

uint32_t ApplyRop2(int rop, uint32_t pen, uint32_t dst);
uint32_t ApplyRop3(uint32_t rop, uint32_t pat, uint32_t src, uint32_t dst);
bool HatchBit(int hatch, int x, int y);

// Applies the raster operation to every pixel of the mask placed at (ox, oy),
// inside the clip, and adds the touched area to the raster's damage.
void ApplyMask(Raster& raster, const Mask& mask, int ox, int oy, const Rect& clip, int rop,
               const Paint& paint);

// Masks of figures and texts by their shape, with the most recently used kept
// when it grows past its limit.
class MaskCache {
  public:
    struct Entry {
        Mask mask;
        int a = 0, b = 0, c = 0;  // per kind: text width, height, ascent
    };
    const Entry* Find(const std::string& key);
    const Entry& Put(const std::string& key, Entry entry);

  private:
    static constexpr size_t kLimit = 4096;
    std::unordered_map<std::string, Entry> m_Map;
    // The last entry found or made: a text is mostly measured and then drawn,
    // a symbol drawn and then erased, so the same key comes twice in a row.
    std::string m_LastKey;
    const Entry* m_Last = nullptr;
};

}  // namespace kvo::raster
