/*
 * Formats a line into a buffer of just the right size and passes it to one process-wide sink, or
 * to standard error while none is set.
 */
#include "lodrin/engine/engine_trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace lodrin {

namespace {
TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}
}  // namespace

void Trace(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list copy;
    va_copy(copy, args);
    // Only measures, on a copy, because a va_list cannot be read twice.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(length > 0 ? length + 1 : 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (Sink())
        Sink()(text.data());
    else
        std::fputs(text.data(), stderr);
}

void SetTraceSink(TraceSink sink) {
    Sink() = std::move(sink);
}

}  // namespace lodrin
