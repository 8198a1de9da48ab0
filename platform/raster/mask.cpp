/*
 * Figures become lists of covered row spans, which are then painted onto a raster with a bitwise
 * operation. A drawing callback fills a per-thread alpha buffer, the buffer is scanned into spans,
 * and a mask with many spans for its height also gets one byte per pixel. Painting clips the
 * placed mask to the raster, records the damage, then combines pen and destination at the covered
 * pixels. Finished masks can be kept under a string key; a pointer to a kept entry lasts only
 * until a later insertion empties the cache.
 */
#include "platform/raster/mask.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/raster/dc.h"

namespace kvo::raster {

// The callback must not render another mask on the same thread: the inner call would clear or
// reallocate the buffer this surface still draws into.
Mask RenderMaskImpl(int width, int height, void (*draw)(cairo_t*, const void*), const void* ctx) {
    if (width <= 0 || height <= 0) return {};
    // Cairo pads rows to a multiple of four bytes, so a width of 5 gives a stride of 8.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    // One scratch buffer a thread, grown as needed.
    static thread_local std::vector<unsigned char> scratch;
    const size_t bytes = static_cast<size_t>(stride) * height;
    if (scratch.size() < bytes) scratch.resize(bytes);
    // What an earlier figure left would otherwise count as coverage. Only the part in use is
    // cleared, as the buffer may be larger.
    std::fill(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(bytes), 0);
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(scratch.data(), CAIRO_FORMAT_A8, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr, ctx);
    cairo_destroy(cr);
    // Pending drawing has to reach the bytes before they are read directly. The buffer belongs to
    // the thread, not the surface, so it outlives the destroy.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return MaskFromCoverage(scratch.data(), width, height, stride);
}

namespace {

constexpr uint64_t kHalfCovered = 0x8080808080808080ull;  // each byte's top bit

// The first pixel from x on that is not (covered) or is (!covered) at least
// half covered; eight pixels at a time where all eight agree.
int PastRun(const unsigned char* row, int x, int width, bool covered) {
    // A byte has its top bit set exactly from 128 on, so eight covered pixels show all eight bits
    // and eight uncovered ones show none.
    const uint64_t all = covered ? kHalfCovered : 0;
    for (uint64_t eight = 0; x + 8 <= width; x += 8) {
        std::memcpy(&eight, row + x, sizeof eight);
        // On a mixed group x stays at its start and the single steps find the end. A run of 13
        // from x = 0 takes one step to 8, then goes pixel by pixel to 13.
        if ((eight & kHalfCovered) != all) break;
    }
    while (x < width && (row[x] >= 128) == covered) ++x;
    return x;
}

}  // namespace

Mask MaskFromCoverage(const unsigned char* alpha, int width, int height, int stride) {
    // Collected in a buffer of the thread's, then kept in a list of their
    // exact size: a text's hundreds of spans grow no list step by step.
    static thread_local std::vector<Span> found;
    found.clear();
    int left = width, right = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = alpha + static_cast<size_t>(y) * stride;
        // Skipping a gap and then measuring a run leaves the spans of a row sorted and never
        // touching; Subtract relies on that order.
        for (int x = PastRun(row, 0, width, false); x < width; x = PastRun(row, x, width, false)) {
            const int x0 = x;
            x = PastRun(row, x, width, true);
            found.push_back({y, x0, x});
            left = std::min(left, x0);
            right = std::max(right, x);
        }
    }
    Mask mask;
    if (found.empty()) return mask;
    mask.spans.assign(found.begin(), found.end());
    // Rows are scanned downwards, so the first and last spans give top and bottom, while left and
    // right had to be gathered over all spans.
    mask.bounds = {left, found.front().y, right, found.back().y + 1};
    // 19 spans over 2 rows exceed 4 and get the bytes; 6 spans over 3 rows do not.
    if (mask.spans.size() > 2 * static_cast<size_t>(mask.bounds.Height())) {
        const int bw = mask.bounds.Width();
        // The bytes must be exactly 0 or 1, since ForEachPixel negates them into a full bit mask.
        mask.bits.assign(static_cast<size_t>(bw) * mask.bounds.Height(), 0);
        for (const Span& sp : mask.spans)
            std::fill_n(
                mask.bits.begin() + (sp.y - mask.bounds.top) * bw + (sp.x0 - mask.bounds.left),
                sp.x1 - sp.x0, 1);
    }
    return mask;
}

// Both masks are taken at the same origin, with their spans sorted by row and then from left to
// right. The result carries no per-pixel bytes, so it is painted span by span.
Mask Subtract(const Mask& a, const Mask& b) {
    Mask out;
    // Spans of each row are produced left to right and rows top to bottom.
    size_t j = 0;
    for (const Span& s : a.spans) {
        while (j < b.spans.size() && b.spans[j].y < s.y) ++j;
        // x is where the part not yet decided begins. For 2..10 less 4..6 and 8..12, the pieces
        // 2..4 and 6..8 are added, x becomes 12, and the last Add drops its empty span.
        int x = s.x0;
        // j itself stays put, because the next span of a in this row may meet the same spans of b.
        for (size_t k = j; k < b.spans.size() && b.spans[k].y == s.y; ++k) {
            const Span& t = b.spans[k];
            if (t.x1 <= x || t.x0 >= s.x1) continue;
            out.Add(s.y, x, std::min(t.x0, s.x1));
            x = std::max(x, t.x1);
        }
        out.Add(s.y, x, s.x1);
    }
    return out;
}

uint32_t ApplyRop2(int rop, uint32_t p, uint32_t d) {
    uint32_t r;
    switch (rop) {
        case R2_BLACK:
            r = 0;
            break;
        case R2_NOTMERGEPEN:
            r = ~(p | d);
            break;
        case R2_MASKNOTPEN:
            r = ~p & d;
            break;
        case R2_NOTCOPYPEN:
            r = ~p;
            break;
        case R2_MASKPENNOT:
            r = p & ~d;
            break;
        case R2_NOT:
            r = ~d;
            break;
        case R2_XORPEN:
            r = p ^ d;
            break;
        case R2_NOTMASKPEN:
            r = ~(p & d);
            break;
        case R2_MASKPEN:
            r = p & d;
            break;
        case R2_NOTXORPEN:
            r = ~(p ^ d);
            break;
        case R2_NOP:
            r = d;
            break;
        case R2_MERGENOTPEN:
            r = ~p | d;
            break;
        case R2_MERGEPENNOT:
            r = p | ~d;
            break;
        case R2_MERGEPEN:
            r = p | d;
            break;
        case R2_WHITE:
            r = 0xffffffffu;
            break;
        default:
            r = p;
            break;  // R2_COPYPEN and any unknown mode
    }
    // The complements set the unused top byte, which is cleared here for all modes alike.
    return r & kPixelMask;
}

uint32_t ApplyRop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
    // Only the low byte selects the operation, and the same byte is the truth table below. Results
    // formed without a complement or exclusive or keep whatever top byte their inputs had.
    switch (rop & 0xff) {
        case SRCCOPY:
            return s;
        case SRCINVERT:
            return (s ^ d) & kPixelMask;
        case SRCAND:
            return s & d;
        case SRCPAINT:
            return s | d;
        case NOTSRCERASE:
            return ~(s | d) & kPixelMask;
        case PATCOPY:
            return p;
        case PATINVERT:
            return (p ^ d) & kPixelMask;
        case DSTINVERT:
            return ~d & kPixelMask;
        default:
            break;
    }
    // Any other operation from its truth table, bit by bit: table index
    // = pattern x 4 + source x 2 + destination.
    uint32_t r = 0;
    // Each set bit adds the pixels' bits that match its index. Table 0xC0 has bits 6 and 7,
    // pattern and source both set with either destination, which gives p & s.
    for (int i = 0; i < 8; ++i) {
        if (!((rop >> i) & 1)) continue;
        const uint32_t pm = (i & 4) ? p : ~p;
        const uint32_t sm = (i & 2) ? s : ~s;
        const uint32_t dm = (i & 1) ? d : ~d;
        r |= pm & sm & dm;
    }
    return r & kPixelMask;
}

// The low three bits also wrap negative coordinates: x = -1 gives u = 7, so the pattern continues
// unbroken across the origin.
bool HatchBit(int hatch, int x, int y) {
    // 8 x 8 patterns aligned to the device origin, as brushes are.
    const int u = x & 7, v = y & 7;
    switch (hatch) {
        case HS_HORIZONTAL:
            return v == 4;
        case HS_VERTICAL:
            return u == 4;
        case HS_FDIAGONAL:
            return u == v;
        case HS_BDIAGONAL:
            return u == 7 - v;
        case HS_CROSS:
            return u == 4 || v == 4;
        case HS_DIAGCROSS:
            return u == v || u == 7 - v;
        // An unknown hatch counts as solid.
        default:
            return true;
    }
}

namespace {

// The clip must already lie within the raster, as Row checks nothing. The operation also runs on
// uncovered pixels when the mask has bytes, so it may change nothing but the pixel it is handed.
template <typename Op>
void ForEachPixel(Raster& raster, const Mask& mask, int ox, int oy, const Rect& clip, Op op) {
    if (!mask.bits.empty()) {
        const Rect b = mask.bounds;
        const int bw = b.Width();
        const int y0 = std::max(b.top + oy, clip.top), y1 = std::min(b.bottom + oy, clip.bottom);
        const int x0 = std::max(b.left + ox, clip.left), x1 = std::min(b.right + ox, clip.right);
        for (int y = y0; y < y1; ++y) {
            // The pointer is shifted so that device x indexes it directly: with b.left = 3 and ox
            // = 10, x = 13 reads the row's first byte.
            const uint8_t* bits =
                mask.bits.data() + static_cast<size_t>(y - oy - b.top) * bw - (b.left + ox);
            uint32_t* row = raster.Row(y);
            // Without branches, so that the compiler can use vector steps.
            for (int x = x0; x < x1; ++x) {
                const uint32_t v = row[x];
                uint32_t w = v;
                op(w, x, y);
                // 1 becomes all ones and takes the new value; 0 stays zero and keeps the old one.
                const uint32_t m = 0u - bits[x];
                row[x] = (w & m) | (v & ~m);
            }
        }
        return;
    }
    // Spans must not overlap here, or an exclusive or would be applied twice and cancel itself.
    for (const Span& s : mask.spans) {
        const int y = s.y + oy;
        if (y < clip.top || y >= clip.bottom) continue;
        const int x0 = std::max(s.x0 + ox, clip.left);
        const int x1 = std::min(s.x1 + ox, clip.right);
        if (x1 <= x0) continue;
        uint32_t* row = raster.Row(y);
        for (int x = x0; x < x1; ++x) op(row[x], x, y);
    }
}

}  // namespace

void ApplyMask(Raster& raster, const Mask& mask, int ox, int oy, const Rect& clipIn, int rop,
               const Paint& paint) {
    if (mask.bounds.Empty() || rop == R2_NOP) return;
    const Rect clip = clipIn.Intersect(raster.Bounds());
    const Rect touched = Rect{mask.bounds.left + ox, mask.bounds.top + oy, mask.bounds.right + ox,
                              mask.bounds.bottom + oy}
                             .Intersect(clip);
    if (touched.Empty()) return;
    // The damage is the clipped bounding box, so it may include pixels the mask leaves alone.
    raster.AddDamage(touched);
    if (paint.hatch < 0) {
        // The mode is chosen once here for the common operations; the default chooses it again at
        // each pixel.
        const uint32_t p = paint.fg;
        switch (rop) {
            case R2_COPYPEN:
                ForEachPixel(raster, mask, ox, oy, clip, [p](uint32_t& d, int, int) { d = p; });
                return;
            case R2_XORPEN:
                ForEachPixel(raster, mask, ox, oy, clip, [p](uint32_t& d, int, int) { d ^= p; });
                return;
            case R2_NOTXORPEN:
                ForEachPixel(raster, mask, ox, oy, clip,
                             [p](uint32_t& d, int, int) { d = ~(d ^ p) & kPixelMask; });
                return;
            case R2_NOT:
                ForEachPixel(raster, mask, ox, oy, clip,
                             [](uint32_t& d, int, int) { d = ~d & kPixelMask; });
                return;
            default:
                ForEachPixel(raster, mask, ox, oy, clip,
                             [p, rop](uint32_t& d, int, int) { d = ApplyRop2(rop, p, d); });
                return;
        }
    }
    // Gaps in a hatch without an opaque background keep their pixels.
    ForEachPixel(raster, mask, ox, oy, clip, [&paint, rop](uint32_t& d, int x, int y) {
        if (HatchBit(paint.hatch, x, y))
            d = ApplyRop2(rop, paint.fg, d);
        else if (paint.opaqueBg)
            d = ApplyRop2(rop, paint.bg, d);
    });
}

const MaskCache::Entry* MaskCache::Find(const std::string& key) {
    // A failed lookup leaves the remembered entry in place, so it still answers for its own key.
    if (m_Last && key == m_LastKey) return m_Last;
    const auto it = m_Map.find(key);
    if (it == m_Map.end()) return nullptr;
    m_LastKey = key;
    m_Last = &it->second;
    return m_Last;
}

// An entry under the same key is replaced. At the limit everything goes, even when the key is
// already present, so earlier pointers from Find or Put must not be kept across this call.
const MaskCache::Entry& MaskCache::Put(const std::string& key, Entry entry) {
    // Moving symbols and labels repeat a few hundred shapes; past the limit
    // the cache starts afresh rather than keep every shape ever drawn.
    if (m_Map.size() >= kLimit) m_Map.clear();
    // Elements of the map keep their place when others are added.
    m_Last = &m_Map.insert_or_assign(key, std::move(entry)).first->second;
    m_LastKey = key;
    return *m_Last;
}

}  // namespace kvo::raster
