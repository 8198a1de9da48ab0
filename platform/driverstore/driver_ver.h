#pragma once
// The DriverVer entry of an INF's [Version] section: "mm/dd/yyyy" and an
// optional version "w.x.y.z". Windows ranks two drivers for one device by
// the date first and the version second; so does IsNewer.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kvo::driverstore {

struct DriverVer {
    int year = 0;
    int month = 0;
    int day = 0;
    std::array<uint32_t, 4> version{};  // missing parts are 0
};

// Nothing when the date is not a calendar date in that form or a version
// part is not a number of 0 to 65535.
std::optional<DriverVer> ParseDriverVer(std::string_view date, std::string_view version);
// "mm/dd/yyyy,w.x.y.z"
std::string DriverVerText(const DriverVer& v);
// True when `a` is a newer driver than `b`.
bool IsNewer(const DriverVer& a, const DriverVer& b);

}  // namespace kvo::driverstore
