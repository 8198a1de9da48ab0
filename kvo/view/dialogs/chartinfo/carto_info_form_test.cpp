// The Cartographic Info form on the demo harbour: the object tree, the
// selection's modes and texts, pictures, and the edge cases of its tree.

#include "kvo/view/dialogs/chartinfo/carto_info_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "chartlib/demo_harbour_fixture.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/dialogs/chartinfo/carto_info_test_support.h"
#include "kvo/view/dialogs/chartinfo/chart_info_tree.h"

namespace {

using kvo::chartinfo::testing::CartoForm;
using kvo::chartlib::testing::kStreamLat;
using kvo::chartlib::testing::kStreamLon;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;

TEST_F(CartoForm, AComplexObjectNestsItsPartsUnderItsFirst) {
    Open(32.7581, -79.8431);
    const std::vector<int> roots = m_Form.m_Tree.Children(-1);
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(m_Form.m_Tree.At(roots[0]).text, "Landmark: Charleston Light [complex]");
    const std::vector<int> parts = m_Form.m_Tree.Children(roots[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(m_Form.m_Tree.At(parts[0]).text, "Light: Charleston Light ");
    EXPECT_EQ(m_Form.m_Tree.At(parts[1]).text, "Fog signal: Charleston Light fog signal ");
    // Complex parts show no image.
    EXPECT_EQ(m_Form.m_Tree.At(parts[0]).image, -1);
    EXPECT_EQ(m_Form.m_InitialSelection, -1);
    EXPECT_EQ(m_Form.m_Mode, CDlgCartoInfoForm::kModeText);
}

TEST_F(CartoForm, OnlyTheFirstHundredObjectsAndOnlyThoseThatExpandGetItems) {
    const ovNearObject buoy = ObjectAt(32.6990, -79.7480, 17);
    std::vector<ovNearObject> many(150, buoy);
    many[3].id = 999999;  // names nothing
    m_Form.m_Objects = many.data();
    m_Form.m_ObjectCount = 150;
    m_Form.OnInitDialog();
    EXPECT_EQ(m_Form.m_Items.size(), 99u);
    EXPECT_EQ(m_Form.m_Tree.At(m_Form.m_Items[0]).image, 0);  // a navigation aid's icon
}

TEST_F(CartoForm, TheTideStationIsSelectedAtTheStartAndShowsItsNameAndZone) {
    Open(kTideLat, kTideLon);
    ASSERT_GE(m_Form.m_InitialSelection, 0);
    EXPECT_EQ(m_Form.m_Mode, CDlgCartoInfoForm::kModeTide);
    EXPECT_EQ(m_Form.m_StationName, "Charleston, Cooper River entrance");
    EXPECT_EQ(m_Form.m_GroupCaption, "Charleston, Cooper River entrance");
    EXPECT_EQ(m_Form.m_Zone, "-5");
    EXPECT_EQ(m_Form.m_DetailCaption, "Tide Predictions (using Standard Time)");
    EXPECT_TRUE(m_Form.m_ShowTideControls);
    EXPECT_FALSE(m_Form.m_ShowDetailText);
    EXPECT_TRUE(m_Form.m_FullForm);
    // DST only counts where the computer's zone keeps daylight saving.
    m_Form.OnDST(true);
    EXPECT_EQ(m_Form.m_Zone, "-5");
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    m_Form.OnDST(true);
    EXPECT_EQ(m_Form.m_Zone, "-4");
    EXPECT_EQ(m_Form.m_DetailCaption, "Tide Predictions (using Daylight Time)");
}

TEST_F(CartoForm, AReadyTextReplacesTheWholeDetailText) {
    Open(32.7275, -79.8350);
    for (int item : m_Form.m_Items)
        if (m_Form.m_Tree.At(item).text.rfind("Notice", 0) == 0) m_Form.OnSelChangedTree(item);
    EXPECT_EQ(m_Form.m_DetailText.substr(0, 28), "CHARLESTON HARBOR ENTRANCE\r\n");
    EXPECT_EQ(m_Form.m_DetailText.find("Notice"), std::string::npos);
}

TEST_F(CartoForm, AttributesAreListedAsDescriptionAndValueLines) {
    Open(32.6990, -79.7480);
    m_Form.OnSelChangedTree(m_Form.m_Items.at(0));
    EXPECT_EQ(m_Form.m_DetailText,
              "Lateral buoy: Charleston Entrance Channel Buoy 2 :\r\n\r\n"
              "OBJECT NAME: Charleston Entrance Channel Buoy 2\r\n"
              "CATEGORY OF LATERAL MARK: starboard-hand\r\n"
              "COLOUR: red\r\n"
              "BUOY SHAPE: conical\r\n");
    EXPECT_EQ(m_Form.m_DetailCaption, "Detailed information:");
    m_Form.OnSelChangedTree(12345);
    EXPECT_EQ(m_Form.m_DetailText, "Cannot find item");
}

TEST_F(CartoForm, AnObjectWithoutAttributesSaysSo) {
    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "bare.kvc", "object 147 32.70 -79.80\n");
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    Open(32.70, -79.80);
    m_Form.OnSelChangedTree(m_Form.m_Items.at(0));
    EXPECT_EQ(m_Form.m_DetailText, "Sounding :\r\n\r\nNo Attributes");
}

TEST_F(CartoForm, APictureIsShownWithItsFirstAttributeAsTheCaption) {
    Open(32.7560, -79.8490);
    for (int item : m_Form.m_Items)
        if (m_Form.m_Tree.At(item).text.rfind("Multimedia", 0) == 0) m_Form.OnSelChangedTree(item);
    ASSERT_EQ(m_Form.m_Mode, CDlgCartoInfoForm::kModePictures);
    EXPECT_EQ(m_Form.m_DetailCaption, "Charleston Light from the beach");
    EXPECT_EQ(m_Form.m_PictureCount, 1);
    EXPECT_EQ(m_Form.m_PictureIndex, 0);
    EXPECT_FALSE(m_Form.m_ShowArrows);  // only one picture
    const kvo::raster::Raster p = m_Form.PictureRaster();
    ASSERT_EQ(p.Width(), 160);
    ASSERT_EQ(p.Height(), 220);
    EXPECT_EQ(p.Pixel(75, 100), kvo::raster::Rgb(255, 255, 245));  // the tower's sunny side
    // Stretched to a width, the proportions kept; "Enlarge" is spent by one drawing.
    kvo::raster::Raster frame(320, 500, kvo::raster::Rgb(1, 2, 3));
    kvo::raster::DC dc(frame);
    m_Form.OnEnlarge();
    EXPECT_TRUE(m_Form.m_Enlarge);
    m_Form.DrawPicture(dc, 320);
    EXPECT_FALSE(m_Form.m_Enlarge);
    EXPECT_EQ(frame.Pixel(150, 200), p.Pixel(75, 100));
    EXPECT_EQ(frame.Pixel(10, 445), kvo::raster::Rgb(1, 2, 3));  // below 440 rows: untouched
    // ">>" wraps round the one picture.
    m_Form.OnNext();
    EXPECT_EQ(m_Form.m_PictureIndex, 0);
}

TEST_F(CartoForm, TheStreamStationTurnsTheViewIntoItsRose) {
    Open(kStreamLat, kStreamLon);
    ASSERT_EQ(m_Form.m_Mode, CDlgCartoInfoForm::kModeStream);
    EXPECT_TRUE(m_Form.m_ShowArrows);
    EXPECT_FALSE(m_Form.m_ShowTideControls);
    EXPECT_FALSE(m_Form.m_ShowDetailText);
}

// A chart file written in Latin-1: its letters are shown, not dropped (a
// window shows nothing of a text that is not UTF-8).
TEST_F(CartoForm, ChartTextsInLatin1ShowTheirLetters) {
    kvo::testing::TempDir tmp;
    kvo::testing::WriteFileText(tmp / "latin1.kvc",
                                "cartridge ABCC\n"
                                "description \xcele d'Ol\xe9ron\n"
                                "object 19 32.70 -79.80\n"
                                "attr 80 text Pertuis d'Antioche \xe0 l'\xeele\n"
                                "attr 196 text \xc5land, d\xc3\xa9j\xc3\xa0 UTF-8\n");
    ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, tmp.path().c_str());
    ovInit();
    Open(32.70, -79.80);
    ASSERT_FALSE(m_Form.m_Items.empty());
    const std::string name = "Pertuis d'Antioche \u00e0 l'\u00eele";
    EXPECT_EQ(m_Form.m_Tree.At(m_Form.m_Items[0]).text, "Safe water buoy: " + name + " ");
    m_Form.OnSelChangedTree(m_Form.m_Items[0]);
    // Its letters in UTF-8 stay as they are beside the Latin-1 ones.
    EXPECT_EQ(m_Form.m_DetailText, "Safe water buoy: " + name + " :\r\n\r\nOBJECT NAME: " + name +
                                       "\r\nSTATION NUMBER: \u00c5land, d\u00e9j\u00e0 UTF-8\r\n");
    ovExpandedObject x;
    ASSERT_NE(ovExpandObject(&m_Form.m_Objects[0], &x), 0);
    EXPECT_NE(CChartInfoTree().GetAttributeText(&x).find("\n " + name + "  \n"), std::string::npos);
    TextTree charts;
    CChartInfoTree().FillInstalledChartsTree(charts);
    EXPECT_NE(charts.Outline().find(": ABCC  [] \u00cele d'Ol\u00e9ron\n"), std::string::npos);
}

}  // namespace
