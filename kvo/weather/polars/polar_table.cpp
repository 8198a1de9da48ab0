#include "kvo/weather/polars/polar_table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kvo/core/util/utils.h"

// 83 x 365 cells and the 83 optimum rows: about 850 kB, allocated once so
// that a form holding the table stays small wherever it lives.
struct PolarTable::Block {
    PolarCell cells[kRows][kColumns];
    PolarOptimumRow optimums[kRows];
};

namespace {

const PolarCell kEmptyCell{};
const PolarOptimumRow kNoOptimum{};

bool InTable(int row, int column) {
    return row >= 0 && row < PolarTable::kRows && column >= 0 && column < PolarTable::kColumns;
}

}  // namespace

PolarTable::PolarTable() : m_Block(std::make_unique<Block>()) {}

PolarTable::~PolarTable() = default;

int PolarTable::PolarAngleToIndex(int angle) {
    if (angle < -180) return 0;
    if (angle > 180) return kLastAngleColumn;
    return angle + 180;
}

int PolarTable::KnotRow(double knots) {
    if (!std::isfinite(knots) || knots <= 0) return 0;
    if (knots >= kLastKnotRow) return kLastKnotRow;
    return CUtils::RoundToInt(knots);
}

int PolarTable::TrueWindAngle(double course_over_ground, double true_wind_direction) {
    double a = course_over_ground - true_wind_direction;
    if (!std::isfinite(a)) return 0;
    a = CUtils::ReduceAngle(a);
    if (a > 180.0) a -= 360.0;
    return CUtils::RoundToInt(a);
}

const PolarCell& PolarTable::Cell(int row, int column) const {
    return InTable(row, column) ? m_Block->cells[row][column] : kEmptyCell;
}

PolarCell& PolarTable::Cell(int row, int column) {
    return m_Block->cells[std::clamp(row, 0, kRows - 1)][std::clamp(column, 0, kColumns - 1)];
}

const PolarOptimumRow& PolarTable::Optimum(int row) const {
    return row >= 0 && row < kRows ? m_Block->optimums[row] : kNoOptimum;
}

PolarOptimumRow& PolarTable::Optimum(int row) {
    return m_Block->optimums[std::clamp(row, 0, kRows - 1)];
}

PolarOptimum PolarTable::OptimumFor(const PolarOptimumRow& row, int true_wind_angle) {
    const bool upwind = std::abs(true_wind_angle) <= 90;
    if (true_wind_angle >= 0)
        return upwind ? PolarOptimum{row.starboard_upwind_speed, row.starboard_upwind_angle}
                      : PolarOptimum{row.starboard_downwind_speed, row.starboard_downwind_angle};
    return upwind ? PolarOptimum{row.port_upwind_speed, row.port_upwind_angle}
                  : PolarOptimum{row.port_downwind_speed, row.port_downwind_angle};
}

void PolarTable::ClearTable() {
    for (auto& row : m_Block->cells) std::fill(std::begin(row), std::end(row), PolarCell{});
    std::fill(std::begin(m_Block->optimums), std::end(m_Block->optimums), PolarOptimumRow{});
}

void PolarTable::CopyFrom(const PolarTable& other) {
    if (&other != this) *m_Block = *other.m_Block;
}
