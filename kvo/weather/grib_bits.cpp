/*
 * Extracts big-endian bit fields from a byte span and turns them into numbers. GribGetBits reads
 * one field and advances the caller's position, so successive calls walk through a message.
 * GribSignMagnitude and GribIbmFloat decode raw values already read, while GribUnpackPacked
 * converts a whole run of packed values to floats in one call. Both readers check the end of the
 * request against the span before touching a byte, and no state is kept between calls.
 */
#include "kvo/weather/grib_bits.h"

#include <cmath>

// Each pass takes the rest of the current byte or of the field, whichever is shorter. For 12 bits
// at position 12 of B3 5C FF it takes the low half of 5C, then all of FF, giving CFF.
bool GribGetBits(const uint8_t* bytes, size_t size, uint32_t& value, uint64_t& bitPosition, int n) {
    value = 0;
    if (n < 1 || n > 32 || !bytes) return false;
    if (bitPosition + static_cast<uint64_t>(n) > static_cast<uint64_t>(size) * 8) return false;
    uint64_t pos = bitPosition;
    uint64_t acc = 0;
    int left = n;
    while (left > 0) {
        const uint8_t byte = bytes[pos >> 3];
        const int offset = static_cast<int>(pos & 7);
        const int take = (8 - offset) < left ? (8 - offset) : left;
        const uint32_t part = (byte >> (8 - offset - take)) & ((1u << take) - 1u);
        acc = (acc << take) | part;
        pos += take;
        left -= take;
    }
    value = static_cast<uint32_t>(acc);
    bitPosition = pos;
    return true;
}

int32_t GribSignMagnitude(uint32_t raw, int bits) {
    const uint32_t sign = 1u << (bits - 1);
    // The sign bit is masked off, not complemented: 0x800A in 16 bits is -10, and 0x8000 is plain
    // 0.
    const int32_t magnitude = static_cast<int32_t>(raw & (sign - 1u));
    return (raw & sign) ? -magnitude : magnitude;
}

double GribIbmFloat(uint32_t raw) {
    const uint32_t fraction = raw & 0xFFFFFFu;
    if (fraction == 0) return 0.0;
    // For 0x42640000 the exponent is 2 and the fraction 0x640000 (6553600), so the result is
    // 6553600 * 2^-16 = 100.
    const int exponent = static_cast<int>((raw >> 24) & 0x7F) - 64;
    // 16^e * f * 2^-24 = f * 2^(4e - 24)
    const double v = std::ldexp(static_cast<double>(fraction), 4 * exponent - 24);
    return (raw & 0x80000000u) ? -v : v;
}

bool GribUnpackPacked(const uint8_t* bytes, size_t size, uint64_t bitPosition, int bits,
                      size_t count, double f2, double r, double f10inverse, float* out) {
    if (bits < 1 || bits > 32 || !bytes) return false;
    const uint64_t endBit = bitPosition + static_cast<uint64_t>(bits) * count;
    if (endBit > static_cast<uint64_t>(size) * 8) return false;
    // With D and E fixed, value = X * scale + offset.
    const double scale = f2 * f10inverse;
    const double offset = r * f10inverse;
    if ((bitPosition & 7) == 0 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) {
        // Byte-aligned widths, the common packings, read without shifting.
        const uint8_t* p = bytes + (bitPosition >> 3);
        switch (bits) {
            case 8:
                for (size_t i = 0; i < count; ++i)
                    out[i] = static_cast<float>(p[i] * scale + offset);
                break;
            case 16:
                for (size_t i = 0; i < count; ++i, p += 2)
                    out[i] = static_cast<float>(((p[0] << 8) | p[1]) * scale + offset);
                break;
            case 24:
                for (size_t i = 0; i < count; ++i, p += 3)
                    out[i] = static_cast<float>(
                        ((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]) * scale + offset);
                break;
            // Only 32 bits can arrive here. The bytes are widened to uint32_t first because a top
            // byte of 0x80 or more shifted by 24 does not fit an int.
            default:
                for (size_t i = 0; i < count; ++i, p += 4)
                    out[i] = static_cast<float>(((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                                 (uint32_t{p[2]} << 8) | p[3]) *
                                                    scale +
                                                offset);
                break;
        }
        return true;
    }
    // Any other width: keep a 64-bit window of the stream and take `bits`
    // from its top. Bytes are fed only while they lie inside the span.
    const uint64_t mask = (bits == 32) ? 0xFFFFFFFFull : ((1ull << bits) - 1ull);
    size_t byteIndex = static_cast<size_t>(bitPosition >> 3);
    uint64_t window = 0;
    int have = 0;  // valid bits at the bottom of window
    // Skip the leading bits of the first byte.
    const int skip = static_cast<int>(bitPosition & 7);
    // With no values to read, bitPosition may sit exactly at the end of the span, where even this
    // first byte would lie outside.
    if (count > 0) {
        window = bytes[byteIndex++];
        have = 8 - skip;
        window &= (1ull << have) - 1ull;
    }
    for (size_t i = 0; i < count; ++i) {
        // At most 31 bits are left over before a byte is added, so the window never holds more
        // than 39. For 12-bit values from a byte boundary, two bytes give the first value and
        // leave 4 bits for the second.
        while (have < bits) {
            window = (window << 8) | bytes[byteIndex++];
            have += 8;
        }
        const uint64_t x = (window >> (have - bits)) & mask;
        have -= bits;
        window &= (have == 0) ? 0 : ((1ull << have) - 1ull);
        out[i] = static_cast<float>(static_cast<double>(x) * scale + offset);
    }
    return true;
}
