#include "platform/usbhost/wide_text.h"

#include <cstdarg>

#include "platform/usbhost/host.h"
#include "platform/usbhost/pool.h"

namespace kvo::usbhost {

namespace {

constexpr ULONG kStringTag = PoolTag("Strg");

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string Wide(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c = b;
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        if (extra > 0) c = b & (0x3F >> extra);
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) {
            c = c << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | c >> 10);
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string FromCounted(PCUNICODE_STRING text) {
    if (text == nullptr || text->Buffer == nullptr) return {};
    return std::u16string(text->Buffer, text->Length / sizeof(WCHAR));
}

bool CountedFromPool(const std::u16string& text, PUNICODE_STRING out) {
    size_t bytes = (text.size() + 1) * sizeof(WCHAR);
    auto* buffer = static_cast<WCHAR*>(
        KernelHost::Current().pool().Allocate(bytes, kStringTag, Pool::Origin::KernelForDriver));
    if (buffer == nullptr) return false;
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    out->Buffer = buffer;
    out->Length = static_cast<USHORT>(text.size() * sizeof(WCHAR));
    out->MaximumLength = static_cast<USHORT>(bytes);
    return true;
}

}  // namespace kvo::usbhost

extern "C" {

void RtlInitUnicodeString(PUNICODE_STRING target, PCWSTR source) {
    size_t length = 0;
    if (source != nullptr) {
        while (source[length] != 0) ++length;
    }
    target->Buffer = const_cast<PWSTR>(source);
    target->Length = static_cast<USHORT>(length * sizeof(WCHAR));
    target->MaximumLength = static_cast<USHORT>(source ? (length + 1) * sizeof(WCHAR) : 0);
}

void RtlFreeUnicodeString(PUNICODE_STRING text) {
    if (text->Buffer != nullptr) kvo::usbhost::KernelHost::Current().pool().Free(text->Buffer);
    text->Buffer = nullptr;
    text->Length = 0;
    text->MaximumLength = 0;
}

NTSTATUS RtlStringCchPrintfW(WCHAR* buffer, SIZE_T count, const WCHAR* format, ...) {
    if (count == 0) return STATUS_INVALID_PARAMETER;
    std::u16string out;
    va_list args;
    va_start(args, format);
    for (const WCHAR* p = format; *p != 0; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == u'%') {
            out += u'%';
        } else if (*p == u'w' && p[1] == u's') {
            ++p;
            const WCHAR* text = va_arg(args, const WCHAR*);
            for (; text != nullptr && *text != 0; ++text) out += *text;
        } else if (*p == u'd' || *p == u'u' || *p == u'x') {
            std::string digits;
            if (*p == u'd') {
                digits = std::to_string(va_arg(args, int));
            } else {
                unsigned value = va_arg(args, unsigned);
                if (*p == u'u') {
                    digits = std::to_string(value);
                } else {
                    static const char kHex[] = "0123456789abcdef";
                    do {
                        digits.insert(digits.begin(), kHex[value & 0xF]);
                        value >>= 4;
                    } while (value != 0);
                }
            }
            for (char c : digits) out += static_cast<WCHAR>(c);
        } else {
            va_end(args);
            return STATUS_INVALID_PARAMETER;
        }
    }
    va_end(args);
    bool cut = out.size() >= count;
    size_t kept = cut ? count - 1 : out.size();
    out.copy(buffer, kept);
    buffer[kept] = 0;
    return cut ? STATUS_BUFFER_OVERFLOW : STATUS_SUCCESS;
}

}  // extern "C"
