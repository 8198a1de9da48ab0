/*
 * Formats twice with vsnprintf, first to measure, then into a string of that size; a failed or
 * empty result gives an empty string.
 */
#include "kvo/core/util/str_printf.h"

#include <cstdarg>
#include <cstdio>

std::string StrPrintf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // Measuring uses up its list, so it gets a copy.
    std::va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The extra byte holds the terminating null, cut off afterwards.
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(size_t(n));
    }
    va_end(args);
    return out;
}
