#pragma once
// Letter case as Windows names see it: section names, keys, hardware IDs and
// file names match without regard to case. Only ASCII letters fold; other
// characters compare as they are.

#include <string>
#include <string_view>

namespace kvo::driverstore {

std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kvo::driverstore
