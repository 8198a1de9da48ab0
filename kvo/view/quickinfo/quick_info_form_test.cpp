// The quick-info text of the objects under the mouse and the box's place.

#include "kvo/view/quickinfo/quick_info_form.h"

#include <gtest/gtest.h>

#include "chartlib/demo_harbour_fixture.h"
#include "testing/test_support.h"

namespace {

using kvo::chartlib::testing::TestDataFolder;

// A chart of a few objects at one place, with the tests' harmonics file.
class QuickInfo : public ::testing::Test {
  protected:
    void SetUp() override { kvo::chartlib::ResetForTests(); }
    void TearDown() override { kvo::chartlib::ResetForTests(); }
    // The text at 32.75 N 79.85 W of the chart file's objects.
    bool TextFor(const std::string& chart) {
        kvo::testing::WriteFileText(m_Tmp / "t.kvc", chart);
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, TestDataFolder().c_str());
        ovcCustomFunction(OV_CF_ADD_CHART_FOLDER, m_Tmp.path().c_str());
        ovInit();
        int n, e, x, y;
        ovDegree2Merc(32.75, -79.85, &n, &e);
        ovHome(n, e);
        ovSetLevel(11);
        ovSetChartRegion(0, 0, 800, 600);
        ovMerc2Screen(e, n, &x, &y);
        return m_Form.BuildText(x, y, 1773241200);  // 2026-03-11 15:00 UTC
    }
    kvo::testing::TempDir m_Tmp;
    cQuickInfoForm m_Form;
};

TEST_F(QuickInfo, ObjectsAreDescribedByTheirValuesBetweenSeparators) {
    ASSERT_TRUE(
        TextFor("object 17 32.75 -79.85\nattr 80 text Buoy A\nattr 75 list 3\n"
                "object 242 32.75 -79.85\nattr 80 text Tides here\n"));
    EXPECT_EQ(
        m_Form.m_Text,
        "Lateral buoy: Buoy A : Buoy A  \r\n * red  \r\n---\r\nClick for Prediction Graph\r\n");
}

TEST_F(QuickInfo, AStreamStationDropsWhatCameBeforeIt) {
    ASSERT_TRUE(
        TextFor("object 17 32.75 -79.85\nattr 80 text Buoy A\n"
                "object 297 32.75 -79.85\nstream Charleston Harbor (off Fort Sumter), South "
                "Carolina Current\n"
                "attr 80 text Fort Sumter\n"
                "object 17 32.75 -79.85\nattr 80 text Buoy B\n"));
    EXPECT_EQ(m_Form.m_Text.rfind("Tide Stream Station: Fort Sumter\r\nSpeed ", 0), 0u)
        << m_Form.m_Text;
    EXPECT_NE(m_Form.m_Text.find("kn, Direction: 313.0\xC2\xB0T\r\n* Click for Prediction Graph *"),
              std::string::npos);
    EXPECT_EQ(m_Form.m_Text.find("Buoy A"), std::string::npos);
    EXPECT_NE(m_Form.m_Text.find("Buoy B"), std::string::npos);
}

TEST_F(QuickInfo, ReadyTextsComeFirstAndPortsNameThemselves) {
    ASSERT_TRUE(
        TextFor("object 186 32.75 -79.85\ntext Keep clear\ntext of the channel\n"
                "port 32.75 -79.85\nattr 80 text Marina X\n"
                "service 261 32.75 -79.85\nattr 80 text Marina X berths\n"));
    EXPECT_EQ(m_Form.m_Text,
              "Keep clear\r\nof the channel------------------------\r\n---\r\n"
              "Port : Marina X\r\n* Marina X berths\r\n");
}

TEST_F(QuickInfo, LongTextsStopTheDetailsAndNothingLeavesNothing) {
    std::string chart;
    for (int i = 0; i < 40; ++i)
        chart += "object 17 32.75 -79.85\nattr 80 text Buoy " + std::to_string(i) + " " +
                 std::string(100, 'x') + "\n";
    ASSERT_TRUE(TextFor(chart));
    // The entry that passed 1999 characters is the last described.
    EXPECT_GT(m_Form.m_Text.size(), 1999u);
    EXPECT_LT(m_Form.m_Text.size(), 2400u);
    EXPECT_EQ(m_Form.m_Text.substr(m_Form.m_Text.size() - 2), "\r\n");
    EXPECT_NE(m_Form.m_Text.substr(m_Form.m_Text.size() - 3, 1), "-");
    cQuickInfoForm empty;
    EXPECT_FALSE(empty.BuildText(-500, -500, 0));
    EXPECT_TRUE(empty.m_Text.empty());
}

TEST(QuickInfoBox, ItStandsBesideThePointInsideTheView) {
    cQuickInfoForm f;
    const kvo::raster::LRect area{0, 0, 800, 600}, owner{100, 50, 900, 650};
    // Room to the right and above: right of and above the point.
    auto p = f.Place({0, 0, 200, 60}, {100, 300}, area, owner, 26);
    EXPECT_EQ(p.width, 200 + 15 + 6 + 5);
    EXPECT_EQ(p.height, 60 + 6 + 20 + 5);
    EXPECT_EQ(p.x, 100 + 100 + 20);
    EXPECT_EQ(p.y, 50 + 300 - (60 + 6 + 20) - 20);
    EXPECT_EQ(p.edit.left, 1);
    // Near the right edge: to the left; near the top: below.
    p = f.Place({0, 0, 200, 60}, {700, 30}, area, owner, 26);
    EXPECT_EQ(p.x, 100 + 700 - 221 - 20);
    EXPECT_EQ(p.y, 50 + 30 + 20);
    // 500 pixels wide is kept; 501 is cut to 600 with a note.
    f.m_Text = "t";
    f.Place({0, 0, 500, 20}, {0, 0}, area, owner, 26);
    EXPECT_EQ(f.m_Text, "t");
    p = f.Place({0, 0, 501, 20}, {0, 0}, area, owner, 26);
    EXPECT_EQ(p.width, 600 + 10 + 15 + 6 + 5);
    EXPECT_EQ(f.m_Text, "t\n ** Some text missing, click for more **");
}

TEST(QuickInfoBox, StylesFollowTheSwitches) {
    cQuickInfoForm f;
    EXPECT_EQ(&f.CurrentStyle(), &cQuickInfoForm::kChartInformation);
    f.m_bAlarm = true;
    EXPECT_EQ(f.CurrentStyle().background, kvo::raster::Rgb(255, 0, 0));
    f.m_bNotice = true;
    EXPECT_EQ(f.CurrentStyle().text, kvo::raster::Rgb(0, 0, 255));
    // Measured by a dc in the style's font.
    kvo::raster::Raster r(10, 10);
    kvo::raster::DC dc(r);
    f.m_Text = "Route tools\r\nsecond line\r\n";
    const auto p = f.ShowNear(dc, {10, 10}, {0, 0, 800, 600}, {0, 0, 800, 600}, 26);
    EXPECT_GT(p.height, 2 * 11);
}

}  // namespace
