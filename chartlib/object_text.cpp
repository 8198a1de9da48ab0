#include "chartlib/object_text.h"

#include <cstring>

namespace kvo::chartlib {
namespace {

// Bytes of `text` that fit into `room`, not splitting a UTF-8 sequence.
size_t Fitting(const std::string& text, size_t room) {
    if (text.size() <= room) return text.size();
    size_t n = room;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

void CopyText(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0) return;
    const size_t n = Fitting(text, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void AppendText(char* buffer, int size, const std::string& text) {
    if (!buffer || size <= 0) return;
    const size_t have = strnlen(buffer, static_cast<size_t>(size));
    if (have >= static_cast<size_t>(size)) {
        buffer[size - 1] = '\0';  // an unterminated buffer is cut, not overrun
        return;
    }
    CopyText(buffer + have, size - static_cast<int>(have), text);
}

}  // namespace kvo::chartlib
