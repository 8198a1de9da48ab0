#pragma once
// The text of an INF file as UTF-8. Setup information files come as ANSI
// (the Western code page, Windows-1252), as UTF-8 with its byte-order mark or
// as UTF-16 little-endian with its byte-order mark; a file without a mark is
// ANSI, as Windows reads it.

#include <optional>
#include <string>
#include <string_view>

namespace kvo::driverstore {

// The file's bytes as UTF-8 text, the byte-order mark dropped. Nothing for a
// file that holds a NUL character: that is a binary file, not an INF. Bytes
// that do not decode (a broken UTF-8 sequence, a lone UTF-16 surrogate, the
// odd last byte of a truncated UTF-16 file) become U+FFFD or are dropped, so
// the result is always valid UTF-8.
std::optional<std::string> DecodeInfText(std::string_view bytes);

}  // namespace kvo::driverstore
