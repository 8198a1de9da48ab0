#pragma once
// The harmonic sum of a station: the datum plus, for every constituent,
// amplitude x node factor x cos(speed x t + equilibrium argument - epoch),
// with t the hours since 00:00 UTC of 1 January of the moment's year moved
// by the station's meridian (epochs refer to the meridian's time), and the
// year's node factors and equilibrium arguments from the harmonics file.

#include <cstdint>

#include "chartlib/tide_db.h"

namespace kvo::chartlib {

// In station units; NaN when the file's tables do not cover the moment's
// year or the station has no constituents.
double StationValue(const HarmonicsData& h, const TideStation& s, int64_t utc);

// A tide station's height above its datum in centimetres; NaN as above and
// for a stream station or a unit other than feet or metres.
double TideHeightCm(const HarmonicsData& h, const TideStation& s, int64_t utc);

struct StreamValue {
    bool ok = false;
    double knots = 0;      // rate, never negative
    double direction = 0;  // set, degrees true: flood direction when flooding
};
// A stream station's set and rate; knots squared (hydraulic currents) are
// taken back to knots with their sign.
StreamValue StreamAt(const HarmonicsData& h, const TideStation& s, int64_t utc);

// Seconds since 1970 of 00:00 UTC on a day.
int64_t UtcMidnight(int year, int month, int day);

}  // namespace kvo::chartlib
