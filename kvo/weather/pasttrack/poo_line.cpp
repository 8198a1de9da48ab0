// The track line of a past-track point: the writer and the reader.
//
// Track files reach half a million lines, so both directions avoid the
// C library's printf and scanf families: numbers go through std::to_chars
// and std::from_chars, which round exactly as "%.2f" and strtod do and never
// depend on the C locale (a window layer may switch LC_NUMERIC), and the
// calendar fields are computed here. Tests compare both with the printf and
// strtod forms they stand for.

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/track_text.h"

namespace kvo::pasttrack {

namespace {

// The minutes factor of the position parser (one sixtieth in single
// precision): a coordinate read here equals what the position text parser
// gives for the same text.
constexpr double kMinuteF = 0.01666666753590107;

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's civil-date algorithms; exact for every int64 day count used here).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = int(doy - (153 * mp + 2) / 5 + 1);
    *m = int(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

void Append2(std::string& out, int v) {
    out += char('0' + v / 10 % 10);
    out += char('0' + v % 10);
}

void AppendInt(std::string& out, int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// "%<width>.<decimals>f", with zeros instead of blanks after the sign when
// `zeros` ("%05.2f"); not-a-number and infinity are padded with blanks, as
// printf pads them.
void AppendFixed(std::string& out, double v, int width, int decimals, bool zeros) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    const int n = int(r.ptr - buf);
    int pad = width - n;
    if (pad <= 0) {
        out.append(buf, n);
        return;
    }
    if (!zeros || !std::isfinite(v)) {
        out.append(size_t(pad), ' ');
        out.append(buf, n);
        return;
    }
    const int sign = buf[0] == '-' ? 1 : 0;
    out.append(buf, sign);
    out.append(size_t(pad), '0');
    out.append(buf + sign, n - sign);
}

// Degrees and decimal minutes with 4 decimals, as FormatLatLong writes them,
// in the files' single-byte degree and plus-minus signs.
void AppendLatLong(std::string& out, double value, bool latitude) {
    if (value == 0.0 || !(std::fabs(value) <= 180.0)) {
        out +=
            "\xB1"
            "00\xB0"
            "00.00";
        return;
    }
    const double mag = std::fabs(value);
    int degrees = int(std::floor(mag));
    char minutes[64];
    auto r = std::to_chars(minutes, minutes + sizeof minutes, (mag - degrees) * 60.0,
                           std::chars_format::fixed, 4);
    // Minutes that round up to 60 at this precision carry into the degrees.
    if (r.ptr - minutes >= 2 && minutes[0] == '6' && minutes[1] == '0') {
        ++degrees;
        std::memcpy(minutes, "0.0000", 6);
        r.ptr = minutes + 6;
    }
    if (value < 0) out += '-';
    const int digits = latitude ? 2 : 3;
    char deg[16];
    auto d = std::to_chars(deg, deg + sizeof deg, degrees);
    for (int i = int(d.ptr - deg); i < digits; ++i) out += '0';
    out.append(deg, d.ptr);
    out += '\xB0';
    if (minutes[1] == '.') out += '0';
    out.append(minutes, r.ptr);
    out += '\'';
}

std::string_view::size_type Find(std::string_view s, char c, size_t from) {
    return from >= s.size() ? std::string_view::npos : s.find(c, from);
}

}  // namespace

void AppendUtcColumnText(std::string& out, int64_t t, char beforeSeconds) {
    const int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
    const int64_t secs = t - days * 86400;
    int64_t y;
    int m, d;
    CivilFromDays(days, &y, &m, &d);
    const int64_t wd = ((days + 4) % 7 + 7) % 7;
    out += kWeekdays[wd];
    out += ' ';
    out += kMonths[m - 1];
    out += ' ';
    Append2(out, d);
    out += ' ';
    Append2(out, int(secs / 3600));
    out += ':';
    Append2(out, int(secs / 60 % 60));
    out += beforeSeconds;
    Append2(out, int(secs % 60));
    out += ' ';
    AppendInt(out, y);
}

int64_t UtcFromColumnText(std::string_view text) {
    auto two = [&](size_t at) { return kvo::routes::LenientInt(text.substr(at, 2)); };
    int month = 1;
    const std::string_view name = text.substr(4, 3);
    for (int i = 0; i < 12; ++i)
        if (name.size() == 3 && (name[0] | 0x20) == (kMonths[i][0] | 0x20) &&
            (name[1] | 0x20) == kMonths[i][1] && (name[2] | 0x20) == kMonths[i][2])
            month = i + 1;
    const int64_t year = text.size() > 20 ? kvo::routes::LenientInt(text.substr(20)) : 0;
    return DaysFromCivil(year, month, two(8)) * 86400 + int64_t(two(11)) * 3600 +
           int64_t(two(14)) * 60 + two(17);
}

bool IsPlausibleTrackTime(int64_t t) {
    static const int64_t first = DaysFromCivil(1000, 1, 1) * 86400;
    static const int64_t end = DaysFromCivil(10000, 1, 1) * 86400;
    return t >= first && t < end;
}

float ToFloatClamped(double v) {
    if (std::isnan(v)) return 0.0f;
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::max();
    return float(v);
}

double ParseTrackCoordinate(std::string_view text) {
    // The written form: [-]DD°MM.MMMM' (or "±00°00.00"), the signs as the
    // single Windows-1252 bytes or as UTF-8.
    size_t i = 0;
    double sign = 1.0;
    if (i < text.size() && text[i] == '-') {
        sign = -1.0;
        ++i;
    } else if (text.substr(i, 1) == "\xB1") {
        ++i;
    } else if (text.substr(i, 2) == "\xC2\xB1") {
        i += 2;
    }
    int degrees = 0;
    auto d = std::from_chars(text.data() + i, text.data() + text.size(), degrees);
    size_t at = size_t(d.ptr - text.data());
    if (d.ec == std::errc() && at > i && at - i <= 3) {
        size_t mark = 0;
        if (text.substr(at, 1) == "\xB0") mark = 1;
        if (text.substr(at, 2) == "\xC2\xB0") mark = 2;
        if (mark) {
            at += mark;
            double minutes = 0;
            auto m = std::from_chars(text.data() + at, text.data() + text.size(), minutes,
                                     std::chars_format::fixed);
            const size_t end = size_t(m.ptr - text.data());
            const bool rest = end == text.size() || (end + 1 == text.size() && text[end] == '\'');
            if (m.ec == std::errc() && end > at && text[at] != '-' && text[at] != '+' && rest)
                return (degrees + minutes * kMinuteF) * sign;
        }
    }
    // Any other form (hemisphere letters, decimal degrees): the general parser.
    return CUtils::ParseLatLongDecimalMinutes(std::string(text));
}

}  // namespace kvo::pasttrack

using kvo::pasttrack::AppendFixed;
using kvo::pasttrack::AppendInt;
using kvo::pasttrack::AppendLatLong;

const std::string& PastTrackColumnHeader() {
    static const std::string header =
        "#UTC\tLAT\tLNG\tMODE\tCOG\tSOG\tDEPTH\tAWD\tAWS\tTWD\tTWS\tTEMP\tALT\tTRIP\tSPD\tHDG\t"
        "SEC1970\tGMTOFFSET\tDST\n";
    return header;
}

std::string CPoo::FormatTextLine() const {
    std::string line;
    line.reserve(160);
    AppendTextLine(line);
    return line;
}

void CPoo::AppendTextLine(std::string& out) const {
    // A point that never got a time is written with the time of writing in
    // both time columns, so that a reload dates it as it was shown.
    const int64_t t = m_Time != 0 ? m_Time : CUtcClock::Now();
    kvo::pasttrack::AppendUtcColumnText(out, t);
    out += '\t';
    AppendLatLong(out, m_Lat, true);
    out += '\t';
    AppendLatLong(out, m_Lon, false);
    out += '\t';
    AppendInt(out, m_Mode);
    const struct {
        float value;
        bool zeros;
    } columns[] = {
        {m_Cog, true},   {m_Sog, false},  {m_Depth == kPooUnknown ? 0.0f : m_Depth, false},
        {m_Awd, true},   {m_Aws, false},  {m_Twd, true},
        {m_Tws, false},  {m_Temp, false}, {m_Alt, false},
        {m_Trip, false}, {m_Spd, false},  {m_Hdg, false}};
    for (const auto& c : columns) {
        out += '\t';
        AppendFixed(out, c.value, 5, 2, c.zeros);
    }
    out += '\t';
    AppendInt(out, t);
    out += '\t';
    AppendInt(out, m_Zone);
    out += '\t';
    AppendInt(out, m_Dst);
    out += '\n';
}

CPoo* CPoo::ParseTextLine(std::string_view line) {
    using kvo::pasttrack::Find;
    using kvo::routes::LenientDouble;
    using kvo::routes::LenientInt;
    using kvo::routes::LenientInt64;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() < 25) return nullptr;
    // The first column is 24 characters wide for the years 1000 to 9999
    // only: the columns are found by their separators.
    size_t tab = Find(line, '\t', 0);
    if (tab == std::string_view::npos || tab < 21) return nullptr;
    m_Logged = 1;
    m_Time = kvo::pasttrack::UtcFromColumnText(line.substr(0, tab));

    size_t at = tab + 1;
    tab = Find(line, '\t', at);
    if (tab == std::string_view::npos) return nullptr;
    m_Lat = kvo::pasttrack::ParseTrackCoordinate(line.substr(at, tab - at));
    at = tab + 1;
    tab = Find(line, '\t', at);
    if (tab == std::string_view::npos) return nullptr;
    m_Lon = kvo::pasttrack::ParseTrackCoordinate(line.substr(at, tab - at));
    at = tab + 1;
    // Lines without zone columns: the zone of the longitude, 15 degrees an
    // hour, counted west as the column is.
    m_Zone = std::fabs(m_Lon) <= 180.0 ? int32_t(-m_Lon * 240.0) : 0;
    m_Dst = 0;

    // The remaining columns in order; the ones marked `last` may end the line.
    enum Kind { kInt32, kFloat, kDepth, kTime };
    struct Column {
        Kind kind;
        void* field;
        bool last;
    };
    const Column columns[] = {
        {kInt32, &m_Mode, false},  {kFloat, &m_Cog, false}, {kFloat, &m_Sog, false},
        {kDepth, &m_Depth, false}, {kFloat, &m_Awd, false}, {kFloat, &m_Aws, false},
        {kFloat, &m_Twd, false},   {kFloat, &m_Tws, true},  {kFloat, &m_Temp, false},
        {kFloat, &m_Alt, false},   {kFloat, &m_Trip, true}, {kFloat, &m_Spd, false},
        {kFloat, &m_Hdg, true},    {kTime, &m_Time, false}, {kInt32, &m_Zone, false},
        {kInt32, &m_Dst, true},
    };
    for (const Column& c : columns) {
        tab = Find(line, '\t', at);
        if (tab == std::string_view::npos && !c.last) break;
        const std::string_view field =
            line.substr(at, tab == std::string_view::npos ? std::string_view::npos : tab - at);
        switch (c.kind) {
            case kInt32:
                *static_cast<int32_t*>(c.field) = LenientInt(field);
                break;
            case kFloat:
                *static_cast<float*>(c.field) =
                    kvo::pasttrack::ToFloatClamped(LenientDouble(field));
                break;
            case kDepth: {
                const float depth = kvo::pasttrack::ToFloatClamped(LenientDouble(field));
                *static_cast<float*>(c.field) = depth == kPooUnknown ? 0.0f : depth;
                break;
            }
            case kTime: {
                // A SEC1970 of 0 (files of old versions wrote it for points
                // without a time) does not take the point back to 1970.
                const int64_t seconds = LenientInt64(field);
                if (seconds != 0) m_Time = seconds;
                break;
            }
        }
        if (tab == std::string_view::npos) break;
        at = tab + 1;
    }
    return this;
}
