// The chart view driven by synthetic mouse events under Xvfb: the mode
// commands with their cursors, clicks by mode, the wheel, the middle
// button, the info mode's pop-up and the rubber band on the picture.
#include <gtest/gtest.h>
#include <wx/checkbox.h>

#include <algorithm>
#include <cmath>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/chart/chart_cursors.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/rawnmea/dlg_raw_nmea.h"
#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/scale/chart_scale_ctl.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

// The demo's tide station, where its harmonics record puts it.
constexpr double kTideLat = 32.7808, kTideLon = -79.9236;

// The screenshots' colours are the same (the pixels' fourth byte is not
// shown).
bool SameColours(const kvo::raster::Raster& a, const kvo::raster::Raster& b) {
    // The loops run over a's bounds, so a different size has to end the comparison before b is
    // read outside its own.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Drives the view through its event handler rather than the real pointer. ProcessEvent runs the
// handlers before it returns, so a test can check the view's state right after a Send, without
// pumping, unless the effect itself is deferred.
class ChartMouseTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void Paint() {
        View().FullRedraw();
        // Update carries out a pending paint at once, so the tests that follow work on a finished
        // picture.
        View().Update();
        Pump(5);
    }
    void Send(wxEventType type, int x, int y, bool shift = false, bool ctrl = false,
              int wheel = 0) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_shiftDown = shift;
        event.m_controlDown = ctrl;
        // OnMotion passes this state to the view on every move, so a move sent without the flag
        // tells the view that the middle button is up.
        event.m_middleDown = type == wxEVT_MOTION && m_MiddleHeld;
        event.m_wheelRotation = wheel;
        // One notch is 120, so a wheel value of 120 zooms at once while 30 is only added to the
        // view's running sum.
        event.m_wheelDelta = 120;
        event.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(event);
    }
    void Command(int id) { View().OnCommand(id, CommandSource::kToolBar); }
    wxPoint PixelOf(double lat, double lon) {
        int x = 0, y = 0;
        DegreeToScreen(lat, lon, &x, &y, 0);
        return {x, y};
    }
    // Also serves to undo a zoom: calling it again with the same level brings back the scale a
    // test started from.
    void CentreAt(double lat, double lon, short level) {
        int n = 0, e = 0;
        ovDegree2Merc(lat, lon, &n, &e);
        ovSetLevel(level);
        View().CentreChartAt(n, e);
        Paint();
    }
    wxPoint Centre() {
        const wxSize s = View().GetClientSize();
        return {s.x / 2, s.y / 2};
    }

    // Set by a test around a middle drag; Send copies it into motion events only.
    bool m_MiddleHeld = false;
};

// Each command is a toggle: sent once it enters its mode, sent again it returns to the normal one.
// The cursor ids in the table are those of the normal size, so the large pass checks only the
// cursor's size, 48 instead of 32, and the normal mode's own id, 212 instead of 206.
TEST_F(ChartMouseTest, EachModeCommandEntersAndLeavesItsModeWithItsOwnCursor) {
    struct Case {
        int command, mode, cursor;
    } cases[] = {{kCmdNavigationLineFromShip, kModeNavigationLine, 203},
                 {kCmdRangeAndBearingLines, kModeRangeAndBearing, 205},
                 {kCmdMarkChartPlaceAWaypoint, kModeWaypoints, 210},
                 {kCmdRoutingTool, kModeRoutingTool, 208},
                 {kCmdEnableInfoMode, kModeInfo, 202}};
    for (bool large : {false, true}) {
        View().m_LargeCursors = large;
        for (const Case& c : cases) {
            Command(c.command);
            EXPECT_EQ(View().m_Mode, c.mode);
            EXPECT_EQ(ChartCursorSize(g_CursorId), large ? 48 : 32) << g_CursorId;
            if (!large) {
                EXPECT_EQ(g_CursorId, c.cursor);
            }
            EXPECT_TRUE(View().OnUpdateCommand(c.command).checked);
            // The toolkit would send this event when the pointer moves. The handler puts the
            // cursor for g_CursorId into it, so IsOk shows that this id really yields a usable
            // cursor.
            wxSetCursorEvent set(10, 10);
            View().GetEventHandler()->ProcessEvent(set);
            EXPECT_TRUE(set.GetCursor().IsOk()) << g_CursorId;
            Command(c.command);
            EXPECT_EQ(View().m_Mode, kModeNormal);
            EXPECT_EQ(g_CursorId, large ? 212 : 206);
        }
    }
    View().m_LargeCursors = false;
}

TEST_F(ChartMouseTest, APlainClickRecentresAndTheWheelStepsByTheDisplayScale) {
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
    double lat = 0, lon = 0, centre_lat = 0, centre_lon = 0;
    // Read before the click, because recentring changes which position lies under pixel 150, 120.
    ScreenToDegree(150, 120, &lat, &lon, 0);
    Send(wxEVT_LEFT_DOWN, 150, 120);
    ScreenToDegree(Centre().x, Centre().y, &centre_lat, &centre_lon, 0);
    // The clicked position must now lie at the middle of the window. The tolerance of 0.001
    // degrees, about 111 m of latitude, leaves room for rounding to whole pixels.
    EXPECT_NEAR(centre_lat, lat, 1e-3);
    EXPECT_NEAR(centre_lon, lon, 1e-3);

    const uint32_t before = GetDisplayScale();
    Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, 120);
    EXPECT_LT(GetDisplayScale(), before) << "up zooms in";
    // The notch before left the running sum at 0, so this one reaches -120 by itself and zooms out
    // at once.
    Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, -120);
    EXPECT_EQ(GetDisplayScale(), before) << "the same steps back out";
}

// The sideways turns are a full notch each, so only their axis can keep them from zooming. The
// turn of 0 passes the axis check but leaves the sum at 0, below the 120 needed.
TEST_F(ChartMouseTest, OnlyAnUpOrDownWheelTurnZooms) {
    struct Case {
        const char* what;
        wxMouseWheelAxis axis;
        int rotation;
    } cases[] = {{"sideways to the right", wxMOUSE_WHEEL_HORIZONTAL, 120},
                 {"sideways to the left", wxMOUSE_WHEEL_HORIZONTAL, -120},
                 {"a scroll with no turn", wxMOUSE_WHEEL_VERTICAL, 0}};
    for (const Case& c : cases) {
        CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
        const uint32_t before = GetDisplayScale();
        // Built by hand because Send leaves the wheel axis at its default, which is vertical.
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_x = event.m_y = 300;
        event.m_wheelAxis = c.axis;
        event.m_wheelRotation = c.rotation;
        event.m_wheelDelta = 120;
        event.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(GetDisplayScale(), before) << c.what;
    }
}

TEST_F(ChartMouseTest, ATouchpadsPartTurnsZoomOnceTheyMakeAWholeNotch) {
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
    const uint32_t before = GetDisplayScale();
    Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, 120);
    const uint32_t one_notch_in = GetDisplayScale();
    ASSERT_LT(one_notch_in, before);

    // Back to the first scale, so that four quarter turns can be compared with the single notch
    // measured above.
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
    // Three parts of 30 make 90, short of 120, so the view only remembers them.
    for (int part = 0; part < 3; ++part) Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, 30);
    EXPECT_EQ(GetDisplayScale(), before) << "three quarters of a notch";
    Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, 30);
    EXPECT_EQ(GetDisplayScale(), one_notch_in) << "the fourth quarter";

    // A turn back starts afresh: what was turned the other way is dropped.
    for (int part = 0; part < 3; ++part) Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, 30);
    // The first -30 meets a sum of +90 with the other sign, which is cleared before the part is
    // added. The three parts then make -90, still short of a notch.
    for (int part = 0; part < 3; ++part) Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, -30);
    EXPECT_EQ(GetDisplayScale(), one_notch_in);
    // The fourth part makes -120 and zooms out. Had the +90 been kept, the sum would be only -30
    // here and the scale would not change.
    Send(wxEVT_MOUSEWHEEL, 300, 300, false, false, -30);
    EXPECT_EQ(GetDisplayScale(), before);
}

TEST_F(ChartMouseTest, AMiddleClickCentresAndAMiddleDragZoomsToItsArea) {
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 5);
    double lat = 0, lon = 0, centre_lat = 0, centre_lon = 0;
    ScreenToDegree(200, 150, &lat, &lon, 0);
    const uint32_t before = GetDisplayScale();
    // Press and release on the same pixel span no area, so this counts as a click: the chart is
    // centred there and the scale stays.
    Send(wxEVT_MIDDLE_DOWN, 200, 150);
    Send(wxEVT_MIDDLE_UP, 200, 150);
    ScreenToDegree(Centre().x, Centre().y, &centre_lat, &centre_lon, 0);
    EXPECT_NEAR(centre_lat, lat, 1e-3);
    EXPECT_NEAR(centre_lon, lon, 1e-3);
    EXPECT_EQ(GetDisplayScale(), before);

    // Dragged up and to the left: it zooms all the same.
    m_MiddleHeld = true;
    Send(wxEVT_MIDDLE_DOWN, 800, 600);
    Send(wxEVT_MOTION, 750, 560);
    Send(wxEVT_MOTION, 700, 520);
    // Has to be checked before the release, while the drag from 800, 600 to 700, 520 is still
    // open.
    EXPECT_TRUE(View().m_DragRectShown);
    Send(wxEVT_MIDDLE_UP, 700, 520);
    m_MiddleHeld = false;
    EXPECT_LT(GetDisplayScale(), before);

    // A release the view never saw: the next move without the button ends
    // the drag, and the paint goes on.
    Send(wxEVT_MIDDLE_DOWN, 300, 300);
    // m_MiddleHeld is false again, so this move reports the button as up although no release was
    // sent.
    Send(wxEVT_MOTION, 350, 350);
    EXPECT_FALSE(View().m_Dragging);
    EXPECT_FALSE(View().m_DragRectShown);
}

TEST_F(ChartMouseTest, InInfoModeTheQuickInfoAppearsWhenThePointerRests) {
    // Tides are switched on in the view and in the chart library before CentreAt, so its repaint
    // already runs with both set.
    View().m_ShowTidesCurrents = 1;
    ovSetTidesCurrents(1);
    CentreAt(kTideLat, kTideLon, 10);
    Command(kCmdEnableInfoMode);
    const wxPoint at = PixelOf(kTideLat, kTideLon);
    Send(wxEVT_MOTION, at.x, at.y);
    EXPECT_FALSE(View().QuickInfoShown());
    // Offsets count from the previous move, not from the station: this one is 3, 2 away from the
    // last, and the later 6, 5 is 3, 3 away from this.
    Send(wxEVT_MOTION, at.x + 3, at.y + 2);
    EXPECT_TRUE(View().QuickInfoShown()) << "3, 2 pixels is a small move";
    // Hidden by hand, so that the next check shows whether the large move brings the pop-up back,
    // not whether it closes it.
    View().HideQuickInfo();
    Send(wxEVT_MOTION, at.x + 6, at.y + 5);
    EXPECT_FALSE(View().QuickInfoShown()) << "3, 3 pixels is a large one";
    EXPECT_NE(m_Frame->GetPaneText(0).find("|"), std::string::npos) << "the read-out follows";
    Command(kCmdEnableInfoMode);
}

TEST_F(ChartMouseTest, DrawingTheRubberBandTwiceLeavesThePictureUnchanged) {
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
    Command(kCmdRangeAndBearingLines);
    Send(wxEVT_MOTION, 700, 200);
    ASSERT_TRUE(View().m_RubberBand.m_Drawn);
    // The cursor information box follows the pointer: its paint comes first,
    // and keeps the band on the new picture.
    View().Update();
    Pump(2);
    // The first Draw below is meant to take the band away, which works only if the paint has left
    // it on the picture.
    ASSERT_TRUE(View().m_RubberBand.m_Drawn);
    View().m_RubberBand.Draw(*View().PictureDC(), 700, 200, true);
    // A copy, since the later draws change the view's own picture; a reference would compare that
    // picture with itself.
    const kvo::raster::Raster before = View().Picture();
    View().m_RubberBand.Draw(*View().PictureDC(), 700, 200, false);
    const kvo::raster::Raster& now = View().Picture();
    EXPECT_FALSE(SameColours(now, before)) << "the band is on the picture";
    // The same figure again removes it.
    View().m_RubberBand.Draw(*View().PictureDC(), 700, 200, true);
    const kvo::raster::Raster& after = View().Picture();
    EXPECT_TRUE(SameColours(after, before));
    Command(kCmdRangeAndBearingLines);
}

TEST_F(ChartMouseTest, WaypointClicksNameMoveAndCopy) {
    CentreAt(g_NMEA.m_Lat, g_NMEA.m_Lng, 8);
    // The count before the click is also the index of the waypoint the click appends, and the
    // number in its proposed name: with 4 waypoints, "Wpt 4" ends up at index 4.
    const int count = View().m_Waypoints.GetCount();
    Command(kCmdMarkChartPlaceAWaypoint);
    std::string proposed;
    // Registered before the click, because the input box runs inside the Send. The callback notes
    // the proposed name and replaces it before the box is closed with OK.
    Answer("Input Box", kResultOk, [&](DialogForm& form) {
        auto& box = dynamic_cast<InputBoxForm&>(form);
        proposed = box.m_Text;
        box.m_Text = "Pier";
    });
    Send(wxEVT_LEFT_DOWN, 200, 150);
    EXPECT_EQ(proposed, "Wpt " + std::to_string(count));
    ASSERT_EQ(View().m_Waypoints.GetCount(), count + 1);
    CWaypoint* pier = View().m_Waypoints.GetWaypointAt(count);
    EXPECT_EQ(pier->name, "Pier");
    // Shift picks it up, Ctrl drops a copy, the next click moves it.
    Send(wxEVT_LEFT_DOWN, 200, 150, true);
    // The clicks at 200, 150 find the waypoint again because a click in this mode does not
    // recentre the chart as a plain one does.
    ASSERT_TRUE(View().m_WaypointDrag);
    Send(wxEVT_MOTION, 300, 250, false, true);
    EXPECT_EQ(g_CursorId, 247);
    // With Ctrl the original stays where it was and the copy goes to the new place, so the next
    // Shift click still finds "Pier" at 200, 150.
    Send(wxEVT_LEFT_DOWN, 300, 250, false, true);
    ASSERT_EQ(View().m_Waypoints.GetCount(), count + 2);
    EXPECT_EQ(View().m_Waypoints.GetWaypointAt(count + 1)->name, "Pier +");
    EXPECT_EQ(g_CursorId, 210);
    Send(wxEVT_LEFT_DOWN, 200, 150, true);
    double lat = 0, lon = 0;
    ScreenToDegree(400, 350, &lat, &lon, 0);
    Send(wxEVT_LEFT_DOWN, 400, 350);
    // The pointer was taken before the copy was added, so this relies on the list keeping its
    // waypoints at the same address as it grows.
    EXPECT_NEAR(pier->lat, lat, 1e-4);
    EXPECT_NEAR(pier->lon, lon, 1e-4);
    Command(kCmdMarkChartPlaceAWaypoint);
}

// The Raw NMEA Data window's "Disable Double-Click to Open" ticked: a double
// click on the chart leaves the window closed; unticked, it opens it.
TEST_F(ChartMouseTest, DisableDoubleClickToOpenKeepsTheRawDataWindowClosed) {
    auto* raw = dynamic_cast<CDlgRawNmea*>(m_Frame->Forms().Window(FormId::kRawNmeaData));
    ASSERT_NE(raw, nullptr);
    auto* box = dynamic_cast<wxCheckBox*>(raw->Control(kCtlNoDblClickOpen));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetLabel(), "Disable Double-Click to Open");
    // SetValue changes the box without sending an event, so the tick's event is sent by hand for
    // the window to take note of it.
    const auto tick = [&](bool on) {
        box->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, kCtlNoDblClickOpen);
        event.SetEventObject(box);
        event.SetInt(on ? 1 : 0);
        box->ProcessWindowEvent(event);
    };
    tick(true);
    raw->Hide();
    Send(wxEVT_LEFT_DCLICK, Centre().x, Centre().y);
    // Gives an opening that comes later through the event loop the chance to happen; without it
    // the check could pass too early.
    Pump(5);
    EXPECT_FALSE(raw->IsShown()) << "disabled";
    tick(false);
    Send(wxEVT_LEFT_DCLICK, Centre().x, Centre().y);
    // The same double click now opens the window, which shows that the earlier one was stopped by
    // the tick and not lost on its way.
    EXPECT_TRUE(PumpUntil([&] { return raw->IsShown(); }, 3000));
    raw->Hide();
}

}  // namespace
