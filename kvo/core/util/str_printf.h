#pragma once
// printf-style formatting into a std::string (g++ 12 has no std::format).

#include <string>

std::string StrPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
