#include "kvo/res/string_table.h"

#include <gtest/gtest.h>

TEST(StringTable, NoNumberHasTwoTexts) { EXPECT_TRUE(ResStringConflicts().empty()); }

TEST(StringTable, UnknownNumbersGiveAnEmptyText) {
    EXPECT_FALSE(HasResString(0));
    EXPECT_EQ(ResString(0), "");
    EXPECT_EQ(ResString(-5), "");
}
