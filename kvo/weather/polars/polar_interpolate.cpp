#include "kvo/weather/polars/polar_interpolate.h"

#include <cmath>

namespace kvo::polars {
namespace {

PolarCell& At(PolarTable& table, int row, int angle) {
    return table.Cell(row, PolarTable::PolarAngleToIndex(angle));
}

bool Filled(PolarTable& table, int row, int angle) {
    return At(table, row, angle).count != 0;
}

void FillFromRows(PolarTable& table, int row, int angle) {
    for (int below = row + 1; below <= PolarTable::kLastKnotRow; ++below) {
        const PolarCell& found = At(table, below, angle);
        if (found.count == 0) continue;
        if (found.average == 0) return;
        const float p = At(table, row - 1, angle).average;
        PolarCell& cell = At(table, row, angle);
        cell.average = p + (found.average - p) / float(below - row + 1);
        cell.count = kMarkFromRows;
        return;
    }
}

void FillGap(PolarTable& table, int row, int anchor, int last) {
    double v = At(table, row, anchor).average;
    double step;
    int mark;
    if (anchor < 0 && last > 0) {
        step = -v / std::abs(anchor);
        mark = kMarkHeadToWind;
    } else {
        step = (At(table, row, last + 1).average - v) / double(last - anchor + 1);
        mark = kMarkAlongRow;
    }
    for (int i = anchor + 1; i <= last; ++i) {
        if (i == 1) step = -step;
        v += step;
        PolarCell& cell = At(table, row, i);
        cell.average = float(std::fabs(v));
        cell.count = mark;
    }
}

// The cells after a row's last filled angle fall linearly from it to 0 at
// 179; the measured cell itself keeps its value and count.
void FillTail(PolarTable& table, int row, int anchor) {
    const double v = At(table, row, anchor).average;
    const int span = std::abs(179 - anchor);
    const double step = v / (span == 0 ? 2 : span);
    for (int i = anchor + 1; i <= 179; ++i) {
        PolarCell& cell = At(table, row, i);
        cell.average = float(std::fmax(0.0, v - step * (i - anchor)));
        cell.count = kMarkTail;
    }
}

void Pass2Row(PolarTable& table, int row) {
    int anchor = 0;
    bool anchored = false;
    for (int a = -180; a <= 179; ++a) {
        const bool here = Filled(table, row, a), next = Filled(table, row, a + 1);
        if (here && !next) {
            anchor = a;
            anchored = true;
        } else if (!here && next && anchored) {
            FillGap(table, row, anchor, a);
        }
        if (a == 179 && !here && !next && anchored) FillTail(table, row, anchor);
    }
}

}  // namespace

void InterpolatePass1(PolarTable& table, const PolarProgress& progress) {
    for (int row = 0; row <= PolarTable::kLastKnotRow; ++row) {
        if (progress) progress(row, PolarTable::kLastKnotRow + 1);
        PolarCell& minus = At(table, row, -180);
        const PolarCell& plus = At(table, row, 180);
        if (minus.count == 0 && plus.average != 0) {
            minus.average = plus.average;
            minus.count = kMarkMirrored;
        }
        int filled = 0;
        for (int a = -180; a <= 180 && filled < 2; ++a) filled += Filled(table, row, a);
        if (filled >= 2 || row == 0) continue;
        for (int a = -180; a <= 180; ++a)
            if (!Filled(table, row, a)) FillFromRows(table, row, a);
    }
}

void InterpolatePass2(PolarTable& table, const PolarProgress& progress) {
    InterpolatePass1(table, progress);
    for (int row = 0; row <= PolarTable::kLastKnotRow; ++row) {
        if (progress) progress(row, PolarTable::kLastKnotRow + 1);
        Pass2Row(table, row);
    }
}

}  // namespace kvo::polars
