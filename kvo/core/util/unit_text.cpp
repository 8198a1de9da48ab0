// Distances, depths, speeds and durations in the user's units, and the number
// text beneath them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

constexpr double kMetresPerNm = 1852.0;
constexpr double kKmPerNm = 1.852;
constexpr double kFeetPerNm = 6076.1154855643;
constexpr double kFeetPerMetre = 3.28083989501312;
constexpr double kFathomsPerMetre = 0.546806649168854;
constexpr double kMsPerKnot = 0.5144444704055786;
constexpr double kMphPerKnot = 1.151;
// Far beyond anything that moves, and well inside int once in hundredths.
constexpr float kLargestSpeed = 1e6f;

// String-table ids of the unit words.
enum : int {
    kNA = 36115,
    kNoData = 36124,
    kMetres = 36293,
    kKilometers = 36328,
    kNm = 36315,
    kNauticalMiles = 36329,
    kKn = 36314,
    kKnot = 36313,
    kKnots = 36295,
    kDay = 36041,
    kDays = 36042,
    kHr = 36078,
    kHrs = 36079,
    kHour = 36326,
    kHours = 36327,
    kMin = 36110,
    kMins = 36111,
    kMinutes = 36275,
    kSec = 36180,
    kSeconds = 36274,
    kMonth = 36323,
    kMth = 36324,
    kMonths = 36325,
    kMths = 36113,
};

std::string Word(bool longForm, int longId, int shortId) {
    return ResString(longForm ? longId : shortId);
}

}  // namespace

std::string CUtils::FormatDistance(double nm, int unit, int shortForm) {
    const double a = std::fabs(nm);
    std::string small, big;
    switch (unit) {
        case 0:
            small = shortForm ? "m" : ResString(kMetres);
            big = shortForm ? "km" : ResString(kKilometers);
            break;
        case 2:
            small = shortForm ? "'" : "feet";
            big = shortForm ? ResString(kNm) : ResString(kNauticalMiles);
            break;
        default:
            small = shortForm ? "m" : ResString(kMetres);
            big = shortForm ? ResString(kNm) : ResString(kNauticalMiles);
            break;
    }

    std::string text;
    if (a < 0.6) {
        if (unit == 2)
            text = StrPrintf(" %6.0f%s", a * kFeetPerNm, small.c_str());
        else
            text = StrPrintf(" %4.0f%s", a * kMetresPerNm, small.c_str());
    } else if (a < 20) {
        text = StrPrintf(" %3.1f%s", unit == 0 ? a * kKmPerNm : a, big.c_str());
    } else {
        const double v = unit == 0 ? a * kKmPerNm : a;
        if (v > 99999) {
            text = " (99,999+) ";
        } else if (v > 999) {
            text = StrPrintf("%8.f%s", v, big.c_str());
            text.erase(0, text.find_first_not_of(' '));
            text.insert(0, " ");
        } else {
            text = StrPrintf(" %3.f%s", v, big.c_str());
        }
    }
    // Only distances of at least one whole unit show their sign.
    if (std::trunc(nm) <= -1) text.insert(0, "-");
    return text;
}

double CUtils::MetresInDepthUnit(double metres, int unit) {
    return unit == 1 ? metres * kFeetPerMetre : unit == 2 ? metres * kFathomsPerMetre : metres;
}

std::string CUtils::FormatDepth(double depth, int unit, int form) {
    const std::string prefix = depth < 0 ? "-" : "";
    const double m = std::fabs(depth);
    std::string text;
    if (unit == 1) {
        const float ft = float(m * kFeetPerMetre);
        switch (form) {
            case 0:
                text = StrPrintf("%.1f", ft);
                break;
            case 1:
                text = ft < 1 ? StrPrintf("%.0f in", ft * 12) : StrPrintf("%.1f ft", ft);
                break;
            case 2:
                if (ft < 50) {
                    const int whole = int(ft);
                    const int inches = int((ft - float(whole)) * 12);
                    text = whole == 0 ? StrPrintf("%i\"", inches)
                                      : StrPrintf("%i'%i\"", whole, inches);
                } else {
                    text = StrPrintf("%.1f feet", ft);
                }
                break;
            case 3:
                return "ft";
            case 5:
                return "feet";
            case 6:
                return "in";
            default:
                text = StrPrintf("%.1f feet", ft);
                break;
        }
    } else if (unit == 2) {
        switch (form) {
            case 3:
            case 6:
                return "fthm";
            case 5:
                return "fathom";
            default:
                text = StrPrintf("%6.1f fathom", m * kFathomsPerMetre);
                break;
        }
    } else {
        const bool shallow = m < 5;
        switch (form) {
            case 0:
                text = StrPrintf(shallow ? "%4.2f" : "%4.1f", m);
                break;
            case 1:
                text = StrPrintf(shallow ? "%4.2fm" : "%4.1fm", m);
                break;
            case 2:
                text = shallow ? StrPrintf("%icm", int(m * 100)) : StrPrintf("%4.1f mtrs", m);
                break;
            case 3:
                return "m";
            case 5:
                return "metre";
            case 6:
                return "cm";
            default:
                text = StrPrintf(shallow ? "%4.2f mtrs" : "%4.1f mtrs", m);
                break;
        }
    }
    return prefix + text;
}

std::string CUtils::FormatSpeed(float knots, int unit, int withUnit, int shortForm) {
    // -99999 and -999 are "no value"; 102.3 is AIS's 1023 ("not available")
    // in knots. A value that is no number or beyond any speed (a damaged
    // field) is none either, and never meets the integer conversion below.
    if (knots == -99999.0f || knots == -999.0f || std::fabs(knots - 102.3f) < 0.1f ||
        !(std::fabs(knots) <= kLargestSpeed))
        return ResString(kNA);
    switch (unit) {
        case 0:
            return StrPrintf("%6.1f", knots * kMsPerKnot) + (withUnit ? " m/s" : "");
        case 2:
            return StrPrintf("%4.1f", knots * kKmPerNm) + (withUnit ? " km/h" : "");
        case 3:
            return StrPrintf("%4.1f", knots * kMphPerKnot) + (withUnit ? " mph" : "");
        default: {
            std::string text = StrPrintf("%4.1f", knots);
            if (withUnit) {
                if (shortForm)
                    text += " " + ResString(kKn);
                else
                    text += " " + ResString(int(knots * 100) == 100 ? kKnot : kKnots);
            }
            return text;
        }
    }
}

std::string CUtils::FormatDuration(double h, int longForm) {
    const bool lf = longForm != 0;
    if (h < 0 || !std::isfinite(h)) return ResString(kNA);
    if (h > 730) {
        // Months and days stay doubles: a crawl at a few thousandths of a
        // knot gives durations far beyond the int range. Beyond a month
        // count the text has room for, the duration means nothing.
        const double months = std::floor(h * 0.0013698630136986301);
        if (months > double(std::numeric_limits<int>::max())) return ResString(kNA);
        const double days = std::clamp(std::floor((h - 730 * months) / 24), 0.0, 30.0);
        const std::string monthWord =
            months == 1 ? Word(lf, kMonth, kMth) : Word(lf, kMonths, kMths);
        return StrPrintf("%.0f%s %.0f%s", months, monthWord.c_str(), days,
                         ResString(kDays).c_str());
    }
    if (h > 24) {
        const int whole = int(std::floor(h));
        const int minutes = int((h - std::floor(h)) * 60);
        return StrPrintf("%i%s %02ih%02im", whole / 24, ResString(h < 48 ? kDay : kDays).c_str(),
                         whole % 24, minutes);
    }
    if (h >= 1) {
        int hours = int(std::floor(h));
        int minutes = RoundToIntF(float((h - std::floor(h)) * 60));
        if (minutes == 60) {
            minutes = 0;
            ++hours;
        }
        const std::string hourWord = h < 2 ? Word(lf, kHour, kHr) : Word(lf, kHours, kHrs);
        return StrPrintf("%d %s %02.0f %s", hours, hourWord.c_str(), double(minutes),
                         Word(lf, kMinutes, kMins).c_str());
    }
    if (h >= 0.3) return StrPrintf("%i %s", int(h * 60), Word(lf, kMinutes, kMin).c_str());
    // Whole seconds, carried into the minutes, so 59.6 seconds never shows as "60".
    const long total = std::lround(h * 3600);
    return StrPrintf("%li %s %02li %s", total / 60, Word(lf, kMinutes, kMin).c_str(), total % 60,
                     Word(lf, kSeconds, kSec).c_str());
}

double CUtils::FormatTimeToGo(float distance, float speed, std::string* text, int64_t* time) {
    if (std::fabs(speed) < 0.00001f || std::fabs(speed) > 5000.0f) {
        if (text) *text = ResString(kNoData);
        if (time) *time = 0;
        return 0.0;
    }
    const double hours = double(distance) / double(speed);
    if (time && *time != 0) {
        const double seconds = std::trunc(hours * 3600);
        // An arrival beyond any clock (or NaN) is no arrival time.
        if (std::isfinite(seconds) && std::fabs(seconds) < 1e15)
            *time += int64_t(seconds);
        else
            *time = 0;
    }
    if (text) *text = FormatDuration(hours, 0);
    return hours;
}

std::string CUtils::IntToText(int value) {
    return StrPrintf("%i", value);
}
std::string CUtils::FormatInt(int value) {
    return StrPrintf("%i", value);
}

namespace {
// Decimals within what printf can show sensibly.
int ClampDecimals(int decimals) {
    return decimals < 0 ? 0 : (decimals > 20 ? 20 : decimals);
}
}  // namespace

std::string CUtils::FloatToText(float value, int decimals) {
    return StrPrintf("%0.*f", ClampDecimals(decimals), double(value));
}

std::string CUtils::DoubleToText(double value, int decimals) {
    return StrPrintf("%0.*f", ClampDecimals(decimals), value);
}

int CUtils::RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    const double s = value < 0 ? -1.0 : 1.0;
    const double mag = std::fabs(value);
    const double r = (mag - std::floor(mag)) < 0.5 ? std::trunc(value) : s * std::trunc(mag + 1);
    if (r >= double(INT_MAX)) return INT_MAX;
    if (r <= double(INT_MIN)) return INT_MIN;
    return int(r);
}

int CUtils::RoundToIntF(float value) {
    return RoundToInt(double(value));
}
