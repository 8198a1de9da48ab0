#include "kvo/targets/xor_plane.h"

#include <algorithm>

#include "kvo/targets/pixels4.h"

namespace kvo::targetdraw {

using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

// The 64 pixels from `at` on whose bit of `word` is set, XORed with the
// value, four at a time; sixteen without a flip (a cache line) left alone.
void FlipWord(uint32_t* at, uint64_t word, Pixels4 value) {
    for (int q = 0; q < 64; q += 16, word >>= 16) {
        if ((word & 0xFFFF) == 0) continue;
        uint64_t bits = word;
        for (int k = q; k < q + 16; k += 4, bits >>= 4)
            Store4(at + k, Load4(at + k) ^ (value & Load4(kNibbleMasks.m[bits & 15])));
    }
}

}  // namespace

void XorPlane::Begin(const Raster& raster, const Rect& band, uint32_t value) {
    m_Top = band.top;
    m_Bottom = std::max(band.bottom, band.top);
    m_Width = raster.Width();
    m_Words = (static_cast<size_t>(m_Width) + 63) / 64;
    m_Value = value;
    const size_t words = static_cast<size_t>(m_Bottom - m_Top) * (m_Words + 1);
    // Every flip of the band before was laid, which left its words 0.
    if (m_Bits.size() < words) m_Bits.assign(words, 0);
}

void XorPlane::Drop(const Rect& area) {
    const int top = std::max(area.top, m_Top), bottom = std::min(area.bottom, m_Bottom);
    const int left = std::max(area.left, 0), right = std::min(area.right, m_Width);
    if (right <= left) return;
    for (int y = top; y < bottom; ++y) {
        uint64_t* row = RowBits(y);
        for (int x = left; x < right; ++x) row[x >> 6] &= ~(uint64_t{1} << (x & 63));
    }
}

uint32_t XorPlane::Take(int x, int y) {
    uint64_t& word = RowBits(y)[x >> 6];
    const uint64_t bit = uint64_t{1} << (x & 63);
    if (!(word & bit)) return 0;
    word &= ~bit;
    return m_Value;
}

void XorPlane::Lay(Raster& raster, int top, int bottom) {
    top = std::max(top, m_Top);
    bottom = std::min(bottom, m_Bottom);
    const Pixels4 value = Pixels4{} + m_Value;
    // Whole words inside the row; the last, if cut by the width, pixel by pixel.
    const size_t whole = static_cast<size_t>(m_Width) / 64;
    for (int y = top; y < bottom; ++y) {
        uint64_t* bits = RowBits(y);
        uint32_t* row = raster.Row(y);
        for (size_t w = 0; w < m_Words; ++w) {
            const uint64_t word = bits[w];
            if (!word) continue;
            bits[w] = 0;
            uint32_t* at = row + w * 64;
            if (w < whole) {
                FlipWord(at, word, value);
                continue;
            }
            for (int k = 0; k < m_Width - static_cast<int>(w * 64); ++k)
                if ((word >> k) & 1) at[k] ^= m_Value;
        }
    }
}

}  // namespace kvo::targetdraw
