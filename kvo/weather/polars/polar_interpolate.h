#pragma once
// Filling the holes of a polar built from one voyage, in the knot rows
// 0..60: pass 1 fills nearly empty rows from the rows above and below, pass
// 2 fills the gaps along the angles of each row. Filled cells carry a mark
// in their count instead of a sample count. Summaries are left to the
// caller.

#include "kvo/weather/polars/polar_build.h"
#include "kvo/weather/polars/polar_table.h"

namespace kvo::polars {

// Count marks of interpolated cells.
inline constexpr int kMarkMirrored = 9997;    // -180 copied from +180
inline constexpr int kMarkFromRows = 6;       // from the rows above and below
inline constexpr int kMarkAlongRow = 9999;    // between two filled angles
inline constexpr int kMarkHeadToWind = 9996;  // across head to wind
inline constexpr int kMarkTail = 4;           // after a row's last filled angle

void InterpolatePass1(PolarTable& table, const PolarProgress& progress = {});
// Runs pass 1 first.
void InterpolatePass2(PolarTable& table, const PolarProgress& progress = {});

}  // namespace kvo::polars
