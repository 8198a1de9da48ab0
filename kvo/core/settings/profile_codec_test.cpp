/*
 * Checks the number conversions of the profile from both directions. The save functions get values
 * directly, chosen around float error, truncation and the 32-bit limits. The reader works on a
 * store in a temporary directory, and its stderr is captured because the trace line belongs to the
 * result: a replaced value must be named, a missing one must stay quiet.
 */
#include "kvo/core/settings/profile_codec.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "testing/test_support.h"

namespace kvo::settings {
namespace {

// Every whole number of units up to a million survives a load (stored value
// times the inverse factor, into a float or a double field) and a save. A
// plain truncation loses one unit on values such as 29 hundredths.
TEST(ProfileCodec, LoadAndSaveOfAScaledValueNeverChangesIt) {
    for (int factor : {10, 100, 1000}) {
        int lost_by_truncation = 0;
        for (int stored = -1000000; stored <= 1000000; ++stored) {
            // The product is a double, and narrowing it to float adds the larger error;
            // ScaledForSave then gets it widened back to double with that error still in it.
            float as_float = static_cast<float>(stored * (1.0 / factor));
            double as_double = stored * (1.0 / factor);
            ASSERT_EQ(ScaledForSave(as_float, factor), stored) << factor;
            ASSERT_EQ(ScaledForSave(as_double, factor), stored) << factor;
            // What a bare cast would store: 29 hundredths becomes 0.29f, slightly below 0.29, so
            // times 100 it is about 28.999999 and the cast gives 28. The count shows that the loop
            // really meets such values, since otherwise the asserts above would pass without any
            // tolerance.
            if (static_cast<int>(static_cast<double>(as_float) * factor) != stored)
                ++lost_by_truncation;
        }
        EXPECT_GT(lost_by_truncation, 0) << factor;  // the fault this guards against exists
    }
}

TEST(ProfileCodec, FractionsBetweenUnitsAreTruncated) {
    struct Case {
        double value;
        int factor;
        int stored;
    };
    // The tolerance must rescue float error without rounding real fractions up. 359.99f times 100
    // is about 35998.999 and counts as 35999, while 6.499 gives 649.9 and stays 649. Negative
    // values go toward zero: -0.75 in tenths is -7.5 and gives -7, not -8.
    const Case cases[] = {
        {6.499, 100, 649}, {6.499f, 100, 649},    {0.75, 10, 7},   {150.5f, 10, 1505},
        {2.35f, 10, 23},   {-45.5f, 100, -4550},  {-0.75, 10, -7}, {1.2345f, 1000, 1234},
        {0.0, 100, 0},     {359.99f, 100, 35999},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaledForSave(c.value, c.factor), c.stored) << c.value;
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so these results have to
// be settled before the cast. Clamping alone does not cover NaN, which compares false with both
// limits.
TEST(ProfileCodec, UnusableNumbersSaveSafely) {
    EXPECT_EQ(ScaledForSave(std::numeric_limits<double>::quiet_NaN(), 100), 0);
    EXPECT_EQ(ScaledForSave(1e300, 100), INT_MAX);
    EXPECT_EQ(ScaledForSave(-1e300, 100), INT_MIN);
    EXPECT_EQ(ScaledForSave(std::numeric_limits<double>::infinity(), 10), INT_MAX);
    // 1.25 and 0.125 are exact in binary, so the second is a true half (12.5) and tests the
    // rounding direction rather than float error.
    EXPECT_EQ(RoundedForSave(1.25f, 100), 125);
    EXPECT_EQ(RoundedForSave(0.125, 100), 13);  // half away from zero
    EXPECT_EQ(RoundedForSave(std::numeric_limits<double>::quiet_NaN(), 100), 0);
    EXPECT_EQ(WholePartForSave(45.7), 45);
    EXPECT_EQ(WholePartForSave(-2.5), -2);
    // The float just below 930, one step away, so it counts as 930.
    EXPECT_EQ(WholePartForSave(929.99994f), 930);
}

// The member order matters: the store needs the directory and the reader keeps a reference to the
// store, so each is built after what it uses and destroyed before it.
class ProfileReaderTest : public ::testing::Test {
  protected:
    kvo::testing::TempDir m_Dir;
    kvo::profile::ProfileStore m_Store{m_Dir / "p.ini"};
    ProfileReader m_Reader{m_Store, "Test"};

    // The value read and the trace text written while reading it.
    std::pair<int, std::string> ReadInt(const std::string& text, int def) {
        // Written before the capture starts, so the trace holds only what the read itself reports.
        m_Store.WriteString("S", "k", text);
        ::testing::internal::CaptureStderr();
        int v = m_Reader.Int("S", "k", def);
        return {v, ::testing::internal::GetCapturedStderr()};
    }
};

TEST_F(ProfileReaderTest, DamagedNumbersGiveTheDefaultWithATraceLine) {
    struct Case {
        const char* text;
        int want;
        const char* why;  // nullptr: no trace line
    };
    // Blanks around a number are accepted, but blanks alone count as empty. A number with a tail
    // is refused as a whole, so "12abc" gives 5 and not 12. The lowest 32-bit integer is an
    // ordinary value, not an overflow.
    const Case cases[] = {
        {"12", 12, nullptr},
        {" -7 ", -7, nullptr},
        {"", 5, "is empty"},
        {"   ", 5, "is empty"},
        {"abc", 5, "is not a whole number"},
        {"12abc", 5, "is not a whole number"},
        {"1.5", 5, "is not a whole number"},
        {"0x10", 5, "is not a whole number"},
        {"99999999999", 5, "does not fit 32 bits"},
        {"-2147483648", INT_MIN, nullptr},
    };
    for (const Case& c : cases) {
        // The default 5 differs from the results of the usable texts, so a fallback cannot pass
        // for a successful read.
        auto [v, trace] = ReadInt(c.text, 5);
        EXPECT_EQ(v, c.want) << c.text;
        if (c.why) {
            EXPECT_NE(trace.find(c.why), std::string::npos) << c.text << ": " << trace;
            EXPECT_NE(trace.find("[S] \"k\""), std::string::npos) << trace;
            EXPECT_NE(trace.find("using 5"), std::string::npos) << trace;
        } else {
            EXPECT_EQ(trace, "") << c.text;
        }
    }
    // Missing is the ordinary fresh-profile case: quiet.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(m_Reader.Int("S", "missing", 9), 9);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ProfileReaderTest, RangesAndSigns) {
    m_Store.WriteInt("S", "neg", -4);
    m_Store.WriteInt("S", "big", 120);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(m_Reader.NonNegative("S", "neg", 640), 640);
    // The default and the replacement are separate: 120 lies outside 5 to 99 and gives 66, while
    // the missing key below gives 40.
    EXPECT_EQ(m_Reader.InRange("S", "big", 40, 5, 99, 66), 66);
    EXPECT_EQ(m_Reader.InRange("S", "missing", 40, 5, 99, 66), 40);
    std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(trace.find("\"neg\" = \"-4\" is negative; using 640"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\"big\" = \"120\" is outside 5 to 99; using 66"), std::string::npos)
        << trace;
    EXPECT_EQ(m_Reader.Switch("S", "big", 0), 1);
    EXPECT_EQ(m_Reader.NonEmptyText("S", "missing", "litres"), "litres");
    m_Store.WriteString("S", "empty", "");
    EXPECT_EQ(m_Reader.Text("S", "empty", "x"), "");
    EXPECT_EQ(m_Reader.NonEmptyText("S", "empty", "litres"), "litres");
}

}  // namespace
}  // namespace kvo::settings
