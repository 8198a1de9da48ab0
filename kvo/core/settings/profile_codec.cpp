#include "kvo/core/settings/profile_codec.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "kvo/core/util/panel_messages.h"

namespace kvo::settings {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Four steps of a float's 24-bit mantissa at the magnitude of `scaled`: what
// a float field's rounding can put between the value and its whole number.
double FloatSlack(double scaled) {
    return std::fabs(scaled) * std::ldexp(1.0, -22) + 1e-9;
}

double SnapOrTruncate(double scaled) {
    double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) <= FloatSlack(scaled)) return nearest;
    return std::trunc(scaled);
}

int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

void ProfileReader::Report(std::string_view section, std::string_view key, std::string_view found,
                           const char* why, const std::string& used) const {
    std::string where = section.empty() ? std::string("application key") : std::string(section);
    KvoTrace("%s: [%s] \"%.*s\" = \"%.*s\" %s; using %s", m_Who, where.c_str(),
             static_cast<int>(key.size()), key.data(), static_cast<int>(found.size()), found.data(),
             why, used.c_str());
}

std::optional<int> ProfileReader::Number(std::string_view section, std::string_view key, int def,
                                         bool* missing) const {
    *missing = false;
    std::optional<std::string> text = m_Store.Find(section, key);
    if (!text) {
        *missing = true;
        return std::nullopt;
    }
    std::string_view t = Trim(*text);
    if (t.empty()) {
        Report(section, key, *text, "is empty", std::to_string(def));
        return std::nullopt;
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc::result_out_of_range) {
        Report(section, key, *text, "does not fit 32 bits", std::to_string(def));
        return std::nullopt;
    }
    if (ec != std::errc() || ptr != t.data() + t.size()) {
        Report(section, key, *text, "is not a whole number", std::to_string(def));
        return std::nullopt;
    }
    return value;
}

int ProfileReader::Int(std::string_view section, std::string_view key, int def) const {
    bool missing = false;
    return Number(section, key, def, &missing).value_or(def);
}

int ProfileReader::Switch(std::string_view section, std::string_view key, int def) const {
    return Int(section, key, def) != 0 ? 1 : 0;
}

int ProfileReader::NonNegative(std::string_view section, std::string_view key, int def) const {
    bool missing = false;
    std::optional<int> v = Number(section, key, def, &missing);
    if (!v) return def;
    if (*v < 0) {
        Report(section, key, std::to_string(*v), "is negative", std::to_string(def));
        return def;
    }
    return *v;
}

int ProfileReader::InRange(std::string_view section, std::string_view key, int def, int lo, int hi,
                           int replacement) const {
    bool missing = false;
    std::optional<int> v = Number(section, key, def, &missing);
    int value = v.value_or(def);
    if (value < lo || value > hi) {
        char why[64];
        std::snprintf(why, sizeof why, "is outside %d to %d", lo, hi);
        Report(section, key, std::to_string(value), why, std::to_string(replacement));
        return replacement;
    }
    return value;
}

std::string ProfileReader::Text(std::string_view section, std::string_view key,
                                std::string_view def) const {
    return m_Store.GetString(section, key, def);
}

std::string ProfileReader::NonEmptyText(std::string_view section, std::string_view key,
                                        std::string_view def) const {
    std::optional<std::string> text = m_Store.Find(section, key);
    if (!text) return std::string(def);
    if (Trim(*text).empty()) {
        Report(section, key, *text, "is empty", "\"" + std::string(def) + "\"");
        return std::string(def);
    }
    return *text;
}

int ScaledForSave(double value, int factor) {
    if (std::isnan(value)) return 0;
    return ClampToInt(SnapOrTruncate(value * factor));
}

int RoundedForSave(double value, int factor) {
    if (std::isnan(value)) return 0;
    return ClampToInt(std::round(value * factor));
}

int WholePartForSave(double value) {
    if (std::isnan(value)) return 0;
    return ClampToInt(SnapOrTruncate(value));
}

}  // namespace kvo::settings
