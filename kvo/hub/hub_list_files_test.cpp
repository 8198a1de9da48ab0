// The hub's lists kept between runs below the data root, its friend marks
// for the targets, its look-ups of network connections, and its AIS data
// log with the clear-all's hand-over of removed targets.
#include "kvo/hub/hub_list_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kvo/core/util/data_root.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"
#include "testing/test_support.h"

namespace {

using kvo::testing::ReadFileText;
using kvo::testing::WriteFileText;

// A data root of its own: the program's folder with "LogFiles" in it.
class HubListFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(m_Dir / "LogFiles");
        // The path names a program file inside the temporary folder, so the folder around it
        // becomes the data root. WanListPath and the other path functions follow it from here on.
        kvo::util::SetProgramPathForTests((m_Dir / "KVO").string());
    }
    // The program path outlives the fixture, so it is replaced here, before m_Dir is destroyed.
    void TearDown() override { kvo::util::SetProgramPathForTests(""); }
    std::filesystem::path LogFile(const std::string& name) const {
        return m_Dir / "LogFiles" / name;
    }

    kvo::testing::TempDir m_Dir;
};

std::unique_ptr<CTargets> TargetOf(int32_t mmsi) {
    auto t = std::make_unique<CTargets>();
    t->m_Mmsi = mmsi;
    t->m_Lat = 52.1;
    t->m_Lon = 4.2;
    return t;
}

TEST_F(HubListFilesTest, FriendsFromTheFileMarkTheirTargetsAndRememberedNamesDoNot) {
    // The fields are MMSI, name, colour, hide mark and remembered mark. Puffin is thus a hidden
    // friend, and SEA FOX a remembered name that is no friend.
    WriteFileText(LogFile("!FRIENDS_list.txt"),
                  "211000001~Puffin~255~1~0~\n211000002~SEA FOX~60138~0~1~\n");
    hubtest::TestHub t;
    ASSERT_EQ(t.hub.FriendsList_ReadFile(), 2);
    t.hub.m_TargetList.push_back(TargetOf(211000001));
    t.hub.m_TargetList.push_back(TargetOf(211000002));
    t.hub.m_TargetList.push_back(TargetOf(211000003));
    // Counts the targets examined: 3, although Puffin's alone is marked.
    EXPECT_EQ(t.hub.ApplyFriendsToTargets(), 3);
    const CTargets& puffin = *t.hub.m_TargetList[0];
    EXPECT_EQ(puffin.m_IsFriend, 1);
    EXPECT_EQ(puffin.m_FriendName, "Puffin");
    EXPECT_EQ(puffin.m_FriendColour, 255u);
    EXPECT_EQ(puffin.m_Visible, 0);  // the friend is hidden
    EXPECT_EQ(t.hub.m_TargetList[1]->m_IsFriend, 0);
    EXPECT_EQ(t.hub.m_TargetList[2]->m_IsFriend, 0);
}

TEST_F(HubListFilesTest, TheHubsEndWritesBothListsAndStopsTheConnectionsFirst) {
    WriteFileText(LogFile("!WAN_list.txt"), "Home~10.0.0.2~1001~1~1~0~0~0~0~60~\n");
    // Declared outside the block because the hub's destructor calls it through m_pShutdown; it has
    // to outlive the hub.
    HubListFiles files(WanListPath(), FriendsListPath());
    {
        kvoNMEA hub;
        hub.m_pShutdown = &files;
        ASSERT_EQ(hub.WANList_ReadFile(), 1);
        // The id is not part of the file's line, so it is set by hand. Without a nonzero id
        // ActiveWanEntryName would pass over Home.
        hub.m_WanList[0]->m_ConnectionId = 7;  // a connection thread serves it
        EXPECT_EQ(hub.FindWanEntry(7), hub.m_WanList[0].get());
        EXPECT_EQ(hub.FindWanEntryIndex(7), 0);
        EXPECT_EQ(hub.FindWanEntryIndex(8), -1);
        EXPECT_EQ(hub.ActiveWanEntryName(), "Home");
        auto f = std::make_unique<CAisFriend>();
        f->m_Mmsi = 244000001;
        f->m_Name = "Tern";
        hub.m_FriendsList.push_back(std::move(f));
    }
    // Read after the block, since the hub writes as it is destroyed. The zeros now have six
    // decimals, which shows that the file was written anew and not just left alone.
    EXPECT_EQ(ReadFileText(LogFile("!WAN_list.txt")),
              "Home~10.0.0.2~1001~1~1~0.000000~0.000000~0.000000~0.000000~60~\n");
    // The test sets the MMSI and the name alone; 60138, 1 and 0 are what a friend gets with
    // nothing else set.
    EXPECT_EQ(ReadFileText(LogFile("!FRIENDS_list.txt")), "244000001~Tern~60138~1~0~\n");
}

TEST_F(HubListFilesTest, EmptyListsLeaveNoNewFilesButEmptyOldOnes) {
    WriteFileText(LogFile("!FRIENDS_list.txt"), "1~a~1~1~0~\n");
    HubListFiles files(WanListPath(), FriendsListPath());
    {
        kvoNMEA hub;
        // The hub never reads the old friends file and no read failure is reported, so its empty
        // list counts as this run's true state and replaces the file's one entry.
        hub.m_pShutdown = &files;
    }
    EXPECT_FALSE(std::filesystem::exists(LogFile("!WAN_list.txt")));
    EXPECT_EQ(ReadFileText(LogFile("!FRIENDS_list.txt")), "") << "the deleted friend is gone";
}

TEST_F(HubListFilesTest, WithoutAnActiveConnectionTheNameSaysSo) {
    kvoNMEA hub;
    // A new entry is present but not active, so the look-up has to go through the list and still
    // find no name.
    hub.m_WanList.push_back(std::make_unique<CWanTarget>());
    EXPECT_EQ(hub.ActiveWanEntryName(), "{no name}");
    EXPECT_EQ(hub.FindWanEntry(3), nullptr);
}

// Records what the clear-all hands over.
class RecordingTargetLog : public RemovedTargetLog {
  public:
    int LogTargetToAisLog(const CTargets* target) override {
        // A null target is noted as 0, so that it would show up in the comparison of the MMSIs.
        mmsis.push_back(target ? target->m_Mmsi : 0);
        return 1;
    }
    std::vector<int32_t> mmsis;
};

TEST_F(HubListFilesTest, TheAisLogOpensInTheDataRootAndClearAllHandsOverEveryTarget) {
    hubtest::TestHub t;
    // A fixed clock makes the log's time the same in each run. The text is still local time and
    // depends on the time zone, so the check below stops before it.
    t.hub.m_pWallClock = [] { return int64_t{1586295590}; };
    t.hub.OpenAisDataLog();
    ASSERT_TRUE(t.hub.m_AisLog.IsOpen());
    RecordingTargetLog log;
    t.hub.m_pRemovedTargetLog = &log;
    t.hub.m_TargetList.push_back(TargetOf(211000001));
    t.hub.m_TargetList.push_back(TargetOf(211000002));
    // The 1 is not a count of targets, as two were in the list.
    EXPECT_EQ(t.hub.ClearTargets(), 1);
    EXPECT_EQ(log.mmsis, (std::vector<int32_t>{211000001, 211000002}));
    EXPECT_TRUE(t.hub.m_TargetList.empty());
    // Closed before the file is read, so that the whole text is in it.
    t.hub.m_AisLog.Close();
    const std::string text = ReadFileText(LogFile("!AIS_DATA.txt"));
    // A search back from position 0 can match at the very start alone, so this tests that the log
    // begins with the restart line.
    EXPECT_EQ(text.rfind("\n#---- Restart AIS Log ---- ", 0), 0u) << text;
    EXPECT_NE(text.find("#MMSI\tNAME\tCALLSIGN\t"), std::string::npos);
}

}  // namespace
