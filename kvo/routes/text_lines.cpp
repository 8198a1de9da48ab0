#include "kvo/routes/text_lines.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace kvo::routes {

TextLines::TextLines(std::string text) : m_Text(std::move(text)) {}

bool TextLines::Next(std::string& line) {
    if (m_Pos >= m_Text.size()) return false;
    size_t end = m_Text.find('\n', m_Pos);
    size_t stop = (end == std::string::npos) ? m_Text.size() : end;
    size_t len = stop - m_Pos;
    if (len > 0 && m_Text[m_Pos + len - 1] == '\r') --len;
    line.assign(m_Text, m_Pos, len);
    m_Pos = (end == std::string::npos) ? m_Text.size() : end + 1;
    ++m_Line;
    return true;
}

bool TextLines::RestIsBlank() const {
    for (size_t i = m_Pos; i < m_Text.size(); ++i) {
        char c = m_Text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    // Read straight into a text of the file's size (large GPX and waypoint
    // files: no growing copies); a file that grows meanwhile is read on.
    std::string text;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > kDuzDataFileBytes) {
        std::fclose(f);
        if (error)
            *error = std::to_string(st.st_size >> 20) + " MB, far beyond any such file (" +
                     std::to_string(kDuzDataFileBytes >> 20) + " MB at most)";
        return std::nullopt;
    }
    if (st.st_size > 0) text.resize(static_cast<size_t>(st.st_size));
    size_t have = std::fread(text.data(), 1, text.size(), f);
    text.resize(have);
    char buf[65536];
    size_t n;
    // A file that grows meanwhile is read on, up to the same bound.
    while (text.size() <= size_t(kDuzDataFileBytes) && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    bool failed = std::ferror(f) != 0 || text.size() > size_t(kDuzDataFileBytes);
    std::fclose(f);
    if (failed) {
        if (error) *error = "read error";
        return std::nullopt;
    }
    return text;
}

namespace {

std::string_view SkipLeadingBlanks(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    return t.substr(i);
}

// Cuts the leading decimal number (sign, digits, point, exponent) out of t.
std::string_view NumberPrefix(std::string_view t, bool allowFraction) {
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digitsStart = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    size_t intDigits = i - digitsStart;
    size_t fracDigits = 0;
    if (allowFraction && i < t.size() && t[i] == '.') {
        size_t j = i + 1;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        fracDigits = j - i - 1;
        if (intDigits + fracDigits > 0) i = j;
    }
    if (intDigits + fracDigits == 0) return {};
    if (allowFraction && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        size_t expStart = j;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
        if (j > expStart) i = j;
    }
    return t.substr(0, i);
}

double ParseDoublePrefix(std::string_view num) {
    if (num.empty()) return 0.0;
    if (num[0] == '+') num.remove_prefix(1);
    double v = 0.0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    (void)p;
    if (ec == std::errc::result_out_of_range) {
        return (num[0] == '-') ? -std::numeric_limits<double>::max()
                               : std::numeric_limits<double>::max();
    }
    if (ec != std::errc()) return 0.0;
    return v;
}

}  // namespace

int64_t LenientInt64(std::string_view text) {
    std::string_view num = NumberPrefix(SkipLeadingBlanks(text), false);
    if (num.empty()) return 0;
    bool negative = num[0] == '-';
    if (num[0] == '+' || num[0] == '-') num.remove_prefix(1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    (void)p;
    if (ec == std::errc::result_out_of_range) {
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return negative ? -v : v;
}

int LenientInt(std::string_view text) {
    int64_t v = LenientInt64(text);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double LenientDouble(std::string_view text) {
    return ParseDoublePrefix(NumberPrefix(SkipLeadingBlanks(text), true));
}

std::optional<double> StrictDouble(std::string_view text) {
    std::string_view t = SkipLeadingBlanks(text);
    std::string_view num = NumberPrefix(t, true);
    if (num.empty()) return std::nullopt;
    for (char c : t.substr(num.size())) {
        if (c != ' ' && c != '\t') return std::nullopt;
    }
    double v = ParseDoublePrefix(num);
    if (!std::isfinite(v) || std::fabs(v) == std::numeric_limits<double>::max())
        return std::nullopt;
    return v;
}

std::string FormatFixed(double value, int decimals) {
    char buf[400];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

std::string ToLower(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

std::string TrimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' ||
                     text[e - 1] == '\n'))
        --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace kvo::routes
