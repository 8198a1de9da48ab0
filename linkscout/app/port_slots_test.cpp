#include "linkscout/app/port_slots.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace linkscout {
namespace {

using kvo::profile::ProfileStore;

TEST(PortSlots, EmptyProfileGivesTheFirstStartSlots) {
    kvo::testing::TempDir dir;
    ProfileStore store(dir / "kvo.ini");
    const PortSlots s = LoadPortSettings(store);
    EXPECT_EQ((std::array<int, 5>{0, 1, 2, -1, -1}), s.com);
    EXPECT_EQ((std::array<int, 5>{0, 4800, 38400, 4800, 4800}), s.baud);
    EXPECT_EQ((std::array<int, 5>{0, 1, 1, 0, 0}), s.alive);
    EXPECT_EQ((std::array<int, 5>{0, 0, 0, 0, 0}), s.flow);
    EXPECT_EQ((std::array<int, 5>{0, 0, 0, 0, 0}), s.checksums);
}

TEST(PortSlots, SaveRereadsTheFileAndChangesOnlyTheTwentyValues) {
    kvo::testing::TempDir dir;
    ProfileStore mine(dir / "kvo.ini");
    // KVO writes meanwhile: its other values must survive our save.
    {
        ProfileStore kvo(dir / "kvo.ini");
        kvo.WriteInt("Settings\\NMEA", "COMM MUX_mode", 1);
        kvo.WriteString("", "COMM RxBuf", "1200");
        kvo.WriteInt("", "COMM Port", 9);
    }
    PortSlots s;
    s.com = {0, 3, 0, -1, 7};
    s.baud = {0, 4800, 9600, 4800, 115200};
    s.flow = {0, 1, 0, 0, 1};
    s.alive = {0, 0, 1, 0, 1};
    s.checksums = {0, 1, 1, 0, 0};
    ASSERT_TRUE(SavePortSettings(mine, s));

    ProfileStore after(dir / "kvo.ini");
    EXPECT_EQ(1, after.GetInt("Settings\\NMEA", "COMM MUX_mode", 0));
    EXPECT_EQ(1200, after.GetInt("", "COMM RxBuf", 0));
    const PortSlots back = LoadPortSettings(after);
    EXPECT_EQ(s.com, back.com);
    EXPECT_EQ(s.baud, back.baud);
    EXPECT_EQ(s.flow, back.flow);
    EXPECT_EQ(s.alive, back.alive);
    EXPECT_EQ(s.checksums, back.checksums);
    EXPECT_EQ(21u, after.ValueNames("").size());  // the twenty and RxBuf
    EXPECT_EQ("COMM Checksums4", after.ValueNames("").back());
}

TEST(PortSlots, StoredRateSelectsItsEntry) {
    const std::pair<int, const char*> cases[] = {
        {4800, "4800"},     {9600, "9600"}, {19200, "19200"}, {38400, "38400"}, {57600, "57600"},
        {115200, "115200"}, {2400, "4800"}, {0, "4800"},      {-9600, "4800"},  {14400, "4800"}};
    for (const auto& [baud, entry] : cases)
        EXPECT_STREQ(entry, kRateEntries[static_cast<size_t>(RateEntryIndex(baud))]) << baud;
}

TEST(PortSlots, SlotTexts) {
    EXPECT_EQ("not assigned", SlotText(-1));
    EXPECT_EQ("auto", SlotText(0));
    EXPECT_EQ("COM12", SlotText(12));
}

}  // namespace
}  // namespace linkscout
