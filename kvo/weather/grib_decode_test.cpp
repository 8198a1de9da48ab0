// Decoding against ecCodes: the fixtures of testdata/ (made by
// make_fixtures.sh) and the oracle files grib_get_data wrote beside them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "kvo/weather/grib.h"
#include "testing/test_support.h"

namespace {

// Checks the GRIB reader by taking files through its steps in order: ReadAll reads the messages,
// GribUnpackValues unpacks the values of one, and GribGridToValues places them as cells. Intact
// fixtures are compared point by point with oracle text files; other tests patch bytes of a
// fixture, write the result to a temporary directory and look for the wording of the refusal.
// Reasons for failure arrive in the shared g_Grib.m_LastError, so a test has to look at it before
// the next message is handled.
std::filesystem::path Fixture(const std::string& name) {
    return kvo::testing::SourceDir() / "kvo/weather/testdata" / name;
}

struct ReadResult {
    std::vector<std::unique_ptr<GribMessage>> messages;
    std::string error;  // the error left by the last call (empty at a clean end)
};

// Calls the reader with the same offset variable until it returns false, which happens at a clean
// end as well as on an error; only the error text tells the two apart. Messages read before an
// error are kept.
ReadResult ReadAll(const std::filesystem::path& path) {
    ReadResult r;
    int64_t offset = 0;
    // The bound ends the loop even if the reader kept succeeding without moving the offset on.
    for (int guard = 0; guard < 100000; ++guard) {
        auto record = std::make_unique<GribMessage>();
        if (!GribReadFile(*record, path.string(), offset)) break;
        r.messages.push_back(std::move(record));
    }
    // Copied at once, because the text lives in the shared decoder state and later calls can
    // replace it.
    r.error = g_Grib.m_LastError;
    return r;
}

struct OraclePoint {
    double lat, lon, value;
    bool missing;
};

// Expects latitude, longitude and value on a line. Lines that do not start with two numbers, such
// as a column heading, are skipped.
std::vector<OraclePoint> ReadOracle(const std::filesystem::path& path) {
    std::vector<OraclePoint> points;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        OraclePoint p{};
        // The value is read as text first, since the word "missing" would fail as a number and the
        // point would be dropped with the headings.
        std::string v;
        if (!(s >> p.lat >> p.lon >> v)) continue;
        p.missing = v == "missing";
        p.value = p.missing ? 0 : std::stod(v);
        points.push_back(p);
    }
    return points;
}

// fmod keeps the sign of its argument, so -10 stays -10 and needs the added 360 to become 350,
// while 370 becomes 10 directly.
double Wrap360(double lon) {
    double r = std::fmod(lon, 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Cells by position, to 0.01 degree.
std::map<std::pair<long, long>, const GribCell*> CellIndex(const GribMessage& m) {
    // The pointers refer into m.m_Cells, so the index is valid only while that vector is left
    // alone. Two cells on one key leave a single entry, which the caller notices by comparing
    // sizes.
    std::map<std::pair<long, long>, const GribCell*> index;
    // The key is rounded before the modulo: 359.996 degrees rounds to 36000 and folds to 0, the
    // same key as longitude 0.
    for (const GribCell& c : m.m_Cells)
        index[{std::lround(c.m_Lat * 100), std::lround(Wrap360(c.m_Lon) * 100) % 36000}] = &c;
    return index;
}

// The converted value a display cell must hold for a raw value.
double Converted(int parameter, double raw) {
    // Pressure goes from pascals to hectopascals, 101325 to 1013.25, and the two temperatures from
    // kelvin to degrees Celsius, 273.15 to 0.
    switch (parameter) {
        case 2:
            return raw * 0.01;
        case 11:
        case 80:
            return raw - 273.15;
        default:
            return raw;
    }
}

// Only the scale of the conversion matters to a tolerance. Subtracting 273.15 moves the value but
// not the size of its error, so temperatures keep a factor of 1.
double ConversionFactor(int parameter) {
    return parameter == 2 ? 0.01 : 1.0;
}

// Half a quantisation step, and the rounding of a float holding the value.
double Tolerance(const GribMessage& m, double raw) {
    // Packed values are 2^E / 10^D apart. With E = 0 and D = 2 the step is 0.01, so a correct
    // value may be off by 0.005. A field of 0 bits is constant and has no step.
    const double step =
        m.m_BitsPerValue ? std::ldexp(1.0, m.m_BinaryScale) / std::pow(10.0, m.m_DecimalScale) : 0;
    // 1.2e-7 is about the relative spacing of floats: for 101325 Pa it allows some 0.012 Pa. The
    // closing 1e-9 keeps the tolerance above zero for a constant field of value 0.
    return (0.5 * step + std::abs(raw) * 1.2e-7) * ConversionFactor(m.m_Parameter) + 1e-9;
}

// Unpacking has to come before placing. A failed ASSERT leaves only this function, so the calling
// test carries on after it.
void DecodeOne(GribMessage& m) {
    ASSERT_GT(GribUnpackValues(m, 0), 0) << g_Grib.m_LastError;
    ASSERT_GT(GribGridToValues(m), 0) << g_Grib.m_LastError;
}

// Every point of the oracle is found at its position with its value (or as
// missing), and the grid has no points the oracle lacks.
void ExpectMatchesOracle(const std::string& name) {
    SCOPED_TRACE(name);
    ReadResult r = ReadAll(Fixture(name));
    ASSERT_EQ(r.messages.size(), 1u) << r.error;
    EXPECT_EQ(r.error, "");
    GribMessage& m = *r.messages[0];
    DecodeOne(m);
    const std::vector<OraclePoint> oracle = ReadOracle(Fixture(name + ".txt"));
    ASSERT_FALSE(oracle.empty());
    const auto index = CellIndex(m);
    // CellIndex keeps one cell for a position, so a smaller index means that two cells were placed
    // on the same spot.
    EXPECT_EQ(index.size(), m.m_Cells.size()) << "two cells on one position";
    int checked = 0;
    for (const OraclePoint& p : oracle) {
        // Built exactly as the key in CellIndex; a change to the rounding or wrapping in one place
        // has to be made in the other.
        auto it = index.find({std::lround(p.lat * 100), std::lround(Wrap360(p.lon) * 100) % 36000});
        ASSERT_NE(it, index.end()) << "no cell at " << p.lat << " " << p.lon;
        const GribCell& c = *it->second;
        // The lookup proves the position only to about 0.01 degree, so the coordinates are
        // compared again more finely.
        EXPECT_NEAR(c.m_Lat, p.lat, 1e-4);
        EXPECT_NEAR(Wrap360(c.m_Lon), Wrap360(p.lon), 1e-4);
        // The overlay takes values of 10 000 and more as missing.
        if (p.missing || Converted(m.m_Parameter, p.value) >= 10000) {
            // The limit is tested on the converted value: a pressure of 101325 Pa becomes 1013.25
            // and is therefore still expected as present.
            EXPECT_TRUE(c.m_Missing) << p.lat << " " << p.lon;
        } else {
            EXPECT_FALSE(c.m_Missing) << p.lat << " " << p.lon;
            EXPECT_NEAR(c.m_Value, Converted(m.m_Parameter, p.value), Tolerance(m, p.value))
                << p.lat << " " << p.lon;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // Cell edges tile each row without gaps.
    for (int r0 = 0; r0 < m.m_Nj; ++r0)
        for (int c0 = 1; c0 < m.m_Ni; ++c0) {
            // Cells lie row after row, m_Ni to a row. With 16 columns, r0 = 1 and c0 = 1 compare
            // cells 16 and 17; starting c0 at 1 avoids comparing the end of one row with the start
            // of the next.
            const GribCell& a = m.m_Cells[static_cast<size_t>(r0 * m.m_Ni + c0 - 1)];
            const GribCell& b = m.m_Cells[static_cast<size_t>(r0 * m.m_Ni + c0)];
            ASSERT_NEAR(a.m_East, b.m_West, 1e-6);
            // Holds for the reversed scanning modes too, so columns must be stored west to east.
            // Longitudes must also keep rising across the antimeridian instead of jumping back by
            // 360.
            ASSERT_GT(b.m_Lon, a.m_Lon);
        }
}

// A name listed here needs an oracle beside it with ".txt" added, and a file holding exactly one
// message with nothing left over. The random damage test uses the same list.
const char* kOracleFixtures[] = {
    "ll_8bit.grib1",
    "ll_12bit.grib1",
    "ll_16bit_d2.grib1",
    "ll_16bit_dneg.grib1",
    "ll_24bit.grib1",
    "ll_bitmap.grib1",
    "ll_bitmap_padded.grib1",
    "scan_ineg.grib1",
    "scan_jpos.grib1",
    "scan_jcons.grib1",
    "scan_all.grib1",
    "antimeridian.grib1",
    "antimeridian_west.grib1",
    "global.grib1",
    "samples/GRIB1.grib1",
    "samples/clusters_grib1.grib1",
    "samples/regular_ll_pl_grib1.grib1",
    "samples/regular_ll_sfc_grib1.grib1",
    "samples/regular_gg_ml_grib1.grib1",
    "samples/regular_gg_pl_grib1.grib1",
    "samples/regular_gg_sfc_grib1.grib1",
};

TEST(GribDecode, MatchesEcCodes) {
    // A fatal failure inside the helper ends only that fixture, so the remaining ones are still
    // compared.
    for (const char* name : kOracleFixtures) ExpectMatchesOracle(name);
}

TEST(GribDecode, GridGeometryFollowsTheScanningMode) {
    struct Case {
        const char* file;
        // The span runs from the first column to the last: 16 columns 2 degrees apart give 15 * 2
        // = 30. Both antimeridian files must come out as west 170 and span 20, which puts their
        // east edge at 190.
        double north, west, lon_span;
    } cases[] = {
        {"ll_8bit.grib1", 60, 0, 30},
        {"scan_ineg.grib1", 60, 0, 30},
        {"scan_all.grib1", 60, 0, 30},
        {"antimeridian.grib1", 50, 170, 20},
        {"antimeridian_west.grib1", 50, 170, 20},
        {"global.grib1", 75, 0, 357},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReadResult r = ReadAll(Fixture(c.file));
        ASSERT_EQ(r.messages.size(), 1u);
        // Nothing is unpacked here, so these fields have to be set by reading the message alone.
        const GribMessage& m = *r.messages[0];
        EXPECT_DOUBLE_EQ(m.m_North, c.north);
        EXPECT_NEAR(m.m_West, c.west, 1e-9);
        EXPECT_NEAR(m.m_LonSpan, c.lon_span, 1e-4);
    }
}

TEST(GribDecode, SamplesOfOtherGridsAreRefusedOrNotPlaced) {
    // ecCodes' samples whose grids the overlay cannot show: each is refused
    // when read or when placed, with a reason naming the message.
    struct Case {
        const char* file;
        const char* read_error;   // nullptr: reads, values unpack
        const char* place_error;  // error of GribGridToValues
    } cases[] = {
        {"samples/gg_sfc_grib1.grib1", "thinned", nullptr},
        {"samples/reduced_gg_pl_32_grib1.grib1", "thinned", nullptr},
        {"samples/reduced_ll_sfc_grib1.grib1", "thinned", nullptr},
        {"samples/reduced_rotated_gg_sfc_grib1.grib1", "thinned", nullptr},
        {"samples/sh_ml_grib1.grib1", "spherical harmonics", nullptr},
        {"samples/sh_sfc_grib1.grib1", "spherical harmonics", nullptr},
        {"samples/polar_stereographic_pl_grib1.grib1", nullptr, "polar stereographic"},
        {"samples/rotated_ll_sfc_grib1.grib1", nullptr, "rotated latitude/longitude"},
        {"samples/rotated_gg_ml_grib1.grib1", nullptr, "rotated Gaussian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ReadResult r = ReadAll(Fixture(c.file));
        if (c.read_error) {
            EXPECT_TRUE(r.messages.empty());
            EXPECT_NE(r.error.find(c.read_error), std::string::npos) << r.error;
            EXPECT_NE(r.error.find("at byte 0 of"), std::string::npos) << r.error;
            // A message refused on reading leaves nothing to unpack or place, which is why
            // place_error is null in those rows.
            continue;
        }
        ASSERT_EQ(r.messages.size(), 1u) << r.error;
        GribMessage& m = *r.messages[0];
        // The values unpack although the grid cannot be shown; the refusal comes from the placing
        // step, which returns 0 and leaves no cells.
        ASSERT_GT(GribUnpackValues(m, 0), 0) << g_Grib.m_LastError;
        EXPECT_EQ(GribGridToValues(m), 0);
        EXPECT_TRUE(m.m_Cells.empty());
        EXPECT_NE(g_Grib.m_LastError.find(c.place_error), std::string::npos) << g_Grib.m_LastError;
    }
}

TEST(GribDecode, EverySampleIsReadWithoutFault) {
    // Under the sanitizers: no sample makes the reader run out of bounds,
    // and every refusal says why.
    for (const auto& entry : std::filesystem::directory_iterator(Fixture("samples"))) {
        // Passes over other files in the directory, such as the oracle texts beside the samples.
        if (entry.path().extension() != ".grib1") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ReadResult r = ReadAll(entry.path());
        if (r.messages.empty()) {
            EXPECT_FALSE(r.error.empty());
            continue;
        }
        for (auto& m : r.messages) {
            // The outcome is not asserted, because the directory also holds grids that are rightly
            // refused. Placing is tried only after a successful unpack, the order the other tests
            // keep.
            if (GribUnpackValues(*m, 0) > 0) GribGridToValues(*m);
        }
    }
}

TEST(GribDecode, ConstantFieldGivesItsReferenceValueEverywhere) {
    ReadResult r = ReadAll(Fixture("samples/regular_ll_sfc_grib1.grib1"));
    ASSERT_EQ(r.messages.size(), 1u);
    GribMessage& m = *r.messages[0];
    // With 0 bits per value the data section carries no separate values, so the reference value
    // stands for the whole grid.
    EXPECT_EQ(m.m_BitsPerValue, 0);
    DecodeOne(m);
    ASSERT_EQ(m.m_Cells.size(), 496u);
    for (const GribCell& c : m.m_Cells) {
        EXPECT_FALSE(c.m_Missing);
        // m_Reference is a float, so the cell value is narrowed to the same precision before the
        // comparison.
        EXPECT_FLOAT_EQ(static_cast<float>(c.m_Value), m.m_Reference);
    }
}

TEST(GribDecode, BitmapMissingPointsAreMarkedNotZero) {
    ReadResult r = ReadAll(Fixture("ll_bitmap.grib1"));
    ASSERT_EQ(r.messages.size(), 1u);
    GribMessage& m = *r.messages[0];
    DecodeOne(m);
    int missing = 0;
    for (const GribCell& c : m.m_Cells) missing += c.m_Missing;
    // Every seventh point from 3 and the block 200..229 (of which 4 are
    // also seventh points).
    EXPECT_EQ(missing, 71 + 30 - 4);
    EXPECT_EQ(m.m_BitmapSetBits, 496 - missing);
    // Sea temperature: no -273 degrees Celsius where the file has no value.
    EXPECT_GT(m.m_Min, 0.0f);
}

// --- Dates, forecast units, levels -------------------------------------

TEST(GribRead, DatesForecastUnitsAndLayers) {
    // Row k describes message k of times.grib1, so the order of the rows is part of the test.
    struct Case {
        int year;
        int64_t forecast_seconds;
        int level1, level2, level_type;
    } cases[] = {
        {2026, 9 * 3600, 0, 0, 1},  {2026, 90 * 60, 0, 0, 1},   {2026, 48 * 3600, 0, 0, 1},
        {2026, 12 * 3600, 0, 0, 1}, {2026, 12 * 3600, 0, 0, 1}, {2026, 12 * 3600, 0, 0, 1},
        {2026, 90 * 60, 0, 0, 1},   {2026, 90 * 60, 0, 0, 1},   {1999, 12 * 3600, 0, 0, 1},
        {2000, 0, 0, 0, 1},         {2100, 0, 0, 0, 1},         {2007, 300 * 3600, 0, 0, 1},
        {2007, 0, 10, 40, 112},     {2007, 0, 10, 40, 116},     {2007, 0, 10, 40, 120},
        {2007, 0, 1000, 0, 105},
    };
    ReadResult r = ReadAll(Fixture("times.grib1"));
    // Fatal on purpose, since the loop below indexes the messages by the number of rows.
    ASSERT_EQ(r.messages.size(), std::size(cases)) << r.error;
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        const Case& c = cases[k];
        const GribMessage& m = *r.messages[k];
        const time_t t = static_cast<time_t>(m.m_RefTime);
        std::tm tm{};
        // Broken down in UTC, so the expected year does not depend on the time zone of the
        // machine.
        gmtime_r(&t, &tm);
        EXPECT_EQ(tm.tm_year + 1900, c.year);
        EXPECT_EQ(m.m_ValidTime - m.m_RefTime, c.forecast_seconds);
        // Whole hours, rounded down: a forecast of 90 minutes is 5400 seconds and gives 1. The
        // exact time has to come from m_ValidTime.
        EXPECT_EQ(m.m_ForecastHours, c.forecast_seconds / 3600);
        EXPECT_EQ(m.m_LevelType, c.level_type);
        // Types 112, 116 and 120 give two separate levels, 10 and 40. The 1000 of type 105 is too
        // large for one octet, so it shows that both octets are joined into one number: 3 * 256 +
        // 232.
        EXPECT_EQ(m.m_Level1, c.level1);
        EXPECT_EQ(m.m_Level2, c.level2);
    }
    // 2026-03-14 18:30 UTC.
    EXPECT_EQ(r.messages[0]->m_RefTime, 1773513000);
    EXPECT_EQ(FormatGribIssueText(r.messages[0]->m_RefTime), "14 MAR 26 18:30");
}

TEST(GribRead, ValidTimeTextAndCurrency) {
    ReadResult r = ReadAll(Fixture("ll_8bit.grib1"));
    ASSERT_EQ(r.messages.size(), 1u);
    // The decoder state still describes this message: 2007-03-23 12:00, P1 0.
    int64_t valid = 0;
    // Takes no message: the text comes from the decoder state that ReadAll left behind, so no
    // other file may be read in between. The valid time is returned through the pointer.
    EXPECT_EQ(FormatGribValidText(&valid), "Fri 23 noon   ");
    EXPECT_EQ(valid, r.messages[0]->m_RefTime);
    // The end of the period is exclusive: three hours after the valid time, less one second, is
    // still current, and the full 10800 seconds are not.
    EXPECT_EQ(IsGribForecastCurrent(3, valid + 3 * 3600 - 1), 1);
    EXPECT_EQ(IsGribForecastCurrent(3, valid + 3 * 3600), 0);
}

// --- Files that are not what they claim --------------------------------

std::string Bytes(const std::string& name) {
    return kvo::testing::ReadFileText(Fixture(name));
}

// Writes the low 24 bits, highest byte first, as GRIB stores its lengths: 5000 becomes the bytes
// 00 13 88 in hexadecimal. The string must already reach to at + 2.
void Put24(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 16);
    s[at + 1] = static_cast<char>(v >> 8);
    s[at + 2] = static_cast<char>(v);
}

TEST(GribRead, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = Bytes("ll_8bit.grib1");
    const std::string bitmap = Bytes("ll_bitmap.grib1");
    // The indicator section takes the first 8 octets, with the total length at index 4 and the
    // edition at index 7. The product section follows and opens with its own length in three
    // octets.
    const size_t product = 8;
    // The casts matter where char is signed: a byte of 0x80 or more would otherwise widen to a
    // negative number and spoil the offset.
    const size_t grid =
        product + ((uint8_t(good[8]) << 16) | (uint8_t(good[9]) << 8) | uint8_t(good[10]));
    struct Case {
        const char* what;
        std::string bytes;
        size_t messages;  // read before the error
        const char* error;
    };
    std::string wrongLength = good;
    // Two bytes short still lies inside the file, but the end marker is then not where the length
    // puts it. The next case, 100 bytes too long, runs past the end of the file instead.
    Put24(wrongLength, 4, static_cast<uint32_t>(good.size() - 2));
    std::string too_long = good;
    Put24(too_long, 4, static_cast<uint32_t>(good.size() + 100));
    std::string gridOverrun = good;
    Put24(gridOverrun, grid, 5000);
    std::string bitmapMisfit = bitmap;
    // The offset was worked out from the other fixture, so this counts on both having a product
    // section of the same length.
    bitmapMisfit[grid + 6] = 0;   // Ni 16 -> 16 + 0 * 256, then Ni low byte:
    bitmapMisfit[grid + 7] = 15;  // 15 columns: 465 points for a bitmap of 496
    std::string edition2 = good;
    edition2[7] = 2;
    // The data section's flag nibble (octet 4): complex packing.
    const size_t data = grid + ((uint8_t(good[grid]) << 16) | (uint8_t(good[grid + 1]) << 8) |
                                uint8_t(good[grid + 2]));
    std::string complexPacking = good;
    // Only the flag nibble changes. The low nibble counts the unused bits at the end of the
    // section and is kept, so the packing flag is the only thing left to refuse.
    complexPacking[data + 3] = static_cast<char>(0x40 | (uint8_t(good[data + 3]) & 0x0F));
    // The fixed seed gives the same bytes on each run. The number of them, 300, is repeated in the
    // expected error text.
    std::mt19937 rng(7);
    std::string garbage;
    for (int k = 0; k < 300; ++k) garbage.push_back(static_cast<char>(rng()));
    Case cases[] = {
        {"truncated", good.substr(0, good.size() - 10), 0, "truncated"},
        {"wrong length", wrongLength, 0, "wrong length"},
        {"length past the end", too_long, 0, "truncated"},
        {"section past the end", gridOverrun, 0, "grid section of 5000 bytes"},
        {"bitmap that does not fit", bitmapMisfit, 0,
         "bitmap of 496 bits does not fit a grid of 465"},
        {"edition 2", edition2, 0, "edition 2"},
        {"data flag not 0", complexPacking, 0, "complex or second-order packing is not read"},
        {"garbage after a message", good + garbage, 1, "300 bytes that are not a GRIB message"},
        {"second message truncated", good + good.substr(0, 100), 1, "truncated"},
        {"leading bytes", "junk" + good, 0, "not a GRIB message"},
        {"short tail", good + "\r\n", 1, "2 bytes that are not a GRIB message"},
    };
    kvo::testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir / "f.grb";
        kvo::testing::WriteFileText(path, c.bytes);
        ReadResult r = ReadAll(path);
        EXPECT_EQ(r.messages.size(), c.messages);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // The reason must also name the file, so that it can be traced when several are loaded.
        EXPECT_NE(r.error.find("f.grb"), std::string::npos) << r.error;
    }
    // A clean end: nothing to report.
    kvo::testing::WriteFileText(dir / "two.grb", good + good);
    ReadResult two = ReadAll(dir / "two.grb");
    EXPECT_EQ(two.messages.size(), 2u);
    // The second message starts where the first one ends, so its offset equals the length of one
    // copy.
    EXPECT_EQ(two.messages[1]->m_FileOffset, static_cast<int64_t>(good.size()));
    EXPECT_EQ(two.error, "");
    ReadResult none = ReadAll(dir / "absent.grb");
    EXPECT_NE(none.error.find("cannot open"), std::string::npos);
}

TEST(GribRead, ValuesThatDoNotFitTheGridAreRefused) {
    const std::string good = Bytes("ll_8bit.grib1");
    const size_t grid =
        8 + ((uint8_t(good[8]) << 16) | (uint8_t(good[9]) << 8) | uint8_t(good[10]));
    // Counts on a grid section of 32 octets with no bitmap section between it and the data.
    const size_t data = grid + 32;
    struct Case {
        const char* what;
        size_t at;
        char byte;
        const char* error;
    } cases[] = {
        {"more bits per value", data + 10, 9, "data section holds"},
        {"wider grid", grid + 7, 17, "the grid has 527 points"},
        {"too many unused bits", data + 3, 0x0F, "data section holds"},
    };
    kvo::testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        bytes[c.at] = c.byte;
        kvo::testing::WriteFileText(dir / "f.grb", bytes);
        ReadResult r = ReadAll(dir / "f.grb");
        // The damage gets through reading and shows only when the values are unpacked, so one
        // message is expected here.
        ASSERT_EQ(r.messages.size(), 1u) << r.error;
        EXPECT_EQ(GribUnpackValues(*r.messages[0], 0), 0);
        EXPECT_NE(g_Grib.m_LastError.find(c.error), std::string::npos) << g_Grib.m_LastError;
        EXPECT_NE(g_Grib.m_LastError.find("at byte 0 of \"f.grb\""), std::string::npos);
    }
}

// A constant field needs no values, so nothing in its data section tells
// the claimed point count wrong: a grid must fit its own definition (the
// globe) and the reader's limit before anything is allocated for it.
TEST(GribRead, GridsBeyondTheirDefinitionOrTheLimitAreRefused) {
    const std::string sample = Bytes("samples/regular_ll_sfc_grib1.grib1");
    const size_t grid =
        8 + ((uint8_t(sample[8]) << 16) | (uint8_t(sample[9]) << 8) | uint8_t(sample[10]));
    ASSERT_EQ(uint8_t(sample[grid + 5]), 0);  // a latitude/longitude grid, constant field
    // Two octets, high byte first: 36000 is stored as 8C A0 in hexadecimal.
    auto put16 = [](std::string& s, size_t at, uint32_t v) {
        s[at] = static_cast<char>(v >> 8);
        s[at + 1] = static_cast<char>(v);
    };
    struct Case {
        const char* what;
        // Columns, rows, and the steps between them in thousandths of a degree. 200 columns at
        // 2000 span 398 degrees, more than the globe. 31623 columns at 1 span under 32 degrees and
        // do fit, so only the limit on points can refuse them.
        uint32_t ni, nj, di, dj;
        const char* error;
    } cases[] = {
        {"a billion points 2 degrees apart", 31623, 31623, 2000, 2000, "does not fit the globe"},
        {"rows longer than the globe", 200, 31, 2000, 2000, "does not fit the globe"},
        {"a billion points a millidegree apart", 31623, 31623, 1, 1, "limit"},
        {"a 0.01 degree globe", 36000, 18001, 10, 10, "limit"},
    };
    kvo::testing::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = sample;
        // Index 6 holds the column count, 8 the row count, 23 the column step and 25 the row step,
        // counted from the start of the grid section.
        put16(bytes, grid + 6, c.ni);
        put16(bytes, grid + 8, c.nj);
        put16(bytes, grid + 23, c.di);
        put16(bytes, grid + 25, c.dj);
        kvo::testing::WriteFileText(dir / "huge.grb", bytes);
        ReadResult r = ReadAll(dir / "huge.grb");
        // Refused while reading, before a message is handed out, unlike the misfits that show only
        // on unpacking.
        EXPECT_TRUE(r.messages.empty());
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("at byte 0 of \"huge.grb\""), std::string::npos) << r.error;
    }
    // A whole globe at half a degree is an ordinary file.
    std::string globe = sample;
    // 720 columns of half a degree go once round, and 361 rows reach from pole to pole. The
    // reader's limit therefore has to lie above their 259920 points.
    put16(globe, grid + 6, 720);
    put16(globe, grid + 8, 361);
    put16(globe, grid + 23, 500);
    put16(globe, grid + 25, 500);
    kvo::testing::WriteFileText(dir / "globe.grb", globe);
    EXPECT_EQ(ReadAll(dir / "globe.grb").messages.size(), 1u) << g_Grib.m_LastError;
}

TEST(GribRead, PadOctetNotCountedAsUnusedIsAccepted) {
    // 496 values of 8 bits in a data section padded to 508 octets: the pad
    // is 8 unused bits; an encoder that leaves them uncounted still decodes.
    std::string bytes = Bytes("ll_8bit.grib1");
    const size_t grid =
        8 + ((uint8_t(bytes[8]) << 16) | (uint8_t(bytes[9]) << 8) | uint8_t(bytes[10]));
    // Guards the premise: if the fixture were made again with another padding, the test would stop
    // here instead of passing without meaning.
    ASSERT_EQ(bytes[grid + 32 + 3] & 0x0F, 8);
    bytes[grid + 32 + 3] = 0;
    kvo::testing::TempDir dir;
    kvo::testing::WriteFileText(dir / "f.grb", bytes);
    ReadResult r = ReadAll(dir / "f.grb");
    ASSERT_EQ(r.messages.size(), 1u);
    // With no unused bits declared, the section seems to hold 497 values of 8 bits. The count must
    // still follow the 496 points of the grid.
    EXPECT_EQ(GribUnpackValues(*r.messages[0], 0), 496) << g_Grib.m_LastError;
}

TEST(GribRead, RandomDamageNeverReadsOutOfBounds) {
    // Byte flips anywhere in every fixture: read, unpack and place must each
    // either succeed or refuse; the sanitizers watch every access.
    std::mt19937 rng(2026);
    kvo::testing::TempDir dir;
    std::vector<std::string> names(std::begin(kOracleFixtures), std::end(kOracleFixtures));
    // This file holds 16 messages, so it cannot stand in the oracle list, which wants one message
    // to a file; here it also exercises reading on after a damaged message.
    names.push_back("times.grib1");
    names.push_back("wind_pair.grib1");
    for (const std::string& name : names) {
        const std::string good = Bytes(name);
        for (int round = 0; round < 60; ++round) {
            std::string bytes = good;
            const int flips = 1 + static_cast<int>(rng() % 4);
            // Half the flips land in the section heads, where lengths and
            // counts live; the rest anywhere.
            for (int f = 0; f < flips; ++f) {
                // Even flips, starting with the first, stay within the first 120 bytes and odd
                // ones go anywhere, so a round with a single flip always hits the front of the
                // file.
                const size_t span = (f % 2) ? bytes.size() : std::min<size_t>(bytes.size(), 120);
                bytes[rng() % span] = static_cast<char>(rng());
            }
            // Every fifth round also cuts the file at a random length, possibly to nothing. This
            // comes after the flips, which take a remainder by the size and need it above zero.
            if (round % 5 == 0) bytes.resize(rng() % bytes.size());
            kvo::testing::WriteFileText(dir / "f.grb", bytes);
            ReadResult r = ReadAll(dir / "f.grb");
            // Nothing is asserted about the results, since a damaged file may still decode; the
            // test is about memory access alone.
            for (auto& m : r.messages)
                if (GribUnpackValues(*m, 0) > 0) GribGridToValues(*m);
        }
    }
}

TEST(GribRead, BufferGrowsForLongMessages) {
    ReadResult r = ReadAll(Fixture("samples/clusters_grib1.grib1"));
    ASSERT_EQ(r.messages.size(), 1u);
    // Held at its own length, not the 50 000 bytes of a fresh buffer.
    EXPECT_EQ(r.messages[0]->m_Header->m_Buffer.size(), r.messages[0]->m_Header->m_MessageLength);
    auto header = GribNewHeader();
    EXPECT_EQ(header->m_Buffer.size(), kGribInitialBuffer);
    // A mark inside the old contents, to show below that growing keeps the bytes already there.
    header->m_Buffer[10] = 42;
    EXPECT_EQ(GribGrowBuffer(header.get(), 60000), 0);
    EXPECT_EQ(header->m_Buffer.size(), 60000u);
    EXPECT_EQ(header->m_Buffer[10], 42);
    // A request smaller than the buffer succeeds and changes nothing: the buffer is never shrunk
    // by it.
    EXPECT_EQ(GribGrowBuffer(header.get(), 100), 0);
    EXPECT_EQ(header->m_Buffer.size(), 60000u);
    // Here 0 means success and 1 failure, the reverse of GribDecodeHeaders below, where 0 is the
    // refusal.
    EXPECT_EQ(GribGrowBuffer(nullptr, 100), 1);
    // A header no message was read into is refused, not walked.
    uint32_t bit = 0, unused = 0;
    EXPECT_EQ(GribDecodeHeaders(*GribNewHeader(), bit, unused), 0);
}

}  // namespace
