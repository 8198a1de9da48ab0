#pragma once
// Numbers in the edit boxes of the dialogs' forms: the text an edit shows
// for a value, and the value of what the user typed.

#include <optional>
#include <string>

namespace kvo::forms {

// What the user is told when an edit does not hold a number.
inline constexpr const char* kEnterNumber = "Please enter a number.";
inline constexpr const char* kEnterInteger = "Please enter an integer.";

// The shortest text of at most `digits` significant digits: 10, 0.5, 12.5,
// 0.001. Float thresholds show six, as they hold no more.
std::string NumberText(double value, int digits = 6);

// The value of a text that is one finite number (blanks around it allowed);
// nothing for an empty text, trailing letters or an overflow.
std::optional<double> ParseNumber(const std::string& text);
std::optional<int> ParseInteger(const std::string& text);

}  // namespace kvo::forms
