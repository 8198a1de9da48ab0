#include "kvo/targets/list_file_fields.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include "kvo/core/util/atomic_file.h"

namespace kvo::listfile {

namespace {

std::string_view SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return text.substr(i);
}

}  // namespace

bool SplitFields(std::string_view line, size_t count, std::vector<std::string_view>& fields,
                 std::string_view& rest) {
    fields.clear();
    size_t start = 0;
    while (fields.size() < count) {
        const size_t tilde = line.find('~', start);
        if (tilde == std::string_view::npos) return false;
        fields.push_back(line.substr(start, tilde - start));
        start = tilde + 1;
    }
    rest = line.substr(start);
    return true;
}

int IntOf(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double DoubleOf(std::string_view text) {
    text = SkipBlanks(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

std::string FixedSix(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return std::string(text, result.ptr);
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

bool IsBeyondAnyListFile(const std::string& path) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(path, ec);
    return !ec && bytes > kDuzListFileBytes;
}

bool ReplaceFile(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, text);
}

}  // namespace kvo::listfile
