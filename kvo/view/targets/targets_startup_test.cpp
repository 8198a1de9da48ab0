// The targets' share of the start-up: the lists read from the data root,
// the AIS log opened, and the hub's clear-all and end wired to them.
#include "kvo/view/targets/targets_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/util/data_root.h"
#include "kvo/core/util/panel_messages.h"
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
        TargetDisplaySettings display;
        CRadar radar(t.hub, display);
        radar.m_Display.TRGTSlog2file = 1;
        const TargetListsRead read = StartTargetServices(t.hub, radar);
        EXPECT_EQ(read.wan_entries, 1);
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

// A list file that is there but cannot be read gives an empty list; the
// hub's end must not write that empty list over the sailor's entries.
TEST(TargetServices, AListFileThatCannotBeReadIsKeptAndSaidOnce) {
    namespace fs = std::filesystem;
    struct Lines : PanelMessageSink {
        Lines() { SetMessagesPanelSink(this); }
        ~Lines() override { SetMessagesPanelSink(nullptr); }
        void Post(const std::string& text, int, Colour, bool) override { said.push_back(text); }
        std::vector<std::string> said;
    };
    kvo::testing::TempDir dir;
    const fs::path logs = dir / "LogFiles";
    fs::create_directories(logs);
    // The folder lets the unreadable file be replaced, as the sailor's own does.
    fs::permissions(logs, fs::perms::all);
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    kvo::util::SetProgramPathForTests((dir / "KVO").string());
    const std::string friends = "244000001~Puffin~255~0~0~\n244000002~Tern~65280~0~0~\n";
    const std::string wan = "Home~10.0.0.2~1001~1~0~0.000000~0.000000~0.000000~0.000000~60~\n";

    for (const char* name : {"!FRIENDS_list.txt", "!WAN_list.txt"}) {
        for (const char* file : {"!FRIENDS_list.txt", "!WAN_list.txt"}) fs::remove(logs / file);
        WriteFileText(logs / "!FRIENDS_list.txt", friends);
        WriteFileText(logs / "!WAN_list.txt", wan);
        Lines lines;
        EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(logs / name, [&] {
            hubtest::TestHub t;
            TargetDisplaySettings display;
            CRadar radar(t.hub, display);
            const TargetListsRead read = StartTargetServices(t.hub, radar);
            return (read.friends < 0) != (read.wan_entries < 0);
        })) << name;
        ASSERT_EQ(lines.said.size(), 1u) << name;
        EXPECT_NE(lines.said[0].find(name), std::string::npos);
        EXPECT_EQ(ReadFileText(logs / "!FRIENDS_list.txt"), friends) << name;
        EXPECT_EQ(ReadFileText(logs / "!WAN_list.txt"), wan) << name;
    }
    kvo::util::SetProgramPathForTests("");
}

// A list file far beyond any real one (a wrong or damaged file) is neither
// read into the memory nor written over.
TEST(TargetServices, AListFileFarBeyondAnyRealOneIsNotReadAndKept) {
    namespace fs = std::filesystem;
    kvo::testing::TempDir dir;
    fs::create_directories(dir / "LogFiles");
    kvo::util::SetProgramPathForTests((dir / "KVO").string());
    const uintmax_t huge = uintmax_t(100) << 20;
    for (const char* name : {"!FRIENDS_list.txt", "!WAN_list.txt"}) {
        WriteFileText(dir / "LogFiles" / name, "x");
        fs::resize_file(dir / "LogFiles" / name, huge);  // sparse
    }
    {
        hubtest::TestHub t;
        TargetDisplaySettings display;
        CRadar radar(t.hub, display);
        const TargetListsRead read = StartTargetServices(t.hub, radar);
        EXPECT_EQ(read.friends, -1);
        EXPECT_EQ(read.wan_entries, -1);
    }
    kvo::util::SetProgramPathForTests("");
    EXPECT_EQ(fs::file_size(dir / "LogFiles" / "!FRIENDS_list.txt"), huge);
    EXPECT_EQ(fs::file_size(dir / "LogFiles" / "!WAN_list.txt"), huge);
}

}  // namespace
