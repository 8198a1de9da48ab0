#pragma once
// Text helpers of the hub's NMEA output files. Private to them.

#include <cstdint>
#include <string>

namespace nmeaout {

// What an NMEA field can carry of a name: the reserved characters "$", "!",
// "*", ",", "\\", "^", "~" and everything outside printable ASCII (control
// characters, the bytes of UTF-8 sequences) are dropped, then the text is cut
// to `length` characters. Cutting first would let a reserved character end
// up inside the sentence and shift or break its fields.
std::string FieldText(const std::string& text, size_t length = std::string::npos);

// A sentence text that ends in "*": the two checksum digits and CR LF are
// appended.
std::string WithChecksum(std::string text);

// strftime of a time (seconds since 1970) as UTC, or as local time.
std::string UtcText(int64_t time, const char* format);
int LocalYear(int64_t time);

// printf of one number; empty for NaN and infinities, so that no field
// reads "nan".
std::string Number(const char* format, double value);

// printf of a direction (one decimal) in [0, 360): one that rounds up to
// 360.0 reads 0.0.
std::string Direction(const char* format, double degrees);

}  // namespace nmeaout
