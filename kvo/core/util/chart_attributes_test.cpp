// Attribute value texts of chart objects read from a chart file, the
// service category tables, and the window colours.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/system_colours.h"
#include "kvo/core/util/utils.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

// One object of code 411 carrying the attributes, read by the chart library
// from a chart file of its own.
class AttributeTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::chartlib::ResetForTests();
        std::string longList;
        // Joins value0 to value299 with commas: 60 + 630 + 1600 characters of values and 299
        // commas, 2589 in all. That is past both the 1000-character list limit and the 2000-byte
        // buffer of Text.
        for (int i = 0; i < 300; ++i)
            longList += (i ? "," : "") + std::string("value") + std::to_string(i);
        // The attr lines stand in the order in which Next() hands them out. A line added or moved
        // here shifts the expectations of the tests that count their calls.
        kvo::testing::WriteFileText(m_Tmp / "a.kvc",
                                    "object 411 10.0 20.0\n"
                                    "attr 171 int/NM 12\n"
                                    "attr 95 real 3.456\n"
                                    "attr 75 list 3,4,1\n"
                                    "attr 4 list/m 2,5\n"
                                    "attr 80 text Fort Sumter\n"
                                    "attr 139 list " +
                                        longList + "\n");
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, m_Tmp.path().c_str());
        ovInit();
        ovSetHumanDataDictionaryState(1);
        int n, e, count = 19;
        // The conversion fills n before e, while the search below takes e before n.
        ovDegree2Merc(10, 20, &n, &e);
        ovPortResult r[20];
        ovGetNearestObjects(e, n, 411, r, &count);
        EXPECT_EQ(count, 1);
        EXPECT_NE(ovExpandObject(&r[0].object, &m_Object), 0);
        ovInitAttributeExpansion(&m_Object);
    }
    void TearDown() override { kvo::chartlib::ResetForTests(); }

    // Moves the walk kept in m_Object one attribute on, so the result depends on how many calls
    // came before. The record is returned by value and stays usable after later calls.
    ovAttribute Next() {
        ovAttribute a{};
        EXPECT_NE(ovExpandAttribute(&m_Object, &a), 0);
        return a;
    }
    // The zeroed buffer makes the text empty if the formatter writes nothing. The returned pointer
    // leads into the local buffer, but the std::string result is copied from it before the buffer
    // goes.
    static std::string Text(const ovAttribute& a, int size = 2000) {
        std::string buffer(static_cast<size_t>(size), '\0');
        return CUtils::FormatAttributeValue(&a, buffer.data(), size);
    }

    kvo::testing::TempDir m_Tmp;
    ovExpandedObject m_Object{};
};

TEST_F(AttributeTexts, ValuesAreWrittenByTypeWithTheirUnits) {
    EXPECT_EQ(Text(Next()), "12 NM");
    EXPECT_EQ(Text(Next()), "3.46");
    // Coded list values become words, separated by commas without blanks.
    EXPECT_EQ(Text(Next()), "red,green,white");
    // The unit is appended once, after the whole list, not after each value.
    EXPECT_EQ(Text(Next()), "can,spar m");
    EXPECT_EQ(Text(Next()), "Fort Sumter");
}

TEST_F(AttributeTexts, ListsStopGrowingPastAThousandCharactersAndNothingIsWrittenPastTheBuffer) {
    // Skips the five short attributes; the sixth is the list of 300 values.
    for (int i = 0; i < 5; ++i) Next();
    const ovAttribute longList = Next();
    const std::string text = Text(longList);
    // Values are added while the text holds at most 1000 characters.
    EXPECT_GT(text.size(), 1000u);
    // The text stands at 996 characters after value122, still within the limit, so ",value123" is
    // added and brings it to 1005. The next check stops the walk. An overshoot is thus at most one
    // value with its comma.
    EXPECT_LT(text.size(), 1000u + 10);
    EXPECT_EQ(text.substr(0, 14), "value0,value1,");

    // Small buffers are filled and terminated, the bytes after them untouched.
    for (int size : {1, 5, 64, 1001}) {
        // The 16 extra '#' bytes lie beyond the size given to the formatter and show any write
        // past it.
        std::string buffer(static_cast<size_t>(size) + 16, '#');
        CUtils::FormatAttributeValue(&longList, buffer.data(), size);
        // Size 1 leaves room for the terminator alone, so the text is empty. With 1001 the last
        // value is cut to ",val" at 1000 characters; that still passes the limit check, but
        // further appends find no room. The same record serves all sizes because the formatter
        // walks a copy.
        EXPECT_EQ(std::strlen(buffer.c_str()), static_cast<size_t>(size - 1)) << size;
        EXPECT_EQ(buffer.substr(static_cast<size_t>(size)), std::string(16, '#')) << size;
    }
    // A unit after a full buffer is cut, not written past it.
    ovInitAttributeExpansion(&m_Object);
    const ovAttribute withUnit = Next();
    char four[4 + 8];
    std::memset(four, '#', sizeof four);
    // "12" and the blank take three of the four bytes. The unit then finds only the terminator's
    // place left and is dropped whole.
    CUtils::FormatAttributeValue(&withUnit, four, 4);
    EXPECT_STREQ(four, "12 ");
    EXPECT_EQ(four[4], '#');
}

TEST_F(AttributeTexts, AnUnknownTypeLeavesTheTextAsItWas) {
    ovAttribute a = Next();
    a.valueType = 9;
    // The unit is appended after the switch whatever the value type, so with the flag still set
    // the text would become "before NM".
    a.hasUnit = 0;
    char text[20] = "before";
    EXPECT_STREQ(CUtils::FormatAttributeValue(&a, text, sizeof text), "before");
}

// The rows sit where the tables change course: codes jump from 261 to 275 at index 19 and return
// to 262 at 28. Names come from consecutive strings up to 39, then from a single string and a
// literal. Index 42 has a code but no name; outside 0 to 42 the code is 0.
TEST(ServiceCategories, CodesAndNamesByIndex) {
    struct Row {
        int index;
        uint16_t code;
        const char* name;
    };
    const Row rows[] = {{0, 243, "Harbour Master"},
                        {17, 260, "Marina Port"},
                        {18, 261, "Visitor's Berth"},
                        {19, 275, "Ships Chandlery"},
                        {27, 283, "Waypoint"},
                        {28, 262, "Slipway"},
                        {31, 265, "Fuel Station"},
                        {39, 273, "Refuse Bin"},
                        {40, 274, "Tide Station"},
                        {41, 242, "Ship Wrecks"},
                        {42, 176, "???"},
                        {-1, 0, "???"},
                        {43, 0, "???"},
                        {1000, 0, "???"}};
    for (const Row& r : rows) {
        EXPECT_EQ(CUtils::ServiceSearchCode(r.index), r.code) << r.index;
        EXPECT_EQ(CUtils::ServiceCategoryName(r.index), r.name) << r.index;
    }
}

class RecordingWindows : public WindowColours {
  public:
    // Repeats the element number in all three colour bytes, so a colour read back tells which
    // element it was asked for: 27 gives 0x1b1b1b. A refusal leaves *colour untouched.
    bool ToolkitColour(int element, uint32_t* colour) override {
        if (element == 30) return false;  // no menu bar colour
        *colour = 0x010101u * static_cast<uint32_t>(element);
        return true;
    }
    void Apply(const std::array<uint32_t, kSystemColourCount>& colours) override {
        applied.push_back(colours);
    }
    std::vector<std::array<uint32_t, kSystemColourCount>> applied;
};

class WindowColourTest : public ::testing::Test {
  protected:
    void SetUp() override { kvo::profile::UseAppProfileFile(m_Tmp / "kvo.ini"); }
    // A test registers a local object, which is gone by the time this runs; the pointer must not
    // reach the next test.
    void TearDown() override { SetWindowColours(nullptr); }
    kvo::testing::TempDir m_Tmp;
};

TEST_F(WindowColourTest, ProfileColoursAreReadAsRedGreenBlue) {
    auto& p = kvo::profile::AppProfile();
    p.WriteString("Control Panel\\Colors", "Scrollbar", "255 0 0");
    // 256 is 0x100 and its low byte 0, so red adds nothing; green 1 lands in the second byte and
    // blue 2 in the third.
    p.WriteString("Control Panel\\Colors", "Background", "256 1 2");
    p.WriteString("Control Panel\\Colors", "MenuBar", "not a colour");
    std::array<uint32_t, kSystemColourCount> colours{};
    colours[2] = 0x123456;
    colours[29] = 0x654321;
    // The result is 1 because the section exists, even though one value is unreadable and most are
    // missing.
    ASSERT_EQ(CUtils::ReadSystemColours(colours.data(), 30), 1);
    EXPECT_EQ(colours[0], 0x0000ffu);  // pure red: 255 in the low byte
    EXPECT_EQ(colours[1], 0x020100u);  // only the low byte of 256 counts
    EXPECT_EQ(colours[2], 0x123456u);  // missing: as the caller had it
    EXPECT_EQ(colours[29], 0x654321u);
    // Only `count` positions are read.
    std::array<uint32_t, kSystemColourCount> two{};
    // ActiveTitle belongs to position 2, so a readable value is now waiting there. Only the count
    // of 2 keeps it out of the array.
    p.WriteString("Control Panel\\Colors", "ActiveTitle", "1 2 3");
    CUtils::ReadSystemColours(two.data(), 2);
    EXPECT_EQ(two[2], 0u);
}

TEST_F(WindowColourTest, WithoutTheSectionTheToolkitsColoursAndApplyingThemRecoloursOurWindows) {
    std::array<uint32_t, kSystemColourCount> colours{};
    // A marker that must survive both reads, since neither source has a colour for this position.
    colours[29] = 7;
    EXPECT_EQ(CUtils::ReadSystemColours(colours.data(), 30), 0);  // no section, no windows
    EXPECT_EQ(colours[0], 0u);
    RecordingWindows windows;
    SetWindowColours(&windows);
    ASSERT_EQ(CUtils::ReadSystemColours(colours.data(), 30), 1);
    EXPECT_EQ(colours[5], 0x050505u);
    EXPECT_EQ(colours[25], 0x1b1b1bu);  // position 25 is element 27
    EXPECT_EQ(colours[27], 0x1a1a1au);  // position 27 is element 26
    EXPECT_EQ(colours[29], 7u);         // the toolkit had none
    EXPECT_EQ(CUtils::ApplySystemColours(colours.data()), 1);
    ASSERT_EQ(windows.applied.size(), 1u);
    EXPECT_EQ(windows.applied[0], colours);
    EXPECT_TRUE(WindowColoursApplied());
    EXPECT_EQ(AppliedWindowColours(), colours);
    // Positions do not follow element numbers here: 25, 26 and 27 stand for elements 27, 28 and
    // 26.
    EXPECT_EQ(SystemColourElements()[26].element, 28);
    EXPECT_STREQ(SystemColourElements()[26].value, "GradientInactiveTitle");
}

}  // namespace
