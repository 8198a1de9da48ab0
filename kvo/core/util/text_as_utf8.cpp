/*
 * Walks through the text, copying each valid UTF-8 character whole and rewriting any other byte as
 * a two-byte character. After such a byte the scan goes on at the very next one, so the rest of a
 * broken sequence is judged afresh.
 */
#include "kvo/core/util/text_as_utf8.h"

namespace {

// The length of the valid UTF-8 character at `at`, 0 for none (overlong
// forms, surrogates and values above U+10FFFF included).
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // Only the second byte's range depends on the lead: the raised lows bar overlong forms, the
    // lowered highs bar surrogates and values above U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the bytes after the lead are read.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

std::string TextAsUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        if (const size_t n = Utf8Length(bytes, at)) {
            out.append(bytes, at, n);
            at += n;
        } else {
            const auto b = static_cast<unsigned char>(bytes[at++]);
            // 0xE9 becomes 0xC3 0xA9: the top two bits, then the low six.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}
