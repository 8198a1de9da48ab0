// Latitude, longitude and bearing texts: the parsers of typed coordinates,
// the formatters of the coordinate styles and the compass names.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/text_edit.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNA = 36115,
};

// Single-precision 1/60 and 1/3600: typed positions keep the values they
// always had in stored files.
constexpr double kMinuteF = 0.01666666753590107;
constexpr double kSecondF = 0.00027777778450399637;

constexpr double kFailQuoteOrder = -99999.0;
constexpr double kFailEmpty = -99999.0;
constexpr double kFailNoSeparator = -54321.0;
constexpr double kFailSeparatorFar = -55555.0;
constexpr double kFailMalformed = -12345.0;
constexpr double kFailSeparatorFarMinutes = -11111.0;

constexpr const char* kDeg = "\xC2\xB0";  // UTF-8 "°"
// Inside the parsers every degree sign is this one byte, so that character
// positions are byte positions (Windows-1252's own code for "°").
constexpr char kDegMark = '\xB0';

enum : int { kNorth = 36114, kSouth = 36172, kEast = 36059, kWest = 36242 };

// Brings the marks a user may type to the parsers' single-byte forms: "°"
// and "º" (UTF-8 or a Windows-1252 byte) to kDegMark; the prime, double
// prime and curly quotes of a Linux keyboard or a word processor to ' and ".
std::string NormaliseMarks(std::string s) {
    ReplaceAll(s, "\xC2\xB0", std::string(1, kDegMark));
    ReplaceAll(s, "\xC2\xBA", std::string(1, kDegMark));
    for (char& c : s)
        if (c == '\xBA') c = kDegMark;
    ReplaceAll(s, "\xE2\x80\xB2", "'");   // ′
    ReplaceAll(s, "\xE2\x80\x99", "'");   // ’
    ReplaceAll(s, "\xE2\x80\xB3", "\"");  // ″
    ReplaceAll(s, "\xE2\x80\x9D", "\"");  // ”
    return s;
}

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

bool RemoveAll(std::string& s, const std::string& mark) {
    if (mark.empty()) return false;
    bool found = false;
    for (size_t p = s.find(mark); p != std::string::npos; p = s.find(mark, p)) {
        s.erase(p, mark.size());
        found = true;
    }
    return found;
}

// Removes the hemisphere marks from an upper-cased text and returns the sign
// they give; the last kind found in the order -, S, N, E, W decides.
double TakeSign(std::string& s) {
    double sign = 1.0;
    if (RemoveAll(s, "-")) sign = -1.0;
    if (RemoveAll(s, "S")) sign = -1.0;
    if (RemoveAll(s, "N")) sign = 1.0;
    if (RemoveAll(s, "E")) sign = 1.0;
    if (RemoveAll(s, "W")) sign = -1.0;
    std::string n, so, e, w;
    if (CUtils::LoadCompassLetters(n, so, e, w)) {
        if (RemoveAll(s, so)) sign = -1.0;
        if (RemoveAll(s, n)) sign = 1.0;
        if (RemoveAll(s, e)) sign = 1.0;
        if (RemoveAll(s, w)) sign = -1.0;
    }
    return sign;
}

// Index of the separator between degrees and minutes: a blank or a degree
// sign at index 1 to 4, else a ":" anywhere; npos when none.
size_t FindDegreeSeparator(const std::string& s) {
    for (char c : {' ', kDegMark}) {
        const size_t p = s.find(c);
        if (p != std::string::npos && p >= 1 && p <= 4) return p;
    }
    return s.find(':');
}

bool HasDigit(std::string_view s) {
    for (char c : s)
        if (c >= '0' && c <= '9') return true;
    return false;
}

}  // namespace

double CUtils::ParseLatLong(std::string text) {
    text = NormaliseMarks(std::move(text));
    const size_t apostrophe = text.find('\'');
    if (text.find('"') == std::string::npos && apostrophe != std::string::npos && apostrophe >= 1) {
        // Digits after the minute mark are seconds whose mark was left off:
        // 1°2'3 is 1°2'3", never 1°23'.
        if (!HasDigit(std::string_view(text).substr(apostrophe + 1)))
            return ParseLatLongDecimalMinutes(text);
        text += '"';
    }
    const std::string copy = text;

    text = UpperAscii(text);
    const double sign = TakeSign(text);
    text = Trim(text);

    const size_t m = text.find('\'');
    const size_t s = text.find('"');
    if (m == std::string::npos || s == std::string::npos || m < 3 || s < 5)
        return ParseLatLongDecimalMinutes(copy);
    if (m >= s) return kFailQuoteOrder;

    const size_t sep = FindDegreeSeparator(text);
    if (sep == std::string::npos || sep == 0) return kFailNoSeparator;
    if (sep > 4) return kFailSeparatorFar;
    if (sep >= m) return kFailNoSeparator;  // a ":" after the minute mark separates nothing

    const int degrees = std::atoi(text.substr(0, sep).c_str());
    const int minutes = std::atoi(text.substr(sep + 1, m - sep - 1).c_str());
    const double seconds = std::strtod(text.substr(m + 1, s - m - 1).c_str(), nullptr);
    return (degrees + minutes * kMinuteF + seconds * kSecondF) * sign;
}

double CUtils::ParseLatLongDecimalMinutes(std::string text) {
    text = NormaliseMarks(std::move(text));
    if (text.empty()) return kFailEmpty;

    std::string work = UpperAscii(text);
    const double sign = TakeSign(work);
    work = Trim(work);
    text = Trim(text);

    // Three numbers separated by blanks: degrees, minutes and seconds.
    const size_t p1 = text.find(' ');
    if (p1 != std::string::npos && p1 >= 1) {
        const size_t p2 = text.find(' ', p1 + 1);
        if (p2 != std::string::npos) {
            if (p2 != p1 + 2 && p2 != p1 + 3) return kFailMalformed;
            std::string dms = text;
            dms[p2] = '\'';
            dms.replace(p1, 1, kDeg);
            if (dms.find('"') == std::string::npos) dms += '"';
            if (sign < 0) dms.insert(0, "-");
            return ParseLatLong(dms);
        }
    }

    // The degrees are read from the text without its hemisphere marks, so a
    // leading letter (S36°15.5') does not read as 0 degrees.
    const size_t sep = FindDegreeSeparator(work);
    if (sep == std::string::npos) return std::strtod(work.c_str(), nullptr) * sign;
    if (sep == 0) return kFailMalformed;
    if (sep > 4) return kFailSeparatorFarMinutes;

    std::string minutesText = work.substr(sep + 1);
    RemoveAll(minutesText, " ");
    // Decimal degrees with their sign ("12.3°"): the sign ends the number;
    // it separates no minutes, and the fraction is the degrees' own.
    const std::string degreesText = work.substr(0, sep);
    if (work[sep] == kDegMark && degreesText.find('.') != std::string::npos) {
        if (!minutesText.empty()) return kFailMalformed;
        return std::fabs(std::strtod(degreesText.c_str(), nullptr)) * sign;
    }
    const int degrees = std::abs(std::atoi(degreesText.c_str()));
    // Digits after the minute mark would be seconds, not more minute digits.
    const size_t mark = minutesText.find('\'');
    if (mark != std::string::npos) {
        if (HasDigit(std::string_view(minutesText).substr(mark + 1))) return kFailMalformed;
        minutesText.erase(mark);
    }
    const double minutes = std::strtod(minutesText.c_str(), nullptr);
    return (degrees + minutes * kMinuteF) * sign;
}

std::string CUtils::FormatLatLong(double value, int decimals, const std::string& kind) {
    if (value == 0.0 || std::fabs(value) > 180.0 || std::isnan(value))
        return std::string("\xC2\xB1") + "00" + kDeg + "00.00";
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    const double mag = std::fabs(value);
    int degrees = int(std::floor(mag));
    std::string minutes = StrPrintf("%.*f", decimals, (mag - degrees) * 60.0);
    // Minutes that round up to 60 at this precision carry into the degrees.
    if (std::strtod(minutes.c_str(), nullptr) >= 60.0) {
        ++degrees;
        minutes = StrPrintf("%.*f", decimals, 0.0);
    }
    const size_t point = minutes.find('.');
    if ((point == std::string::npos ? minutes.size() : point) < 2) minutes.insert(0, "0");
    return StrPrintf(kind == "lat" ? "%s%02i" : "%s%03i", value < 0 ? "-" : "", degrees) + kDeg +
           minutes + "'";
}

std::string CUtils::FormatLatLongDms(double value, const std::string& kind) {
    // NaN or a value beyond any angle has no degrees to show (and no int to hold them).
    if (!(std::fabs(value) <= 360.0)) return std::string("\xC2\xB1") + "00" + kDeg + "00'00\"";
    const double mag = std::fabs(value);
    int d = int(std::floor(mag));
    const double minutes = (mag - d) * 60.0;
    int m = int(std::floor(minutes));
    const double seconds = (minutes - m) * 60.0;
    int s = int(std::floor(seconds));
    if (seconds - s >= 0.5) ++s;
    if (s > 60) {
        s -= 60;
        ++m;
    }
    if (s >= 60) {
        s = 0;
        ++m;
    }
    if (m >= 60) {
        m = 0;
        ++d;
    }
    std::string n, so, e, w;
    LoadCompassLetters(n, so, e, w);
    const bool lat = kind == "lat";
    const std::string& letter = lat ? (value < 0 ? so : n) : (value < 0 ? w : e);
    return StrPrintf(lat ? "%02i" : "%03i", d) + kDeg + StrPrintf("%02i'%02i\"", m, s) + letter;
}

std::string CUtils::FormatCoordinate(double value, const std::string& kind, int style,
                                     int decimals) {
    if (style == 0) {
        if (decimals < 0) decimals = 0;
        if (decimals > 15) decimals = 15;
        return StrPrintf("%3.*f", decimals, value) + kDeg;
    }
    if (style == 1) return FormatLatLong(value, decimals, kind);
    return FormatLatLongDms(value, kind);
}

std::string CUtils::FormatPosition(double lat, double lon, int style, int decimals) {
    return FormatCoordinate(lat, "lat", style, decimals) + ",  " +
           FormatCoordinate(lon, "lng", style, decimals);
}

int CUtils::LoadCompassLetters(std::string& n, std::string& s, std::string& e, std::string& w) {
    n = UpperAscii(ResString(kNorth));
    s = UpperAscii(ResString(kSouth));
    e = UpperAscii(ResString(kEast));
    w = UpperAscii(ResString(kWest));
    return (n != "N" || s != "S" || e != "E" || w != "W") ? 1 : 0;
}

std::string CUtils::CompassPointText(double bearing) {
    if (!std::isfinite(bearing)) return ResString(kNA);
    std::string n, s, e, w;
    LoadCompassLetters(n, s, e, w);
    const std::string names[16] = {n, n + n + e, n + e, e + n + e, e, e + s + e, s + e, s + s + e,
                                   s, s + s + w, s + w, w + s + w, w, w + n + w, n + w, n + n + w};
    // Exact sector boundaries every 22.5 degrees, centred on the points.
    double x = std::fmod(bearing + 11.25, 360.0);
    if (x < 0) x += 360.0;
    int index = int(std::floor(x / 22.5));
    if (index > 15) index = 15;  // x just below 360 after rounding
    return names[index];
}

std::string CUtils::FormatBearingTrueMag(double bearing, bool withMagnetic, double lat, double lon,
                                         int decimal) {
    const std::string deg = kDeg;
    if (withMagnetic) {
        const double magnetic = TrueToMagnetic(bearing, lat, lon, 0);
        const char* f = decimal ? "%05.1f" : "%03.f";
        return StrPrintf(f, bearing) + deg + "T [" + StrPrintf(f, magnetic) + deg + "M]";
    }
    return StrPrintf(decimal ? "%05.1f" : "%03.f", bearing) + deg + "T";
}

std::string CUtils::FormatHeading(double heading, bool withMagnetic, double lat, double lon,
                                  int decimal) {
    if (heading == 511.0) return ResString(kNA);
    return FormatBearingTrueMag(heading, withMagnetic, lat, lon, decimal);
}

std::string CUtils::FormatRelativeBearing(double from, double to, double* angle, int longForm) {
    double a = to - from;
    if (a < 0) a += 360.0;
    if (angle) *angle = a;
    int number;
    int side;
    if (a < 180.0) {
        number = RoundToInt(std::trunc(a));
        side = longForm ? 36318 : 36205;
    } else {
        number = 360 - RoundToInt(std::trunc(a));
        side = longForm ? 36317 : 36149;
    }
    return StrPrintf("%i", number) + kDeg + " " + ResString(side);
}
