#include "kvo/targets/xor_plane.h"

#include <algorithm>
#include <cstring>

#include "kvo/targets/pixels4.h"

namespace kvo::targetdraw {

using kvo::raster::Raster;
using kvo::raster::Rect;

namespace {

Pixels4 Load(const uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(uint32_t* p, Pixels4 v) { std::memcpy(p, &v, sizeof v); }

// 64 bits from bit `bit` of `bits` on, the first in bit 0.
uint64_t BitsFrom(const uint8_t* bits, int bit) {
    const uint8_t* at = bits + (bit >> 3);
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const int shift = bit & 7;
    if (shift == 0) return word;
    return (word >> shift) | (static_cast<uint64_t>(at[8]) << (64 - shift));
}

uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The 64 pixels from `at` on whose bit of `word` is set, XORed with the
// value, four at a time; sixteen without a flip (a cache line) left alone.
void FlipWord(uint32_t* at, uint64_t word, Pixels4 value) {
    for (int q = 0; q < 64; q += 16, word >>= 16) {
        if ((word & 0xFFFF) == 0) continue;
        uint64_t bits = word;
        for (int k = q; k < q + 16; k += 4, bits >>= 4)
            Store(at + k, Load(at + k) ^ (value & Load(kNibbleMasks.m[bits & 15])));
    }
}

}  // namespace

void XorPlane::Begin(const Raster& raster, const Rect& band, uint32_t value) {
    m_Top = band.top;
    m_Rows = std::max(band.Height(), 0);
    m_Width = raster.Width();
    m_Words = (static_cast<size_t>(m_Width) + 63) / 64;
    m_Value = value;
    const size_t words = static_cast<size_t>(m_Rows) * (m_Words + 1);
    // Every flip of the band before was laid, which left its words 0.
    if (m_Bits.size() < words) m_Bits.assign(words, 0);
    m_PendingTop = m_PendingBottom = m_Top;
}

void XorPlane::Touch(int y) {
    if (m_PendingTop == m_PendingBottom) {
        m_PendingTop = y;
        m_PendingBottom = y + 1;
        return;
    }
    m_PendingTop = std::min(m_PendingTop, y);
    m_PendingBottom = std::max(m_PendingBottom, y + 1);
}

void XorPlane::Flip(int y, int x, uint64_t bits) {
    uint64_t* row = RowBits(y) + (x >> 6);
    const int shift = x & 63;
    row[0] ^= bits << shift;
    // The spare word at the end of the row takes the bits past the width,
    // which are never set.
    if (shift) row[1] ^= bits >> (64 - shift);
}

void XorPlane::FlipBits(int y, int x, const uint8_t* bits, int first, int n) {
    if (n <= 0) return;
    Touch(y);
    for (int done = 0; done < n; done += 64)
        Flip(y, x + done, BitsFrom(bits, first + done) & LowBits(n - done));
}

void XorPlane::FlipAll(int y, int x, int n) {
    if (n <= 0) return;
    Touch(y);
    for (int done = 0; done < n; done += 64) Flip(y, x + done, LowBits(n - done));
}

void XorPlane::Drop(const Rect& area) {
    const int top = std::max(area.top, m_PendingTop), bottom = std::min(area.bottom, m_PendingBottom);
    const int left = std::max(area.left, 0), right = std::min(area.right, m_Width);
    if (right <= left) return;
    for (int y = top; y < bottom; ++y) {
        uint64_t* row = RowBits(y);
        for (int x = left; x < right; ++x) row[x >> 6] &= ~(uint64_t{1} << (x & 63));
    }
}

uint32_t XorPlane::Take(int x, int y) {
    if (y < m_PendingTop || y >= m_PendingBottom) return 0;
    uint64_t& word = RowBits(y)[x >> 6];
    const uint64_t bit = uint64_t{1} << (x & 63);
    if (!(word & bit)) return 0;
    word &= ~bit;
    return m_Value;
}

void XorPlane::Lay(Raster& raster, int top, int bottom) {
    top = std::max(top, m_PendingTop);
    bottom = std::min(bottom, m_PendingBottom);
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
    if (top <= m_PendingTop && bottom >= m_PendingBottom) m_PendingTop = m_PendingBottom;
}

}  // namespace kvo::targetdraw
