// The past-track point: construction, the archive form, time and hover texts.

#include "kvo/weather/pasttrack/poo.h"

#include <cstring>
#include <ctime>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/track_text.h"

namespace {

PcZoneSettings g_zone;
bool g_zoneRead = false;

// Whether daylight saving was in force at t in the recording's zone. Only
// the computer's own zone has rules to ask: a point recorded in another
// standard zone reads as standard time there.
bool DaylightInForce(int64_t t, int32_t zoneWest, int32_t hasRules) {
    if (!hasRules || CurrentPcZoneSettings().seconds_west != zoneWest) return false;
    const time_t tt = static_cast<time_t>(t);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return false;
    return local.tm_isdst > 0;
}

template <typename T>
void Put(std::string& bytes, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));  // the build targets are little-endian
}

template <typename T>
T Take(std::string_view bytes, size_t& at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
}

constexpr size_t kArchiveBytes = 4 + 8 + 8 + 9 * 4 + 4;
static_assert(kArchiveBytes == 60);

}  // namespace

PcZoneSettings RefreshPcZoneSettings() {
    tzset();
    // `timezone`: seconds west of UTC in standard time; `daylight`: the
    // zone has daylight-saving rules.
    g_zone.seconds_west = int32_t(timezone);
    g_zone.has_daylight_rules = daylight ? 1 : 0;
    g_zoneRead = true;
    return g_zone;
}

PcZoneSettings CurrentPcZoneSettings() {
    return g_zoneRead ? g_zone : RefreshPcZoneSettings();
}

CPoo::CPoo(int64_t now) : m_Time(now) {
    const PcZoneSettings zone = CurrentPcZoneSettings();
    m_Zone = zone.seconds_west;
    m_Dst = zone.has_daylight_rules;
}

CPoo::CPoo() : CPoo(CUtcClock::Now()) {}

CPoo::CPoo(const CPoo& other) {
    CopyFields(other);
}

CPoo& CPoo::operator=(const CPoo& other) {
    if (this != &other) CopyFields(other);
    return *this;
}

void CPoo::CopyFields(const CPoo& o) {
    m_Mode = o.m_Mode;
    m_Logged = o.m_Logged;
    m_Time = o.m_Time;
    m_Zone = o.m_Zone;
    m_Dst = o.m_Dst;
    m_Lat = o.m_Lat;
    m_Lon = o.m_Lon;
    m_Sog = o.m_Sog;
    m_Cog = o.m_Cog;
    m_Spd = o.m_Spd;
    m_Hdg = o.m_Hdg;
    m_Aws = o.m_Aws;
    m_Awd = o.m_Awd;
    m_Tws = o.m_Tws;
    m_Twd = o.m_Twd;
    m_Depth = o.m_Depth;
    m_Trip = o.m_Trip;
    m_Temp = o.m_Temp;
    m_Alt = o.m_Alt;
}

void CPoo::Serialize(std::string& bytes) const {
    Put<int32_t>(bytes, int32_t(m_Time));
    Put<double>(bytes, m_Lat);
    Put<double>(bytes, m_Lon);
    for (float v : {m_Cog, m_Sog, m_Spd, m_Hdg, m_Depth, m_Awd, m_Aws, m_Twd, m_Tws})
        Put<float>(bytes, v);
    Put<int32_t>(bytes, m_Mode);
}

bool CPoo::Serialize(std::string_view bytes, size_t* offset) {
    size_t at = *offset;
    if (at > bytes.size() || bytes.size() - at < kArchiveBytes) return false;
    m_Time = Take<int32_t>(bytes, at);
    m_Lat = Take<double>(bytes, at);
    m_Lon = Take<double>(bytes, at);
    for (float* v : {&m_Cog, &m_Sog, &m_Spd, &m_Hdg, &m_Depth, &m_Awd, &m_Aws, &m_Twd, &m_Tws})
        *v = Take<float>(bytes, at);
    m_Mode = Take<int32_t>(bytes, at);
    *offset = at;
    return true;
}

std::string CPoo::FormatTime(bool local, bool suffix) const {
    int64_t t = m_Time != 0 ? m_Time : CUtcClock::Now();
    if (local) t = t - m_Zone + (DaylightInForce(t, m_Zone, m_Dst) ? 3600 : 0);
    std::string text;
    kvo::pasttrack::AppendUtcColumnText(text, t);
    if (suffix) text += local ? " (LT)" : "z";
    return text;
}

std::string CPoo::GetHoverText() const {
    const CNavTools& nt = g_NavTools;
    auto speed = [&](float knots) { return CUtils::FormatSpeed(knots, nt.Speeds, 1, 1); };
    auto heading = [&](float degrees) {
        return CUtils::FormatHeading(degrees, false, m_Lat, m_Lon, nt.CompassDecimal);
    };
    std::string text = "PastTrack Point:\r\n";
    text += "UTC: " + FormatTime(false, false) + "\r\n";
    text += "LT: " + FormatTime(true, false) + "\r\n";
    text += "FIX: " + CUtils::FormatCoordinate(m_Lat, "lat", nt.Coordinates, 2) + ",  " +
            CUtils::FormatCoordinate(m_Lon, "long", nt.Coordinates, 2) + "\r\n";
    if (m_Sog != 0) text += "SOG: " + speed(m_Sog) + ",  COG: " + heading(m_Cog) + "\r\n";
    if (m_Spd != 0 && m_Hdg != 0)
        text += "SPD: " + speed(m_Spd) + ",  HDG: " + heading(m_Hdg) + "\r\n";
    if (m_Depth != 0)
        text +=
            "Depth: " + CUtils::FormatDepth(m_Depth == kPooUnknown ? 0.0 : m_Depth, nt.Depths, 1) +
            "\r\n";
    if (m_Twd != 0 && m_Tws != 0)
        text += "TrueWind: " + speed(m_Tws) + ",  " + heading(m_Twd) + " (" +
                CUtils::CompassPointText(m_Twd) + ")\r\n";
    text += "TripLog:" + CUtils::FormatDistance(m_Trip, nt.Distances, 1) + "\r\n-----\r\n";
    return text;
}

bool CPoo::HitTest(int x, int y) const {
    const kvo::raster::Rect& r = m_ScreenRect;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
