/*
 * Decodes the bytes of an INF file to UTF-8, picking the encoding by the mark in front: UTF-8,
 * UTF-16LE or, without either mark, Windows-1252. A zero character makes any of the three decoders
 * give up and return nothing, which is how binary files are told from text. Broken sequences do
 * not fail the file; they become U+FFFD and decoding goes on.
 */
#include "platform/driverstore/inf_text.h"

#include <cstdint>

namespace kvo::driverstore {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form for the code point: U+20AC lies below 0x10000 and becomes E2 82 AC.
// Surrogates are not checked here, so callers have to replace them first.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes keep their C1
// code points, as Windows maps them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::optional<std::string> FromAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes) {
        if (b == 0) return std::nullopt;
        if (b < 0x80)
            out += static_cast<char>(b);
        else if (b < 0xA0)
            AppendUtf8(out, kCp1252High[b - 0x80]);
        else
            AppendUtf8(out, b);
    }
    return out;
}

// Length of the UTF-8 sequence that starts at `s[i]` when it is well formed
// (no overlong forms, no surrogates, nothing past U+10FFFF), else 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // Also tests the end of the text, so a sequence cut off there counts as broken and is not read
    // past the end.
    const auto cont = [&](size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
    const unsigned char b = byte(i);
    if (b < 0x80) return 1;
    // C0 and C1 could only start overlong forms, so the range begins at C2.
    if (b >= 0xC2 && b <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(i + 1) || !cont(i + 2)) return 0;
        const unsigned char b1 = byte(i + 1);
        if (b == 0xE0 && b1 < 0xA0) return 0;   // overlong
        if (b == 0xED && b1 >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        const unsigned char b1 = byte(i + 1);
        if (b == 0xF0 && b1 < 0x90) return 0;
        // F4 followed by 90 or more would lie past U+10FFFF.
        if (b == 0xF4 && b1 >= 0x90) return 0;
        return 4;
    }
    return 0;
}

std::optional<std::string> FromUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] == '\0') return std::nullopt;
        const size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) {
            AppendUtf8(out, kReplacement);
            // Only one byte is skipped, so a good character right after the broken one is kept. E2
            // 82 followed by "(" gives two replacement characters and then "(".
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::optional<std::string> FromUtf16Le(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const size_t units = bytes.size() / 2;  // an odd last byte is a truncated unit
    const auto unit = [&](size_t k) -> char16_t {
        // Without the unsigned casts a byte of 0x80 or more would be sign-extended and overwrite
        // the other half of the unit.
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    };
    for (size_t k = 0; k < units; ++k) {
        const char16_t u = unit(k);
        if (u == 0) return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char16_t low = unit(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        // A surrogate that reaches this point has no partner. Only that unit is replaced; the one
        // after it is decoded on its own.
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement : char32_t(u));
    }
    return out;
}

}  // namespace

std::optional<std::string> DecodeInfText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return FromUtf8(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return FromUtf16Le(bytes.substr(2));
    // UTF-8 without its mark also lands here, so C3 A9 is read as two characters, not as one.
    return FromAnsi(bytes);
}

}  // namespace kvo::driverstore
