// The fuel record's consumption table: its file and its two look-ups.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "kvo/core/settings/fuel_engine.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kFileNotFoundText = 35504,
};

// Messages panel colour of a file the table was not fully read from.
constexpr Colour kWarning = 0x000080;  // dark red

// One field read whole as a number; false for anything else ("12a", "").
bool WholeInt(const std::string& text, int* value) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno != 0 || v < 0 || v > 1000000) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    *value = static_cast<int>(v);
    return true;
}

bool WholeNumber(const std::string& text, float* value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    *value = static_cast<float>(v);
    return true;
}

// No boat's engine goes beyond these; a value past them is a typing slip
// or a damaged file, and would make every look-up near it meaningless.
constexpr float kMostKnots = 200.0f;
constexpr float kMostBurnRate = 10000.0f;  // volume unit per hour

bool WithinEngineRange(const FuelRateRow& row) {
    return row.speed >= 0 && row.speed <= kMostKnots && row.burn_rate >= 0 &&
           row.burn_rate <= kMostBurnRate;
}

// A data line "RPM<tab>speed<tab>rate"; false when a field is no number.
bool ParseRow(const std::string& line, FuelRateRow* row) {
    const size_t t1 = line.find('\t');
    const size_t t2 = line.find('\t', t1 + 1);
    const size_t t3 = line.find('\t', t2 + 1);
    return WholeInt(line.substr(0, t1), &row->rpm) &&
           WholeNumber(line.substr(t1 + 1, t2 - t1 - 1), &row->speed) &&
           WholeNumber(line.substr(t2 + 1, t3 == std::string::npos ? t3 : t3 - t2 - 1),
                       &row->burn_rate);
}

// The walk of both look-ups: `key` gives a row's value in the column, 0
// ending the table.
// Single precision throughout, as the rates are kept.
template <typename T, typename Key>
float LookUp(const FuelRateRow (&rows)[CFuelEngine::kRateRows], T value, Key key) {
    int passed = -1;
    for (int k = 0; k < CFuelEngine::kRateRows; ++k) {
        const T at = key(rows[k]);
        if (at == 0) break;
        if (at > value) {
            if (k == 0) return rows[0].burn_rate;
            const FuelRateRow& a = rows[k - 1];
            const FuelRateRow& b = rows[k];
            const T before = key(a);
            // In double: the differences of far-apart values must not overflow.
            const double share = (double(value) - double(before)) / (double(at) - double(before));
            const double rate = a.burn_rate + (double(b.burn_rate) - a.burn_rate) * share;
            // Tenths, as the page shows the burn rate, cut at float precision, so
            // a row's own rate (2.3f) stays 2.3 and is not cut to 2.2 by its
            // double digits.
            const double tenths = rate * 10.0;
            if (!(std::fabs(tenths) < double(std::numeric_limits<float>::max())))
                return static_cast<float>(rate);
            return static_cast<float>(std::trunc(static_cast<float>(tenths)) * 0.1);
        }
        passed = k;
    }
    return passed < 0 ? 0.0f : rows[passed].burn_rate;
}

}  // namespace

int CFuelEngine::LoadRateFile(const std::string& path, FuelRateFileReport* report) {
    const std::string file = path.empty() ? CUtils::DataRootFile(kFuelRateFile) : path;
    if (!CUtils::FileExists(file)) {
        AskUser(ResString(kFileNotFoundText) + " :\n\n" + file, "KVO");
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        KvoTrace("CFuelEngine::LoadRateFile: %s could not be opened", file.c_str());
        return 0;
    }
    for (FuelRateRow& row : m_FuelRates) row = FuelRateRow{};

    FuelRateFileReport found;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t t1 = line.find('\t');
        if (t1 == std::string::npos || line.find('\t', t1 + 1) == std::string::npos) continue;
        FuelRateRow row;
        if (!ParseRow(line, &row)) {
            ++found.unreadable;
            continue;
        }
        if (!WithinEngineRange(row)) {
            ++found.out_of_range;
            continue;
        }
        // The table has its rows and no more: further lines are counted, not stored.
        if (found.rows == kRateRows) {
            ++found.extra_lines;
            continue;
        }
        m_FuelRates[found.rows++] = row;
    }
    const std::string name = CUtils::GetFileNamePart(file, 0);
    if (found.extra_lines > 0)
        PostMessagesPanel(
            StrPrintf("%s: the table holds %i rows; %i more data lines were not read.\n",
                      name.c_str(), kRateRows, found.extra_lines),
            9, kWarning, false);
    if (found.unreadable > 0)
        PostMessagesPanel(StrPrintf("%s: %i lines hold no numbers and were not read.\n",
                                    name.c_str(), found.unreadable),
                          9, kWarning, false);
    if (found.out_of_range > 0)
        PostMessagesPanel(
            StrPrintf("%s: %i lines hold speeds above %.0f knots or rates above %.0f per hour, "
                      "which no engine has, and were not read.\n",
                      name.c_str(), found.out_of_range, double(kMostKnots), double(kMostBurnRate)),
            9, kWarning, false);
    if (report) *report = found;
    return 1;
}

float CFuelEngine::RateAtRpm(int rpm) const {
    return LookUp(m_FuelRates, rpm, [](const FuelRateRow& r) { return r.rpm; });
}

float CFuelEngine::RateAtSpeed(float speed) const {
    return LookUp(m_FuelRates, speed, [](const FuelRateRow& r) { return r.speed; });
}

float CFuelEngine::TotalRemaining() const {
    return m_Tanks[0].remaining + m_Tanks[1].remaining + m_Tanks[2].remaining;
}

float CFuelEngine::TotalCapacity() const {
    return m_Tanks[0].capacity + m_Tanks[1].capacity + m_Tanks[2].capacity;
}

std::string CFuelEngine::UnitLabel() const {
    return m_VolumeUnits != 0 ? "Gal" : "Ltr";
}
