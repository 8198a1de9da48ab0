/*
 * Stores the polar table as text and reads it back, and also imports and exports tab-separated
 * speed tables. Both readers load the whole file first, clear the table only once that has worked,
 * then go through it line by line. In a polar file a row line sets the wind speed for the cell
 * lines after it; in a speed table a header line sets the speeds of the columns below. Derived
 * data is built after the last line. The functions that take a path return 1 on success and 0 on
 * failure.
 */
#include "kvo/weather/polars/polar_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "kvo/core/util/atomic_file.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/polars/polar_interpolate.h"

namespace kvo::polars {
namespace {

// A polar file is about 1.3 MB and a speed table much less: anything far
// larger is no such file, and is refused before it is read into memory.
constexpr long long kLargestFile = 32LL * 1024 * 1024;

// The leading decimal number of `text` after `at` (0 when there is none).
double Number(std::string_view text, size_t at = 0) {
    if (at >= text.size()) return 0;
    // A string_view has no terminating zero, so a short piece is copied for atof, which stops at
    // the first character that is not part of the number.
    std::string part(text.substr(at, 40));
    return std::atof(part.c_str());
}

int Integer(std::string_view text, size_t at = 0) {
    if (at >= text.size()) return 0;
    std::string part(text.substr(at, 20));
    // Base 10 is given so that zero-padded values such as "012" read as 12 and not as octal.
    return int(std::strtol(part.c_str(), nullptr, 10));
}

// The value after `key`, searched from `*from`; moves `*from` past the key.
bool After(std::string_view text, std::string_view key, size_t* from, double* value) {
    // Searching onward from `*from` lets a caller step through keys that occur several times in a
    // line. When the key is absent, both the position and the value stay as they were.
    const size_t at = text.find(key, *from);
    if (at == std::string_view::npos) return false;
    *from = at + key.size();
    *value = Number(text, *from);
    return true;
}

std::string_view WithoutCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool ReadWholeFile(const std::string& path, std::string* text, std::string* error) {
    struct stat st {};
    std::ifstream in(path, std::ios::binary);
    // Opening alone proves little, since a directory can be opened too on some systems; only a
    // regular file is accepted.
    if (!in || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = StrPrintf("%s could not be opened.", path.c_str());
        return false;
    }
    if (st.st_size > kLargestFile) {
        if (error) *error = StrPrintf("%s is too large for a polar file.", path.c_str());
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    // The input stream is tested, not the output: copying an empty file marks the output as
    // failed, yet it is a valid read that gives an empty text.
    if (in.bad()) {
        if (error) *error = StrPrintf("%s could not be read.", path.c_str());
        return false;
    }
    *text = all.str();
    return true;
}

// Calls `each` with every line of `text` and the byte position after it.
template <class Each>
void ForEachLine(const std::string& text, Each each) {
    // The last line is passed on even without a newline. For "a\r\nb" the calls are "a" with 2 and
    // "b" with 4. The views point into `text` and are valid only as long as it is.
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        each(WithoutCr(std::string_view(text).substr(at, end - at)), end);
        at = end + 1;
    }
}

// The sign counts towards the width: 5 becomes "005", -5 becomes "-05" and -120 stays four
// characters long.
std::string Angle3(int angle) {
    return StrPrintf("%03i", angle);
}

}  // namespace

// ParsePolarLine looks for these same words in this same order, so the two must change together.
// Speeds keep one decimal only, so finer values do not survive a save and load.
std::string FormatRowLine(const std::string& prefix, int row, const PolarOptimumRow& b) {
    return StrPrintf(
        "%s%02i  Optimals: STBD UpW:spd=%.1f,angle=%s DnW:spd=%.1f,angle=%s "
        "PORT UpW:spd=%.1f,angle=%s DnW:spd=%.1f,angle=%s",
        prefix.c_str(), row, b.starboard_upwind_speed, Angle3(b.starboard_upwind_angle).c_str(),
        b.starboard_downwind_speed, Angle3(b.starboard_downwind_angle).c_str(), b.port_upwind_speed,
        Angle3(b.port_upwind_angle).c_str(), b.port_downwind_speed,
        Angle3(b.port_downwind_angle).c_str());
}

// The sign is always written, as in "+045" or "-045". The '#' before the count is what tells a
// cell line from a row line when it is read back.
std::string FormatCellLine(int angle, const PolarCell& c) {
    return StrPrintf("  %+04i #%04i avg:%.3f min:%.3f duz:%.3f stdev:%.3f", angle, c.count,
                     c.average, c.minimum, c.maximum, c.deviation);
}

// Each early return leaves the kind as it was constructed; it is set to a cell or row only after
// every field has been found, so a broken line is not taken for data.
PolarLine ParsePolarLine(std::string_view line) {
    PolarLine out;
    line = WithoutCr(line);
    if (line.empty() || line[0] == '#') return out;
    // Row lines contain no '#', so one after the first character marks a cell line. One at the
    // very start was dropped above as a remark.
    if (line.find('#') != std::string_view::npos) {
        const size_t hash = line.find('#', 1);
        if (hash == std::string_view::npos) return out;
        out.angle = Integer(line.substr(1, 8));
        out.cell.count = Integer(line, hash + 1);
        size_t from = hash;
        double average = 0, minimum = 0, maximum = 0, deviation = 0;
        // The four keys must appear in this order after the count; a missing one rejects the line.
        if (!After(line, "avg:", &from, &average) || !After(line, "min:", &from, &minimum) ||
            !After(line, "duz:", &from, &maximum) || !After(line, "stdev:", &from, &deviation))
            return out;
        out.cell.average = float(average);
        out.cell.minimum = float(minimum);
        out.cell.maximum = float(maximum);
        out.cell.deviation = float(deviation);
        // Keeps a wild angle from reaching outside the table when the caller turns it into a
        // column.
        out.angle = std::clamp(out.angle, -180, 180);
        out.kind = PolarLine::kCell;
        return out;
    }
    if (line.substr(0, 3) != "TWS") return out;
    size_t from = 0;
    double row = 0;
    if (!After(line, "TWS=", &from, &row)) return out;
    // At most three characters are read and the result is clamped, so the row is a usable index
    // whatever the file says.
    out.row = std::clamp(Integer(line.substr(from, 3)), 0, PolarTable::kLastKnotRow);
    double v[8] = {};
    const char* keys[8] = {"STBD UpW:spd=", ",angle=", "DnW:spd=", ",angle=",
                           "PORT UpW:spd=", ",angle=", "DnW:spd=", ",angle="};
    // "DnW:spd=" and ",angle=" occur more than once, and only the search from the previous key
    // onwards assigns each value to its side.
    for (int i = 0; i < 8; ++i)
        if (!After(line, keys[i], &from, &v[i])) return out;
    PolarOptimumRow& b = out.best;
    b.starboard_upwind_speed = float(v[0]);
    b.starboard_upwind_angle = int(v[1]);
    b.starboard_downwind_speed = float(v[2]);
    b.starboard_downwind_angle = int(v[3]);
    b.port_upwind_speed = float(v[4]);
    b.port_upwind_angle = int(v[5]);
    b.port_downwind_speed = float(v[6]);
    b.port_downwind_angle = int(v[7]);
    out.kind = PolarLine::kRow;
    return out;
}

std::string PolarFileText(const PolarTable& table) {
    std::string text;
    // Room for 60 rows of 362 lines, a row line and 361 cells, at 60 bytes each: 1,303,200 bytes,
    // which avoids repeated growing.
    text.reserve(60 * 362 * 60);
    // Row 0 and the Beaufort rows are not written; LoadPolarFile builds the latter again from the
    // knot rows.
    for (int row = 1; row <= PolarTable::kLastKnotRow; ++row) {
        text += FormatRowLine("TWS=", row, table.Optimum(row));
        text += "\r\n";
        for (int angle = -180; angle <= 180; ++angle) {
            text += FormatCellLine(angle, table.Cell(row, PolarTable::PolarAngleToIndex(angle)));
            text += "\r\n";
        }
    }
    return text;
}

int SavePolarFile(const PolarTable& table, const std::string& path, std::string* error) {
    // An empty path gives 0 without setting an error text, unlike a failed write.
    if (path.empty()) return 0;
    std::string why;
    if (!WriteFileAtomically(path, PolarFileText(table), &why)) {
        if (error) *error = StrPrintf("%s could not be written: %s", path.c_str(), why.c_str());
        return 0;
    }
    return 1;
}

int LoadPolarFile(PolarTable& table, const std::string& path, std::string* error,
                  const PolarProgress& progress) {
    if (path.empty()) return 0;
    std::string text;
    if (!ReadWholeFile(path, &text, error)) return 0;
    // Cleared only after the read has succeeded, so a missing or oversized file leaves the old
    // table in place.
    table.ClearTable();
    int row = -1;  // no row line yet
    const long long total = (long long)text.size();
    ForEachLine(text, [&](std::string_view line, size_t end) {
        // Cell lines before the first row line have no wind speed to belong to and are dropped.
        // The summaries grow with each accepted cell, which is why the table has to start out
        // empty. Angle 0 is counted on the starboard side.
        const PolarLine parsed = ParsePolarLine(line);
        if (parsed.kind == PolarLine::kRow) {
            row = parsed.row;
            table.Optimum(row) = parsed.best;
        } else if (parsed.kind == PolarLine::kCell && row >= 0) {
            table.Cell(row, PolarTable::PolarAngleToIndex(parsed.angle)) = parsed.cell;
            AddToRowSummaries(table, row, parsed.cell, parsed.angle < 0);
        }
        if (progress && parsed.kind != PolarLine::kIgnored) progress((long long)end, total);
    });
    // Has to wait for the last line, because the Beaufort rows draw on the finished knot rows.
    BuildBeaufortRows(table);
    return 1;
}

// Takes one line of a speed table and returns 1 for a header or data line, 0 for one it skips. The
// speeds of the latest header stay in the reader, so the same reader must see the header before
// its data lines.
int SpeedTableReader::ParseTableLine(PolarTable& table, std::string_view line) {
    line = WithoutCr(line);
    // A marker anywhere drops the whole line, so a data line with a remark at its end is not read
    // either.
    for (std::string_view comment : {"REM", "rem", "//", "/*", "\"", ";", "#"})
        if (line.find(comment) != std::string_view::npos) return 0;
    if (line.substr(0, 3).find("TWA") != std::string_view::npos) {
        // A new header replaces the earlier one: "TWA", 6 and 8 separated by tabs leaves two
        // speeds, 6 and 8. Columns beyond kMaxSpeeds are ignored.
        speed_count = 0;
        for (size_t tab = line.find('\t');
             tab != std::string_view::npos && speed_count < kMaxSpeeds;
             tab = line.find('\t', tab + 1))
            speeds[speed_count++] = Number(line, tab + 1);
        return 1;
    }
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return 0;
    const int angle = std::clamp(CUtils::RoundToInt(Number(line)), -180, 180);
    // Ends at whichever runs out first, the header's speeds or the line's tabs. A speed of 6.5 is
    // cut to row 6.
    for (int i = 0; i < speed_count && tab != std::string_view::npos; ++i) {
        const float v = float(Number(line, tab + 1));
        const int row = std::clamp(int(speeds[i]), 0, PolarTable::kLastKnotRow);
        // The value goes to both sides, as the table is taken to be symmetrical. At angle 0 both
        // references are the same cell, which therefore ends with the port count of 8.
        PolarCell& starboard = table.Cell(row, PolarTable::PolarAngleToIndex(angle));
        PolarCell& port = table.Cell(row, PolarTable::PolarAngleToIndex(-angle));
        starboard.average = v;
        starboard.count = 9;
        port.average = v;
        port.count = 8;
        // Away from straight ahead and straight astern a speed of 0 means no data, so the count
        // goes back to 0. On those axes a zero keeps its count as a real value.
        if (angle != 0 && angle != 180 && angle != -180)
            for (PolarCell* side : {&starboard, &port})
                if (side->average == 0) side->count = 0;
        tab = line.find('\t', tab + 1);
    }
    return 1;
}

int ImportTableFile(PolarTable& table, const std::string& path, std::string* error,
                    const PolarProgress& progress) {
    if (path.empty()) return 0;
    std::string text;
    if (!ReadWholeFile(path, &text, error)) return 0;
    table.ClearTable();
    SpeedTableReader reader;
    const long long total = (long long)text.size();
    ForEachLine(text, [&](std::string_view line, size_t end) {
        if (!line.empty() && line[0] != '#') reader.ParseTableLine(table, line);
        if (progress) progress((long long)end, total);
    });
    // The interpolation runs first so that the summaries are taken from the table as it leaves it.
    InterpolatePass2(table);
    ComputeSummaries(table, true);
    return 1;
}

// Writes one line per angle from 0 to 180 and one column per knot row, folding port and starboard
// together. The opening REM line is one that ParseTableLine skips, and the TWA line is the header
// it looks for.
std::string DuzSeaText(const PolarTable& table) {
    std::string text = std::string("REM From KVO v.  ") + kMakerAddress + "\r\n";
    text += "TWA\t";
    for (int knots = 1; knots <= PolarTable::kLastKnotRow; ++knots)
        text += StrPrintf("%03i\t", knots);
    text += "\r\n";
    for (int a = 0; a <= 180; ++a) {
        text += StrPrintf("%03i\t", a);
        for (int row = 1; row <= PolarTable::kLastKnotRow; ++row) {
            const float port = table.Cell(row, PolarTable::PolarAngleToIndex(-a)).average;
            const float starboard = table.Cell(row, PolarTable::PolarAngleToIndex(a)).average;
            // An empty side would halve what the routing program reads.
            const int sides = (port != 0) + (starboard != 0);
            // The mean of the sides that have data: 6 and 7 give 6.5, 6 and nothing gives 6.0, and
            // two empty sides give 0.0.
            const double value = sides == 0 ? 0.0 : (double(port) + double(starboard)) / sides;
            text += StrPrintf("%0.1f\t", value);
        }
        text += "\r\n";
    }
    return text;
}

int ExportDuzSea(const PolarTable& table, const std::string& path, std::string* error) {
    // Here an empty path selects the default file in the polar folder, whereas SavePolarFile gives
    // up. The two parts are joined as they are, with no separator added.
    const std::string target = path.empty() ? PolarFolder() + kDuzSeaFile : path;
    std::string why;
    if (!WriteFileAtomically(target, DuzSeaText(table), &why)) {
        if (error) *error = StrPrintf("%s could not be written: %s", target.c_str(), why.c_str());
        return 0;
    }
    return 1;
}

std::string PolarFolder() {
    return CUtils::DataRootFile(kPolarFolder);
}

}  // namespace kvo::polars
