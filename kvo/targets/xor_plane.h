#pragma once
// The flips of one value that a band's XOR images make, kept as a bit a
// pixel until the band is done, then laid on its rows in one sweep.
//
// Nearly all of what the one-second pass lays is label boxes, every one of
// them the same white with the letters cut out, and two thousand of them
// cover the view nearly three times over. XOR with one value twice is no
// XOR: the boxes' runs flip bits here, 64 pixels a word, and each pixel of
// the picture is read and written once however many boxes lie on it. The
// order of XORs does not matter; a write that sets pixels (a dot in copy
// mode) takes the flips pending on them first, so that what the band shows
// is what laying the writes one by one gives.
//
// One for each band a thread lays at a time; nothing is shared.

#include <cstdint>
#include <cstring>
#include <vector>

#include "kvo/targets/pixels4.h"
#include "platform/raster/raster.h"

namespace kvo::targetdraw {

class XorPlane {
  public:
    // Flips of `value` on the rows of `band` of `raster` from now on; no flip
    // pending (every pending one laid before).
    void Begin(const kvo::raster::Raster& raster, const kvo::raster::Rect& band, uint32_t value);
    uint32_t Value() const { return m_Value; }

    // Pixels x .. x + n - 1 of row y (inside the band and the raster)
    // flipped: those whose bit of `bits` is set from bit `first` on (the
    // first pixel's in bit 0 of the first byte; the bytes may be read eight
    // past the last one used), or every one of them. Inline: the pass makes
    // a hundred thousand of them a second.
    void FlipBits(int y, int x, const uint8_t* bits, int first, int n) {
        for (int done = 0; done < n; done += 64)
            Flip(y, x + done, BitsFrom(bits, first + done) & LowBits(n - done));
    }
    void FlipAll(int y, int x, int n) {
        for (int done = 0; done < n; done += 64) Flip(y, x + done, LowBits(n - done));
    }
    // Rows y .. y + rows - 1 flipped from rows of bits, `n` words each, one
    // row after another: pixel x + 64 k + i of a row for each bit i set in
    // its word k, inside columns left .. right - 1 only (inside the raster;
    // x may lie left of it). Every row is cut alike: the masks and shifts
    // are worked out once.
    static constexpr int kMostWords = 16;  // rows of bits up to 1024 pixels
    void FlipWordRows(int y, int rows, int x, const uint64_t* words, int n, int left, int right) {
        // The words with pixels inside the columns, and their masks.
        uint64_t masks[kMostWords];
        int from = n, to = 0;
        for (int k = 0; k < n; ++k) {
            const uint64_t mask = ColumnsMask(x + 64 * k, left, right);
            masks[k] = mask;
            if (!mask) continue;
            from = k < from ? k : from;
            to = k + 1;
        }
        // A word starting left of pixel 0 gives only its upper part, to the
        // row's first word (its bits left of the raster are cut off above).
        const int first = x >> 6, shift = x & 63;
        for (int r = 0; r < rows; ++r, words += n) {
            uint64_t* row = RowBits(y + r);
            for (int k = from; k < to; ++k) {
                const uint64_t bits = words[k] & masks[k];
                if (first + k >= 0) row[first + k] ^= bits << shift;
                if (shift) row[first + k + 1] ^= bits >> (64 - shift);
            }
        }
    }

    // The flips pending on the pixels of `area`, dropped: they are about to
    // be set.
    void Drop(const kvo::raster::Rect& area);
    // What is pending on pixel (x, y), `Value()` or 0, dropped.
    uint32_t Take(int x, int y);
    // The flips pending on rows top .. bottom - 1 laid on the raster.
    void Lay(kvo::raster::Raster& raster, int top, int bottom);

  private:
    uint64_t* RowBits(int y) {
        return m_Bits.data() + static_cast<size_t>(y - m_Top) * (m_Words + 1);
    }
    // 64 bits from bit `bit` of `bits` on, the first in bit 0.
    static uint64_t BitsFrom(const uint8_t* bits, int bit) {
        const uint8_t* at = bits + (bit >> 3);
        uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const int shift = bit & 7;
        if (shift == 0) return word;
        return (word >> shift) | (static_cast<uint64_t>(at[8]) << (64 - shift));
    }
    static uint64_t LowBits(int n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }
    void Flip(int y, int x, uint64_t bits) {
        uint64_t* row = RowBits(y) + (x >> 6);
        const int shift = x & 63;
        row[0] ^= bits << shift;
        // The spare word at the end of the row takes the bits past the
        // width, which are never set.
        if (shift) row[1] ^= bits >> (64 - shift);
    }

    int m_Top = 0, m_Bottom = 0, m_Width = 0;
    size_t m_Words = 0;  // 64-pixel words a row; each row has one more, never set
    uint32_t m_Value = 0;
    std::vector<uint64_t> m_Bits;
};

}  // namespace kvo::targetdraw
