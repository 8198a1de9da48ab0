// The chart view's left button, double click, wheel and mode commands,
// window-free: what a click does by mode, the waypoint and range and
// bearing steps, and how many zoom steps the wheel takes.
#include "kvo/view/model/mouse/view_clicks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::Point;
using kvo::viewtest::ViewModelTest;

// Drives the view model's click, double-click, wheel and mode-command handlers against a fake
// window and a started chart library, in a view of 800 by 600 pixels. The tests turn pixels into
// positions and back with the same conversions as the view, then compare them with what the
// handlers stored. Where the result is a chart move or zoom, the library's calls are recorded and
// searched by name. MouseKeys pairs are given as shift, then ctrl. Several tests change global
// settings, which outlive the fixture and are therefore put back.
class ViewClicks : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        StartLibrary();
        // The region's height and the bottom given on the next line must agree, since screen y is
        // converted against the view's bottom.
        ovSetChartRegion(0, 0, 800, 600);
        SetActiveChartViewBottom([] { return 600; });
        m_FakeWindow.with_forms = true;
    }
    void TearDown() override {
        SetActiveChartViewBottom(nullptr);
        // The cursor id is global, so the normal cursor is put back for the next test.
        g_CursorId = 206;
        ViewModelTest::TearDown();
    }
    void Run(int id) { RunCommand(m_View, CommandCall{id, CommandSource::kToolBar}); }
    // The reverse of PositionAt below. Both go by the chart's present centre and level, so a pixel
    // worked out before the chart moves no longer fits afterwards.
    Point PixelOf(double lat, double lon) {
        Point p;
        DegreeToScreen(lat, lon, &p.x, &p.y, 0);
        return p;
    }
    void PositionAt(Point p, double* lat, double* lon) { ScreenToDegree(p.x, p.y, lat, lon, 0); }
};

// Each mode command enters its mode with its cursor from any mode, and
// leaves it (normal cursor) when given in it.
TEST_F(ViewClicks, EachModeCommandEntersAndLeavesItsModeWithItsCursor) {
    struct Case {
        int command, mode, cursor, large;
    } cases[] = {{kCmdNavigationLineFromShip, kModeNavigationLine, 203, 215},
                 {kCmdRangeAndBearingLines, kModeRangeAndBearing, 205, 216},
                 {kCmdMarkChartPlaceAWaypoint, kModeWaypoints, 210, 214},
                 {kCmdRoutingTool, kModeRoutingTool, 208, 213},
                 {kCmdEnableInfoMode, kModeInfo, 202, 211}};
    for (bool large : {false, true}) {
        m_View.m_LargeCursors = large;
        for (const Case& c : cases) {
            // Starts from a mode other than the one under test, since a command given in its own
            // mode would leave it. The navigation line case therefore starts from the waypoints
            // mode.
            m_View.SetMode(kModeNavigationLine == c.mode ? kModeWaypoints : kModeNavigationLine);
            Run(c.command);
            EXPECT_EQ(m_View.m_Mode, c.mode) << c.command;
            EXPECT_EQ(g_CursorId, large ? c.large : c.cursor) << c.command;
            EXPECT_TRUE(UpdateCommand(m_View, c.command).checked) << c.command;
            Run(c.command);
            EXPECT_EQ(m_View.m_Mode, kModeNormal) << c.command;
            EXPECT_EQ(g_CursorId, large ? 212 : 206) << c.command;
            EXPECT_FALSE(UpdateCommand(m_View, c.command).checked) << c.command;
            EXPECT_FALSE(m_View.m_RubberBand.m_Active) << c.command;
        }
    }
    // The routing tool shows its bar and its help while it is on.
    Run(kCmdRoutingTool);
    EXPECT_TRUE(m_FakeWindow.bars[263]);
    EXPECT_EQ(m_FakeWindow.quick_info_caption, "Help with Routes");
    Run(kCmdRoutingTool);
    EXPECT_FALSE(m_FakeWindow.bars[263]);
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
}

// An 800 x 600 view: w 400, h 300. The chart centre moves to the edge
// pan's library point, or to the clicked position.
TEST_F(ViewClicks, AutoPanningClicksPanInTheEdgeBandAndCentreElsewhere) {
    // The expected x values lie 48 either side of the middle: 400 - 48 = 352 for the left edge and
    // 400 + 48 = 448 for the right. The corner click is 10 pixels from the right and 5 from the
    // top, so it is in both bands, and the sideways pan wins.
    struct Case {
        const char* what;
        bool auto_centre;
        Point click;
        const char* pan;  // the library point converted for the new centre; null: the click
    } cases[] = {
        {"19 px from the left pans left", false, {19, 200}, "ovScreen2Merc(352,308)"},
        {"20 px from the left centres on the click", false, {20, 200}, nullptr},
        {"a corner pans sideways", false, {790, 5}, "ovScreen2Merc(448,323)"},
        {"auto-centre: 100 px band", true, {99, 200}, "ovScreen2Merc(352,308)"},
        {"auto-centre: 100 px is outside it", true, {100, 200}, nullptr},
    };
    m_View.m_AutoPan = true;
    for (const Case& c : cases) {
        // The previous case moved the chart, so each one starts again from the ship. The click's
        // position has to be read after this and before the click moves the chart once more.
        m_View.CentreOnShipAtStoredLevel();
        m_View.m_AutoCentre = c.auto_centre;
        double lat = 0, lon = 0, centre_lat = 0, centre_lon = 0;
        PositionAt(c.click, &lat, &lon);
        // Started only now, so that centring on the ship does not count among the calls.
        kvo::chartlib::StartRecording();
        m_View.OnLButtonDown(c.click);
        // A single ovHome shows that the click either panned or centred, not both.
        EXPECT_EQ(CallsStarting({"ovHome"}).size(), 1u) << c.what;
        // Read after the click, the middle pixel gives the new centre. A centring click must bring
        // it within 0.0001 degrees of the clicked place; a pan must leave it more than 0.001
        // degrees of longitude away.
        PositionAt({400, 300}, &centre_lat, &centre_lon);
        if (c.pan) {
            EXPECT_TRUE(Called(c.pan)) << c.what;
            EXPECT_GT(std::fabs(centre_lon - lon), 1e-3) << c.what;
        } else {
            EXPECT_NEAR(centre_lat, lat, 1e-4) << c.what;
            EXPECT_NEAR(centre_lon, lon, 1e-4) << c.what;
        }
        kvo::chartlib::StopRecording();
    }
    m_View.m_AutoCentre = 0;
}

// The navigation line mode is used because its click stores m_NavLineLat, so a changed value
// proves that the second click got past the ship test to the mode.
TEST_F(ViewClicks, TheOwnShipOpensTheOptionsUnlessCtrlOrShiftIsHeld) {
    m_View.SetMode(kModeNavigationLine);
    const Point ship = PixelOf(g_NMEA.m_Lat, g_NMEA.m_Lng);
    m_View.OnLButtonDown(ship);
    EXPECT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"options"});
    const double before = m_View.m_NavLineLat;
    m_View.OnLButtonDown(ship, {false, true});
    EXPECT_EQ(m_FakeWindow.dialogs.size(), 1u);
    EXPECT_NE(m_View.m_NavLineLat, before) << "with Ctrl the click is the mode's own";
}

TEST_F(ViewClicks, TheNavigationLineEndsWhereTheClickIs) {
    Run(kCmdNavigationLineFromShip);
    // The band starts at the ship as soon as the mode is entered; the click only supplies the
    // other end.
    EXPECT_DOUBLE_EQ(m_View.m_RubberBand.m_AnchorLat, g_NMEA.m_Lat);
    EXPECT_TRUE(m_View.m_RubberBand.m_Active);
    double lat = 0, lon = 0;
    PositionAt({100, 100}, &lat, &lon);
    m_View.OnLButtonDown({100, 100});
    EXPECT_NEAR(m_View.m_NavLineLat, lat, 1e-6);
    EXPECT_NEAR(m_View.m_NavLineLon, lon, 1e-6);
    EXPECT_TRUE(m_View.m_RedrawChart);
}

TEST_F(ViewClicks, TheSixthRangeAndBearingPointLeavesTheModeAndKeepsThePoints) {
    // Wind settings are global, so they are saved here and restored at the end. The 45 degrees set
    // below must reach the band as pi / 4 radians.
    const int wind = g_NavTools.Wind;
    const double alpha = g_NavTools.WindAlpha;
    g_NavTools.Wind = 1;
    g_NavTools.WindAlpha = 45;
    Run(kCmdRangeAndBearingLines);
    const auto& band = m_View.m_RubberBand;
    EXPECT_TRUE(band.m_Active && band.m_RangeCircle && band.m_Extend && band.m_WindLines);
    EXPECT_FALSE(band.m_EndBox);
    EXPECT_NEAR(band.m_WindAlphaRad, M_PI / 4, 1e-12);
    // The clicks run from x 140 to x 300 in steps of 40. Click i fills slot i - 1 and leaves the
    // count at i.
    for (int i = 1; i <= 5; ++i) {
        m_View.OnLButtonDown({100 + 40 * i, 100});
        EXPECT_EQ(m_View.m_RBLCount, i);
        EXPECT_EQ(m_View.m_RBLPoints[i - 1].kind, 1);
        EXPECT_EQ(m_View.m_Mode, kModeRangeAndBearing);
    }
    // The chain the navigation-lines layer draws: tied to the ship, legs 1-4 on.
    EXPECT_EQ(m_View.m_RBLPoints[0].kind, 1);
    // After five clicks slot 5 still holds the end mark, so the chain goes on from index 3 but not
    // from index 4. The sixth click fills slot 5 and index 4 goes on too.
    EXPECT_TRUE(LegGoesOn(m_View.m_RBLPoints, 3));
    EXPECT_FALSE(LegGoesOn(m_View.m_RBLPoints, 4));
    m_View.OnLButtonDown({400, 100});
    EXPECT_TRUE(LegGoesOn(m_View.m_RBLPoints, 4)) << "the sixth point adds the fifth leg";
    EXPECT_EQ(m_View.m_Mode, kModeNormal);
    EXPECT_EQ(g_CursorId, 206);
    EXPECT_EQ(m_View.m_RBLCount, 5) << "the sixth point does not count";
    EXPECT_EQ(m_View.m_RBLPoints[5].kind, 1);
    EXPECT_FALSE(m_View.m_RubberBand.m_Active);

    // The command again removes them; Shift starts a chain free of the ship.
    Run(kCmdRangeAndBearingLines);
    // The command clears the old chain while entering the mode again, so the Shift click below
    // lands in range and bearing mode with an empty list.
    EXPECT_EQ(m_View.m_RBLCount, 0);
    EXPECT_EQ(m_View.m_RBLPoints[0].kind, 0);
    double lat = 0, lon = 0;
    PositionAt({150, 150}, &lat, &lon);
    m_View.OnLButtonDown({150, 150}, {true, false});
    EXPECT_EQ(m_View.m_RBLPoints[0].kind, 2);
    EXPECT_EQ(m_View.m_RBLCount, 1);
    // Slot 0 has the free chain's kind 2 and slot 1 the end mark 0, so there is no leg yet.
    EXPECT_FALSE(LegGoesOn(m_View.m_RBLPoints, 0));
    EXPECT_NEAR(m_View.m_RubberBand.m_AnchorLat, lat, 1e-6);
    g_NavTools.Wind = wind;
    g_NavTools.WindAlpha = alpha;
}

// The steps build on each other: later clicks rely on where the earlier ones left the waypoints
// and on the count so far.
TEST_F(ViewClicks, WaypointModeNamesMovesCopiesAndCancels) {
    double lat = 0, lon = 0;
    // The marks sit at x 100, 200 and 300 on y 100, well clear of the place at 600, 400 where the
    // new waypoint is tried.
    for (int i = 0; i < 3; ++i) {
        PositionAt({100 + 100 * i, 100}, &lat, &lon);
        m_View.m_Waypoints.AddWaypoint(lat, lon, "Mark " + std::to_string(i));
    }
    Run(kCmdMarkChartPlaceAWaypoint);
    InputBoxForm seen;
    int answer = kvo::view::kResultCancel;
    // Plays the user. The copy in seen is taken before the answers are written, so it holds the
    // defaults the view offered. The reference cast throws if any other form is opened.
    m_FakeWindow.run_modal = [&](DialogForm& form) {
        auto& box = dynamic_cast<InputBoxForm&>(form);
        box.BeginRun();  // as the window does: the extra button shows, m_bMore clears
        seen = box;
        box.m_Text = "Buoy";
        box.m_Check2 = 0;
        return answer;
    };
    m_View.OnLButtonDown({600, 400});
    // Three waypoints exist, so the suggested name carries the number 3.
    EXPECT_EQ(seen.m_Text, "Wpt 3");
    EXPECT_EQ(seen.m_FrameText, "Add new Chart Marker (Waypoint)");
    EXPECT_EQ(seen.m_Check1Label, "Save wpt when program ends");
    EXPECT_EQ(seen.m_Check1, 1);
    EXPECT_TRUE(seen.MoreButtonShown());
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 3) << "Cancel adds none";
    answer = kvo::view::kResultOk;
    m_View.OnLButtonDown({600, 400});
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), 4);
    EXPECT_EQ(m_View.m_pNewWaypoint->name, "Buoy");
    // The played user cleared the second check box and left the first, which separates the two
    // flags.
    EXPECT_EQ(m_View.m_pNewWaypoint->autoload, 0);
    EXPECT_EQ(m_View.m_pNewWaypoint->save_in_default, 1);
    // The callback accepts only the input box, while the last click of this test opens the
    // waypoint's form.
    m_FakeWindow.run_modal = nullptr;

    // Held across later additions, so the list must not move its waypoints when one is added.
    CWaypoint* first = m_View.m_Waypoints.GetWaypointAt(0);
    // Shift+click picks it up, the next click puts it down there.
    m_View.OnLButtonDown({100, 100}, {true, false});
    EXPECT_TRUE(m_View.m_WaypointDrag);
    EXPECT_EQ(m_View.m_pDragWaypoint, first);
    // lat and lon keep this drop position to the end of the test; the later checks use it to show
    // that the first waypoint has not moved again.
    PositionAt({150, 200}, &lat, &lon);
    m_View.OnLButtonDown({150, 200});
    EXPECT_FALSE(m_View.m_WaypointDrag);
    EXPECT_NEAR(first->lat, lat, 1e-6);
    EXPECT_NEAR(first->lon, lon, 1e-6);
    // Ctrl leaves a copy named with " +".
    m_View.OnLButtonDown({150, 200}, {true, false});
    // Ctrl counts at the drop, not at the pick-up, which takes Shift in each case.
    m_View.OnLButtonDown({250, 300}, {false, true});
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), 5);
    EXPECT_EQ(m_View.m_pNewWaypoint->name, "Mark 0 +");
    EXPECT_NEAR(first->lat, lat, 1e-6) << "the source stays";
    // Shift again cancels: nothing moves.
    m_View.OnLButtonDown({150, 200}, {true, false});
    // The same key that picks a waypoint up cancels the move when held at the second click.
    m_View.OnLButtonDown({500, 500}, {true, false});
    EXPECT_FALSE(m_View.m_WaypointDrag);
    EXPECT_NEAR(first->lat, lat, 1e-6);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 5);
    // A plain click on a waypoint opens its form.
    m_View.OnLButtonDown({150, 200});
    EXPECT_EQ(m_FakeWindow.dialogs.back(), "Waypoint");
}

TEST_F(ViewClicks, DoubleClicksOpenTheOptionsOrTheRawDataWindowEveryOtherTime) {
    m_View.OnLButtonDblClk({10, 10}, {false, true});
    EXPECT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"options"});
    m_View.OnLButtonDblClk({10, 10});
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kRawNmeaData));
    // This changes only the fake window's record. The view's m_RawWindowShown stays set, which is
    // why the next double click shows nothing.
    m_FakeWindow.forms[FormId::kRawNmeaData] = false;  // the user closed it
    m_View.OnLButtonDblClk({10, 10});
    EXPECT_FALSE(m_FakeWindow.FormShown(FormId::kRawNmeaData)) << "the second only clears the flag";
    m_View.OnLButtonDblClk({10, 10});
    EXPECT_TRUE(m_FakeWindow.FormShown(FormId::kRawNmeaData)) << "the third shows it again";
    g_NMEA.m_bNoDblClickOpen = 1;
    m_FakeWindow.forms[FormId::kRawNmeaData] = false;
    // The third double click left the flag set, and that alone would keep the window hidden. With
    // it cleared, only the user's setting can be the cause.
    m_View.m_RawWindowShown = false;
    m_View.OnLButtonDblClk({10, 10});
    EXPECT_FALSE(m_FakeWindow.FormShown(FormId::kRawNmeaData));
    g_NMEA.m_bNoDblClickOpen = 0;
}

// Each bound is tried on both sides. The perspective case at scale 10 would otherwise give three
// steps, so it shows that perspective is tested first; 900000 gives one either way.
TEST(WheelSteps, ByZoomedDisplayScale) {
    struct Case {
        int scale;
        bool perspective;
        int steps;
    } cases[] = {{500001, false, 1}, {500000, false, 2}, {20000, false, 2},
                 {19999, false, 3},  {10, true, 1},      {900000, true, 1}};
    for (const Case& c : cases) EXPECT_EQ(WheelSteps(c.scale, c.perspective), c.steps) << c.scale;
}

TEST_F(ViewClicks, TheInfoModeZoomsWithinTheLevelAndOtherModesByLevel) {
    kvo::chartlib::StartRecording();
    m_View.OnZoomOut();
    EXPECT_FALSE(CallsStarting({"ovChangeLevel"}).empty());
    kvo::chartlib::StopRecording();
    m_View.SetMode(kModeInfo);
    // A fresh recording is needed here, or the level change from the normal mode would spoil the
    // check that none happens.
    kvo::chartlib::StartRecording();
    m_View.OnZoomOut();
    EXPECT_TRUE(CallsStarting({"ovChangeLevel"}).empty());
    EXPECT_FALSE(CallsStarting({"ovSetExpFactor"}).empty());
    // The perspective view's wheel takes one step whatever the scale.
    m_View.SetMode(kModeNormal);
    m_View.m_Perspective = 1;
    kvo::chartlib::StartRecording();
    // Each step of the wheel in normal mode changes the level once, so a single ovChangeLevel call
    // means a single step.
    m_View.OnMouseWheel(-120);
    EXPECT_EQ(CallsStarting({"ovChangeLevel"}).size(), 1u);
    m_View.m_Perspective = 0;
}

}  // namespace
