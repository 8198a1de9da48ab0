// The installed-charts tree, version lines, attribute texts and the
// near-object filter.

#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"

#include <gtest/gtest.h>

#include "chartlib/demo_harbour_fixture.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

using kvo::chartlib::testing::DemoHarbour;

// A chart folder of cartridges only, from their cartridge lines.
class Cartridges : public ::testing::Test {
  protected:
    // Reset on both sides, so that no chart folder carries over from or into another test.
    void SetUp() override { kvo::chartlib::ResetForTests(); }
    void TearDown() override { kvo::chartlib::ResetForTests(); }
    void Add(const std::string& file, const std::string& lines) {
        kvo::testing::WriteFileText(m_Tmp / file, lines);
    }
    // Call it after the last Add: the files must be there before the folder is named and the
    // library started. EXPECT_TRUE lets the outline be compared even if filling reports failure.
    std::string Tree() {
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, m_Tmp.path().c_str());
        ovInit();
        TextTree tree;
        EXPECT_TRUE(CChartInfoTree().FillInstalledChartsTree(tree));
        return tree.Outline();
    }
    kvo::testing::TempDir m_Tmp;
};

// The cartridges are numbered 00 to 07 in the order of the files a to h, but the outline groups
// them by root, so the numbers appear out of order.
TEST_F(Cartridges, EachGoesUnderItsCategoryAndTheCountedRootsSayHowMany) {
    Add("a.kvc",
        "cartridge DMXC0001\ndescription VELA demo\nrelease 2\ndate 2020-02-03\nlevels 4\n");
    // Type 3 is no case of ChartTypeWord, which gives the "{unknown}" in its Levels line.
    Add("b.kvc", "cartridge DMXM0002\ntype 3\n");
    Add("c.kvc", "cartridge DMX\n");              // too short: unknown
    Add("d.kvc", "cartridge WWAB\nserial 77\n");  // background even with a serial
    Add("e.kvc", "cartridge ABCC\nserial 0\n");   // licensed VELA file
    Add("f.kvc", "cartridge ABCM\nserial 0\n");
    Add("g.kvc", "cartridge XY\nserial 5\n");  // a physical cartridge
    Add("h.kvc", "cartridge XY\n");            // short, no serial: unknown
    // The raw date 20547 is 2020-02-03 packed as (2020 - 1980) * 512 + 2 * 32 + 3. Cartridges
    // without a date line show 0 there and empty brackets in the item.
    EXPECT_EQ(Tree(),
              "Background Charts\n"
              "  03: WWAB  [] \n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n"
              "[01] VELA Demo Charts\n"
              "  00: DMXC0001  [03-02-2020] VELA demo\n"
              "    Release v2 [Date: 20547]\n"
              "    Levels: x4 - Marine\n"
              "[01] CREST Demo Charts\n"
              "  01: DMXM0002  [] \n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - {unknown}\n"
              "[01] Cartridge Charts\n"
              "  06: XY  [] \n"
              "    SerialNumber:    5\n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n"
              "[01] VELA Licensed Chart Files\n"
              "  04: ABCC  [] \n"
              "    SerialNumber:    0\n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n"
              "[01] CREST Licensed Chart Files\n"
              "  05: ABCM  [] \n"
              "    SerialNumber:    0\n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n"
              "------------------------\n"
              "[02] {Unknown}\n"
              "  02: DMX  [] \n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n"
              "  07: XY  [] \n"
              "    SerialNumber:    0\n"
              "    Release v0 [Date: 0]\n"
              "    Levels: x0 - Marine\n");
}

// Nothing is counted here, so no label has a number in brackets; the count text still prints its
// 0.
TEST_F(Cartridges, NoCartridgesLeavesTheEightPlainRoots) {
    EXPECT_EQ(Tree(),
              "Background Charts\nVELA Demo Charts\nCREST Demo Charts\nCartridge Charts\n"
              "VELA Licensed Chart Files\nCREST Licensed Chart Files\n------------------------\n"
              "{Unknown}\n");
    EXPECT_EQ(CChartInfoTree().GetChartCountText(),
              "ORVANE charts installed = 0\n"
              "(includes DemoCharts; Licensed Charts; Chart Cartridges)\n---------\n");
    EXPECT_EQ(CChartInfoTree().GetCardFsVersionLine(),
              "CARDSTORE Library Ver:\t3.3.0 R  (20-12-2005)\n");
    EXPECT_EQ(CChartInfoTree().GetChartLibraryVersionLine(),
              "ORVANE Library Ver:\t1.0.0.0 R  (19-12-2026)\n");
}

// The WW prefix sends one chart to the background root, and DM with a fourth letter C sends the
// other to the VELA demo root.
TEST_F(DemoHarbour, TheDemoHarbourIsAVelaDemoChartBesideTheWorldBackground) {
    TextTree tree;
    CChartInfoTree().FillInstalledChartsTree(tree);
    const std::vector<int> roots = tree.Children(-1);
    EXPECT_EQ(tree.At(roots[0]).text, "Background Charts");  // never counted
    EXPECT_EQ(tree.At(tree.Children(roots[0])[0]).text,
              "00: WW0B0001  [01-01-2026] World background (Natural Earth land)");
    EXPECT_EQ(tree.At(roots[1]).text, "[01] VELA Demo Charts");
    EXPECT_EQ(tree.At(tree.Children(roots[1])[0]).text,
              "01: DMUC0001  [15-01-2026] Charleston Harbor, South Carolina (demo)");
}

TEST_F(DemoHarbour, TheAttributeTextShowsTheValuesLineByLine) {
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    ovExpandedObject x;
    ASSERT_NE(ovExpandObject(&buoy, &x), 0);
    // Each value stands between one blank and two blanks. Only one newline parts two lines,
    // because the doubled ones are folded.
    EXPECT_EQ(CChartInfoTree().GetAttributeText(&x),
              "\n Charleston Entrance Channel Buoy 2  \n starboard-hand  \n red  \n conical  \n");
    // The station's zone carries no value into the text.
    const ovNearObject station = ObjectAt(32.7808, -79.9236, OV_CODE_TIDE_STATION);
    ASSERT_NE(ovExpandObject(&station, &x), 0);
    const std::string text = CChartInfoTree().GetAttributeText(&x);
    // The text looked for has the full shape of a value line, with its blanks, so a 5 inside
    // another value would not match.
    EXPECT_EQ(text.find("\n 5  "), std::string::npos);
}

// Sets the two fields the filter looks at and leaves the rest zero.
ovNearObject Entry(uint16_t code, uint8_t flag) {
    ovNearObject e{};
    e.code = code;
    e.level = flag;
    return e;
}

// The 297 entries are the stream stations. The one with 0x82 looks back past 75, whose level is 2,
// and reaches 74 at level 1: 74 goes and the station becomes 0x81. The station with 0x00 is
// dropped for want of the flag.
TEST(NearObjectFilter, StreamStationsReplaceTheirPartOrGo) {
    std::vector<ovNearObject> e = {Entry(17, 0),     Entry(74, 1),     Entry(75, 2),
                                   Entry(297, 0x82), Entry(297, 0x00), Entry(297, 0x81),
                                   Entry(186, 0)};
    const int kept = CChartInfoTree().FilterNearObjects(e.data(), static_cast<int>(e.size()));
    // Seven entries less 74 and the unflagged station leave five. An ASSERT, since the checks
    // below rely on these places.
    ASSERT_EQ(kept, 5);
    // The flagged 74 made room for the first station, which takes its flag;
    // the unflagged station went; a station of level 1 stays as it was.
    EXPECT_EQ(e[0].code, 17);
    EXPECT_EQ(e[1].code, 75);
    EXPECT_EQ(e[2].code, 297);
    EXPECT_EQ(e[2].level, 0x81);
    EXPECT_EQ(e[3].code, 297);
    EXPECT_EQ(e[3].level, 0x81);
    EXPECT_EQ(e[4].code, 186);
    // The last two entries moved forward to places 3 and 4, and their old places were cleared.
    EXPECT_EQ(e[5].code, 0);
    EXPECT_EQ(e[6].code, 0);
    // Without stream stations everything stays; a station flagged 0x85 with no
    // entry of flag 1 before it stays unchanged.
    std::vector<ovNearObject> f = {Entry(17, 0), Entry(297, 0x85)};
    EXPECT_EQ(CChartInfoTree().FilterNearObjects(f.data(), 2), 2);
    // The only entry before it has level 0, so the search back finds nothing to replace.
    EXPECT_EQ(f[1].level, 0x85);
}

TEST(InstalledChartsDialog, PickwellRunsOnlyWithAPath) {
    // Records the requests, so that the test can count them.
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "Pickwell", "");
    CDlgInstalledChartsForm form;
    form.OnRunPickwell("");
    EXPECT_TRUE(opener.requests.empty());
    form.OnRunPickwell((tmp / "Pickwell").string());
    ASSERT_EQ(opener.requests.size(), 1u);
    // The opener is a local of this test, so the shell must let go of its pointer before the test
    // returns.
    kvo::shell::SetOpener(nullptr);
}

}  // namespace
