#pragma once
// The fields of the two "~"-separated list files the ship-state hub keeps
// between runs ("LogFiles\\!FRIENDS_list.txt" and "LogFiles\\!WAN_list.txt"):
// numbers read the way the C library's atoi and atof read them (leading
// blanks, a sign, the longest number prefix; no number reads 0), and
// decimals written with six places, whatever locale the windows set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvo::listfile {

// The text before each "~" of `line`, at most `count` of them, and in
// `rest` what follows the last one taken. False when the line holds fewer
// than `count` separators.
bool SplitFields(std::string_view line, size_t count, std::vector<std::string_view>& fields,
                 std::string_view& rest);

// atoi: an int, saturated at the int range instead of overflowing.
int IntOf(std::string_view text);
// atof: a double; 0 for no number.
double DoubleOf(std::string_view text);
// "%f": six decimals, a "." as the decimal sign.
std::string FixedSix(double value);

// The line without its line end (LF, CR LF or a lone CR).
std::string_view WithoutLineEnd(std::string_view line);

// The largest list file read: a real one holds a few hundred lines, and a
// file far beyond that (a wrong or damaged one) is not read into the memory.
inline constexpr uintmax_t kDuzListFileBytes = 16u << 20;
// True when `path` is there and larger than that.
bool IsBeyondAnyListFile(const std::string& path);

// Replaces `path` whole with `text`: written to a temporary file beside it,
// flushed to the disk and renamed over it, so a crash or a power cut while
// writing leaves the old list. False (nothing changed) when the file cannot
// be written.
bool ReplaceFile(const std::string& path, const std::string& text);

}  // namespace kvo::listfile
