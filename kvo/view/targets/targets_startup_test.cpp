// The targets' share of the start-up: the lists read from the data root,
// the AIS log opened, and the hub's clear-all and end wired to them.
#include "kvo/view/targets/targets_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/util/data_root.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "testing/test_support.h"

namespace {

using kvo::testing::ReadFileText;
using kvo::testing::WriteFileText;

TEST(TargetServices, StartReadsTheListsOpensTheLogAndWiresTheHub) {
    kvo::testing::TempDir dir;
    std::filesystem::create_directories(dir / "LogFiles");
    kvo::util::SetProgramPathForTests((dir / "KVO").string());
    WriteFileText(dir / "LogFiles" / "!FRIENDS_list.txt", "244000001~Puffin~255~0~0~\n");
    WriteFileText(dir / "LogFiles" / "!WAN_list.txt", "Home~10.0.0.2~1001~1~0~0~0~0~0~60~\n");
    {
        hubtest::TestHub t;
        CRadar radar(t.hub);
        radar.TRGTSlog2file = 1;
        const TargetListsRead read = StartTargetServices(t.hub, radar);
        EXPECT_EQ(read.wanEntries, 1);
        EXPECT_EQ(read.friends, 1);
        EXPECT_TRUE(t.hub.m_AisLog.IsOpen());
        auto target = std::make_unique<CTargets>();
        target->m_Mmsi = 244000009;
        target->m_Name = "LOGGED";
        t.hub.m_TargetList.push_back(std::move(target));
        t.hub.ClearTargets();  // logs through the form
        t.hub.m_FriendsList[0]->m_Name = "Puffin II";
    }  // the hub's end writes the lists
    kvo::util::SetProgramPathForTests("");
    EXPECT_NE(ReadFileText(dir / "LogFiles" / "!AIS_DATA.txt").find("244000009\tLOGGED\t"),
              std::string::npos);
    EXPECT_EQ(ReadFileText(dir / "LogFiles" / "!FRIENDS_list.txt"),
              "244000001~Puffin II~255~0~0~\n");
    EXPECT_NE(ReadFileText(dir / "LogFiles" / "!WAN_list.txt").find("Home~10.0.0.2~1001~"),
              std::string::npos);
}

}  // namespace
