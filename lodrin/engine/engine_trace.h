#pragma once
// The installer's trace: one line per notable step, for the developer, on
// standard error (the Windows program wrote them to the debugger output).
// Each format carries its own line end.

#include <functional>
#include <string>

namespace lodrin {

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where the lines go instead (tests); an empty sink restores standard error.
using TraceSink = std::function<void(const std::string& line)>;
void SetTraceSink(TraceSink sink);

}  // namespace lodrin
