// The CONREC contouring of a gridded field.

#include "kvo/weather/grib_contours.h"

#include <algorithm>
#include <cmath>

namespace {

// CONREC's case table, by the signs (below, on, above the level) of the
// triangle's three vertices: 0 no line; 1..3 a line through two vertices;
// 4..6 through a vertex and the opposite edge; 7..9 through two edges.
constexpr int kCase[3][3][3] = {{{0, 0, 8}, {0, 2, 5}, {7, 6, 9}},
                                {{0, 3, 4}, {1, 3, 1}, {4, 3, 0}},
                                {{9, 6, 7}, {5, 2, 0}, {8, 0, 0}}};
// Corner offsets of the square, counter-clockwise from (i, j).
constexpr int kDi[4] = {0, 1, 1, 0};
// Read with kDi, the corners are (i, j), (i+1, j), (i+1, j+1), (i, j+1). They must go round the
// square, because each corner and the next one form a triangle with the centre.
constexpr int kDj[4] = {0, 0, 1, 1};

}  // namespace

// Works square by square: it reads the four corners, drops squares that cannot hold a line, then
// for each level takes the heights relative to it and sorts each triangle by the signs of its
// vertices. Pieces are handed over as found, not joined into polylines. m_X and m_Y are indexed
// without a check, so they need m_Nx and m_Ny entries.
void ConrecSegments(const ContourGrid& grid, int iLow, int iHigh, int jLow, int jHigh,
                    const std::vector<double>& levels,
                    const std::function<void(int, double, double, double, double)>& segment) {
    if (levels.empty() || !grid.m_Value) return;
    iLow = std::max(iLow, 0);
    jLow = std::max(jLow, 0);
    // A square also reads column i + 1 and row j + 1, so the last index is a corner only: with
    // m_Nx = 5 an iHigh of 9 becomes 4 and the last square starts at column 3. A range left empty
    // simply runs no loop.
    iHigh = std::min(iHigh, grid.m_Nx - 1);
    jHigh = std::min(jHigh, grid.m_Ny - 1);
    const int nc = static_cast<int>(levels.size());
    for (int j = jHigh - 1; j >= jLow; --j) {
        for (int i = iLow; i <= iHigh - 1; ++i) {
            double d[4];
            bool present = true;
            for (int c = 0; c < 4 && present; ++c)
                present = grid.m_Value(i + kDi[c], j + kDj[c], d[c]);
            // The read stops at the first missing corner, leaving later entries of d unset, so
            // this must come before they are used.
            if (!present) continue;
            const double dmin = std::min(std::min(d[0], d[1]), std::min(d[2], d[3]));
            const double dmax = std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
            // Looks at the first and last level only, which is why the levels must rise.
            if (dmax < levels.front() || dmin > levels[static_cast<size_t>(nc - 1)]) continue;
            if (dmax - dmin > grid.m_MaxSpan) continue;
            for (int k = 0; k < nc; ++k) {
                const double z = levels[static_cast<size_t>(k)];
                // Both ends count as inside, so a level that just touches a corner still reaches
                // the case table.
                if (z < dmin || z > dmax) continue;
                // Vertex 0 is the centre, 1..4 the corners.
                double h[5], xh[5], yh[5];
                int sh[5];
                for (int m = 1; m <= 4; ++m) {
                    h[m] = d[m - 1] - z;
                    xh[m] = grid.m_X[static_cast<size_t>(i + kDi[m - 1])];
                    yh[m] = grid.m_Y[static_cast<size_t>(j + kDj[m - 1])];
                }
                // The mean of the corner heights less z equals the centre's height less z, so the
                // level is zero for all five vertices.
                h[0] = 0.25 * (h[1] + h[2] + h[3] + h[4]);
                xh[0] =
                    0.5 * (grid.m_X[static_cast<size_t>(i)] + grid.m_X[static_cast<size_t>(i + 1)]);
                yh[0] =
                    0.5 * (grid.m_Y[static_cast<size_t>(j)] + grid.m_Y[static_cast<size_t>(j + 1)]);
                for (int m = 0; m <= 4; ++m) sh[m] = h[m] > 0 ? 1 : (h[m] < 0 ? -1 : 0);
                // Where the height crosses zero between two vertices: heights -1 and 3 at x = 0
                // and 4 give (3 * 0 + 1 * 4) / 4 = 1. The table asks for this only on edges whose
                // ends have opposite signs, so the divisor is not zero.
                auto xsect = [&](int p1, int p2) {
                    return (h[p2] * xh[p1] - h[p1] * xh[p2]) / (h[p2] - h[p1]);
                };
                auto ysect = [&](int p1, int p2) {
                    return (h[p2] * yh[p1] - h[p1] * yh[p2]) / (h[p2] - h[p1]);
                };
                for (int m = 1; m <= 4; ++m) {
                    const int m1 = m, m2 = 0, m3 = m != 4 ? m + 1 : 1;
                    // Adding 1 turns the signs -1, 0, 1 into indices. Below, on, above reads
                    // kCase[0][1][2] = 5, a line from the centre to the edge between the two
                    // corners.
                    const int c = kCase[sh[m1] + 1][sh[m2] + 1][sh[m3] + 1];
                    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                    switch (c) {
                        case 0:
                            // Inside the switch, continue goes on to the next triangle and so
                            // skips the segment call.
                            continue;
                        case 1:
                            x1 = xh[m1], y1 = yh[m1], x2 = xh[m2], y2 = yh[m2];
                            break;
                        case 2:
                            x1 = xh[m2], y1 = yh[m2], x2 = xh[m3], y2 = yh[m3];
                            break;
                        case 3:
                            x1 = xh[m3], y1 = yh[m3], x2 = xh[m1], y2 = yh[m1];
                            break;
                        case 4:
                            x1 = xh[m1], y1 = yh[m1], x2 = xsect(m2, m3), y2 = ysect(m2, m3);
                            break;
                        case 5:
                            x1 = xh[m2], y1 = yh[m2], x2 = xsect(m3, m1), y2 = ysect(m3, m1);
                            break;
                        case 6:
                            x1 = xh[m3], y1 = yh[m3], x2 = xsect(m1, m2), y2 = ysect(m1, m2);
                            break;
                        case 7:
                            x1 = xsect(m1, m2), y1 = ysect(m1, m2);
                            x2 = xsect(m2, m3), y2 = ysect(m2, m3);
                            break;
                        case 8:
                            x1 = xsect(m2, m3), y1 = ysect(m2, m3);
                            x2 = xsect(m3, m1), y2 = ysect(m3, m1);
                            break;
                        case 9:
                            x1 = xsect(m3, m1), y1 = ysect(m3, m1);
                            x2 = xsect(m1, m2), y2 = ysect(m1, m2);
                            break;
                        default:
                            continue;
                    }
                    // A side lying wholly on the level is reported by the squares on both sides of
                    // it, so a receiver can get the same piece twice.
                    segment(k, x1, y1, x2, y2);
                }
            }
        }
    }
}

int MakeContourLevels(std::vector<double>& levels, double low, double high, double step) {
    levels.clear();
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0) || !std::isfinite(low) || !std::isfinite(high)) return 0;
    const double span = (high - low) / step;
    // A range too wide for its step (a damaged field) gives no lines rather
    // than millions of levels.
    if (!(span >= 1) || span > 100000) return 0;
    const int n = static_cast<int>(span);
    levels.reserve(static_cast<size_t>(n));
    // Each level is worked out from its index, so rounding does not add up; without the cast, i /
    // n would be an integer division giving 0.
    for (int i = 0; i < n; ++i) levels.push_back(static_cast<double>(i) / n * (high - low) + low);
    return n;
}
