// The cursor read-out: the status bar's panes and the Cursor form's texts.
#include <gtest/gtest.h>

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/cursor/cursor_form.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/view/scale/chart_scale_ctl.h"

namespace {

using kvo::viewtest::ViewModelTest;

class CursorReadout : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        StartLibrary();
        ovSetChartRegion(0, 0, 800, 600);
        SetActiveChartViewBottom([] { return 600; });
        m_FakeWindow.with_forms = true;
        m_FakeWindow.forms[FormId::kCursor] = true;
        m_Distances = g_NavTools.Distances;
        m_Depths = g_NavTools.Depths;
        m_Cog = g_NMEA.m_Cog;
        g_NavTools.Distances = 1;
        ship_lat_ = g_NMEA.m_Lat;
        ship_lon_ = g_NMEA.m_Lng;
    }
    void TearDown() override {
        SetActiveChartViewBottom(nullptr);
        g_NavTools.Distances = m_Distances;
        g_NavTools.Depths = m_Depths;
        g_NMEA.m_Cog = m_Cog;
        g_NMEA.m_Lat = ship_lat_;
        g_NMEA.m_Lng = ship_lon_;
        ViewModelTest::TearDown();
    }
    // The ship on the equator: a cursor 0.01 degrees north lies exactly
    // 0.6 miles away (0.01 - 0 and 0.01 x 60 are exact in doubles).
    void ShipOnTheEquator() {
        g_NMEA.m_Lat = 0;
        g_NMEA.m_Lng = 0;
    }
    const std::string& Line() { return m_FakeWindow.panes[0]; }
    std::string Relative(double from, double to) {
        return CUtils::FormatRelativeBearing(from, to, nullptr, 0);
    }
    double ship_lat_ = 0, ship_lon_ = 0;
    int m_Distances = 0, m_Depths = 0;
    decltype(g_NMEA.m_Cog) m_Cog = 0;
};

TEST_F(CursorReadout, TheShortUnitLabelStartsBeyondSixTenthsOfAMile) {
    ShipOnTheEquator();
    double d = 0;
    CUtils::DistanceBearing(0, 0, 0.01, 0, &d, nullptr);
    ASSERT_EQ(d, 0.6);
    m_View.UpdateCursorReadout(0.01, 0, {10, 10});
    const std::string at = m_View.CursorFormTexts().range;
    EXPECT_EQ(at, CUtils::FormatDistance(0.6, 1, 0));
    m_View.UpdateCursorReadout(0.61 / 60, 0, {10, 10});
    const std::string beyond = m_View.CursorFormTexts().range;
    EXPECT_EQ(beyond, CUtils::FormatDistance(0.61, 1, 1));
    EXPECT_NE(at.substr(4), beyond.substr(4)) << "the labels differ";
    // The line: position, then distance and bearing without leading blanks.
    const auto& r = m_View.CursorFormTexts();
    EXPECT_EQ(Line().rfind(r.lat + ", " + r.lng + "   " + beyond.substr(1) + " " + r.bearing, 0),
              0u)
        << Line();
}

TEST_F(CursorReadout, TheChartPanesAreWrittenOnlyWhenTheyChange) {
    g_NavTools.Depths = 0;
    m_View.UpdateCursorReadout(ship_lat_, ship_lon_, {10, 10});
    m_View.UpdateCursorReadout(ship_lat_ + 0.01, ship_lon_, {10, 20});
    for (int pane : {32934, 59146, 32937, 59147})
        EXPECT_EQ(m_FakeWindow.pane_writes[pane], 1) << pane;
    EXPECT_EQ(m_FakeWindow.pane_writes[0], 2) << "the position line follows every move";
    g_NavTools.Depths = 1;
    m_View.UpdateCursorReadout(ship_lat_, ship_lon_, {10, 10});
    EXPECT_EQ(m_FakeWindow.pane_writes[32937], 2);
    EXPECT_EQ(m_FakeWindow.panes[32937], "feet");
    EXPECT_EQ(m_FakeWindow.pane_writes[32934], 1);
}

TEST_F(CursorReadout, TheChartPanesShowScaleLevelUnitAndZoomState) {
    m_View.UpdateCursorReadout(ship_lat_, ship_lon_, {10, 10});
    EXPECT_EQ(m_FakeWindow.panes[32934], "Scale 1:" + std::to_string(GetDisplayScale()));
    const std::string level = m_FakeWindow.panes[59146];
    EXPECT_EQ(level, std::string("[") + ovGetLevelLetter(ovGetScale()) + "]" +
                         std::to_string(ovGetScale()));
    EXPECT_EQ(m_FakeWindow.panes[32937], "mtrs");
    g_NavTools.Depths = 2;
    // Far out in the ocean at a harbour level: no chart, not zoomed over.
    int n = 0, e = 0;
    ovDegree2Merc(31.0, -60.0, &n, &e);
    ovHome(n, e);
    ovSetLevel(10);
    ASSERT_EQ(ovGetOverZoomState(), 0);
    ASSERT_TRUE(ovIsEmptyLevel());
    m_View.UpdateCursorReadout(31.0, -60.0, {10, 10});
    EXPECT_EQ(m_FakeWindow.panes[59147], "VirtualChart");
    EXPECT_EQ(m_FakeWindow.panes[32937], "feet");
}

TEST_F(CursorReadout, TheRelativeBearingFollowsTheCourseOrTheLastLeg) {
    const double d = 0.05;  // degrees
    g_NMEA.m_Cog = 270;
    // Outside range and bearing mode: from the course over ground.
    m_View.UpdateCursorReadout(ship_lat_ + d, ship_lon_, {10, 10});
    EXPECT_EQ(m_View.CursorFormTexts().relative, Relative(270, 0));
    EXPECT_TRUE(m_View.CursorFormTexts().rbl_range.empty());
    EXPECT_EQ(Line().find("RBL:"), std::string::npos);

    m_View.SetMode(kModeRangeAndBearing);
    // One point due north of the ship, the cursor due east of it.
    m_View.m_RBLPoints[0] = {1, ship_lat_ + d, ship_lon_};
    m_View.m_RBLCount = 1;
    m_View.UpdateCursorReadout(ship_lat_ + d, ship_lon_ + d, {10, 10});
    EXPECT_EQ(m_View.CursorFormTexts().relative, Relative(0, 90));
    EXPECT_NE(Line().find("|" + Relative(0, 90) + "|   | RBL:"), std::string::npos) << Line();
    EXPECT_FALSE(m_View.CursorFormTexts().rbl_range.empty());
    // Three points: the leg from 2 to 3 runs east; the cursor lies south of 3.
    m_View.m_RBLPoints[1] = {1, ship_lat_ + 2 * d, ship_lon_};
    m_View.m_RBLPoints[2] = {1, ship_lat_ + 2 * d, ship_lon_ + d};
    m_View.m_RBLCount = 3;
    m_View.UpdateCursorReadout(ship_lat_ + d, ship_lon_ + d, {10, 10});
    EXPECT_EQ(m_View.CursorFormTexts().relative, Relative(90, 180));

    // A middle-button rectangle: the proposed scale instead of the RBL part,
    // and the form's RBL fields keep their texts.
    const std::string rbl = m_View.CursorFormTexts().rbl_range;
    m_View.m_DragRect = {100, 100, 300, 250};
    m_View.m_DragRectShown = true;
    m_View.UpdateCursorReadout(ship_lat_, ship_lon_ + d, {10, 10});
    EXPECT_NE(Line().find("   | New scale: 1:"), std::string::npos) << Line();
    EXPECT_EQ(Line().find("RBL:"), std::string::npos);
    EXPECT_EQ(m_View.CursorFormTexts().rbl_range, rbl);
    m_View.m_DragRectShown = false;
}

TEST_F(CursorReadout, TheCursorWindowShowsNoRangeAndBearingLineOnceMeasuringEnds) {
    const double d = 0.05;  // degrees
    auto shown = [](CDlgCursorForm::Text t) { return g_DlgCursor.TextOf(t); };
    m_View.SetMode(kModeRangeAndBearing);
    m_View.m_RBLPoints[0] = {1, ship_lat_ + d, ship_lon_};
    m_View.m_RBLCount = 1;
    m_View.UpdateCursorReadout(ship_lat_ + d, ship_lon_ + d, {10, 10});
    const std::string range = shown(CDlgCursorForm::kRblRange);
    ASSERT_EQ(range, m_View.CursorFormTexts().rbl_range);
    ASSERT_FALSE(range.empty());

    // A middle-button rectangle leaves the measured texts where they are.
    m_View.m_DragRect = {100, 100, 300, 250};
    m_View.m_DragRectShown = true;
    m_View.UpdateCursorReadout(ship_lat_, ship_lon_ + d, {10, 10});
    EXPECT_EQ(shown(CDlgCursorForm::kRblRange), range);
    m_View.m_DragRectShown = false;

    // Out of the mode the line is no longer measured: its fields go blank
    // rather than go on showing the last measurement.
    m_View.SetMode(kModeNormal);
    m_View.UpdateCursorReadout(ship_lat_ + 2 * d, ship_lon_, {10, 10});
    EXPECT_EQ(shown(CDlgCursorForm::kRblRange), "");
    EXPECT_EQ(shown(CDlgCursorForm::kRblBearing), "");
    EXPECT_EQ(shown(CDlgCursorForm::kRange), m_View.CursorFormTexts().range);
}

TEST_F(CursorReadout, TheCursorFormKeepsItsTextsWhileItIsHidden) {
    m_View.UpdateCursorReadout(ship_lat_ + 0.1, ship_lon_, {10, 10});
    const std::string lat = m_View.CursorFormTexts().lat;
    m_FakeWindow.forms[FormId::kCursor] = false;
    m_View.UpdateCursorReadout(ship_lat_ + 0.2, ship_lon_, {10, 10});
    EXPECT_EQ(m_View.CursorFormTexts().lat, lat);
    EXPECT_EQ(g_DlgCursor.TextOf(CDlgCursorForm::kLat), lat) << "the form's window shows them";
    EXPECT_NE(m_View.CursorFormTexts().line.find(
                  CUtils::FormatCoordinate(ship_lat_ + 0.2, "lat", g_NavTools.Coordinates, 3)),
              std::string::npos);
}

}  // namespace
