#pragma once
// The boat's wind polar table: how fast the boat sails at each true wind
// speed (rows) and true wind angle (columns), with the best upwind and
// downwind angle of each row. There is one table in the program, held by
// the PastTrack Settings form; it is all zero until polars are loaded, and
// the wind dial reads it live.
//
// True wind angles here are whole degrees -180..+180 as the table is
// filled: course over ground minus true wind direction, folded and rounded;
// 0..+180 is the starboard side, upwind means |angle| <= 90.

#include <cstdint>
#include <memory>

// One cell: the samples of a wind speed and angle. Seven 32-bit words, as
// the polar files keep them.
struct PolarCell {
    int32_t count = 0;  // samples taken; marks of filled-in cells instead
    float average = 0;  // mean boat speed, knots; 0 = nothing known
    float minimum = 0;
    float maximum = 0;
    float deviation = 0;
    float merge_count = 0;
    float sum_of_squares = 0;
};
static_assert(sizeof(PolarCell) == 28);

// The best angles of one row: speed (knots) and true wind angle of each
// side's best progress towards and away from the wind. All zero: unknown.
struct PolarOptimumRow {
    float port_upwind_speed = 0;
    int32_t port_upwind_angle = 0;
    float port_downwind_speed = 0;
    int32_t port_downwind_angle = 0;
    float starboard_upwind_speed = 0;
    int32_t starboard_upwind_angle = 0;
    float starboard_downwind_speed = 0;
    int32_t starboard_downwind_angle = 0;
};
static_assert(sizeof(PolarOptimumRow) == 32);

// One of the four optimum pairs of a row.
struct PolarOptimum {
    float speed = 0;
    int angle = 0;
};

class PolarTable {
  public:
    // Rows 0..60 are whole knots of true wind (60 holds 60 kn and more),
    // 61..69 are unused, 70..82 the Beaufort forces 0..12.
    static constexpr int kRows = 83;
    static constexpr int kLastKnotRow = 60;
    // Columns 0..360 are the angles -180..+180; 361..364 the row's record
    // and its summaries.
    static constexpr int kColumns = 365;
    static constexpr int kLastAngleColumn = 360;

    // The whole table in one block, all zero.
    PolarTable();
    ~PolarTable();
    PolarTable(const PolarTable&) = delete;
    PolarTable& operator=(const PolarTable&) = delete;

    // Column of a true wind angle: below -180 column 0, above 180 column 360.
    static int PolarAngleToIndex(int angle);
    // Knot row of a wind speed: rounded half away from zero, kept within
    // 0..60 (a speed that is no number counts as calm).
    static int KnotRow(double knots);
    // The true wind angle of live data as the table's columns count it.
    static int TrueWindAngle(double course_over_ground, double true_wind_direction);

    // Out-of-range rows and columns give an empty cell (reading) or are
    // clamped into the table (writing), so no access leaves the block.
    const PolarCell& Cell(int row, int column) const;
    PolarCell& Cell(int row, int column);
    const PolarOptimumRow& Optimum(int row) const;
    PolarOptimumRow& Optimum(int row);
    // The pair of one side and direction of a row: starboard for angles of
    // 0 and more, upwind for |angle| <= 90.
    static PolarOptimum OptimumFor(const PolarOptimumRow& row, int true_wind_angle);

    // Every cell and optimum row back to zero.
    void ClearTable();
    // Long operations fill a second table; its block then takes the live
    // one's place at once, where the wind dial reads it.
    void Swap(PolarTable& other) noexcept { m_Block.swap(other.m_Block); }
    // Every cell and optimum row of `other`, into this table's own block.
    void CopyFrom(const PolarTable& other);

  private:
    struct Block;
    std::unique_ptr<Block> m_Block;
};
