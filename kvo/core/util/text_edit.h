#pragma once
// Editing texts in place.

#include <string>
#include <string_view>

// Every occurrence of `from` (not empty) by `to`, left to right; what `to`
// brings in is not searched again.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to);
