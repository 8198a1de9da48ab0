// The chart view's mouse logic without a window: modes and cursors, the
// own-ship pick, the auto-pan edge test and the middle button.
#include <gtest/gtest.h>

#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

class ViewMouse : public ViewModelTest {};

TEST(ViewModes, EachModeHasItsCursorNormalAndLarge) {
    struct Case {
        int mode, normal, large;
    } cases[] = {{kModeNormal, 206, 212},          {kModeNavigationLine, 203, 215},
                 {kModeRangeAndBearing, 205, 216}, {kModeWaypoints, 210, 214},
                 {kModeRoutingTool, 208, 213},     {kModeInfo, 202, 211}};
    for (const Case& c : cases) {
        EXPECT_EQ(ModeCursor(c.mode, false), c.normal) << c.mode;
        EXPECT_EQ(ModeCursor(c.mode, true), c.large) << c.mode;
    }
    EXPECT_EQ(ModeCursor(3, false), 0) << "3 is no mode";
}

TEST_F(ViewMouse, SetModeStoresTheModesCursorAndRefusesOtherValues) {
    m_View.m_LargeCursors = true;
    m_View.SetMode(kModeInfo);
    EXPECT_EQ(m_View.m_Mode, kModeInfo);
    EXPECT_EQ(g_CursorId, 211);
    m_View.SetMode(32);
    EXPECT_EQ(m_View.m_Mode, kModeInfo);
    m_View.m_LargeCursors = false;
    m_View.SetMode(kModeNormal);
    EXPECT_EQ(g_CursorId, 206);
}

// An 800 x 600 client area: w 400, h 300.
TEST_F(ViewMouse, EdgePanBandsAndTheirCentres) {
    struct Case {
        const char* what;
        bool auto_centre;
        int x, y;
        bool pans;
        int cx, cy;
    } cases[] = {
        {"19 px from the left pans left", false, 19, 300, true, 400 - 48, 300},
        {"20 px from the left does not", false, 20, 300, false, 0, 0},
        {"right edge, above the middle", false, 790, 100, true, 48 + 400, 16 + 300},
        {"top edge", false, 500, 5, true, 400 - static_cast<int>(0.06 * -100), 30 + 300},
        {"bottom edge", false, 100, 590, true, 400 - 18, 300 - 30},
        {"a corner pans sideways", false, 5, 5, true, 352, static_cast<int>(0.08 * 295) + 300},
        {"outside the view", false, -5, 300, false, 0, 0},
        {"auto-centre widens the band", true, 99, 300, true, 352, 300},
        {"auto-centre pans outside too", true, -5, 300, true, 352, 300},
    };
    for (const Case& c : cases) {
        m_View.m_AutoCentre = c.auto_centre ? 1 : 0;
        int cx = 0, cy = 0;
        EXPECT_EQ(m_View.GetEdgePanCentre(c.x, c.y, &cx, &cy), c.pans) << c.what;
        if (!c.pans) continue;
        EXPECT_EQ(cx, c.cx) << c.what;
        EXPECT_EQ(cy, c.cy) << c.what;
    }
}

TEST_F(ViewMouse, OwnShipPickIsTheSquareOfThePickRadius) {
    StartLibrary();
    kvo::raster::Raster picture(800, 600);
    kvo::raster::DC dc(picture);
    m_View.OnDraw(dc, m_FakeWindow.client, m_FakeWindow.client);
    int x = 0, y = 0;
    DegreeToViewLogical(g_NMEA.m_Lat, g_NMEA.m_Lng, &x, &y);
    g_PickRadius = 10;
    EXPECT_TRUE(m_View.HitTestOwnShip({x, y}));
    EXPECT_TRUE(m_View.HitTestOwnShip({x - 10, y - 10})) << "left and top edges are inside";
    EXPECT_FALSE(m_View.HitTestOwnShip({x + 10, y})) << "the right edge is outside";
    EXPECT_FALSE(m_View.HitTestOwnShip({x, y + 10})) << "the bottom edge is outside";
    g_PickRadius = 25;
}

TEST_F(ViewMouse, AMiddleClickCentresTheChartOnThePoint) {
    StartLibrary();
    m_View.OnMButtonDown({100, 150});
    EXPECT_TRUE(m_View.m_Dragging);
    kvo::chartlib::StartRecording();
    m_View.OnMButtonUp({100, 150});
    EXPECT_FALSE(m_View.m_Dragging);
    // The point in library pixels: y counted up from the client bottom.
    EXPECT_TRUE(Called("ovScreen2Merc(100,450)"));
    EXPECT_EQ(CallsStarting({"ovHome"}).size(), 1u);
    EXPECT_TRUE(m_View.m_RedrawChart);
}

// The release zooms to the rectangle (the levels stepped to its scale),
// whichever way it was dragged, centred on the rectangle's middle; it does
// not centre on the release point.
TEST_F(ViewMouse, ADrawnDragZoomsToTheAreaWhicheverWayItWent) {
    StartLibrary();
    // The area's middle is found through the active view, as on the screen.
    const auto provider = ActiveChartViewBottomProvider();
    SetActiveChartViewBottom([this] { return m_FakeWindow.client.bottom; });
    auto home_at = [this](kvo::raster::Point p) {
        int north = 0, east = 0;
        EXPECT_TRUE(m_View.MercAt(p, &north, &east));
        return "ovHome(" + std::to_string(north) + "," + std::to_string(east) + ")";
    };
    const std::string middle = home_at({200, 200});
    struct Case {
        const char* what;
        kvo::raster::Point down, up;
    } cases[] = {{"down and to the right", {100, 100}, {300, 300}},
                 {"up and to the left", {300, 300}, {100, 100}}};
    for (const Case& c : cases) {
        const std::string release = home_at(c.up);
        m_View.OnMButtonDown(c.down);
        m_View.m_DragRect.right = c.up.x;  // as the mouse moves draw it
        m_View.m_DragRect.bottom = c.up.y;
        m_View.m_DragRectShown = true;
        kvo::chartlib::StartRecording();
        m_View.OnMButtonUp(c.up);
        EXPECT_FALSE(CallsStarting({"ovChangeLevel"}).empty()) << c.what;
        const auto homes = CallsStarting({"ovHome"});
        ASSERT_EQ(homes.size(), 1u) << c.what;
        EXPECT_EQ(homes[0], middle) << c.what;
        EXPECT_NE(homes[0], release) << c.what << ": no centring on the release";
        EXPECT_FALSE(m_Messages.Contains("zooming to a dragged area"));
        // Back to where the drag started, for the next case.
        m_View.CentreOnShipAtStoredLevel();
    }
    SetActiveChartViewBottom(provider);
}

}  // namespace
