#include "kvo/view/dialogs/goto/goto_position_form.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The latitude field's limit, degrees either side of the equator.
constexpr double kLatitudeDuz = 80.0;

constexpr int kCardinalLetterError = 35686;  // "Cardinal letter is not one of following"
constexpr int kLevelNotSelected = 35687;
constexpr long kMinScale = 1000;
constexpr long kMaxScale = 60000000;

std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The whole text as a number; false for an empty text or trailing rubbish.
bool ParseNumber(const std::string& text, double* value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(*value);
}

// Seconds with three decimals at most and no trailing zeros: a hundredth
// of a second is 30 cm on the ground, and the text stays readable.
std::string SecondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    std::string t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// A field's range: [low, high], or [low, high) when `below_high`.
struct FieldRule {
    const char* name;
    const std::string GotoPositionForm::*text;
    double low, high;
    bool below_high;
    bool whole;  // an integer only
};

const FieldRule kFields[] = {
    {"Latitude degrees", &GotoPositionForm::m_LatDeg, -kLatitudeDuz, kLatitudeDuz, false, false},
    {"Latitude minutes", &GotoPositionForm::m_LatMin, 0, 60, true, false},
    {"Latitude seconds", &GotoPositionForm::m_LatSec, 0, 60, true, false},
    {"Longitude degrees", &GotoPositionForm::m_LonDeg, -180, 180, false, false},
    {"Longitude minutes", &GotoPositionForm::m_LonMin, 0, 60, true, false},
    {"Longitude seconds", &GotoPositionForm::m_LonSec, 0, 60, true, false},
    {"Display Scale", &GotoPositionForm::m_Scale, kMinScale, kMaxScale, false, true},
};

std::string RangeText(const FieldRule& r) {
    char buf[160];
    if (r.below_high)
        std::snprintf(buf, sizeof buf,
                      "%s: please enter a number from %g up to (not including) %g.", r.name, r.low,
                      r.high);
    else
        std::snprintf(buf, sizeof buf, "%s: please enter %s between %.0f and %.0f.", r.name,
                      r.whole ? "a whole number" : "a number", r.low, r.high);
    return buf;
}

std::string FieldProblem(const GotoPositionForm& f, const FieldRule& r) {
    double v = 0;
    if (!ParseNumber(f.*(r.text), &v) || (r.whole && v != std::floor(v))) return RangeText(r);
    const bool above = r.below_high ? v >= r.high : v > r.high;
    return v < r.low || above ? RangeText(r) : std::string();
}

}  // namespace

DmsSplit SplitForGoto(double value) {
    const double a = std::fabs(value);
    DmsSplit d;
    d.degrees = static_cast<int>(a);
    const double m = (a - d.degrees) * 60.0;
    d.minutes = static_cast<int>(std::floor(m));
    d.seconds = (m - d.minutes) * 60.0;
    if (d.seconds > 59.49) {
        d.seconds = 0;
        ++d.minutes;
        if (d.minutes > 59.49) {
            d.minutes = 0;
            ++d.degrees;
        }
    }
    return d;
}

GotoPositionForm::GotoPositionForm() {
    m_LocalLettersDiffer = CUtils::LoadCompassLetters(m_North, m_South, m_East, m_West) != 0;
}

void GotoPositionForm::PreFill(double lat, double lon, long scale, int level) {
    // Within the latitude field's range (the charts end at 80 degrees), so
    // OK without a change passes there too.
    const DmsSplit la = SplitForGoto(std::clamp(lat, -kLatitudeDuz, kLatitudeDuz));
    const DmsSplit lo = SplitForGoto(lon);
    m_LatDeg = std::to_string(la.degrees);
    m_LatMin = std::to_string(la.minutes);
    m_LatSec = SecondsText(la.seconds);
    m_LonDeg = std::to_string(lo.degrees);
    m_LonMin = std::to_string(lo.minutes);
    m_LonSec = SecondsText(lo.seconds);
    m_NS = lat < 0 ? m_South : m_North;
    m_EW = lon < 0 ? m_West : m_East;
    // Within the field's range, so OK without a change always passes.
    m_Scale = std::to_string(std::clamp(scale, kMinScale, kMaxScale));
    m_Level = level >= 0 && level < static_cast<int>(LevelEntries().size()) ? level : -1;
}

bool GotoPositionForm::IsLetter(const std::string& text, const std::string& a, const std::string& b,
                                const std::string& local_a, const std::string& local_b) const {
    const std::string t = Upper(Trimmed(text));
    return t == a || t == b || t == local_a || t == local_b;
}

std::string GotoPositionForm::Check() const {
    for (const std::string* letter : {&m_NS, &m_EW})
        if (Trimmed(*letter).size() > 1)
            return std::string(letter == &m_NS ? "N/S" : "E/W") +
                   ": please enter no more than 1 character.";
    for (const FieldRule& r : kFields) {
        const std::string why = FieldProblem(*this, r);
        if (!why.empty()) return why;
    }
    // Each field on its own: empty, or a letter of its own axis. An empty
    // field counts as north or east, but one of the two must say.
    const bool ns_empty = Trimmed(m_NS).empty(), ew_empty = Trimmed(m_EW).empty();
    const bool ns_ok = ns_empty || IsLetter(m_NS, "N", "S", m_North, m_South);
    const bool ew_ok = ew_empty || IsLetter(m_EW, "E", "W", m_East, m_West);
    if (!ns_ok || !ew_ok || (ns_empty && ew_empty)) {
        std::string text = ResString(kCardinalLetterError) + ": N,S,E,W";
        if (m_LocalLettersDiffer)
            text += " or " + m_North + "," + m_South + "," + m_East + "," + m_West;
        return text;
    }
    // A minus sign and a south or west letter would cancel each other and
    // send the chart to the other hemisphere: the sailor says which is meant.
    const struct {
        bool letter_negates;
        const std::string *deg, *letter;
        const char* field;
    } signs[] = {{IsSouth(), &m_LatDeg, &m_NS, "Latitude degrees"},
                 {IsWest(), &m_LonDeg, &m_EW, "Longitude degrees"}};
    for (const auto& s : signs) {
        double d = 0;
        if (s.letter_negates && ParseNumber(*s.deg, &d) && std::signbit(d))
            return std::string(s.field) + ": " + Upper(Trimmed(*s.letter)) +
                   " already gives the direction; please enter the degrees without a minus sign.";
    }
    if (m_Level < 0) return ResString(kLevelNotSelected);
    return {};
}

double GotoPositionForm::Coordinate(const std::string& deg, const std::string& min,
                                    const std::string& sec, bool negate) const {
    double d = 0, m = 0, s = 0;
    ParseNumber(deg, &d);
    ParseNumber(min, &m);
    ParseNumber(sec, &s);
    // The sign of the degrees (also of a typed "-0") is the coordinate's.
    double v = std::fabs(d) + m / 60.0 + s / 3600.0;
    if (std::signbit(d)) v = -v;
    return negate ? -v : v;
}

bool GotoPositionForm::IsSouth() const {
    const std::string ns = Upper(Trimmed(m_NS));
    return ns == "S" || ns == m_South;
}

bool GotoPositionForm::IsWest() const {
    const std::string ew = Upper(Trimmed(m_EW));
    return ew == "W" || ew == m_West;
}

double GotoPositionForm::Latitude() const {
    return Coordinate(m_LatDeg, m_LatMin, m_LatSec, IsSouth());
}

double GotoPositionForm::Longitude() const {
    return Coordinate(m_LonDeg, m_LonMin, m_LonSec, IsWest());
}

long GotoPositionForm::ChosenScale() const {
    double v = 0;
    ParseNumber(m_Scale, &v);
    return static_cast<long>(v);
}

const std::vector<std::string>& GotoPositionForm::LevelEntries() {
    static const std::vector<std::string> entries = {
        "LEVEL W", "LEVEL X", "LEVEL Y", "LEVEL Z", "LEVEL A", "LEVEL B",
        "LEVEL C", "LEVEL D", "LEVEL E", "LEVEL F", "LEVEL G",
    };
    return entries;
}

void GotoPositionForm::OnKeyboard() {
    OpenOnScreenKeyboard(false);
}
