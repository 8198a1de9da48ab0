#pragma once
// Texts into the callers' fixed buffers: never past `size` bytes, always
// terminated, cut at a character boundary of UTF-8.

#include <string>

namespace kvo::chartlib {

// The buffer gets `text` (cut to size - 1 bytes).
void CopyText(char* buffer, int size, const std::string& text);
// `text` after what the buffer holds (its terminator found within size).
void AppendText(char* buffer, int size, const std::string& text);

}  // namespace kvo::chartlib
