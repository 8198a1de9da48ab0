#pragma once
// Pieces of the track line shared by its writer, its reader and their tests.

#include <cstdint>
#include <string>
#include <string_view>

namespace kvo::pasttrack {

// Column 1: the UTC calendar text of t, "%a %b %d %H:%M.%S %Y" with English
// names (24 characters for years 1000 to 9999); `beforeSeconds` ':' gives the
// "%a %b %d %H:%M:%S %Y" form of the log's closing line.
void AppendUtcColumnText(std::string& out, int64_t t, char beforeSeconds = '.');
// The inverse: the calendar fields at their fixed places, the year running
// to the end of the text, read as UTC (an unknown month name reads as
// January).
int64_t UtcFromColumnText(std::string_view text);
// A time whose year lies in 1000 to 9999: the only years the first column
// has room for, and far beyond any real track either way.
bool IsPlausibleTrackTime(int64_t t);
// A LAT or LNG column in degrees; the written form directly, any other form
// through the position text parser (with its failure values).
double ParseTrackCoordinate(std::string_view text);
// A number read from a file into a float field: NaN gives 0, values beyond
// the float range the largest float of their sign.
float ToFloatClamped(double v);

}  // namespace kvo::pasttrack
