#pragma once
// The wind polar table's files: the polar text file ("!polars.txt",
// "P_<name>.PLR": a row line and 361 cell lines for each knot row 1 to 60),
// the tab-separated speed table of routing programs (imported from ".pol"
// files) and the export for DuzSea ("KVO2DUZSEA.POL").
//
// Lines are written with CR LF and read with or without the CR; numbers are
// read as leading decimal numbers with a point, 0 where a field holds none.
// A file that cannot be read or written is said in `error` (with its name)
// and the operation returns 0; a failed load leaves the table as it was.

#include <string>
#include <string_view>

#include "kvo/weather/polars/polar_build.h"
#include "kvo/weather/polars/polar_table.h"

namespace kvo::polars {

inline constexpr const char* kPolarFolder = "PastTracks/Polars/";
inline constexpr const char* kDefaultPolarFile = "!polars.txt";
inline constexpr const char* kDuzSeaFile = "KVO2DUZSEA.POL";
// The address the DuzSea export names as its maker's.
inline constexpr const char* kMakerAddress = "https://tidewisp.example.org";

// "TWS=07  Optimals: STBD UpW:spd=..." (prefix "TWS=" or "F" for a force).
std::string FormatRowLine(const std::string& prefix, int row, const PolarOptimumRow& best);
// "  +045 #0012 avg:5.000 min:4.000 duz:6.000 stdev:0.500".
std::string FormatCellLine(int angle, const PolarCell& cell);

// One line of a polar file as read.
struct PolarLine {
    enum Kind { kIgnored, kCell, kRow } kind = kIgnored;
    int angle = 0;  // cell lines
    PolarCell cell;
    int row = 0;  // row lines, clamped to the knot rows
    PolarOptimumRow best;
};
PolarLine ParsePolarLine(std::string_view line);

// The whole polar file text of the table's knot rows 1 to 60.
std::string PolarFileText(const PolarTable& table);
// Writes the polar file, created when missing; 0 when the path is empty or
// the file could not be written.
int SavePolarFile(const PolarTable& table, const std::string& path, std::string* error);
// Replaces the table by the file's rows and rebuilds the Beaufort rows; 0
// when the path is empty or the file cannot be read (the table is then as
// it was). Cell lines before the first row line belong to no row and are
// dropped.
int LoadPolarFile(PolarTable& table, const std::string& path, std::string* error,
                  const PolarProgress& progress = {});

// The speed-table importer's state for one file: the wind speeds of its
// header (at most 61; an import starts with none).
struct SpeedTableReader {
    static constexpr int kMaxSpeeds = 61;
    double speeds[kMaxSpeeds] = {};
    int speed_count = 0;
    // 1 for a header or data line, 0 for a line ignored. Data fields beyond
    // the header's speeds are ignored.
    int ParseTableLine(PolarTable& table, std::string_view line);
};
// Fills the table from a speed table, interpolates it and computes the
// summaries with optimums; 0 when the path is empty or the file cannot be
// read (the table is then as it was). The caller saves the polar.
int ImportTableFile(PolarTable& table, const std::string& path, std::string* error,
                    const PolarProgress& progress = {});

// The export's text: the averages of the two sides of each angle, only the
// sides that hold data counted.
std::string DuzSeaText(const PolarTable& table);
// Writes it to `path`, or to the default file of the data root when empty;
// 0 when it could not be written.
int ExportDuzSea(const PolarTable& table, const std::string& path, std::string* error);

// The polar folder below the data root, with its trailing '/'.
std::string PolarFolder();

}  // namespace kvo::polars
