/*
 * Checks the bit readers and number decoders against values worked out by hand, then uses the
 * single-field reader as the reference for the bulk unpacker. The unpacker test therefore means
 * something only while the field test passes. The last test covers the year calculation, which
 * takes its input from the global g_Grib instead of arguments, so it has to put the product
 * section back afterwards.
 */
#include "kvo/weather/grib_bits.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "kvo/weather/grib.h"

namespace {

TEST(GribBits, FieldsMostSignificantBitFirst) {
    const uint8_t bytes[] = {0b10110011, 0b01011100, 0xFF, 0x00, 0x12, 0x34, 0x56, 0x78};
    struct Case {
        // Bit offset from the start of the array, not a byte index: 36 starts in the middle of
        // 0x12, so 24 bits from there read 234567.
        uint64_t at;
        int n;
        uint32_t value;
    } cases[] = {
        {0, 1, 1},       {1, 3, 0b011},        {4, 8, 0b00110101}, {0, 16, 0xB35C},
        {12, 12, 0xCFF}, {32, 32, 0x12345678}, {36, 24, 0x234567}, {63, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << "/" << c.n);
        uint64_t pos = c.at;
        uint32_t v = 0;
        ASSERT_TRUE(GribGetBits(bytes, sizeof bytes, v, pos, c.n));
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(pos, c.at + static_cast<uint64_t>(c.n));
    }
    // Past the end, or a width outside 1..32: nothing read, position kept.
    for (auto [at, n] : {std::pair<uint64_t, int>{60, 5}, {0, 33}, {0, 0}, {64, 1}}) {
        uint64_t pos = at;
        // Starts nonzero so that the check for 0 below proves the reader cleared it on failure.
        uint32_t v = 7;
        EXPECT_FALSE(GribGetBits(bytes, sizeof bytes, v, pos, n));
        EXPECT_EQ(pos, at);
        EXPECT_EQ(v, 0u);
    }
}

TEST(GribBits, SignMagnitudeAndIbmFloat) {
    EXPECT_EQ(GribSignMagnitude(0x800001, 24), -1);
    EXPECT_EQ(GribSignMagnitude(0x00EA60, 24), 60000);
    EXPECT_EQ(GribSignMagnitude(0x8000, 16), 0);
    EXPECT_EQ(GribSignMagnitude(0x800A, 16), -10);
    // IBM single precision: 16^(e - 64) * fraction / 2^24.
    EXPECT_DOUBLE_EQ(GribIbmFloat(0x42640000), 100.0);
    // Exponent byte 0xC2 is the sign plus 0x42, so 16^2 * 0x76A000 / 2^24 = 118.625, negated.
    EXPECT_DOUBLE_EQ(GribIbmFloat(0xC276A000), -118.625);
    EXPECT_DOUBLE_EQ(GribIbmFloat(0x41100000), 1.0);
    EXPECT_DOUBLE_EQ(GribIbmFloat(0x00000000), 0.0);
    EXPECT_DOUBLE_EQ(GribIbmFloat(0x3F100000), 1.0 / 256);
}

TEST(GribBits, UnpackAgreesWithTheFieldReaderForEveryWidth) {
    // The unpacker's fast paths against one field read at a time.
    std::mt19937 rng(11);
    std::vector<uint8_t> bytes(4096);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    for (int bits = 1; bits <= 32; ++bits) {
        // 0 and 88 are byte boundaries, so widths 8, 16, 24 and 32 take the direct loops there. 93
        // lies 5 bits into a byte and sends those same widths through the bit window.
        for (uint64_t start : {uint64_t{0}, uint64_t{88}, uint64_t{93}}) {
            SCOPED_TRACE(testing::Message() << bits << " bits from " << start);
            // The most values that fit: 7 bits from 93 gives 32675 / 7 = 4667, with 6 bits left
            // unused.
            const size_t count = (bytes.size() * 8 - start) / static_cast<size_t>(bits);
            std::vector<float> out(count);
            ASSERT_TRUE(GribUnpackPacked(bytes.data(), bytes.size(), start, bits, count, 0.5, 10.0,
                                         0.1, out.data()));
            uint64_t pos = start;
            for (size_t i = 0; i < count; ++i) {
                uint32_t x = 0;
                ASSERT_TRUE(GribGetBits(bytes.data(), bytes.size(), x, pos, bits));
                // Compared with a tolerance of a few float steps, since the unpacker multiplies
                // out scale and offset beforehand and may round differently.
                ASSERT_FLOAT_EQ(out[i], static_cast<float>((x * 0.5 + 10.0) * 0.1)) << i;
            }
            // One value more does not fit: refused before anything is written.
            std::vector<float> more(count + 1, -1.0f);
            EXPECT_FALSE(GribUnpackPacked(bytes.data(), bytes.size(), start, bits, count + 1, 1, 0,
                                          1, more.data()));
            // Unpacking with factor 1 and reference 0 cannot produce a negative number, so -1
            // shows the slot was not written.
            EXPECT_EQ(more[0], -1.0f);
        }
    }
}

// With a century given, the year is (century - 1) * 100 + year of century, so 20/100 and 21/0 both
// mean 2000.
TEST(GribBits, YearFromTheCenturyOctet) {
    struct Case {
        uint32_t century, year_of_century;
        int year;
    } cases[] = {
        {21, 26, 2026},
        {20, 100, 2000},
        {21, 0, 2000},
        {20, 99, 1999},
        {21, 100, 2100},
        // No century given: the two-digit year pivots at 20.
        {0, 19, 2019},
        {0, 20, 1920},
    };
    // The loop overwrites the shared g_Grib. It uses EXPECT, which does not leave the test on a
    // mismatch, so the restore below still runs.
    const GribProductSection saved = g_Grib.m_Product;
    for (const Case& c : cases) {
        g_Grib.m_Product.m_Century = c.century;
        g_Grib.m_Product.m_YearOfCentury = c.year_of_century;
        EXPECT_EQ(GribYear(), c.year) << c.century << "/" << c.year_of_century;
    }
    g_Grib.m_Product = saved;
}

}  // namespace
