#pragma once
// The encodings of the settings in the profile, shared by every settings
// reader and writer: switches (0/1), raw integers, scaled fractions (tenths,
// hundredths, thousandths) and texts.
//
// Reading: a missing value gives the default quietly, as a fresh profile
// does. A value that is present but empty, not a whole number, too large for
// 32 bits or outside the range the setting allows gives the default (or the
// setting's own replacement) and one trace line naming the section, key, the
// text found and the value used, so a damaged profile never stops the start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/profile/profile_store.h"

namespace kvo::settings {

class ProfileReader {
  public:
    // `who` begins each trace line ("LoadSettings", "LoadFuelSettings").
    ProfileReader(const kvo::profile::ProfileStore& store, const char* who)
        : m_Store(store), m_Who(who) {}

    // A signed 32-bit integer stored unchanged.
    int Int(std::string_view section, std::string_view key, int def) const;
    // 0 when zero, 1 for any other number.
    int Switch(std::string_view section, std::string_view key, int def) const;
    // An integer that must not be negative (scaled values read as unsigned
    // numbers, counts, indexes): a negative one gives `def`.
    int NonNegative(std::string_view section, std::string_view key, int def) const;
    // An integer within [lo, hi]; outside it gives `replacement`.
    int InRange(std::string_view section, std::string_view key, int def, int lo, int hi,
                int replacement) const;
    // Text stored unchanged; missing gives `def`, an empty text stays empty.
    std::string Text(std::string_view section, std::string_view key, std::string_view def) const;
    // Text that must not be empty: empty gives `def` with a trace line.
    std::string NonEmptyText(std::string_view section, std::string_view key,
                             std::string_view def) const;

    // Writes the trace line for a value that was replaced.
    void Report(std::string_view section, std::string_view key, std::string_view found,
                const char* why, const std::string& used) const;

    const kvo::profile::ProfileStore& store() const { return m_Store; }

  private:
    // The stored whole number; nothing (after a trace line) when the value
    // is present but unusable; `missing` set when absent.
    std::optional<int> Number(std::string_view section, std::string_view key, int def,
                              bool* missing) const;

    const kvo::profile::ProfileStore& m_Store;
    const char* m_Who;
};

// A fraction as a stored number of 1/factor units: truncated toward zero,
// except that a value within a few float steps of a whole number of units is
// taken as that number. A value loaded from 5 hundredths (0.05f, slightly
// below or above 0.05) therefore saves as 5 again, while 6.499 knots saves as
// 649 and 0.75 as 7 tenths. NaN saves as 0; values beyond 32 bits are clamped.
int ScaledForSave(double value, int factor);

// A fraction as a stored number of 1/factor units, rounded to the nearest.
int RoundedForSave(double value, int factor);

// The whole part of a value (truncated toward zero, with the same tolerance
// for float steps as ScaledForSave), e.g. a 45.7 degree angle gives 45.
int WholePartForSave(double value);

}  // namespace kvo::settings
