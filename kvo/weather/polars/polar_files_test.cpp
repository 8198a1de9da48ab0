// The polar text file, the speed-table import and the DuzSea export: the
// line formats, round trips, what a damaged or missing file does.
#include "kvo/weather/polars/polar_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kvo/weather/polars/polar_interpolate.h"
#include "testing/test_support.h"

namespace {

using namespace kvo::polars;
using kvo::testing::TempDir;

PolarCell& At(PolarTable& t, int row, int angle) {
    return t.Cell(row, PolarTable::PolarAngleToIndex(angle));
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PolarFiles, LinesHaveTheirFixedFormats) {
    PolarOptimumRow b;
    b.starboard_upwind_speed = 5.54f;
    b.starboard_upwind_angle = 42;
    b.starboard_downwind_speed = 6.0f;
    b.starboard_downwind_angle = 135;
    b.port_upwind_speed = 5.2f;
    b.port_upwind_angle = -45;
    b.port_downwind_speed = 6.1f;
    b.port_downwind_angle = -135;
    EXPECT_EQ(FormatRowLine("TWS=", 7, b),
              "TWS=07  Optimals: STBD UpW:spd=5.5,angle=042 DnW:spd=6.0,angle=135 "
              "PORT UpW:spd=5.2,angle=-45 DnW:spd=6.1,angle=-135");
    EXPECT_EQ(FormatCellLine(-45, {12, 5.0f, 4.0f, 6.0f, 0.5f, 0, 0}),
              "  -045 #0012 avg:5.000 min:4.000 duz:6.000 stdev:0.500");
    EXPECT_EQ(FormatCellLine(0, {9999, 1.25f, 0, 0, 0, 0, 0}),
              "  +000 #9999 avg:1.250 min:0.000 duz:0.000 stdev:0.000");
    const PolarLine row = ParsePolarLine(FormatRowLine("TWS=", 7, b));
    ASSERT_EQ(row.kind, PolarLine::kRow);
    EXPECT_EQ(row.row, 7);
    EXPECT_EQ(row.best.port_upwind_angle, -45);
    EXPECT_EQ(row.best.starboard_downwind_angle, 135);
    EXPECT_FLOAT_EQ(row.best.starboard_upwind_speed, 5.5f);
    for (int angle : {-45, 0, 180, -180}) {
        const PolarLine cell = ParsePolarLine(FormatCellLine(angle, {12, 5, 4, 6, 0.5f, 0, 0}));
        ASSERT_EQ(cell.kind, PolarLine::kCell);
        EXPECT_EQ(cell.angle, angle);
        EXPECT_EQ(cell.cell.count, 12);
    }
    EXPECT_EQ(ParsePolarLine("  +045 #0012 avg:5.000 min:4.000 stdev:0.5").kind,
              PolarLine::kIgnored);  // a key missing
    EXPECT_EQ(ParsePolarLine("# a comment").kind, PolarLine::kIgnored);
}

TEST(PolarFiles, SavingAndLoadingGivesBackTheKnotRowsAtThePrecisionWritten) {
    TempDir dir;
    PolarTable t;
    At(t, 0, 10) = {3, 1.0f, 1, 1, 0, 0, 0};  // row 0 is not written
    At(t, 12, -45) = {12, 5.12345f, 4.5f, 6.25f, 0.4444f, 2.0f, 7.0f};
    At(t, 60, 180) = {9999, 8.0f, 0, 0, 0, 0, 0};
    t.Optimum(12).port_upwind_speed = 5.12f;
    t.Optimum(12).port_upwind_angle = -45;
    const std::string path = (dir / "P_Trip.PLR").string();
    std::string error;
    ASSERT_EQ(SavePolarFile(t, path, &error), 1) << error;
    const std::string text = Read(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 60 * 362);
    EXPECT_EQ(text.find("\r\n"), text.find('\n') - 1);

    // Comment lines in between change nothing.
    Write(path, "# made by hand\r\n" + text);
    PolarTable back;
    ASSERT_EQ(LoadPolarFile(back, path, &error), 1) << error;
    EXPECT_EQ(At(back, 0, 10).count, 0);
    const PolarCell& c = At(back, 12, -45);
    EXPECT_EQ(c.count, 12);
    EXPECT_FLOAT_EQ(c.average, 5.123f);
    EXPECT_FLOAT_EQ(c.minimum, 4.5f);
    EXPECT_FLOAT_EQ(c.maximum, 6.25f);
    EXPECT_FLOAT_EQ(c.deviation, 0.444f);
    EXPECT_EQ(c.merge_count, 0);
    EXPECT_EQ(c.sum_of_squares, 0);
    EXPECT_EQ(At(back, 60, 180).count, 9999);
    EXPECT_FLOAT_EQ(back.Optimum(12).port_upwind_speed, 5.1f);
    EXPECT_EQ(back.Optimum(12).port_upwind_angle, -45);
    // Summaries and the Beaufort rows are rebuilt.
    EXPECT_EQ(back.Cell(12, kAllAnglesColumn).count, 12);
    EXPECT_EQ(back.Cell(70 + 4, PolarTable::PolarAngleToIndex(-45)).count, 12);
}

TEST(PolarFiles, DamagedMissingOrStrayInputNeverChangesWhatItCannotRead) {
    TempDir dir;
    PolarTable t;
    At(t, 5, 5).average = 3.0f;
    std::string error;
    EXPECT_EQ(LoadPolarFile(t, "", &error), 0);
    EXPECT_EQ(LoadPolarFile(t, (dir / "none.txt").string(), &error), 0);
    EXPECT_NE(error.find("none.txt"), std::string::npos);
    EXPECT_FLOAT_EQ(At(t, 5, 5).average, 3.0f);

    // Cell lines before any row line, a cut last line, binary noise.
    const std::string path = (dir / "odd.txt").string();
    Write(path, std::string("  +045 #0012 avg:5.000 min:4.000 duz:6.000 stdev:0.500\n") +
                    "\x01\x02\xff garbage\n"
                    "TWS=07  Optimals: STBD UpW:spd=5.5,angle=042 DnW:spd=6.0,angle=135 "
                    "PORT UpW:spd=5.2,angle=-45 DnW:spd=6.1,angle=-1\n"
                    "  +040 #0003 avg:4.000 min:4.000 duz:4.000 stdev:0.0\n"
                    "  +041 #0003 avg:4.0");
    ASSERT_EQ(LoadPolarFile(t, path, &error), 1);
    EXPECT_EQ(At(t, 7, 40).count, 3);
    EXPECT_EQ(At(t, 7, 41).count, 0);
    for (int row = 0; row <= 60; ++row) EXPECT_EQ(At(t, row, 45).count, 0) << row;
    Write(path, "");
    EXPECT_EQ(LoadPolarFile(t, path, &error), 1);
    EXPECT_EQ(At(t, 7, 40).count, 0);

    EXPECT_EQ(SavePolarFile(t, (dir / "no/such/folder/p.txt").string(), &error), 0);
    EXPECT_NE(error.find("p.txt"), std::string::npos);
    EXPECT_EQ(ExportDuzSea(t, (dir / "no/such/x.POL").string(), &error), 0);
}

TEST(PolarFiles, ASpeedTableFillsBothSidesOfItsRowsAndIgnoresComments) {
    PolarTable t;
    SpeedTableReader reader;
    EXPECT_EQ(reader.ParseTableLine(t, "TWA\t6\t8\t7.9"), 1);
    EXPECT_EQ(reader.ParseTableLine(t, "52.5\t4.1\t5.2\t5.0\t9.9"), 1);  // the 4th is beyond
    EXPECT_EQ(reader.ParseTableLine(t, "REM 60\t1\t1"), 0);
    EXPECT_EQ(reader.ParseTableLine(t, "60 1 1"), 0);  // no TAB
    EXPECT_FLOAT_EQ(At(t, 6, 53).average, 4.1f);
    EXPECT_EQ(At(t, 6, 53).count, 9);
    EXPECT_EQ(At(t, 6, -53).count, 8);
    EXPECT_FLOAT_EQ(At(t, 8, -53).average, 5.2f);
    EXPECT_FLOAT_EQ(At(t, 7, 53).average, 5.0f);  // 7.9 kn is knot row 7
    for (int row = 0; row <= 60; ++row) {
        const bool filled = row == 6 || row == 7 || row == 8;
        EXPECT_EQ(At(t, row, 53).count != 0, filled) << row;
    }
    reader.ParseTableLine(t, "90\t0\t3");
    EXPECT_EQ(At(t, 6, 90).count, 0);  // a speed of 0 is no value
    reader.ParseTableLine(t, "0\t2\t3");
    EXPECT_EQ(At(t, 6, 0).count, 8);
}

TEST(PolarFiles, TheExportImportsBackWithEqualSidesAndAveragesOnlySidesWithData) {
    TempDir dir;
    PolarTable t;
    At(t, 10, 40).average = 5.0f;
    At(t, 10, -40).average = 6.0f;
    At(t, 10, 90).average = 7.0f;  // port side empty
    const std::string text = DuzSeaText(t);
    EXPECT_EQ(text.rfind("REM From KVO v.  ", 0), 0u);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("TWA\t001\t002\t", 0), 0u);
    EXPECT_NE(line.find("\t060\t\r"), std::string::npos);
    int dataLines = 0;
    while (std::getline(lines, line)) ++dataLines;
    EXPECT_EQ(dataLines, 181);
    EXPECT_NE(text.find("\r\n040\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t5.5\t"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n090\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t7.0\t"),
              std::string::npos);

    const std::string path = (dir / "KVO2DUZSEA.POL").string();
    std::string error;
    ASSERT_EQ(ExportDuzSea(t, path, &error), 1) << error;
    PolarTable back;
    SpeedTableReader reader;
    std::istringstream file(Read(path));
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#') reader.ParseTableLine(back, line);
    EXPECT_FLOAT_EQ(At(back, 10, 40).average, 5.5f);
    EXPECT_EQ(At(back, 10, 40).count, 9);
    EXPECT_FLOAT_EQ(At(back, 10, -40).average, 5.5f);
    EXPECT_EQ(At(back, 10, -40).count, 8);
    EXPECT_EQ(At(back, 10, 41).count, 0);

    // A whole import interpolates and finds the optimums.
    ASSERT_EQ(ImportTableFile(back, path, &error), 1) << error;
    EXPECT_GT(At(back, 10, 60).average, 5.5f);
    EXPECT_NE(back.Optimum(10).starboard_upwind_angle, 0);
    EXPECT_GT(back.Cell(10, kAllAnglesColumn).count, 0);
}

TEST(PolarFiles, AnEmptyTableExportsSixtySpeedsAndZeros) {
    PolarTable t;
    const std::string text = DuzSeaText(t);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("000\t0.0\t", 0), 0u);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 61);
}

}  // namespace
