#include "platform/driverstore/driver_ver.h"

#include <charconv>
#include <cstdio>
#include <tuple>

namespace kvo::driverstore {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A whole run of digits, nothing else.
std::optional<uint32_t> Number(std::string_view s) {
    uint32_t n = 0;
    if (s.empty() || s.size() > 9) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

}  // namespace

std::optional<DriverVer> ParseDriverVer(std::string_view date, std::string_view version) {
    date = Trim(date);
    const size_t s1 = date.find('/');
    const size_t s2 = s1 == std::string_view::npos ? s1 : date.find('/', s1 + 1);
    if (s2 == std::string_view::npos) return std::nullopt;
    const auto month = Number(date.substr(0, s1));
    const auto day = Number(date.substr(s1 + 1, s2 - s1 - 1));
    const auto year = Number(date.substr(s2 + 1));
    if (!month || !day || !year || date.size() - s2 - 1 != 4) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;

    DriverVer v;
    v.year = static_cast<int>(*year);
    v.month = static_cast<int>(*month);
    v.day = static_cast<int>(*day);
    version = Trim(version);
    for (size_t part = 0; !version.empty(); ++part) {
        const size_t dot = version.find('.');
        const auto n = Number(version.substr(0, dot));
        if (part >= 4 || !n || *n > 65535) return std::nullopt;
        v.version[part] = *n;
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
        if (version.empty()) return std::nullopt;  // "1.2."
    }
    return v;
}

std::string DriverVerText(const DriverVer& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d,%u.%u.%u.%u", v.month, v.day, v.year,
                  v.version[0], v.version[1], v.version[2], v.version[3]);
    return text;
}

bool IsNewer(const DriverVer& a, const DriverVer& b) {
    return std::tie(a.year, a.month, a.day, a.version) >
           std::tie(b.year, b.month, b.day, b.version);
}

}  // namespace kvo::driverstore
