// Mouse moves over the chart view, window-free: the hover pop-up in the
// info mode, the edge pan every second move, the middle button's rectangle
// and zoom, the rubber band and the fix-box hover.
#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/view_test_support.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "kvo/weather/grib_viewer_form.h"

namespace {

using kvo::raster::Point;
using kvo::viewtest::ViewModelTest;

// The demo's tide station, where its harmonics record puts it.
constexpr double kTideLat = 32.7808, kTideLon = -79.9236;

class MouseMove : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        StartLibrary();
        ovSetChartRegion(0, 0, 800, 600);
        SetActiveChartViewBottom([] { return 600; });
        m_View.m_ShowTidesCurrents = 1;
        ovSetTidesCurrents(1);
    }
    void TearDown() override {
        SetActiveChartViewBottom(nullptr);
        g_DlgGribViewer.m_Visible = false;
        g_NavTools.Label = 0;
        g_CursorId = 206;
        ViewModelTest::TearDown();
    }
    // The chart centred on a place at `level`; the pixel of another.
    Point PixelOf(double lat, double lon, double centre_lat, double centre_lon, short level) {
        int n = 0, e = 0;
        ovDegree2Merc(centre_lat, centre_lon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        Point p;
        DegreeToScreen(lat, lon, &p.x, &p.y, 0);
        return p;
    }
};

TEST_F(MouseMove, InInfoModeThePopUpShowsOnlyWhenThePointerRests) {
    m_View.SetMode(kModeInfo);
    const Point at = PixelOf(kTideLat, kTideLon, kTideLat, kTideLon, 10);
    m_View.OnMouseMove(at);  // from nowhere: a large move
    EXPECT_EQ(m_View.m_HoverAnchor, at);
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
    // 3 and 2 pixels is small: shown at the old anchor.
    m_View.OnMouseMove({at.x + 3, at.y + 2});
    EXPECT_TRUE(m_FakeWindow.quick_info_shown);
    EXPECT_EQ(m_FakeWindow.quick_info_anchor, at);
    EXPECT_EQ(m_View.m_HoverAnchor, at);
    // 3 and 3 is large: the anchor moves, no text is built and the pop-up
    // of the old anchor goes.
    m_View.m_QuickInfo.m_Text = "of the old anchor";
    const Point next{at.x + 6, at.y + 5};
    m_View.OnMouseMove(next);
    EXPECT_EQ(m_View.m_HoverAnchor, next);
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
    EXPECT_EQ(m_View.m_QuickInfo.m_Text, "of the old anchor");
    // Exactly on the anchor: no text is built.
    m_View.m_QuickInfo.m_Text = "kept";
    m_View.OnMouseMove(next);
    EXPECT_EQ(m_View.m_QuickInfo.m_Text, "kept");
}

// Where no forecast covers the pointer the weather adds nothing, not even a
// separator under the variation's.
TEST_F(MouseMove, WithoutAForecastUnderThePointerTheWeatherAddsNoLines) {
    m_View.SetMode(kModeInfo);
    g_NavTools.ShowMagVarContours = 1;
    g_DlgGribViewer.m_Visible = true;
    g_GribDisplay.m_ShowGribs = 1;
    const Point at = PixelOf(32.70, -79.90, 32.70, -79.90, 8);
    m_View.m_HoverAnchor = at;
    m_View.OnMouseMove({at.x + 1, at.y + 1});
    const std::string& text = m_View.m_QuickInfo.m_Text;
    EXPECT_EQ(text.rfind("MagVar : ", 0), 0u) << text;
    EXPECT_EQ(text.find("-----"), text.rfind("-----")) << text;
    g_NavTools.ShowMagVarContours = 0;
}

// While a manual target's position is picked the pop-up guides the user,
// in its notice style, in any mode.
TEST_F(MouseMove, AManualTargetPickIsGuidedStepByStep) {
    struct Case {
        int state;
        double reference_lat;
        const char* starts;
    } cases[] = {
        {CRadar::kPickPosition1, 0.0, "Click on Target Position\r\n\r\nLatitude:  "},
        {CRadar::kPickPosition2, 0.0, "Select Reference Position\r\n"},
        {CRadar::kPickPosition2, 32.7, "Now use Range and Bearing to \r\nlocate the Position Fix"}};
    const Point at = PixelOf(32.70, -79.90, 32.70, -79.90, 8);
    for (const Case& c : cases) {
        g_Radar.m_PickState = c.state;
        g_Radar.m_PickedLat[0] = c.reference_lat;
        g_Radar.m_PickedLon[0] = -79.95;
        m_View.m_QuickInfo.m_bNotice = false;
        m_View.m_HoverAnchor = at;
        m_View.OnMouseMove({at.x + 1, at.y + 1});
        EXPECT_EQ(m_View.m_QuickInfo.m_Text.rfind(c.starts, 0), 0u) << m_View.m_QuickInfo.m_Text;
        EXPECT_TRUE(m_View.m_QuickInfo.m_bNotice);
        EXPECT_TRUE(m_FakeWindow.quick_info_shown);
    }
    g_Radar.m_PickState = CRadar::kPickNone;
    g_Radar.m_PickedLat[0] = g_Radar.m_PickedLon[0] = 0;
}

TEST_F(MouseMove, AutoPanningPansOnEverySecondMoveInTheBand) {
    m_View.m_AutoPan = true;
    kvo::chartlib::StartRecording();
    std::vector<size_t> pans;
    for (int i = 0; i < 4; ++i) {
        m_View.OnMouseMove({10, 300 + i});
        pans.push_back(CallsStarting({"ovHome"}).size());
    }
    EXPECT_EQ(pans, (std::vector<size_t>{0, 1, 1, 2}));
}

TEST_F(MouseMove, AMiddleDragZoomsToItsAreaWhicheverWayItIsDragged) {
    struct Case {
        const char* what;
        Point from, to;
    } cases[] = {{"down and right", {300, 250}, {400, 330}},
                 {"up and left", {400, 330}, {300, 250}},
                 {"up and right", {300, 330}, {400, 250}}};
    for (const Case& c : cases) {
        m_View.CentreOnShipAtStoredLevel();
        ovSetLevel(5);
        const uint32_t before = GetDisplayScale();
        m_View.OnMButtonDown(c.from);
        m_View.OnMouseMove({(c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2});
        m_View.OnMouseMove(c.to);
        EXPECT_EQ(m_View.m_DragRect, (kvo::raster::Rect{300, 250, 400, 330})) << c.what;
        EXPECT_TRUE(m_View.m_DragRectShown) << c.what;
        m_View.OnMButtonUp(c.to);
        EXPECT_LT(GetDisplayScale(), before) << c.what;
        EXPECT_FALSE(m_View.m_Dragging || m_View.m_DragRectShown) << c.what;
    }
    // Shorter than the pick radius: a click, which centres on the release.
    m_View.CentreOnShipAtStoredLevel();
    const uint32_t before = GetDisplayScale();
    double lat = 0, lon = 0, centre_lat = 0, centre_lon = 0;
    ScreenToDegree(110, 120, &lat, &lon, 0);
    m_View.OnMButtonDown({100, 100});
    m_View.OnMouseMove({110, 120});
    m_View.OnMButtonUp({110, 120});
    EXPECT_EQ(GetDisplayScale(), before);
    ScreenToDegree(400, 300, &centre_lat, &centre_lon, 0);
    EXPECT_NEAR(centre_lat, lat, 1e-3);
    EXPECT_NEAR(centre_lon, lon, 1e-3);
}

TEST_F(MouseMove, WithTheGribOverlayOnADragSetsTheRequestAreaInWholeDegrees) {
    g_DlgGribViewer.m_Visible = true;
    const Point nw = PixelOf(-12.7, 150.4, -16.5, 155.6, 1);
    const Point se = PixelOf(-20.2, 160.9, -16.5, 155.6, 1);
    m_View.OnMButtonDown(nw);
    m_View.OnMouseMove(se);
    m_View.OnMButtonUp(se);
    EXPECT_EQ(m_View.m_GribLat1, "-12");
    EXPECT_EQ(m_View.m_GribLng1, "150");
    EXPECT_EQ(m_View.m_GribLat2, "-20");
    EXPECT_EQ(m_View.m_GribLng2, "160");
}

TEST_F(MouseMove, TheRubberBandFollowsThePointerAndCtrlShowsTheCopyCursor) {
    kvo::raster::Raster picture(800, 600, 0xffffff);
    kvo::raster::DC dc(picture);
    m_FakeWindow.picture_dc = &dc;
    m_View.OnNavigationLineFromShip();
    m_View.OnMouseMove({500, 100});
    EXPECT_TRUE(m_View.m_RubberBand.m_Drawn);
    EXPECT_EQ(m_View.m_RubberBand.m_LastEndPt, (Point{500, 100}));
    m_View.OnNavigationLineFromShip();
    EXPECT_FALSE(m_View.m_RubberBand.m_Drawn);

    m_View.OnMarkChartPlaceAWaypoint();
    CWaypoint* wp = m_View.m_Waypoints.AddWaypoint(g_NMEA.m_Lat, g_NMEA.m_Lng, "W");
    m_View.m_pDragWaypoint = wp;
    m_View.m_WaypointDrag = true;
    m_View.OnMouseMove({520, 120});
    EXPECT_EQ(g_CursorId, 210);
    m_View.OnMouseMove({530, 130}, {false, true});
    EXPECT_EQ(g_CursorId, 247);
    m_FakeWindow.picture_dc = nullptr;
}

// Above the horizon of a steep perspective view the pointer has no chart
// position: a click there places, measures and centres nothing, a move leaves
// the read-out as it was, and neither a middle click nor an arrow key
// centres the chart in the sky.
TEST_F(MouseMove, AboveTheHorizonNothingTakesAPosition) {
    ovSetPerspectiveDistance(0);
    ovSetPerspectiveAngle(80);
    ovSetPerspectiveView(1);
    const Point sky{400, 20};
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    auto home_kept = [&] {
        int n = 0, e = 0;
        ovGetHome(&n, &e);
        return n == north && e == east;
    };
    m_View.OnMouseMove({400, 500});  // on the chart: a read-out
    const std::string readout = m_FakeWindow.panes[kPaneIdFirst];
    ASSERT_FALSE(readout.empty());
    m_View.OnMouseMove(sky);
    EXPECT_EQ(m_FakeWindow.panes[kPaneIdFirst], readout);

    m_View.SetMode(kModeNavigationLine);
    m_View.m_NavLineLat = m_View.m_NavLineLon = 0;
    m_View.OnLButtonDown(sky);
    EXPECT_EQ(m_View.m_NavLineLat, 0);
    m_View.SetMode(kModeRangeAndBearing);
    const int points = m_View.m_RBLCount;
    m_View.OnLButtonDown(sky);
    EXPECT_EQ(m_View.m_RBLCount, points);
    m_View.SetMode(kModeNormal);
    m_View.OnLButtonDown(sky);
    EXPECT_TRUE(home_kept()) << "left click";
    m_View.OnMButtonDown(sky);
    m_View.OnMButtonUp(sky);
    EXPECT_TRUE(home_kept()) << "middle click";
    m_FakeWindow.shift = true;  // 160 pixels up: into the sky
    m_View.OnKeyDown(kVkUp);
    m_FakeWindow.shift = false;
    EXPECT_TRUE(home_kept()) << "arrow key";
    ovSetPerspectiveView(0);
    ovSetPerspectiveAngle(45);
    ovSetPerspectiveDistance(5);
}

TEST_F(MouseMove, OverTheFixBoxTheBoxHides) {
    g_NavTools.Label = 1;
    // The box in library coordinates (y up): 100..200 wide, 400..450 high.
    g_NavTools.FixBoxRect = {100, 400, 200, 450};
    m_View.OnMouseMove({150, 600 - 420});
    EXPECT_TRUE(m_View.m_FixBoxHover);
    m_View.OnMouseMove({250, 600 - 420});
    EXPECT_FALSE(m_View.m_FixBoxHover);
    g_NavTools.Label = 0;
    m_View.OnMouseMove({150, 600 - 420});
    EXPECT_FALSE(m_View.m_FixBoxHover);
}

}  // namespace
