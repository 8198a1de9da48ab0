#include "kvo/weather/polars/polar_build.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kvo/core/util/utils.h"

namespace kvo::polars {
namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
// Speed over ground and boat speed may differ by this much (knots), heading
// and course by this much (degrees), before the filters drop a point.
constexpr float kSpeedTolerance = 1.9f;
constexpr float kHeadingTolerance = 1.9f;
constexpr float kSlowestSog = 1.9f;

bool Missing(float value) {
    return value <= kMissing || !std::isfinite(value);
}

// The VMG trackers of a side live in the row record's spare words.
float& Lowest(PolarCell& record, bool starboard) {
    return starboard ? record.merge_count : record.minimum;
}
float& Highest(PolarCell& record, bool starboard) {
    return starboard ? record.sum_of_squares : record.maximum;
}

void MergeMinimum(float& into, float value) {
    if (value != 0 && (into == 0 || into > value)) into = value;
}

void RunningMean(PolarCell& into, const PolarCell& cell) {
    const float k = into.merge_count;
    into.average = (k * into.average + cell.average) / (k + 1);
    into.deviation = (k * into.deviation + cell.deviation) / (k + 1);
    into.merge_count = k + 1;
}

}  // namespace

int RowForSpeed(int value, bool beaufort) {
    if (beaufort) return std::clamp(kFirstBeaufortRow + value, kFirstBeaufortRow, kLastBeaufortRow);
    return std::clamp(value, 0, PolarTable::kLastKnotRow);
}

int DisplayRow(double knots, bool beaufort) {
    if (beaufort) return kFirstBeaufortRow + CUtils::BeaufortForce(float(knots));
    return PolarTable::KnotRow(knots);
}

bool PassesFilters(const PolarSample& s, const PolarFilters& filters) {
    if (Missing(s.sog) || Missing(s.tws) || Missing(s.twd) || Missing(s.cog)) return false;
    if (filters.speed) {
        const float maximum = float(std::atof(filters.maximum_sog.c_str()));
        const float spd = Missing(s.spd) ? 0.0f : s.spd;
        if (maximum < s.sog || maximum < spd || s.sog < kSlowestSog) return false;
        if (spd != 0 && std::fabs(spd - s.sog) > kSpeedTolerance) return false;
    }
    if (filters.heading && !Missing(s.hdg) && s.hdg != 0) {
        const double trueHeading = CUtils::MagneticToTrue(s.hdg, float(s.lat), float(s.lon), 0.0f);
        // Folded, so 359 and 1 are 2 degrees apart.
        double difference = std::remainder(trueHeading - s.cog, 360.0);
        if (std::fabs(difference) > kHeadingTolerance) return false;
    }
    return true;
}

bool AddSample(PolarTable& table, const PolarSample& s) {
    const int row = PolarTable::KnotRow(s.tws);
    const int angle = PolarTable::TrueWindAngle(s.cog, s.twd);
    PolarCell& cell = table.Cell(row, PolarTable::PolarAngleToIndex(angle));
    const float x = s.sog;
    if (cell.average != 0 && !(x >= 0.7f * cell.average && x <= 1.3f * cell.average)) return false;
    const float d = x - cell.average;
    const int32_t count = cell.count + 1;
    const float average = cell.average + d / float(count);
    const float squares = cell.sum_of_squares + (x - average) * d;
    if (x != 0) {
        if (cell.minimum == 0 || x < cell.minimum) cell.minimum = x;
        if (x > cell.maximum) cell.maximum = x;
    }
    UpdateOptimum(table, row, average, angle);
    cell.count = count;
    cell.average = average;
    cell.sum_of_squares = squares;
    cell.deviation = std::sqrt(squares / float(count));
    PolarCell& record = table.Cell(row, kRowRecordColumn);
    record.count += 1;
    const float n = float(record.count);
    record.deviation = ((n - 1) * record.deviation + cell.deviation) / n;
    return true;
}

void UpdateOptimum(PolarTable& table, int row, float speed, int angle) {
    if (speed == 0) return;
    const double vmg = double(speed) * std::cos(angle * kDegreesToRadians);
    const bool starboard = angle >= 0;
    PolarCell& record = table.Cell(row, kRowRecordColumn);
    float& lowest = Lowest(record, starboard);
    float& highest = Highest(record, starboard);
    if (vmg <= lowest) lowest = float(vmg);
    if (vmg >= highest) highest = float(vmg);
    const long long key = static_cast<long long>(vmg * 100000);
    PolarOptimumRow& best = table.Optimum(row);
    if (static_cast<long long>(double(lowest) * 100000) == key) {
        (starboard ? best.starboard_downwind_speed : best.port_downwind_speed) = speed;
        (starboard ? best.starboard_downwind_angle : best.port_downwind_angle) = angle;
    }
    if (static_cast<long long>(double(highest) * 100000) == key) {
        (starboard ? best.starboard_upwind_speed : best.port_upwind_speed) = speed;
        (starboard ? best.starboard_upwind_angle : best.port_upwind_angle) = angle;
    }
}

void ResetOptimumRow(PolarTable& table, int row) {
    table.Optimum(row) = PolarOptimumRow{};
    PolarCell& record = table.Cell(row, kRowRecordColumn);
    Lowest(record, false) = Lowest(record, true) = 1000.0f;
    Highest(record, false) = Highest(record, true) = 0.0f;
}

void AddToRowSummaries(PolarTable& table, int row, const PolarCell& cell, bool portSide) {
    for (int column : {kAllAnglesColumn, portSide ? kPortColumn : kStarboardColumn}) {
        PolarCell& summary = table.Cell(row, column);
        MergeMinimum(summary.minimum, cell.minimum);
        if (cell.maximum != 0 && cell.maximum >= summary.maximum) summary.maximum = cell.maximum;
        summary.count += cell.count;
        RunningMean(summary, cell);
    }
}

void ComputeSummaries(PolarTable& table, bool withOptimums, const PolarProgress& progress) {
    for (int row = 0; row < PolarTable::kRows; ++row) {
        if (progress) progress(row, PolarTable::kRows - 1);
        for (int column : {kAllAnglesColumn, kPortColumn, kStarboardColumn})
            table.Cell(row, column) = PolarCell{};
        if (withOptimums) ResetOptimumRow(table, row);
        for (int angle = -180; angle <= 180; ++angle) {
            PolarCell& cell = table.Cell(row, PolarTable::PolarAngleToIndex(angle));
            if (cell.average != 0) {
                if (cell.minimum == 0 || cell.minimum > cell.average) cell.minimum = cell.average;
                if (cell.maximum < cell.average) cell.maximum = cell.average;
            }
            AddToRowSummaries(table, row, cell, angle < 0);
            if (withOptimums) UpdateOptimum(table, row, cell.average, angle);
        }
    }
}

void ClearBeaufortRows(PolarTable& table) {
    for (int row = kFirstBeaufortRow; row <= kLastBeaufortRow; ++row) {
        for (int column = 0; column < PolarTable::kColumns; ++column)
            table.Cell(row, column) = PolarCell{};
        table.Optimum(row) = PolarOptimumRow{};
    }
}

void BuildBeaufortRows(PolarTable& table, const PolarProgress& progress) {
    ClearBeaufortRows(table);
    for (int r = 0; r <= PolarTable::kLastKnotRow; ++r) {
        if (progress) progress(r, PolarTable::kLastKnotRow + 1);
        const int force = CUtils::BeaufortForce(float(r));
        const int beaufortRow = kFirstBeaufortRow + force;
        const bool lastOfForce =
            r == PolarTable::kLastKnotRow || CUtils::BeaufortForce(float(r + 1)) == force + 1;
        for (int angle = -180; angle <= 180; ++angle) {
            const int column = PolarTable::PolarAngleToIndex(angle);
            const PolarCell& knot = table.Cell(r, column);
            PolarCell& merged = table.Cell(beaufortRow, column);
            MergeMinimum(merged.minimum, knot.minimum);
            if (knot.maximum != 0) merged.maximum = std::max(merged.maximum, knot.maximum);
            merged.count += knot.count;
            RunningMean(merged, knot);
            UpdateOptimum(table, beaufortRow, knot.average, angle);
            if (lastOfForce) AddToRowSummaries(table, beaufortRow, merged, angle < 0);
        }
    }
}

}  // namespace kvo::polars
