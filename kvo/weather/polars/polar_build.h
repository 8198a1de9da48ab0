#pragma once
// Filling the wind polar table from sailed samples: the running statistics
// of each cell, the best angles of each row (optimum search by velocity made
// good), the row summaries and the Beaufort rows derived from the knot rows.
//
// Speeds are knots, angles whole degrees of true wind angle -180..+180. The
// statistics are kept in 32-bit floats as the polar files hold them.

#include <functional>
#include <string>

#include "kvo/weather/polars/polar_table.h"

namespace kvo::polars {

// Row-record column and the three summary columns of every row.
inline constexpr int kRowRecordColumn = 361;
inline constexpr int kAllAnglesColumn = 362;
inline constexpr int kPortColumn = 363;
inline constexpr int kStarboardColumn = 364;
inline constexpr int kFirstBeaufortRow = 70;
inline constexpr int kLastBeaufortRow = 82;

// A missing value of a track point.
inline constexpr float kMissing = -99999.0f;

// The values of one past-track point that the polars read.
struct PolarSample {
    float sog = 0;  // speed over ground, knots
    float cog = 0;  // course over ground, degrees true
    float spd = 0;  // boat speed through the water, knots (0 none)
    float hdg = 0;  // heading, degrees magnetic (0 none)
    float tws = 0;  // true wind speed, knots
    float twd = 0;  // true wind direction, degrees true
    double lat = 0;
    double lon = 0;
};

// The two filters of "Create Wind Polars" and the highest speed over ground
// taken, as the text the user typed (read as a leading decimal number).
struct PolarFilters {
    bool speed = true;
    bool heading = false;
    std::string maximum_sog = "15";
};

// Reports progress of a long operation: (position, total).
using PolarProgress = std::function<void(long long position, long long total)>;

// The row addressed by a tree label: a force with `beaufort` (row 70 +
// force, 70..82), else knots (0..60).
int RowForSpeed(int value, bool beaufort);
// The row a live wind speed is shown in: its knot row (rounded), or with
// `beaufort` the row of its force.
int DisplayRow(double knots, bool beaufort);

// Whether a point passes the filters that are on. Missing wind or speed
// values never pass: they would file the point in row 0 or at a wild angle.
bool PassesFilters(const PolarSample& sample, const PolarFilters& filters);
// Files one sample (that passed the filters) in its cell when it lies within
// 30 % of the cell's mean; false when it was refused.
bool AddSample(PolarTable& table, const PolarSample& sample);

// The optimum search for one value of a row; nothing for speed 0.
void UpdateOptimum(PolarTable& table, int row, float speed, int angle);
// Zeroes the row's optimums and starts its trackers afresh (lowest 1000).
void ResetOptimumRow(PolarTable& table, int row);
// Merges one cell into the row's all-angles summary and that of its side.
void AddToRowSummaries(PolarTable& table, int row, const PolarCell& cell, bool portSide);
// Recomputes the summaries of every row and, when asked, the optimums.
void ComputeSummaries(PolarTable& table, bool withOptimums, const PolarProgress& progress = {});
// Zeroes rows 70 to 82 and their optimums.
void ClearBeaufortRows(PolarTable& table);
// Derives the Beaufort rows from the knot rows.
void BuildBeaufortRows(PolarTable& table, const PolarProgress& progress = {});

}  // namespace kvo::polars
