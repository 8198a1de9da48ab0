// The day count against the C library's own UTC conversion, day by day over
// two centuries, and at the far ends of the calendar by known counts.
#include "kvo/core/util/civil_date.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(DaysFromCivil, AgreesWithTimegmEveryDayFrom1900To2100) {
    std::tm t{};
    t.tm_year = 0;  // 1900
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 12;
    for (;;) {
        const time_t secs = timegm(&t);  // also normalises t
        if (t.tm_year > 200) break;
        const int64_t days = DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                                           static_cast<unsigned>(t.tm_mday));
        ASSERT_EQ(days * 86400 + 12 * 3600, static_cast<int64_t>(secs))
            << t.tm_year + 1900 << "-" << t.tm_mon + 1 << "-" << t.tm_mday;
        ++t.tm_mday;
    }
}

TEST(DaysFromCivil, KnownDaysOutsideTheUsualRange) {
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(DaysFromCivil(1969, 12, 31), -1);
    EXPECT_EQ(DaysFromCivil(2000, 3, 1), 11017);  // after the leap day of a 400-year
    EXPECT_EQ(DaysFromCivil(0, 3, 1), -719468);   // the start of the algorithm's era 0
    EXPECT_EQ(DaysFromCivil(-1, 12, 31), -719529);
}

TEST(CivilDate, DaysInMonthAgreesWithTheDayCounts) {
    for (int year : {1900, 2000, 2024, 2025, 2100}) {
        for (int month = 1; month <= 12; ++month) {
            const int next_year = month == 12 ? year + 1 : year;
            const unsigned next_month = month == 12 ? 1 : unsigned(month + 1);
            EXPECT_EQ(DaysInMonth(year, month), DaysFromCivil(next_year, next_month, 1) -
                                                    DaysFromCivil(year, unsigned(month), 1))
                << year << "-" << month;
        }
    }
    EXPECT_EQ(DaysInMonth(2026, 0), 0);
    EXPECT_EQ(DaysInMonth(2026, 13), 0);
}

}  // namespace
