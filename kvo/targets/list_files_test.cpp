// The two list files, the AIS data log and the reserved identities.
#include <gtest/gtest.h>

#include <string>

#include "kvo/targets/ais_data_log.h"
#include "kvo/targets/friends_list_file.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/wan_list_file.h"
#include "testing/test_support.h"

namespace {

using kvo::testing::ReadFileText;
using kvo::testing::TempDir;
using kvo::testing::WriteFileText;

TEST(FriendsListFile, ReadsTheFieldsAndSkipsLinesItCannotSplit) {
    TempDir dir;
    const std::string path = (dir / "!FRIENDS_list.txt").string();
    WriteFileText(path,
                  "123456789~Sea Dog~255~0~0~\r\n"  // written on the platform this replaces
                  "~~~\n"                           // three separators: ignored
                  "~\n"                             // the empty record: skipped
                  "211000001~KITTIWAKE~60138~0~1~\n"
                  "x~no numbers~y~z~w~\n");
    FriendsList list;
    ASSERT_EQ(ReadFriendsListFile(path, list), 3);
    EXPECT_EQ(list[0]->m_Mmsi, 123456789);
    EXPECT_EQ(list[0]->m_Name, "Sea Dog");
    EXPECT_EQ(list[0]->m_Colour, 255u);  // pure red
    EXPECT_EQ(list[0]->m_Hide, 0);
    EXPECT_EQ(list[0]->m_Remembered, 0);
    EXPECT_EQ(list[1]->m_Remembered, 1);
    EXPECT_EQ(list[2]->m_Mmsi, 0);  // numbers that do not parse read 0
    EXPECT_EQ(list[2]->m_Name, "no numbers");
    EXPECT_EQ(list[2]->m_Hide, 0);
}

TEST(FriendsListFile, AMissingFileLeavesTheListAsItIs) {
    TempDir dir;
    FriendsList list;
    list.push_back(std::make_unique<CAisFriend>());
    EXPECT_EQ(ReadFriendsListFile((dir / "none.txt").string(), list), 0);
    EXPECT_EQ(list.size(), 1u);
}

TEST(FriendsListFile, WritingReplacesTheFileAndReadsBackTheSameRecords) {
    TempDir dir;
    const std::string path = (dir / "!FRIENDS_list.txt").string();
    WriteFileText(path, "1~a~1~1~0~\n2~b~2~1~0~\n3~c~3~1~0~\n");
    FriendsList list;
    auto f = std::make_unique<CAisFriend>();
    f->m_Mmsi = 244123456;
    f->m_Name = "Puffin 100%";  // a "%" is text, not a format
    f->m_Colour = 0xC08040;
    f->m_Hide = 0;
    list.push_back(std::move(f));
    ASSERT_TRUE(WriteFriendsListFile(path, list));
    EXPECT_EQ(ReadFileText(path), "244123456~Puffin 100%~12615744~0~0~\n");
    FriendsList back;
    ASSERT_EQ(ReadFriendsListFile(path, back), 1);
    EXPECT_EQ(back[0]->m_Colour, 0xC08040u);
}

TEST(FriendsListFile, NickNamesRefuseTheCharactersThatWouldSplitARecord) {
    EXPECT_EQ(NickNameFromEntry("Sea~Dog\r\nII"), "SeaDogII");
    EXPECT_EQ(NickNameFromEntry("Puffin"), "Puffin");
    EXPECT_TRUE(IsRefusedNickNameChar('~'));
    EXPECT_FALSE(IsRefusedNickNameChar('-'));
}

TEST(WanListFile, ALineShortOfASeparatorIsSkippedAndItsNeighboursRead) {
    TempDir dir;
    const std::string path = (dir / "!WAN_list.txt").string();
    WriteFileText(path,
                  "Home~192.168.1.5~1001~1~0~52.100000~4.200000~5.500000~270.000000~60~\n"
                  "Short~host~1~0~0~0~0~0~60\n"  // eight separators
                  "\n"
                  "Buddy~gps.example.org~80~0~1~-33.5~151.25~0~0~999~\n");
    WanList list;
    ASSERT_EQ(ReadWanListFile(path, list), 2);
    const CWanTarget& home = *list[0];
    EXPECT_EQ(home.m_Name, "Home");
    EXPECT_EQ(home.m_Host, "192.168.1.5");
    EXPECT_EQ(home.m_Port, 1001);
    EXPECT_EQ(home.m_OwnShip, 1);
    EXPECT_EQ(home.m_Connect, 0);
    EXPECT_DOUBLE_EQ(home.m_Lat, 52.1);
    EXPECT_DOUBLE_EQ(home.m_Cog, 270.0);
    EXPECT_EQ(home.m_Timeout, 60);  // "60" ended by the final separator
    EXPECT_EQ(home.m_ConnectionId, 0u);
    EXPECT_EQ(list[1]->m_Name, "Buddy");
    EXPECT_DOUBLE_EQ(list[1]->m_Lon, 151.25);
    EXPECT_EQ(list[1]->m_Timeout, 999);
}

TEST(WanListFile, AShorterListLeavesNoTraceOfTheOldLines) {
    TempDir dir;
    const std::string path = (dir / "!WAN_list.txt").string();
    WriteFileText(path, std::string(500, 'x') + "\nA~b~1~0~0~0~0~0~0~60~\nC~d~1~0~0~0~0~0~0~60~\n");
    WanList list;
    auto e = std::make_unique<CWanTarget>();
    e->m_Name = "Only";
    e->m_Host = "10.0.0.1";
    e->m_Port = 1001;
    e->m_Lat = -12.5;
    e->m_ConnectionId = 77;  // never stored
    list.push_back(std::move(e));
    ASSERT_TRUE(WriteWanListFile(path, list));
    EXPECT_EQ(ReadFileText(path),
              "Only~10.0.0.1~1001~0~0~-12.500000~0.000000~0.000000~0.000000~60~\n");
    WanList back;
    ASSERT_EQ(ReadWanListFile(path, back), 1);
    EXPECT_EQ(back[0]->m_Name, "Only");
    EXPECT_EQ(back[0]->m_ConnectionId, 0u);
}

TEST(WanListFile, NoFileReadsNothing) {
    TempDir dir;
    WanList list;
    EXPECT_EQ(ReadWanListFile((dir / "none").string(), list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(AisDataLog, ANewLogGetsItsSectionAndColumnLinesAndKeepsAppendedLines) {
    TempDir dir;
    const std::string path = (dir / "!AIS_DATA.txt").string();
    AisDataLog log;
    ASSERT_EQ(log.Open(path, "Tue Apr  7 23:39:50 2020\n"), AisDataLog::OpenResult::kOpened);
    ASSERT_TRUE(log.Append("211000001\tKITTIWAKE\n"));
    std::string text;
    ASSERT_TRUE(log.ReadAll(text));
    EXPECT_EQ(text, std::string("\n#---- Restart AIS Log ---- Tue Apr  7 23:39:50 2020\n\n") +
                        kAisLogColumnLine + "211000001\tKITTIWAKE\n");
    // Reading leaves the log writing at its end.
    ASSERT_TRUE(log.Append("211000002\tTERN\n"));
    log.Close();
    EXPECT_EQ(ReadFileText(path).substr(text.size()), "211000002\tTERN\n");
    EXPECT_FALSE(log.Append("lost\n"));
}

TEST(AisDataLog, ALogOfAHundredBytesOrMoreGetsOnlyTheSectionLine) {
    TempDir dir;
    const std::string path = (dir / "!AIS_DATA.txt").string();
    const std::string before(100, '#');
    WriteFileText(path, before);
    AisDataLog log;
    ASSERT_EQ(log.Open(path, "Wed Apr  8 10:00:00 2020\n"), AisDataLog::OpenResult::kOpened);
    log.Close();
    EXPECT_EQ(ReadFileText(path),
              before + "\n#---- Restart AIS Log ---- Wed Apr  8 10:00:00 2020\n");
}

TEST(AisDataLog, AMissingFolderIsToldApart) {
    TempDir dir;
    AisDataLog log;
    EXPECT_EQ(log.Open((dir / "nofolder" / "!AIS_DATA.txt").string(), "x\n"),
              AisDataLog::OpenResult::kFolderMissing);
    EXPECT_FALSE(log.IsOpen());
}

TEST(ReservedIdentity, EachCallGivesANewIdentityThatIsNoMmsi) {
    const int32_t a = TakeReservedIdentity();
    const int32_t b = TakeReservedIdentity();
    EXPECT_NE(a, b);
    EXPECT_GT(a, 999999999);
    EXPECT_GT(b, 999999999);
    EXPECT_TRUE(IsReservedIdentity(a));
    EXPECT_FALSE(IsReservedIdentity(999999999));
}

}  // namespace
