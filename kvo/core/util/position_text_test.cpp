/*
 * Checks the coordinate parsers and formatters, the compass names and the bearing texts of CUtils,
 * mostly with tables of inputs and expected results walked by a loop. The later tests feed random
 * typed characters to both parsers and send formatted values back through ParseLatLong. Random
 * data starts from fixed seeds, so a failure can be repeated. The expected words and compass
 * letters are English, so the string table must supply English texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kvo/core/util/utils.h"

namespace {

// Degree and minute signs as a Linux keyboard types them: "°" (AltGr+Shift+0,
// or Shift+^ on a German layout) in UTF-8; "º" (AltGr+Shift+M on some
// layouts); the prime and double prime of the compose key.
const std::string D = "\xC2\xB0";
// The ordinal sign, which the parsers turn into the same one-byte mark as the degree sign.
const std::string O = "\xC2\xBA";
const std::string PRIME = "\xE2\x80\xB2";
const std::string DPRIME = "\xE2\x80\xB3";

struct ParseCase {
    std::string text;
    double expected;
};

TEST(PositionText, ParseLatLongCases) {
    // Texts without both minute and second marks go on to ParseLatLongDecimalMinutes, which may
    // send them back: "12 34 56" has blanks at 2 and 5, is rewritten as 12°34'56" and parsed again
    // as 12 + 34/60 + 56/3600 = 12.58222. In "12 34.567 N" the second blank is at 9, too far from
    // the first for whole minutes, hence -12345.
    const ParseCase cases[] = {
        {"45" + D + "30'15\"S", -45.50416667},
        {"45" + O + "30'15\"S", -45.50416667},
        {"45" + D + "30" + PRIME + "15" + DPRIME + "S", -45.50416667},
        {"12 34 56", 12.58222222},
        {"12 5 30", 12.09166667},
        {"36" + D + "15.500'N", 36.25833333},
        {"36 15.5", 36.25833333},
        {"-36 15.5", -36.25833333},
        {"36 15.5S", -36.25833333},
        {"S36" + D + "15.5'", -36.25833333},
        {"036" + D + "15.5'W", -36.25833333},
        {"12.3456", 12.3456},
        {"12.3456W", -12.3456},
        {"12.3456w", -12.3456},
        // The seconds' mark left off: still degrees, minutes and seconds.
        {"1" + D + "2'3", 1.03416667},
        {"12" + D + "34'56", 12.58222222},
        {"5" + D + "7.25'", 5.12083333},
        {"174 30 00 E", 174.5},
        {"36\xB0"
         "15.5'N",
         36.25833333},  // a Windows-1252 "°" from an old file
        // Failures.
        {"", -99999.0},
        {"12 34.567 N", -12345.0},
        {"12345:30", -11111.0},
        {":30", -12345.0},
        {"12" + D + "30\"15'00", -99999.0},
        // The degree sign too far in: read as decimal degrees up to it.
        {"12345" + D + "30.0", 12345.0},
    };
    for (const auto& c : cases) {
        const double v = CUtils::ParseLatLong(c.text);
        // The margin covers the eight printed decimals and the parser's single-precision 1/60 and
        // 1/3600; the failure codes are compared the same way.
        EXPECT_NEAR(v, c.expected, 1e-6) << "\"" << c.text << "\"";
    }
}

TEST(PositionText, DecimalMinutesParserRefusesSecondsItCannotRead) {
    // Called directly with a seconds field, it refuses rather than gluing
    // the seconds onto the minutes.
    EXPECT_EQ(CUtils::ParseLatLongDecimalMinutes("1" + D + "2'3"), -12345.0);
    EXPECT_NEAR(CUtils::ParseLatLongDecimalMinutes("36" + D + "15.500'N"), 36.25833333, 1e-6);
    // The blank at index 3 is found before the degree sign and becomes the separator; the sign
    // stays behind the 36, where atoi stops.
    EXPECT_NEAR(CUtils::ParseLatLongDecimalMinutes("36" + D + " 15.5'S"), -36.25833333, 1e-6);
    EXPECT_EQ(CUtils::ParseLatLongDecimalMinutes(""), -99999.0);
}

TEST(PositionText, ParsedFormattedTextsComeBack) {
    for (double v : {-45.504166, 12.582222, 0.25, -179.999, 89.75}) {
        for (const char* kind : {"lat", "lng"}) {
            // -179.999 is no latitude, so it is tried as a longitude only.
            if (std::string(kind) == "lat" && std::fabs(v) > 90) continue;
            // Whole seconds are off by at most half a second, well inside the one second allowed
            // here.
            EXPECT_NEAR(CUtils::ParseLatLong(CUtils::FormatLatLongDms(v, kind)), v, 1.0 / 3600)
                << v << " " << kind;
            EXPECT_NEAR(CUtils::ParseLatLong(CUtils::FormatLatLong(v, 3, kind)), v, 1e-4)
                << v << " " << kind;
        }
    }
}

struct FormatCase {
    std::string got, want;
};

TEST(PositionText, FormatCases) {
    // Carries are the delicate cases: 12.999999 leaves 59.99994 minutes, which print as 60.00 and
    // so become 13°00.00'. In the seconds style 10.9999 gives 59 minutes 59.64 seconds, and the
    // rounded 60 passes through the minutes into 11 degrees. Any kind but "lat" gets three degree
    // digits, and any style but 0 and 1 gives degrees, minutes and seconds.
    const FormatCase cases[] = {
        {CUtils::FormatLatLong(-36.5, 2, "lat"), "-36" + D + "30.00'"},
        {CUtils::FormatLatLong(5.0875, 2, "lng"), "005" + D + "05.25'"},
        {CUtils::FormatLatLong(0.0, 2, "lat"),
         "\xC2\xB1"
         "00" +
             D + "00.00"},
        {CUtils::FormatLatLong(181, 2, "lng"),
         "\xC2\xB1"
         "00" +
             D + "00.00"},
        {CUtils::FormatLatLong(12.5, 0, "lat"), "12" + D + "30'"},
        {CUtils::FormatLatLong(12.1, 0, "lat"), "12" + D + "06'"},
        // Minutes that round to 60 carry into the degrees.
        {CUtils::FormatLatLong(12.999999, 2, "lat"), "13" + D + "00.00'"},
        {CUtils::FormatLatLong(-0.9999999, 3, "lng"), "-001" + D + "00.000'"},
        {CUtils::FormatLatLong(59.99999, 0, "lat"), "60" + D + "00'"},
        {CUtils::FormatLatLongDms(-36.999999, "lat"), "37" + D + "00'00\"S"},
        {CUtils::FormatLatLongDms(174.5, "lng"), "174" + D + "30'00\"E"},
        {CUtils::FormatLatLongDms(-5.25, "lng"), "005" + D + "15'00\"W"},
        {CUtils::FormatLatLongDms(0.0, "lat"), "00" + D + "00'00\"N"},
        {CUtils::FormatLatLongDms(10.9999, "lat"), "11" + D + "00'00\"N"},
        {CUtils::FormatLatLongDms(NAN, "lat"),
         "\xC2\xB1"
         "00" +
             D + "00'00\""},
        {CUtils::FormatLatLongDms(1e300, "lng"),
         "\xC2\xB1"
         "00" +
             D + "00'00\""},
        {CUtils::FormatCoordinate(12.5, "lat", 0, 3), "12.500" + D},
        {CUtils::FormatCoordinate(2.0, "lat", 0, 0), "  2" + D},
        {CUtils::FormatCoordinate(-2.25, "lng", 1, 1), "-002" + D + "15.0'"},
        {CUtils::FormatCoordinate(-2.25, "LON", 7, 1), "002" + D + "15'00\"W"},
        {CUtils::FormatPosition(50.5, -4.25, 1, 2), "50" + D + "30.00',  -004" + D + "15.00'"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(PositionText, CompassPoints) {
    // A boundary belongs to the sector clockwise of it: 11.25 + 11.25 = 22.5 gives index 1, NNE.
    // 348.75 + 11.25 wraps from 360 to 0, so it is N, while 348.7 stays at index 15, NNW.
    const struct {
        double bearing;
        const char* name;
    } cases[] = {
        {0, "N"},       {11.2, "N"},     {11.25, "NNE"}, {11.5, "NNE"},    {11.75, "NNE"},
        {33.74, "NNE"}, {33.75, "NE"},   {90, "E"},      {-20, "NNW"},     {359.9, "N"},
        {-11.5, "NNW"}, {348.75, "N"},   {348.7, "NNW"}, {720 + 180, "S"}, {191.25, "SSW"},
        {258.75, "W"},  {236.25, "WSW"},
    };
    for (const auto& c : cases) EXPECT_EQ(CUtils::CompassPointText(c.bearing), c.name) << c.bearing;
    // NaN is answered before any arithmetic, as it could not be converted to a sector index.
    EXPECT_EQ(CUtils::CompassPointText(NAN), "N/A");
    std::string n, s, e, w;
    // 0 means the letters are plain N, S, E and W, so TakeSign has no further letters to strip.
    EXPECT_EQ(CUtils::LoadCompassLetters(n, s, e, w), 0);
    EXPECT_EQ(n + s + e + w, "NSEW");
}

TEST(PositionText, BearingsAndRelativeBearings) {
    EXPECT_EQ(CUtils::FormatBearingTrueMag(45.26, false, 50, -4, 1), "045.3" + D + "T");
    EXPECT_EQ(CUtils::FormatBearingTrueMag(5, false, 50, -4, 0), "005" + D + "T");
    const std::string both = CUtils::FormatBearingTrueMag(90, true, 50, -4, 0);
    // Only the frame around the magnetic bearing is checked, not its value. The length is three
    // digits, the two bytes of the degree sign and "T [".
    EXPECT_EQ(both.substr(0, 3 + D.size() + 3), "090" + D + "T [");
    EXPECT_EQ(both.substr(both.size() - D.size() - 2), D + "M]");
    EXPECT_EQ(CUtils::FormatHeading(511, true, 50, -4, 1), "N/A");
    EXPECT_EQ(CUtils::FormatHeading(10, false, 50, -4, 0), "010" + D + "T");

    double angle = -1;
    EXPECT_EQ(CUtils::FormatRelativeBearing(350, 20, &angle, 0), "30" + D + " Stbd");
    EXPECT_EQ(angle, 30);
    EXPECT_EQ(CUtils::FormatRelativeBearing(20, 350, &angle, 0), "30" + D + " Port");
    // The angle stays the full clockwise turn, 350 - 20 = 330, while the text shows the short way
    // round, 360 - 330 = 30 to port.
    EXPECT_EQ(angle, 330);
    EXPECT_EQ(CUtils::FormatRelativeBearing(0, 90, &angle, 1), "90" + D + " to Starboard");
    // Dead astern is not below 180, so it falls to the port side.
    EXPECT_EQ(CUtils::FormatRelativeBearing(0, 180, &angle, 1), "180" + D + " to Port");
}

}  // namespace

namespace {

// Random texts from the characters people type into a position field: the
// parsers must answer every one with a number, never crash or read outside
// the text (the sanitizers watch).
TEST(PositionText, RandomTypedTextsGiveANumber) {
    // The last three pieces are broken UTF-8 on their own, but neighbours can complete them:
    // "\xC2" followed by "\xB0" is a degree sign.
    const std::string pieces[] = {"0", "1",  "2",   "5",    "9",    ".",    " ",       "-",
                                  "'", "\"", ":",   "N",    "s",    "E",    "w",       "x",
                                  D,   O,    PRIME, DPRIME, "\xB0", "\xC2", "\xE2\x80"};
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) & 0x7fff;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // 0 to 13 pieces, so the empty text occurs too.
        const int n = int(next() % 14);
        for (int k = 0; k < n; ++k) text += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        const double a = CUtils::ParseLatLong(text);
        const double b = CUtils::ParseLatLongDecimalMinutes(text);
        // Failure codes are ordinary numbers and pass; only NaN is refused.
        EXPECT_FALSE(std::isnan(a)) << text;
        EXPECT_FALSE(std::isnan(b)) << text;
    }
}

}  // namespace

namespace {

// Decimal degrees typed with their degree sign keep their fraction: the
// sign ends the number, it does not separate degrees from minutes.
TEST(PositionText, DecimalDegreesWithTheirSign) {
    // In "12.3°" the sign at index 4 is found as a separator, and the point before it marks
    // decimal degrees. In "151.2345°E" it lies beyond index 4, so the number is simply read up to
    // it.
    const ParseCase cases[] = {
        {"1.1" + D, 1.1},
        {"12.3" + D, 12.3},
        {"0.50" + D, 0.5},
        {"-12.3" + D, -12.3},
        {"151.2345" + D + "E", 151.2345},
        {"33.5" + D + " S", -33.5},
        {"  5" + D, 5.0},
        {"12" + D, 12.0},
    };
    for (const auto& c : cases) {
        // The margin can be this small because no minutes, and so no single-precision factor, are
        // involved.
        EXPECT_NEAR(CUtils::ParseLatLong(c.text), c.expected, 1e-9) << "\"" << c.text << "\"";
    }
}

// Every text the formatters write reads back to the value it shows, in
// every style and at every precision.
TEST(PositionText, EveryFormattedTextReadsBack) {
    std::mt19937 rng(20260419);
    std::uniform_real_distribution<double> any(-180.0, 180.0);
    for (int i = 0; i < 3000; ++i) {
        // The first eight rounds use picked values, among them small ones and some next to a whole
        // degree or the 180 limit.
        const double v =
            i < 8 ? std::vector<double>{0.5, -0.5, 1.1, 12.3, 0.05, -179.95, 89.9, -0.0001}
                        [static_cast<size_t>(i)]
                  : any(rng);
        for (const char* kind : {"lat", "lng"}) {
            // Halving brings the range of ±180 to the ±90 of a latitude.
            const double value = std::string(kind) == "lat" ? v / 2 : v;
            for (int decimals = 0; decimals <= 6; ++decimals) {
                const std::string degrees = CUtils::FormatCoordinate(value, kind, 0, decimals);
                // Half a unit of the last printed digit: 0.5 with no decimals is off by exactly
                // 0.5 whichever way it rounds, and EXPECT_NEAR accepts a difference equal to its
                // bound.
                EXPECT_NEAR(CUtils::ParseLatLong(degrees), value, 0.5 * std::pow(10.0, -decimals))
                    << degrees;
                // At four decimals the rounding share, 0.00005 / 60 or about 8e-7, is already
                // below the fixed 2e-6, so more digits would hardly tighten the check.
                if (decimals > 4) continue;
                const std::string minutes = CUtils::FormatCoordinate(value, kind, 1, decimals);
                // The parsers' single-precision minute adds its own small error.
                EXPECT_NEAR(CUtils::ParseLatLong(minutes), value,
                            0.5 * std::pow(10.0, -decimals) / 60 + 2e-6)
                    << minutes;
            }
            const std::string dms = CUtils::FormatCoordinate(value, kind, 2, 0);
            // Rounding to whole seconds costs up to half a second, 0.5 / 3600 of a degree; the
            // decimals argument has no effect in this style.
            EXPECT_NEAR(CUtils::ParseLatLong(dms), value, 0.5 / 3600 + 2e-6) << dms;
        }
    }
}

}  // namespace
