#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "kvo/core/util/utils.h"
#include "kvo/core/util/vpoint.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

TEST(TextHelpers, MonthsWeekdaysAndDigits) {
    const struct {
        const char* name;
        int month;
    } months[] = {{"MAY", 5},       {"september", 9}, {"Sep", 9}, {"jan", 1},
                  {"DECEMBER", 12}, {"xyz", 1},       {"", 1}};
    for (auto m : months) {
        EXPECT_EQ(CUtils::MonthFromName(m.name, false), m.month) << m.name;
        EXPECT_EQ(CUtils::MonthFromName(m.name, true), m.month - 1) << m.name;
    }
    EXPECT_EQ(CUtils::MonthName(4, true), "May");
    EXPECT_EQ(CUtils::MonthName(4, false), "May");
    EXPECT_EQ(CUtils::MonthName(0, true), "January");
    EXPECT_EQ(CUtils::MonthName(11, false), "Dec");
    EXPECT_EQ(CUtils::MonthName(12, false), "");
    EXPECT_EQ(CUtils::WeekdayName(0, false), "Sun");
    EXPECT_EQ(CUtils::WeekdayName(6, true), "Saturday");
    EXPECT_EQ(CUtils::WeekdayName(-1, true), "");
    const char* digits[] = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                            "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(CUtils::DigitWord(d), digits[d]);
    EXPECT_EQ(CUtils::DigitWord(10), "");
    EXPECT_EQ(CUtils::DigitWord(-1), "");
    EXPECT_EQ(CUtils::LoadStringLower(36205), "stbd");
    EXPECT_EQ(CUtils::LoadStringUpper(36205), "STBD");
}

TEST(TextHelpers, ShapingTexts) {
    EXPECT_EQ(CUtils::LfToCrLf("a\nb\n"), "a\r\nb\r\n");
    EXPECT_EQ(CUtils::LfToCrLf(""), "");
    EXPECT_EQ(CUtils::PrefixLines("a\nb", "#"), "# a\n# b\n");
    EXPECT_EQ(CUtils::PrefixLines("a", ""), "a");
    EXPECT_EQ(CUtils::LoadPrefixedText(36205, "//"), "// Stbd\n");
    EXPECT_EQ(CUtils::CapitalizeText("hELLO wORLD"), "Hello world");
    EXPECT_EQ(CUtils::CapitalizeText(""), "");
    char word[] = "mONDAY";
    EXPECT_STREQ(CUtils::CapitalizeWord(word), "Monday");
    EXPECT_EQ(CUtils::CapitalizeWord(nullptr), nullptr);

    EXPECT_EQ(CUtils::AbbreviateMiddle("ABCDEFGHIJKLMNOPQRST", 16), "ABCDE.....PQRST");
    EXPECT_EQ(CUtils::AbbreviateMiddle("ABCDEFGHIJKLMNOP", 16), "ABCDEFGHIJKLMNOP");
    // Limits too small to keep characters at the ends: no reads outside the text.
    for (int limit : {-3, 0, 1, 5, 6, 7})
        EXPECT_EQ(CUtils::AbbreviateMiddle("ABCDEFGHIJ", limit), ".....") << limit;
    EXPECT_EQ(CUtils::AbbreviateMiddle("ABCDEFGHIJ", 8), "A.....J");

    EXPECT_EQ(CUtils::DuzLineLength("ab\ncd\nef"), 3);
    EXPECT_EQ(CUtils::DuzLineLength("abcd"), 4);
    EXPECT_EQ(CUtils::DuzLineLength("abcdef\nx"), 6);
    EXPECT_EQ(CUtils::DuzLineLength(""), 0);
    EXPECT_EQ(CUtils::CountLines("a\nb\n"), 2);
    EXPECT_EQ(CUtils::CountLines("a"), 0);
    EXPECT_DOUBLE_EQ(CUtils::StringToDouble("12.5kn"), 12.5);
    EXPECT_DOUBLE_EQ(CUtils::StringToDouble("abc"), 0.0);
}

TEST(TextHelpers, RangeChecks) {
    EXPECT_EQ(CUtils::ValidIntOr(5, 99, 99, 66), 99);
    EXPECT_EQ(CUtils::ValidIntOr(5, 99, 100, 66), 66);
    EXPECT_EQ(CUtils::ValidIntOr(5, 99, 5, 66), 5);
    EXPECT_EQ(CUtils::ValidFloatOr(0, 1, 1.5f, 0.5f), 0.5f);
    EXPECT_EQ(CUtils::ValidFloatOr(0, 1, NAN, 0.5f), 0.5f);
    EXPECT_EQ(CUtils::ValidDoubleOr(0, 1, 0.25, 0.5), 0.25);
    EXPECT_TRUE(CUtils::IsFlagOne(1));
    EXPECT_FALSE(CUtils::IsFlagOne(2));
}

TEST(TextHelpers, LanguagePackAndProcessor) {
    kvo::testing::TempDir dir;
    kvo::profile::UseAppProfileFile(dir / "kvo.ini");
    std::string version = "X.xx";
    EXPECT_EQ(CUtils::GetLanguageSetting(version), "");
    EXPECT_EQ(version, "X.xx");
    kvo::profile::AppProfile().WriteString("", "Language", "Deutsch_A.2.01");
    EXPECT_EQ(CUtils::GetLanguageSetting(version), "DeutschA");
    EXPECT_EQ(version, "2.01");
    std::string none;
    EXPECT_EQ(CUtils::GetLanguageSetting(none), "DeutschA");
    EXPECT_EQ(none, "");
    const std::string mhz = CUtils::GetCpuMhz();
    EXPECT_FALSE(mhz.empty());
}

TEST(Vpoint, ConstructionAndErrors) {
    const int ic[] = {3, 4};
    const double dc[] = {1.5, -2.5};
    vpoint bad(3, ic);
    EXPECT_EQ(bad.error, vpoint::kBadDimension);
    EXPECT_EQ(bad.x, 0);
    EXPECT_EQ(bad.y, 0);
    EXPECT_EQ(bad.ErrorText(), "error: invalid dimension for operation");
    vpoint line(1, dc);
    EXPECT_EQ(line.x, 1.5);
    EXPECT_EQ(line.y, 0);
    vpoint plane(2, dc);
    EXPECT_EQ(plane.y, -2.5);
    EXPECT_EQ(plane.ErrorText(), "no error");
    EXPECT_EQ(line.SetDimension(1), 2);
    EXPECT_EQ(line.dimension, 2);
    vpoint odd;
    odd.error = 9;
    EXPECT_EQ(odd.ErrorText(), "error: unknown err value");
}

TEST(Vpoint, Arithmetic) {
    const vpoint a(2, 1, 2), b(2, 3, 4);
    const vpoint s = a + b;
    EXPECT_EQ(s, vpoint(2, 4, 6));
    EXPECT_EQ((vpoint(1, 5, 9) + a).dimension, 2);
    EXPECT_EQ(b - a, vpoint(2, 2, 2));
    EXPECT_EQ(-a, vpoint(2, -1, -2));
    EXPECT_EQ(2 * a, vpoint(2, 2, 4));
    EXPECT_EQ(a * 0.5, vpoint(2, 0.5, 1));
    EXPECT_EQ(b / 2, vpoint(2, 1.5, 2));
    vpoint c = a;
    c += b;
    c -= vpoint(1, 1, 100);
    EXPECT_EQ(c, vpoint(2, 3, -94));
    c *= 2;
    c /= 4.0;
    EXPECT_EQ(c, vpoint(2, 1.5, -47));
    // 1-D points compare by x alone.
    EXPECT_EQ(vpoint(1, 2, 3), vpoint(1, 2, 7));
    EXPECT_NE(vpoint(2, 2, 3), vpoint(2, 2, 7));
    EXPECT_NE(vpoint(1, 2, 3), vpoint(2, 2, 3));
    EXPECT_EQ(vpoint::Dot(a, b), 11);
    EXPECT_EQ(VpointDistance(a, b), std::sqrt(8.0));
    EXPECT_EQ(VpointDistanceSquared(a, b), 8);
}

TEST(Vpoint, GeometryOperations) {
    vpoint line(1, 2, 3);
    EXPECT_EQ(vpoint::Cross(line, vpoint(2, 1, 1)), 2 * 1 - 3 * 1);
    EXPECT_EQ(line.error, vpoint::kBadDimension);
    vpoint p(2, 1, 0);
    EXPECT_EQ(vpoint::Perpendicular(p), vpoint(2, 0, 1));
    EXPECT_EQ(p.error, 0);
    vpoint zero(2, 0, 0);
    vpoint::Normalize(zero);
    EXPECT_EQ(zero, vpoint(2, 0, 0));
    vpoint v(2, 3, 4);
    vpoint::Normalize(v);
    EXPECT_NEAR(v.x, 0.6, 1e-15);
    EXPECT_NEAR(v.y, 0.8, 1e-15);
    vpoint o(2, 0, 0);
    EXPECT_EQ(vpoint::Orientation(o, vpoint(2, 1, 0), vpoint(2, 0, 1)), 1);
    EXPECT_EQ(vpoint::Orientation(o, vpoint(2, 1, 0), vpoint(2, 0, -1)), -1);
    EXPECT_EQ(vpoint::Orientation(o, vpoint(2, 1, 1), vpoint(2, 2, 2)), 0);
    EXPECT_EQ(o.error, 0);
    vpoint::Orientation(o, vpoint(1, 1, 0), vpoint(2, 0, 1));
    EXPECT_EQ(o.error, vpoint::kBadDimension);
}

TEST(Vpoint, AffineCombinations) {
    const vpoint pts[] = {vpoint(2, 0, 0), vpoint(2, 2, 2)};
    const double half[] = {0.5, 0.5};
    vpoint r = AffineCombination(2, half, pts);
    EXPECT_EQ(r, vpoint(2, 1, 1));
    EXPECT_EQ(r.error, 0);
    const int ones[] = {1, 1};
    r = AffineCombination(2, ones, pts);
    EXPECT_EQ(r, vpoint(2, 2, 2));
    EXPECT_EQ(r.error, vpoint::kNotAffine);
    EXPECT_EQ(r.ErrorText(), "error: vpoint sum is not affine");
    r = AffineCombination(0, half, pts);
    EXPECT_EQ(r.dimension, 0);
    EXPECT_EQ(r.error, vpoint::kNotAffine);
    const int unit[] = {1, 0};
    EXPECT_EQ(AffineCombination(2, unit, pts).error, 0);
}

}  // namespace
