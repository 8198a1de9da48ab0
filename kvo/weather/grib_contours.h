#pragma once
// Contour lines of a field on a rectangular grid by the CONREC algorithm
// (Paul Bourke, 1987): each square of four neighbouring grid points is cut
// into four triangles about its centre (the mean of the corners), and each
// triangle gives at most one straight segment per level, its ends found by
// linear interpolation along the triangle's edges. Exact for a field that
// is linear on each triangle; elsewhere the lines lie within the grid's
// interpolation error of the true ones.
//
// Used by the GRIB isobars and wave-height lines (x = longitude, y =
// latitude) and by the magnetic-variation overlay.

#include <cmath>
#include <functional>
#include <vector>

struct ContourGrid {
    int m_Nx = 0, m_Ny = 0;
    std::vector<double> m_X;  // m_Nx column positions
    std::vector<double> m_Y;  // m_Ny row positions
    // Value of column i, row j; false when the point has no value (its
    // squares give no lines).
    std::function<bool(int i, int j, double& value)> m_Value;
    // Squares whose corners differ by more than this give no lines: the
    // field jumps there (an angle wrapping round from +180 to -180) and
    // lines across the jump would be false.
    double m_MaxSpan = HUGE_VAL;
};

// Calls `segment` for every piece of every level, with the level's index
// and the two ends. Squares run over rows j from `jHigh` - 1 down to
// `jLow` and columns i from `iLow` to `iHigh` - 1; levels are in rising order.
void ConrecSegments(
    const ContourGrid& grid, int iLow, int iHigh, int jLow, int jHigh,
    const std::vector<double>& levels,
    const std::function<void(int level, double x1, double y1, double x2, double y2)>& segment);

// Levels from `low` in steps of `step` below `high`: n = trunc((high - low) /
// step) levels, level i = i / n x (high - low) + low; none when n < 1.
// Returns the count.
int MakeContourLevels(std::vector<double>& levels, double low, double high, double step);
