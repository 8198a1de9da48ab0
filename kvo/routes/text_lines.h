#pragma once
// Line-by-line reading of the program's own text files (waypoint and route
// files) held in memory, with line numbers for error reports, and the number
// conversions those files use. The conversions never depend on the C locale:
// a window layer that switches LC_NUMERIC must not turn "50.5" into 50.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvo::routes {

class TextLines {
  public:
    // Takes the file's bytes; CR LF and lone LF both end a line (files written
    // by the Windows program carry CR LF).
    explicit TextLines(std::string text);

    // The next line without its line end; false at the end of the text.
    bool Next(std::string& line);
    bool AtEnd() const { return m_Pos >= m_Text.size(); }
    // True when nothing but blanks and line ends is left.
    bool RestIsBlank() const;
    // 1-based number of the line last returned by Next (0 before the first).
    int LineNumber() const { return m_Line; }

  private:
    std::string m_Text;
    size_t m_Pos = 0;
    int m_Line = 0;
};

// The largest waypoint, route or GPX file read: real ones are a few
// megabytes, and a file far beyond that would fill the memory.
inline constexpr long long kDuzDataFileBytes = 64ll << 20;

// Reads a whole file; nullopt when it cannot be opened or read, or is
// larger than kDuzDataFileBytes (`error` says so).
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error = nullptr);

// Lenient conversions, as the files have always been read: leading blanks are
// skipped, the number is read as far as its characters go, and a text without
// a readable number gives 0. Integers outside the 32-bit range are clamped.
int LenientInt(std::string_view text);
int64_t LenientInt64(std::string_view text);
double LenientDouble(std::string_view text);

// Strict conversion for values that must not be made up (coordinates): the
// whole text, blanks around it aside, must be one finite decimal number.
std::optional<double> StrictDouble(std::string_view text);

// "%f" (six decimals) and "%.0Nf" without the C locale.
std::string FormatFixed(double value, int decimals = 6);

std::string ToLower(std::string_view text);
std::string TrimBlanks(std::string_view text);

}  // namespace kvo::routes
