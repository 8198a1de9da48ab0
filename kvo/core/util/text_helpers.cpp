// Word lists from the string table, text shaping, range checks and the two
// system facts of the About report.
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNA = 36115,
};

// May has one entry (35308) in both lists.
constexpr int kMonthShort[12] = {35300, 35302, 35304, 35306, 35308, 35309,
                                 35311, 35313, 35315, 35317, 35319, 35321};
constexpr int kMonthLong[12] = {35301, 35303, 35305, 35307, 35308, 35310,
                                35312, 35314, 35316, 35318, 35320, 35322};
constexpr int kWeekdayShort[7] = {35323, 35325, 35327, 35329, 35331, 35333, 35335};
constexpr int kWeekdayLong[7] = {35324, 35326, 35328, 35330, 35332, 35334, 35336};
// The id for 0 lies apart from the others, so the ids cannot be computed from the digit.
constexpr int kDigitWords[10] = {36249, 36279, 36280, 36281, 36282,
                                 36283, 36284, 36285, 36286, 36287};

// ASCII case only: the table's texts are UTF-8, whose other bytes stay as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string CUtils::MonthName(int index, bool longName) {
    if (index < 0 || index > 11) return "";
    return ResString(longName ? kMonthLong[index] : kMonthShort[index]);
}

// Compares with the short and the long names of the string table, ignoring ASCII case. A match at
// index 4 gives 5, or 4 when zero-based. An unknown name gives the same result as January, so
// callers cannot tell the two apart.
int CUtils::MonthFromName(const std::string& name, bool zeroBased) {
    const std::string wanted = Lower(name);
    int month = 1;
    for (int i = 0; i < 12; ++i) {
        if (wanted == LoadStringLower(kMonthShort[i]) || wanted == LoadStringLower(kMonthLong[i])) {
            month = i + 1;
            break;
        }
    }
    return zeroBased ? month - 1 : month;
}

std::string CUtils::WeekdayName(int index, bool longName) {
    if (index < 0 || index > 6) return "";
    return ResString(longName ? kWeekdayLong[index] : kWeekdayShort[index]);
}

std::string CUtils::DigitWord(int digit) {
    if (digit < 0 || digit > 9) return "";
    return ResString(kDigitWords[digit]);
}

std::string CUtils::LoadStringLower(int id) {
    return Lower(ResString(id));
}
std::string CUtils::LoadStringUpper(int id) {
    return Upper(ResString(id));
}

// Expects bare line feeds: one that already has a carriage return gets a second.
std::string CUtils::LfToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// With the prefix ">", "a\nb" becomes "> a\n> b\n". A text that ends in a line feed gets a last
// line of the prefix alone. An empty prefix gives the text back without the added line feed.
std::string CUtils::PrefixLines(const std::string& text, const std::string& prefix) {
    if (prefix.empty()) return text;
    std::string out = prefix + " ";
    for (char c : text) {
        out += c;
        if (c == '\n') out += prefix + " ";
    }
    return out + "\n";
}

std::string CUtils::LoadPrefixedText(int id, const std::string& prefix) {
    return PrefixLines(ResString(id), prefix);
}

// Changes the caller's buffer and gives back the same pointer, null included. Case follows the C
// locale here, unlike in CapitalizeText.
char* CUtils::CapitalizeWord(char* text) {
    if (!text || !*text) return text;
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // plain char above 0x7F can be.
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    for (char* p = text + 1; *p; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
    return text;
}

// A text starting with a non-ASCII letter keeps that letter as it is, since only ASCII case is
// changed.
std::string CUtils::CapitalizeText(const std::string& text) {
    if (text.empty()) return text;
    std::string out = Lower(text);
    out[0] = Upper(out.substr(0, 1))[0];
    return out;
}

// Lengths are in bytes. A limit of 20 keeps 7 at either end around the 5 dots, 19 in all; the ends
// are kept from a limit of 8 on. The dots alone are longer than a limit below 5.
std::string CUtils::AbbreviateMiddle(const std::string& text, int limit) {
    if (int(text.size()) <= limit) return text;
    // Below a limit of 6 no characters would be kept at either end: the dots alone.
    const int k = limit / 2 - 3;
    if (k <= 0) return ".....";
    return text.substr(0, size_t(k)) + "....." + text.substr(text.size() - size_t(k));
}

// "ab\ncde" gives 4: 2 for the first line, 3 and its line feed for the second. A line feed at the
// very end still adds an empty line that counts 1.
int CUtils::DuzLineLength(const std::string& text) {
    int longest = 0;
    size_t start = 0;
    bool first = true;
    for (;;) {
        const size_t end = text.find('\n', start);
        const size_t len = (end == std::string::npos ? text.size() : end) - start;
        // A later line counts the line feed in front of it.
        const int count = int(len) + (first ? 0 : 1);
        if (count > longest) longest = count;
        if (end == std::string::npos) break;
        start = end + 1;
        first = false;
    }
    return longest;
}

// Counts line feeds, so a last line without one is left out: "a\nb" gives 1.
int CUtils::CountLines(const std::string& text) {
    int n = 0;
    for (char c : text)
        if (c == '\n') ++n;
    return n;
}

// Reads the number at the start and ignores the rest; a text without one gives 0. The decimal sign
// is that of the C locale.
double CUtils::StringToDouble(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// `version` is also a request: it is filled only if it comes in non-empty, and is left alone when
// there is no setting. "My_Lang.1.2" gives "MyLang" and version "1.2", as the first dot divides.
std::string CUtils::GetLanguageSetting(std::string& version) {
    // The language pack registers itself as "Language" beside the program's
    // settings, as name, ".", version.
    const auto value = kvo::profile::AppProfile().Find("", "Language");
    if (!value) return "";
    const size_t dot = value->find('.');
    // Without a dot, npos makes this the whole value.
    std::string name = value->substr(0, dot);
    std::string cleaned;
    for (char c : name)
        if (c != '_') cleaned += c;
    if (!version.empty()) version = dot == std::string::npos ? "" : value->substr(dot + 1);
    return cleaned;
}

// Takes the first line starting with "cpu MHz" and drops the fraction, so 2394.56 gives "2394". A
// file that cannot be opened, has no such line or has no colon in it gives the kNA text.
std::string CUtils::GetCpuMhz(const std::string& cpuinfo) {
    std::ifstream in(cpuinfo);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("cpu MHz", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) break;
        return StrPrintf("%i", int(std::strtod(line.c_str() + colon + 1, nullptr)));
    }
    return ResString(kNA);
}

// Both bounds are allowed values; `def` itself is not checked against them.
int CUtils::ValidIntOr(int low, int high, int value, int def) {
    return (value >= low && value <= high) ? value : def;
}

float CUtils::ValidFloatOr(float low, float high, float value, float def) {
    // A NaN fails both comparisons and so gives `def`.
    return (value >= low && value <= high) ? value : def;
}

double CUtils::ValidDoubleOr(double low, double high, double value, double def) {
    return (value >= low && value <= high) ? value : def;
}

// Other non-zero values, such as 2 or -1, do not count as set.
bool CUtils::IsFlagOne(int value) {
    return value == 1;
}
