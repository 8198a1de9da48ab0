// What the running chart view adds around the chart: the start-up's datum
// line and fuel table, the cursor information box that follows the pointer
// in the measuring modes, the anti-grounding report in the Chart Objects
// panel, and the destination-up chart (pictures kept beside the test).
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/image.h>

#include <algorithm>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/route.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/display/dlg_display.h"
#include "kvo/view/dialogs/display/night_mode_form.h"
#include "kvo/view/dialogs/options/fuel_page.h"
#include "kvo/view/dialogs/options/options_sheet.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/dlg_vp_menu.h"
#include "kvo/view/panels/panel_menu.h"
#include "kvo/view/panels/view_panel.h"
#include "testing/gui_fixture.h"

namespace {

constexpr uint32_t kBoxFill = kvo::raster::Rgb(255, 255, 215);

class ChartOverlaysTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void SetUp() override {
        m_StopViewTimers = true;
        ChartFrameGuiTest::SetUp();
        g_NMEA.m_Lat = 32.75;
        g_NMEA.m_Lng = -79.88;
        CentreOnShip(9);
    }
    void TearDown() override {
        g_NavTools.AntiGrounding = 0;
        View().m_Orientation = 0;
        ovSetRotAngle(0);
        ChartFrameGuiTest::TearDown();
    }
    void CentreOnShip(short level) {
        int north = 0, east = 0;
        ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
        ovSetLevel(level);
        View().CentreChartAt(north, east);
        Paint();
    }
    void Paint() {
        View().FullRedraw();
        View().Update();
        Pump(5);
    }
    void Mouse(wxEventType type, int x, int y) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(event);
        View().Update();
        Pump(2);
    }
    // Pixels of `colour` in the rectangle from (x, y), w by h.
    static int CountIn(const kvo::raster::Raster& r, int x, int y, int w, int h, uint32_t colour) {
        int n = 0;
        for (int j = std::max(0, y); j < std::min(r.Height(), y + h); ++j)
            for (int i = std::max(0, x); i < std::min(r.Width(), x + w); ++i)
                n += r.Pixel(i, j) == colour;
        return n;
    }
    ViewPanelForm& Panel(int kind) { return View().m_DataPanels->panels[kind]; }
};

TEST_F(ChartOverlaysTest, TheStartUpSaysTheDatumShiftAndReadsTheDemoFuelTable) {
    EXPECT_NE(Panel(kMessagesPanel).Text().find("Chart Datum Shift Applied:\n\tlat= "),
              std::string::npos)
        << Panel(kMessagesPanel).Text();
    // The demo table: 800 RPM 0.6, 1200 RPM 1.0 ... 3200 RPM 5.9 an hour.
    const CFuelEngine& fuel = g_NMEA.m_Fuel;
    EXPECT_FLOAT_EQ(fuel.RateAtRpm(500), 0.6f) << "below the table: its first row";
    EXPECT_NEAR(fuel.RateAtRpm(1000), 0.8f, 1e-5) << "between two rows";
    EXPECT_FLOAT_EQ(fuel.RateAtRpm(4000), 5.9f) << "above the table: its last row";
    // The Fuel/Engine page shows the rate at a typed RPM from the same table.
    CDlgOptions_FuelForm page;
    page.OnChangeManualRpm("2000");
    EXPECT_EQ(page.UpdateDisplay().burn_rate, "2.3");
    page.OnChangeManualRpm("");
}

TEST_F(ChartOverlaysTest, TheCursorBoxFollowsThePointerInTheMeasuringModesOnly) {
    const kvo::raster::Raster& picture = View().Picture();
    Mouse(wxEVT_MOTION, 300, 300);
    EXPECT_EQ(CountIn(picture, 300, 300, 200, 120, kBoxFill), 0) << "not in the normal mode";
    View().OnCommand(kCmdRangeAndBearingLines, CommandSource::kToolBar);
    Mouse(wxEVT_MOTION, 300, 300);
    SavePicture(picture, "cursor_box.png");
    EXPECT_GT(CountIn(picture, 318, 318, 120, 60, kBoxFill), 2000) << "below right of the pointer";
    // Its text: the position under the pointer, the distance from the ship.
    double lat = 0, lon = 0;
    ASSERT_TRUE(ScreenToDegree(300, 300, &lat, &lon, 0));
    const auto lines = View().CursorInfoLines(lat, lon);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], CUtils::FormatCoordinate(lat, "lat", g_NavTools.Coordinates, 3));
    EXPECT_GT(CountIn(picture, 318, 318, 120, 60, kvo::raster::Rgb(0, 0, 0)), 50) << "its text";

    // A move takes it along and leaves the chart as it was where it stood.
    Mouse(wxEVT_MOTION, 700, 200);
    EXPECT_EQ(CountIn(picture, 318, 318, 120, 60, kBoxFill), 0);
    EXPECT_GT(CountIn(picture, 718, 218, 120, 60, kBoxFill), 2000);
    // Near the right and bottom edges it turns to the pointer's other side.
    const wxSize size = View().GetClientSize();
    Mouse(wxEVT_MOTION, size.x - 5, size.y - 5);
    EXPECT_GT(CountIn(picture, size.x - 150, size.y - 100, 125, 80, kBoxFill), 2000);
    // The pointer leaves the chart: the box goes.
    Mouse(wxEVT_LEAVE_WINDOW, size.x + 5, size.y + 5);
    EXPECT_EQ(CountIn(picture, 0, 0, size.x, size.y, kBoxFill), 0);
    View().OnCommand(kCmdRangeAndBearingLines, CommandSource::kToolBar);
}

TEST_F(ChartOverlaysTest, TheAntiGroundingZoneReportsInTheChartObjectsPanel) {
    g_NavTools.AntiGrounding = 1;
    g_NavTools.AGlookahead = 3;
    g_NavTools.AGlookaside = 1;
    g_NavTools.AGdepth = 5.0f;
    g_NMEA.m_Cog = 45.0f;
    g_NMEA.m_Lat = 32.7501;  // a place not reported yet in this run
    CentreOnShip(9);
    const std::string text = Panel(kChartObjectsPanel).Text();
    EXPECT_EQ(text.rfind("Safe Water", 0), 0u) << text;
    EXPECT_NE(text.find("Look-ahead 3 Nm"), std::string::npos) << text;
    EXPECT_NE(text.find("Width = 15"), std::string::npos) << text;
    EXPECT_EQ(Panel(kChartObjectsPanel).Runs().front().colour, kvo::raster::Rgb(40, 128, 40));
}

TEST_F(ChartOverlaysTest, DestinationUpTurnsTheChartSoTheDestinationLiesAboveTheShip) {
    // The next mark of the active route lies due east of the ship.
    CRoute* route = View().m_Routes.AddNewRoute(0, 0, "Passage");
    route->AddTurnMark(32.75, -79.84, "East");
    route->AddTurnMark(32.78, -79.80, "Beyond");
    View().m_Routes.SetActiveRoute(route, 0);
    route->ClearPassedTimes();
    View().m_Orientation = 3;
    Paint();
    SavePicture(View().Picture(), "destination_up.png");
    EXPECT_EQ(ovGetRotAngle(), 270);
    int sx = 0, sy = 0, dx = 0, dy = 0;
    DegreeToScreen(g_NMEA.m_Lat, g_NMEA.m_Lng, &sx, &sy, 0);
    DegreeToScreen(32.75, -79.84, &dx, &dy, 0);
    EXPECT_NEAR(dx, sx, 1);
    EXPECT_LT(dy, sy - 50) << "straight above the ship";
    // North up again: the mark is to the right.
    View().m_Orientation = 0;
    Paint();
    DegreeToScreen(g_NMEA.m_Lat, g_NMEA.m_Lng, &sx, &sy, 0);
    DegreeToScreen(32.75, -79.84, &dx, &dy, 0);
    EXPECT_NEAR(dy, sy, 1);
    EXPECT_GT(dx, sx + 50);
    View().m_Routes.SetActiveRoute(nullptr, 0);
}

// The Destination panel's "Details..." opens the destination's own form,
// and its route button the active route's dialog, both from the next
// second's pass; the panel menu's "&Destination" check waits meanwhile.
TEST_F(ChartOverlaysTest, TheDestinationPanelsButtonsOpenTheirFormsFromTheSecondTick) {
    ViewPanelForm& panel = Panel(kN2DPanel);
    CDlgVP* window = View().PanelWindow(kN2DPanel);
    ASSERT_NE(window, nullptr);
    auto click = [&](int id) {
        wxWindow* button = window->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
    };
    auto destination_check_enabled = [&] {
        wxWindow* check =
            View().PanelMenuWindow()->FindWindow(int{kMenuFirstCheck} + int{kN2DPanel});
        return check && check->IsEnabled();
    };
    CWaypoint* fort = View().m_Waypoints.AddWaypoint(32.76, -79.87, "Fort");
    ASSERT_NE(fort, nullptr);
    fort->destination = 1;
    View().OnTimer(1000);
    ASSERT_EQ(panel.m_Mode, 3);
    EXPECT_EQ(panel.m_Button1.label, "Details...");
    EXPECT_FALSE(destination_check_enabled()) << "a destination is navigated";
    Answer("Waypoint", kvo::view::kResultOk);
    click(kPanelButton1);
    EXPECT_FALSE(Asked("Fort")) << "nothing before the tick";
    EXPECT_TRUE(Questions().empty());
    View().OnTimer(1000);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions().back().name, "Waypoint");
    EXPECT_EQ(panel.m_ActionRequested, 0);

    // An active route instead: its button opens the route's dialog.
    fort->destination = 0;
    CRoute* route = View().m_Routes.AddNewRoute(0, 0, "Passage");
    route->AddTurnMark(32.75, -79.84, "East");
    route->AddTurnMark(32.78, -79.80, "Beyond");
    View().m_Routes.SetActiveRoute(route, 0);
    route->ClearPassedTimes();
    View().OnTimer(1000);
    ASSERT_EQ(panel.m_Mode, 1);
    Answer("Route", kvo::view::kResultCancel);
    click(kPanelHide);
    EXPECT_TRUE(window->IsShown()) << "the button is the route's, not Hide";
    View().OnTimer(1000);
    ASSERT_EQ(Questions().size(), 2u);
    EXPECT_EQ(Questions().back().name, "Route");

    View().m_Routes.SetActiveRoute(route, 1);
    View().OnTimer(1000);
    EXPECT_TRUE(destination_check_enabled()) << "nothing navigated";
}

// F7's Night Mode Settings with the red scheme: the data panels take the
// night colours (and the normal ones back with the normal scheme).
TEST_F(ChartOverlaysTest, TheRedNightSchemeColoursTheDataPanels) {
    auto f7 = [&](int scheme) {
        Answer(NightModeDialogForm::kName, kvo::view::kResultOk, [scheme](DialogForm& form) {
            CDlgNightModeForm& night = dynamic_cast<NightModeDialogForm&>(form).m_Night;
            night.OnScheme(scheme);
        });
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_F7;
        key.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(key);
        Pump(2);
    };
    f7(2);
    EXPECT_EQ(View().m_ColourScheme, 2);
    EXPECT_EQ(Panel(kN2DPanel).m_BackColour, kvo::raster::Rgb(128, 40, 40));
    EXPECT_EQ(Panel(kNavPanel).m_BackColour, kvo::raster::Rgb(128, 170, 170));
    EXPECT_EQ(Panel(kTargetsPanel).m_BackColour, kvo::raster::Rgb(100, 100, 100));
    EXPECT_EQ(Panel(kWindPanel).m_NightColours, 1);
    // The panel's window shows it.
    const wxColour shown =
        View().PanelWindow(kN2DPanel)->FindWindow(kPanelText)->GetBackgroundColour();
    EXPECT_EQ(shown, wxColour(128, 40, 40));
    f7(0);
    EXPECT_EQ(Panel(kN2DPanel).m_BackColour, kvo::raster::Rgb(255, 0, 0));
    EXPECT_EQ(Panel(kNavPanel).m_BackColour, kvo::raster::Rgb(192, 255, 255));
    EXPECT_EQ(Panel(kTargetsPanel).m_BackColour, kvo::raster::Rgb(255, 255, 255));
    EXPECT_EQ(Panel(kWindPanel).m_NightColours, 0);
}

// The man-over-board button shows its own picture from the start, and the
// base station's while that mode is on (the Manual Target form's switch).
TEST_F(ChartOverlaysTest, TheManOverBoardButtonShowsItsPictureAndTheBaseStations) {
    wxAuiToolBar* bar = m_Frame->ToolBar(360);
    ASSERT_NE(bar, nullptr);
    auto face = [&] {
        const wxImage image = bar->FindTool(kCmdManOverBoard)
                                  ->GetBitmapBundle()
                                  .GetBitmap(wxSize(32, 32))
                                  .ConvertToImage();
        int red = 0, green = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x) {
                red += image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 60;
                green += image.GetGreen(x, y) > 100 && image.GetRed(x, y) < 60;
            }
        return red > 200 ? std::string("MOB") : green > 200 ? "base station" : "other";
    };
    EXPECT_EQ(face(), "MOB");
    CDlgManualTarget manual(g_NMEA.m_TargetList, &g_Radar);
    manual.OnBaseStationMode(1);
    EXPECT_EQ(face(), "base station");
    manual.OnBaseStationMode(0);
    EXPECT_EQ(face(), "MOB");
    g_TargetDisplay.TRGTSlog2file = 0;
    g_NMEA.m_bLogRaw = 0;
}

// "Con&versions" of the Acquired Targets opens the options sheet, at its
// Conversions page.
TEST_F(ChartOverlaysTest, TheTargetsConversionsButtonRunsTheConversions) {
    Answer(CDlgOptionsForm::kCaption, kvo::view::kResultCancel);
    g_Radar.OnConversions();
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions().back().name, CDlgOptionsForm::kCaption);
}

}  // namespace
