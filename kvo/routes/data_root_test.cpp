// The waypoint and route files below the data root: the default style, the
// "Routes" folder, archive copies.

#include "kvo/core/util/data_root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;

namespace {

class DataRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* f : {"LogFiles", "Waypoints", "Routes"})
            fs::create_directories(m_Dir.path() / f);
        kvo::util::SetProgramPathForTests((m_Dir.path() / "KVO").string());
        ASSERT_EQ(CUtils::GetDataRootPath(), m_Dir.path().string() + "/");
    }
    void TearDown() override { kvo::util::SetProgramPathForTests(""); }
    std::string Root() const { return m_Dir.path().string() + "/"; }
    kvo::testing::TempDir m_Dir;
};

}  // namespace

TEST_F(DataRoot, DefaultStyleIsTakenByNewWaypoints) {
    EXPECT_EQ(kvo::routes::WaypointsFolder(), Root() + "Waypoints/");
    CWaypoint plain;
    EXPECT_EQ(plain.shape, 0);
    EXPECT_EQ(plain.note, "<< notes >>");

    CWaypoint style;
    style.SetPosition(12.0, 13.0, "Style");
    style.shape = 9;
    style.clr_back = 255;
    style.note = "anchorage";
    style.visible = 0;
    ASSERT_TRUE(style.SaveDefaultStyle());
    EXPECT_EQ(kvo::testing::ReadFileText(Root() + "Waypoints/!default.sav"),
              kvo::routes::ToFileLineEnds(CWaypoint(style).WriteRecord("kVo.3")));

    CWaypoint fresh;
    EXPECT_EQ(fresh.shape, 9);
    EXPECT_EQ(fresh.clr_back, 255u);
    EXPECT_EQ(fresh.note, "anchorage");
    EXPECT_EQ(fresh.name, "Style");  // the whole record is the style
    EXPECT_EQ(fresh.autoload, 0);
    EXPECT_EQ(fresh.visible, 1);  // not part of the record
    EXPECT_DOUBLE_EQ(fresh.lat, 0.0);
    EXPECT_EQ(fresh.arr_utc, 0);

    // Saving it again keeps the old style in "archived".
    style.shape = 10;
    ASSERT_TRUE(style.SaveDefaultStyle());
    EXPECT_TRUE(fs::exists(Root() + "Waypoints/archived/!default.sav"));
    EXPECT_EQ(CWaypoint().shape, 10);
}

TEST_F(DataRoot, RoutesGoToTheRoutesFolderWithArchiveCopies) {
    CRoute r;
    r.m_Name = "Passage";
    r.AddTurnMark(1, 2, "A");
    ASSERT_TRUE(r.SaveToFile(""));
    ASSERT_TRUE(fs::exists(Root() + "Routes/Passage.rte"));
    EXPECT_FALSE(fs::exists(Root() + "Routes/archived/Passage.rte"));
    r.AddTurnMark(3, 4, "B");
    ASSERT_TRUE(r.SaveToFile(""));
    EXPECT_TRUE(fs::exists(Root() + "Routes/archived/Passage.rte"));
    r.AddTurnMark(5, 6, "C");
    ASSERT_TRUE(r.SaveToFile(""));
    EXPECT_TRUE(fs::exists(Root() + "Routes/archived/Passage001.rte"));

    CRoute b;
    b.m_Name = "Passage";
    EXPECT_EQ(b.GetFromFile(""), 3);
    EXPECT_EQ(b.m_FilePath, Root() + "Routes/Passage.rte");

    // Names made only of unsafe characters take the voyage's name.
    g_NavTools.Voyage = "Biscay/2026";
    CRoute v;
    v.m_Name = "???";
    ASSERT_TRUE(v.SaveToFile(""));
    EXPECT_TRUE(fs::exists(Root() + "Routes/Biscay2026_001.rte"));
    g_NavTools.Voyage.clear();
}

// Only the save that replaces an older file archives it: a file read at
// every start and never saved leaves no copies behind.
TEST_F(DataRoot, OlderWaypointFilesAreArchivedBeforeTheyAreReplaced) {
    std::string path = Root() + "Waypoints/old.wpt";
    CWaypoint w;
    w.SetPosition(1, 2, "Old");
    kvo::testing::WriteFileText(path, "x.1\n" + w.WriteRecord("x.1"));
    std::vector<std::unique_ptr<CWaypoint>> out;
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(kvo::routes::ReadWaypointFile(path, out).read, 1);
    EXPECT_FALSE(fs::exists(Root() + "Waypoints/archived"));
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {out[0].get()}));
    EXPECT_TRUE(fs::exists(Root() + "Waypoints/archived/[x.1]old.wpt"));
    // Now of the current version: saved again, it is not archived again.
    EXPECT_EQ(kvo::routes::ReadWaypointFile(path, out).read, 1);
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {out[0].get()}));
    EXPECT_EQ(std::distance(fs::directory_iterator(Root() + "Waypoints/archived"),
                            fs::directory_iterator()),
              1);
    // A tag that would lead elsewhere stays a plain name.
    std::string odd = Root() + "Waypoints/odd.wpt";
    kvo::testing::WriteFileText(odd, "../../x\n" + w.WriteRecord("x.1"));
    EXPECT_EQ(kvo::routes::ReadWaypointFile(odd, out).read, 1);
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(odd, {out[0].get()}));
    EXPECT_TRUE(fs::exists(Root() + "Waypoints/archived/[x]odd.wpt"));
}

TEST(MagneticVariation, ComesFromTheModel) {
    auto v = kvo::routes::MagneticVariationAt(50.0, -5.0);
    ASSERT_TRUE(v.has_value());
    EXPECT_GT(*v, -10.0);
    EXPECT_LT(*v, 5.0);
}
