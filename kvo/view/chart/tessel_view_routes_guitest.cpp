// Routes and waypoints on the running chart view: the demo data root's
// route and waypoints painted where the chart puts them, a route drawn by
// clicks in route mode, the route dialog opened, edited and closed keeping
// the edits, All Routes loading and unloading a route file, and the
// waypoint dialog with its shape choice.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/route.h"
#include "kvo/routes/waypoint.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/dlg_race_start.h"
#include "kvo/view/dialogs/routes/dlg_route.h"
#include "kvo/view/dialogs/routes/dlg_routes_all.h"
#include "kvo/view/dialogs/routes/dlg_search_routes.h"
#include "kvo/view/dialogs/routes/dlg_user_card.h"
#include "kvo/view/dialogs/routes/dlg_waypoint.h"
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"
#include "kvo/view/dialogs/routes/route_prompt_forms.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/modeless_forms.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::raster::Rgb;
using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class RoutesOnChartTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    // The chart centred on a position at `level`, painted anew.
    void PaintAt(double lat, double lon, int level) {
        ovSetLevel(static_cast<short>(level));
        int north = 0, east = 0;
        ovDegree2Merc(lat, lon, &north, &east);
        View().CentreChartAt(north, east);
        View().Update();
        Pump(5);
        PumpUntil([this] { return !View().m_RedrawChart; });
    }
    kvo::raster::Point PixelOf(double lat, double lon) {
        int x = 0, y = 0;
        DegreeToViewLogical(lat, lon, &x, &y);
        return {x, y};
    }
    // Pixels of `colour` within `radius` of a point of the window's picture.
    int CountAround(kvo::raster::Point p, uint32_t colour, int radius = 3) {
        const kvo::raster::Raster& picture = View().Picture();
        int n = 0;
        for (int y = p.y - radius; y <= p.y + radius; ++y)
            for (int x = p.x - radius; x <= p.x + radius; ++x)
                if (x >= 0 && y >= 0 && x < picture.Width() && y < picture.Height() &&
                    picture.Pixel(x, y) == colour)
                    ++n;
        return n;
    }
    // The picture kept as a PNG beside the test for a look.
    void Screenshot(const std::string& name) {
        const kvo::raster::Raster& p = View().Picture();
        SavePicture(p, name);
    }
    void LeftClick(kvo::raster::Point p) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = p.x;
        click.m_y = p.y;
        click.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(click);
    }
    template <class Window>
    static Window& Dialog() {
        Window* w = FindTopLevel<Window>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    template <class Control>
    static Control& In(wxWindow& dialog, int id) {
        auto* c = dynamic_cast<Control*>(dialog.FindWindow(id));
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
    static void Press(wxWindow& dialog, int id) {
        wxWindow* button = dialog.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    static void Tick(wxWindow& dialog, int id, bool on) {
        auto& box = In<wxCheckBox>(dialog, id);
        box.SetValue(on);
        wxCommandEvent e(wxEVT_CHECKBOX, id);
        e.SetInt(on);
        e.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(e);
    }
    // The files of a card slot as the card lists them ("NAME.TYP").
    static std::vector<std::string> CardFiles(int slot) {
        CUserCardIO card;
        std::vector<std::string> names;
        DirContext dir;
        if (!card.SelectSlot(slot) || FS_OpenDir(nullptr, &dir) != FS_OK) return names;
        while (FS_ReadDir(&dir) == FS_OK) {
            if (dir.entry->type == 0) continue;
            char name[FS_FILE_NAME_DUZ];
            BuildFileName(name, dir.entry->name, dir.entry->type);
            names.push_back(name);
        }
        FS_CloseDir(&dir);
        return names;
    }
    static void SelectRow(wxListCtrl& list, long row) {
        list.SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        Pump(2);
    }
    CRoute& DemoRoute() { return *View().m_Routes.Routes().front(); }
};

TEST_F(RoutesOnChartTest, TheDemoRouteAndWaypointsArePaintedWhereTheChartPutsThem) {
    ASSERT_EQ(View().m_Routes.GetCount(), 1) << "the start-up loads Routes/!autoplay.rte";
    CRoute& route = DemoRoute();
    EXPECT_EQ(route.m_Name, "Charleston Harbour Exit");
    ASSERT_GE(View().m_Waypoints.GetCount(), 4) << "the start-up loads !default.wpt";
    const CTurnMark* a = route.GetTurnMarkAt(0, 0);
    const CTurnMark* b = route.GetTurnMarkAt(1, 0);
    PaintAt((a->m_Lat + b->m_Lat) / 2, (a->m_Lon + b->m_Lon) / 2, 11);
    Screenshot("demo_routes.png");
    // The first leg in the route's colour (blue) at its middle.
    const kvo::raster::Point middle = PixelOf((a->m_Lat + b->m_Lat) / 2, (a->m_Lon + b->m_Lon) / 2);
    EXPECT_GT(CountAround(middle, Rgb(0, 0, 255)), 0) << middle.x << "," << middle.y;
    // Each waypoint's symbol covers its own pixel with something not the chart's.
    for (const auto& wp : View().m_Waypoints.All()) {
        const kvo::raster::Point at = PixelOf(wp->lat, wp->lon);
        if (at.x < 0 || at.y < 0 || at.x >= 1200 || at.y >= 700) continue;
        EXPECT_TRUE(View().m_Waypoints.FindWaypointAt(at.x, at.y, 5) != nullptr) << wp->name;
    }
}

TEST_F(RoutesOnChartTest, ClicksInRouteModeDrawARouteOnTheChart) {
    PaintAt(32.60, -79.60, 11);
    View().OnCommand(kCmdRoutingTool, CommandSource::kToolBar);
    EXPECT_EQ(View().m_Mode, kModeRoutingTool);
    Answer("Input Box", kResultOk,
           [](DialogForm& form) { dynamic_cast<InputBoxForm&>(form).m_Text = "Test Passage"; });
    LeftClick({300, 300});
    LeftClick({700, 300});
    PumpUntil([this] { return !View().m_RedrawChart; });
    ASSERT_EQ(View().m_Routes.GetCount(), 2);
    CRoute& drawn = *View().m_Routes.Routes().back();
    EXPECT_EQ(drawn.m_Name, "Test Passage");
    EXPECT_EQ(drawn.GetTurnMarkCount(), 2);
    View().FullRedraw();
    View().Update();
    PumpUntil([this] { return !View().m_RedrawChart; });
    Screenshot("drawn_route.png");
    // The new route's leg lies between the two clicks (clear of its label in
    // the middle), red while it is the route being edited.
    EXPECT_GT(CountAround({360, 300}, Rgb(255, 0, 0), 2), 0);
    // Left through the route box's first line, it shows its own colour (the
    // picture holds colours as the routes do).
    m_Frame->RouteCombo()->SetSelection(0);
    wxCommandEvent choose(wxEVT_CHOICE, m_Frame->RouteCombo()->GetId());
    choose.SetInt(0);
    choose.SetEventObject(m_Frame->RouteCombo());
    m_Frame->RouteCombo()->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(View().m_Routes.GetSelectedRoute(), nullptr);
    View().Update();
    PumpUntil([this] { return !View().m_RedrawChart; });
    EXPECT_GT(CountAround({360, 300}, drawn.m_Colour, 2), 0);
    EXPECT_EQ(CountAround({360, 300}, Rgb(255, 0, 0), 2), 0);
    // The route box lists it.
    EXPECT_EQ(m_Frame->RouteCombo()->GetString(2).utf8_string(), "Test Passage");
}

TEST_F(RoutesOnChartTest, TheRouteDialogKeepsItsEditsAsItCloses) {
    View().m_Routes.SetSelectedRoute(&DemoRoute());
    Answer("Route", kResultCancel, [this](DialogForm&) {
        CDlgRoute& dialog = Dialog<CDlgRoute>();
        auto& legs = In<wxListCtrl>(dialog, CDlgRoute::kIdLegList);
        EXPECT_EQ(legs.GetItemCount(), DemoRoute().GetTurnMarkCount() - 1);
        EXPECT_EQ(legs.GetColumnCount(), 9);
        EXPECT_EQ(legs.GetItemText(0, 0).utf8_string(), DemoRoute().GetTurnMarkAt(1, 0)->m_Name);
        In<wxTextCtrl>(dialog, CDlgRoute::kIdName).SetValue("Harbour Exit (edited)");
        Tick(dialog, CDlgRoute::kIdArrows, false);
        // A row's speed field, typed and left.
        SelectRow(legs, 1);
        EXPECT_TRUE(In<wxTextCtrl>(dialog, CDlgRoute::kIdRowSpeed).IsEnabled());
        In<wxTextCtrl>(dialog, CDlgRoute::kIdRowSpeed).SetValue("4.5");
        Press(dialog, CDlgRoute::kIdRefresh);
    });
    View().OnCommand(kCmdRouteDetails, CommandSource::kToolBar);
    EXPECT_EQ(DemoRoute().m_Name, "Harbour Exit (edited)") << "Cancel keeps the edits";
    EXPECT_EQ(DemoRoute().m_DrawArrows, 0);
    EXPECT_DOUBLE_EQ(DemoRoute().GetTurnMarkAt(2, 0)->m_LegSpeed, 4.5);
    EXPECT_EQ(View().m_Routes.GetCount(), 1) << "Cancel does nothing further";
}

TEST_F(RoutesOnChartTest, AllRoutesLoadsAFileAndUnloadsItAfterWritingIt) {
    std::filesystem::copy_file(DataRoot() / "Routes" / "!autoplay.rte",
                               DataRoot() / "Routes" / "Second Run.rte");
    Answer("message box", kvo::view::kResultYes);
    Answer("All Routes", kResultOk, [this](DialogForm&) {
        CRoutesAll& dialog = Dialog<CRoutesAll>();
        auto& files = In<wxListCtrl>(dialog, CRoutesAll::kIdFiles);
        long row = files.FindItem(-1, "Second Run.rte");
        ASSERT_GE(row, 0);
        EXPECT_FALSE(dialog.FindWindow(CRoutesAll::kIdLoadFile)->IsEnabled());
        SelectRow(files, row);
        EXPECT_TRUE(dialog.FindWindow(CRoutesAll::kIdLoadFile)->IsEnabled());
        Press(dialog, CRoutesAll::kIdLoadFile);
        auto& loaded = In<wxListCtrl>(dialog, CRoutesAll::kIdLoaded);
        ASSERT_EQ(loaded.GetItemCount(), 2);
        EXPECT_EQ(View().m_Routes.GetCount(), 2);
        // The demo cards hold a card in the left slot; the GPS capture runs
        // from the start and its button switches it by its caption.
        EXPECT_EQ(dialog.FindWindow(CRoutesAll::kIdUserCard)->GetLabel().utf8_string(),
                  "Save to Left UserCard");
        wxWindow* capture = dialog.FindWindow(CRoutesAll::kIdCapture);
        EXPECT_TRUE(capture->IsEnabled());
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Stop Capture");
        Press(dialog, CRoutesAll::kIdCapture);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Re-Start Capture");
        Press(dialog, CRoutesAll::kIdCapture);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Stop Capture");
        EXPECT_FALSE(dialog.FindWindow(CRoutesAll::kIdGpsToRoute)->IsEnabled())
            << "nothing captured is selected";
        EXPECT_TRUE(dialog.FindWindow(CRoutesAll::kIdPastTrack)->IsEnabled());
        EXPECT_TRUE(dialog.FindWindow(CRoutesAll::kIdAutoRoutes)->IsEnabled());

        // The first route unloaded: asked, written, then removed.
        for (long i = 0; i < loaded.GetItemCount(); ++i)
            loaded.SetItemState(i, 0, wxLIST_STATE_SELECTED);
        SelectRow(loaded, 0);
        // The chosen route onto the left card, listed there as a route file.
        ASSERT_TRUE(dialog.FindWindow(CRoutesAll::kIdUserCard)->IsEnabled());
        Press(dialog, CRoutesAll::kIdUserCard);
        EXPECT_TRUE(Asked("KVO Route Saved to UserCard"));
        const std::vector<std::string> onCard = CardFiles(1);
        ASSERT_EQ(onCard.size(), 2u);
        EXPECT_EQ(onCard.back().substr(onCard.back().size() - 4), ".004") << onCard.back();
        EXPECT_EQ(dialog.FindWindow(CRoutesAll::kIdUnload)->GetLabel().utf8_string(),
                  "Unload 1 selected Route");
        Press(dialog, CRoutesAll::kIdUnload);
        EXPECT_EQ(loaded.GetItemCount(), 1);

        // "Create AutoRoutes ..." makes the search route the dialog describes.
        Press(dialog, CRoutesAll::kIdAutoRoutes);
        EXPECT_EQ(loaded.GetItemCount(), 2);
        EXPECT_EQ(loaded.GetItemText(1, 1).utf8_string(), "63") << "Start, T0 to T60, End";
        // "Save PastTrack to Route ..." says what it made of the track.
        Press(dialog, CRoutesAll::kIdPastTrack);
    });
    Answer("Create Search Routes", CDlgSearchRoutes::kIdCreate);
    View().OnKeyDown(kVkF11);
    EXPECT_TRUE(Asked("Route to Unload"));
    EXPECT_TRUE(Asked("Create Route from PastTrack"));
    EXPECT_EQ(View().m_Routes.GetCount(), 2 + (Asked("converted to Route") ? 1 : 0));
}

TEST_F(RoutesOnChartTest, TheWaypointDialogSetsThePositionAndTheShape) {
    CWaypoint& wp = *View().m_Waypoints.All().front();
    const double lat = wp.lat;
    Answer("Waypoint Shape", kResultOk,
           [](DialogForm& form) { dynamic_cast<WaypointShapeForm&>(form).m_Choice = 9; });
    Answer("message box", kResultOk);
    Answer("Waypoint", kResultOk, [&](DialogForm&) {
        CDlgWaypoint& dialog = Dialog<CDlgWaypoint>();
        EXPECT_EQ(In<wxTextCtrl>(dialog, CDlgWaypoint::kIdName).GetValue().utf8_string(), wp.name);
        // An unreadable latitude keeps the position and names the field.
        In<wxTextCtrl>(dialog, CDlgWaypoint::kIdLatitude).SetValue("north-ish");
        Press(dialog, CDlgWaypoint::kIdSet);
        EXPECT_DOUBLE_EQ(wp.lat, lat);
        In<wxTextCtrl>(dialog, CDlgWaypoint::kIdLatitude).SetValue("32.75");
        In<wxTextCtrl>(dialog, CDlgWaypoint::kIdLongitude).SetValue("-79.875");
        Press(dialog, CDlgWaypoint::kIdSet);
        EXPECT_NEAR(wp.lat, 32.75, 1e-9);
        Press(dialog, CDlgWaypoint::kIdShape);
        EXPECT_EQ(wp.shape, 9);
        EXPECT_FALSE(dialog.FindWindow(CDlgWaypoint::kIdSolidFill)->IsEnabled())
            << "a picture symbol has no fill";
        In<wxTextCtrl>(dialog, CDlgWaypoint::kIdName).SetValue("Sumter Light");
        Press(dialog, 1);
    });
    EXPECT_EQ(OpenWaypointForm(View(), wp), kResultOk);
    EXPECT_TRUE(Asked("Latitude"));
    EXPECT_EQ(wp.name, "Sumter Light");
    EXPECT_NEAR(wp.lon, -79.875, 1e-9);
}

}  // namespace

namespace {

TEST_F(RoutesOnChartTest, AllWaypointsFromF10ListsTheDefaultFileAndItsGpsButtonsGoByTheirCaptions) {
    Answer("message box", kResultCancel);
    size_t pointsBefore = 0;
    Answer("All Waypoints", kResultOk, [this, &pointsBefore](DialogForm&) {
        CDlgWaypointsAll& dialog = Dialog<CDlgWaypointsAll>();
        auto& files = In<wxListCtrl>(dialog, CDlgWaypointsAll::kIdFiles);
        const long row = files.FindItem(-1, "!default.wpt");
        ASSERT_GE(row, 0);
        EXPECT_EQ(files.GetItemText(row, 2).utf8_string(), "yes");
        auto& waypoints = In<wxListCtrl>(dialog, CDlgWaypointsAll::kIdWaypoints);
        EXPECT_EQ(waypoints.GetItemCount(), View().m_Waypoints.GetCount());
        wxWindow* capture = dialog.FindWindow(CDlgWaypointsAll::kIdCapture);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Stop Capture");
        Press(dialog, CDlgWaypointsAll::kIdCapture);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Re-Start Capture");
        Press(dialog, CDlgWaypointsAll::kIdCapture);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Stop Capture");
        // A send needs an open port and the GPS output: without the
        // output switched on a box says so and nothing is sent.
        g_NMEA.m_bGps = 0;
        SelectRow(waypoints, 0);
        EXPECT_TRUE(dialog.FindWindow(CDlgWaypointsAll::kIdToGps)->IsEnabled());
        Press(dialog, CDlgWaypointsAll::kIdToGps);
        EXPECT_EQ(capture->GetLabel().utf8_string(), "Stop Capture");
        // The demo cards: the radio lists the last place found, the card
        // image on the TRX reader's medium, with its track, which goes into
        // the past track through the user-card dialog's "Track".
        auto& radio = In<wxRadioButton>(dialog, CDlgWaypointsAll::kIdCardSource);
        radio.SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, CDlgWaypointsAll::kIdCardSource);
        pick.SetEventObject(&radio);
        radio.GetEventHandler()->ProcessEvent(pick);
        EXPECT_EQ(dialog.FindWindow(CDlgWaypointsAll::kIdSlotCaption)->GetLabel().utf8_string(),
                  "[Right MM Slot]");
        auto& cardFiles = In<wxListCtrl>(dialog, CDlgWaypointsAll::kIdCardFiles);
        ASSERT_EQ(cardFiles.GetItemCount(), 1);
        EXPECT_EQ(cardFiles.GetItemText(0, 0).utf8_string(), "PASSAGE.008");
        EXPECT_EQ(cardFiles.GetItemText(0, 1).utf8_string(), "TRACK");
        SelectRow(cardFiles, 0);
        pointsBefore = View().m_PastTrack->Count();
        Answer("ORVANE UserCard", kvo::view::kResultShowWindow, [](DialogForm&) {
            wxTheApp->CallAfter([] {
                CDlgUserCard* card = FindTopLevel<CDlgUserCard>();
                ASSERT_NE(card, nullptr);
                Press(*card, card->FindWindow(CDlgUserCardForm::kIdTrack)->IsEnabled()
                                 ? int(CDlgUserCardForm::kIdTrack)
                                 : int(wxID_CANCEL));
            });
        });
        Press(dialog, CDlgWaypointsAll::kIdCardToFile);
        // "Right" lists the card image; pressed again, the right user card
        // behind it.
        Press(dialog, CDlgWaypointsAll::kIdCardRight);
        EXPECT_EQ(dialog.FindWindow(CDlgWaypointsAll::kIdSlotCaption)->GetLabel().utf8_string(),
                  "[Right MM Slot]");
        Press(dialog, CDlgWaypointsAll::kIdCardRight);
        EXPECT_EQ(dialog.FindWindow(CDlgWaypointsAll::kIdSlotCaption)->GetLabel().utf8_string(),
                  "[Right Slot]");
        EXPECT_EQ(cardFiles.GetItemCount(), 3) << "the marks, the route and the track";
    });
    View().OnCommand(kCmdAllWaypoints, CommandSource::kAccelerator);
    EXPECT_EQ(View().m_PastTrack->Count(), pointsBefore + 40) << "the demo track's 40 points";
    EXPECT_TRUE(Asked("GPS COM Port Not Configured"));
    EXPECT_FALSE(Asked("Not built yet"));
}

TEST_F(RoutesOnChartTest, SShowsRaceStartAndItsLineIsDrawnOnTheChart) {
    CMainFrame* frame = m_Frame;
    View().OnKeyDown('S');
    Pump(3);
    ASSERT_TRUE(frame->Forms().Shown(FormId::kRaceStart));
    auto* race = dynamic_cast<CDlgRaceStart*>(frame->Forms().Window(FormId::kRaceStart));
    ASSERT_NE(race, nullptr);
    // The demo's last two waypoints make the line; the chart centred on it.
    const auto& all = View().m_Waypoints.All();
    ASSERT_GE(all.size(), 2u);
    const CWaypoint& a = *all[all.size() - 2];
    const CWaypoint& b = *all[all.size() - 1];
    // The ship a few cables off the line, its position shown, so the tracks
    // start from its bow.
    const double ship_lat = g_NMEA.m_Lat, ship_lon = g_NMEA.m_Lng;
    const float sog = g_NMEA.m_Sog, twd = g_NMEA.m_WindTrueAngle;
    g_NMEA.m_Lat = (a.lat + b.lat) / 2 - 0.004;
    g_NMEA.m_Lng = (a.lon + b.lon) / 2;
    g_NMEA.m_Sog = 5;
    g_NMEA.m_WindTrueAngle = 20;
    Press(*race, CDlgRaceStart::kId5Min);
    EXPECT_EQ(In<wxStaticText>(*race, CDlgRaceStart::kIdCountdown).GetLabel().utf8_string(),
              "05:00");
    Tick(*race, CDlgRaceStart::kIdDrawLine, true);
    PaintAt((a.lat + b.lat) / 2, (a.lon + b.lon) / 2, 11);
    Screenshot("race_start_line.png");
    const kvo::raster::Point middle = PixelOf((a.lat + b.lat) / 2, (a.lon + b.lon) / 2);
    EXPECT_GT(CountAround(middle, Rgb(0, 0, 0), 2), 0) << middle.x << "," << middle.y;
    // The port and starboard tracks are red and green, drawn only with the line.
    const kvo::raster::Point centre{View().Picture().Width() / 2, View().Picture().Height() / 2};
    const int radius = std::max(centre.x, centre.y);
    const int red = CountAround(centre, Rgb(255, 0, 0), radius);
    const int green = CountAround(centre, Rgb(0, 255, 0), radius);
    Tick(*race, CDlgRaceStart::kIdDrawLine, false);
    PaintAt((a.lat + b.lat) / 2, (a.lon + b.lon) / 2, 11);
    EXPECT_GT(red, CountAround(centre, Rgb(255, 0, 0), radius));
    EXPECT_GT(green, CountAround(centre, Rgb(0, 255, 0), radius));
    g_NMEA.m_Lat = ship_lat;
    g_NMEA.m_Lng = ship_lon;
    g_NMEA.m_Sog = sog;
    g_NMEA.m_WindTrueAngle = twd;
    Press(*race, CDlgRaceStart::kIdReset);
    View().OnKeyDown('S');
    Pump(2);
    EXPECT_FALSE(frame->Forms().Shown(FormId::kRaceStart));
    EXPECT_FALSE(Asked("Not built yet"));
}

}  // namespace
