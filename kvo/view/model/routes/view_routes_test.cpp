// The chart view's route and waypoint editing without a window: clicks in
// route mode and in the tool bar's sub-modes reach the route editor at the
// clicked position, the view's mode and cursor follow it, the editor's
// windows are the view's dialogs by their form names, the route commands
// and their button states come from the command table, and the route files
// are saved at the periodic save and at the close.

#include "kvo/view/model/routes/view_routes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "kvo/core/util/view_conversions.h"
#include "kvo/routes/route.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/file_choice_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"
#include "kvo/view/dialogs/routes/route_prompt_forms.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

// The recording window that answers the view's Yes/No questions.
class AnsweringWindow : public kvo::viewtest::RecordingViewWindow {
  public:
    bool AskYesNo(const std::string& text, const std::string&) override {
        questions.push_back(text);
        return yes;
    }
    std::vector<std::string> questions;
    bool yes = true;
};

class ViewRoutes : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        m_View.SetWindow(&m_Window);
        StartLibrary();
        SetActiveChartViewBottom([this] { return m_Window.client.bottom; });
        m_Window.run_modal = [this](DialogForm& form) { return Answer(form); };
    }
    void TearDown() override {
        SetActiveChartViewBottom(nullptr);
        g_CursorId = 206;
        ViewModelTest::TearDown();
    }
    int Answer(DialogForm& form) {
        if (auto* box = dynamic_cast<InputBoxForm*>(&form)) {
            boxes.push_back(box->m_Text);
            box->m_Text = typedName.empty() ? box->m_Text : typedName;
            box->m_bMore = pressMore;
            return nameResult;
        }
        if (auto* menu = dynamic_cast<RouteMenuDialogForm*>(&form)) {
            menuCaptions.push_back(menu->m_Menu.m_Caption);
            return kResultOk;
        }
        if (dynamic_cast<TurnMarkDeleteForm*>(&form)) return deleteAnswer;
        if (auto* file = dynamic_cast<FileChoiceForm*>(&form)) {
            fileChoices.push_back(file->m_Choice);
            return kResultCancel;
        }
        if (auto* wp = dynamic_cast<WaypointForm*>(&form)) {
            waypointsOpened.push_back(wp->Waypoint().name);
            if (tickDestination) wp->OnDestination(true);
            return kResultOk;
        }
        return routeDialogResult;
    }
    // A left click with the modifier keys the test window holds.
    void Click(int x, int y) { m_View.OnLButtonDown({x, y}, {m_Window.shift, m_Window.ctrl}); }
    void Command(int id) { ASSERT_TRUE(RunCommand(m_View, {id})); }
    // The pixel a position lies at on the chart.
    kvo::raster::Point PixelOf(double lat, double lon) {
        int x = 0, y = 0;
        DegreeToViewLogical(lat, lon, &x, &y);
        return {x, y};
    }
    std::vector<std::string> MarkNames(const CRoute& r) {
        std::vector<std::string> names;
        for (const auto& m : r.TurnMarks()) names.push_back(m->m_Name);
        return names;
    }

    kvo::routes::testing::TempDataRoot data;
    AnsweringWindow m_Window;
    std::vector<std::string> boxes, menuCaptions, waypointsOpened;
    std::vector<FileChoice> fileChoices;
    std::string typedName;
    int nameResult = kResultOk;
    bool pressMore = false;
    bool tickDestination = false;
    int deleteAnswer = kvo::view::kResultYes;
    int routeDialogResult = kResultCancel;
};

TEST_F(ViewRoutes, ClicksInRouteModeDrawARouteWhereTheUserClicked) {
    Command(kCmdRoutingTool);
    EXPECT_EQ(m_View.m_Mode, kModeRoutingTool);
    EXPECT_EQ(g_CursorId, 208);
    EXPECT_TRUE(m_Window.bars[263]) << "the route tool bar shows";
    EXPECT_TRUE(UpdateCommand(m_View, kCmdRoutingTool).checked);

    const kvo::raster::Point clicks[] = {{200, 300}, {400, 250}, {600, 420}};
    for (const auto& p : clicks) Click(p.x, p.y);
    ASSERT_EQ(m_View.m_Routes.GetCount(), 1);
    ASSERT_EQ(boxes.size(), 1u) << "the name is asked once, for the first mark";
    EXPECT_EQ(boxes[0].rfind("Route_0001", 0), 0u) << boxes[0];
    CRoute& route = *m_View.m_Routes.Routes().front();
    EXPECT_EQ(MarkNames(route), (std::vector<std::string>{"Start", "TP-1", "TP-2"}));
    for (size_t i = 0; i < 3; ++i) {
        const CTurnMark* mark = route.GetTurnMarkAt(int(i), 0);
        const kvo::raster::Point at = PixelOf(mark->m_Lat, mark->m_Lon);
        EXPECT_NEAR(at.x, clicks[i].x, 1) << i;
        EXPECT_NEAR(at.y, clicks[i].y, 1) << i;
    }
    // The route box lists it and it is the route being edited.
    EXPECT_EQ(m_View.m_RouteComboModel.GetText(1), route.m_Name);
    EXPECT_EQ(m_View.m_Routes.GetSelectedRoute(), &route);

    // A second click on the selected (last) mark opens the Route Menu.
    Click(600, 420);
    ASSERT_EQ(menuCaptions.size(), 1u);
    EXPECT_NE(menuCaptions[0].find("TP-2"), std::string::npos) << menuCaptions[0];

    Command(kCmdRouteExit);
    EXPECT_EQ(m_View.m_Mode, kModeNormal);
    EXPECT_EQ(g_CursorId, 206);
    EXPECT_FALSE(m_Window.bars[263]);
}

// Route mode started while measuring: the view's own elastic line stops,
// so only the route editor's band follows the mouse.
TEST_F(ViewRoutes, RouteModeStopsTheViewsOwnRubberBand) {
    Command(kCmdNavigationLineFromShip);
    ASSERT_TRUE(m_View.m_RubberBand.m_Active);
    Command(kCmdRoutingTool);
    EXPECT_EQ(m_View.m_Mode, kModeRoutingTool);
    EXPECT_FALSE(m_View.m_RubberBand.m_Active);
    EXPECT_FALSE(m_View.m_RubberBand.m_Drawn);
    Command(kCmdRouteExit);
}

TEST_F(ViewRoutes, CancellingTheNameDrawsNoRoute) {
    Command(kCmdRoutingTool);
    nameResult = kResultCancel;
    Click(300, 300);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 0);
}

TEST_F(ViewRoutes, DeleteModeRemovesClickedMarksAndTheRouteWithItsLastMark) {
    Command(kCmdRoutingTool);
    Click(200, 300);
    Click(400, 300);
    Command(kCmdRouteDeleteTurnMarks);
    EXPECT_TRUE(m_View.m_DeleteMarksMode);
    EXPECT_TRUE(UpdateCommand(m_View, kCmdRouteDeleteTurnMarks).checked);

    deleteAnswer = kvo::view::kResultNo;
    Click(400, 300);
    EXPECT_EQ(m_View.m_Routes.Routes().front()->GetTurnMarkCount(), 2) << "No keeps the mark";
    deleteAnswer = kvo::view::kResultYes;
    Click(400, 300);
    EXPECT_EQ(m_View.m_Routes.Routes().front()->GetTurnMarkCount(), 1);
    Click(200, 300);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 0);
    EXPECT_FALSE(m_View.m_DeleteMarksMode);
    EXPECT_TRUE(m_Window.quick_info_shown);
    EXPECT_EQ(m_Window.quick_info_caption, "Routes");
    EXPECT_EQ(m_Window.quick_info_anchor, (kvo::raster::Point{10, 10}));
    EXPECT_NE(m_View.m_QuickInfo.m_Text.find("Entire Route has been deleted."), std::string::npos);
}

TEST_F(ViewRoutes, ToolBarButtonsFollowTheSelectedRoute) {
    Command(kCmdRoutingTool);
    struct Case {
        int id;
        CommandState without, with;
    };
    const Case cases[] = {
        {kCmdRouteDetails, {false, false}, {true, false}},
        {kCmdRouteToggleGreatCircle, {false, false}, {true, false}},
        {kCmdRouteZoom, {false, false}, {true, false}},
        {kCmdRouteInsertTurnMarks, {false, false}, {true, false}},
        {kCmdRouteDeleteTurnMarks, {false, false}, {true, false}},
        {kCmdRouteActivate, {false, false}, {true, false}},
        {kCmdRouteAllRoutes, {true, false}, {true, false}},
        {kCmdRouteNew, {true, false}, {true, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdateCommand(m_View, c.id), c.without) << c.id;
    Click(200, 300);
    for (const Case& c : cases) EXPECT_EQ(UpdateCommand(m_View, c.id), c.with) << c.id;
    // The route box's first line leaves the route.
    OnRouteBoxChosen(m_View, 0);
    EXPECT_EQ(UpdateCommand(m_View, kCmdRouteDetails), (CommandState{false, false}));
    OnRouteBoxChosen(m_View, 1);
    EXPECT_EQ(UpdateCommand(m_View, kCmdRouteDetails), (CommandState{true, false}));
}

TEST_F(ViewRoutes, TheRouteDialogsDeleteRemovesTheRouteAndF11OpensAllRoutes) {
    Command(kCmdRoutingTool);
    Click(200, 300);
    routeDialogResult = kResultCancel;
    Command(kCmdRouteDetails);
    EXPECT_EQ(m_Window.dialogs.back(), "Route");
    EXPECT_EQ(m_View.m_Routes.GetCount(), 1) << "Cancel does nothing further";
    routeDialogResult = kRouteDialogDelete;
    m_Window.yes = false;
    Command(kCmdRouteDetails);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 1) << "No keeps it";
    ASSERT_FALSE(m_Window.questions.empty());
    m_Window.yes = true;
    Command(kCmdRouteDetails);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 0);

    m_View.OnKeyDown(kVkF11);
    EXPECT_EQ(m_Window.dialogs.back(), "All Routes");
}

TEST_F(ViewRoutes, AllRoutesMakesRoutesOfThePastTrackAndOfASearchAroundTheHomePosition) {
    std::string told;
    CRoute* search = nullptr;
    m_Window.run_modal = [&](DialogForm& form) {
        auto* all = dynamic_cast<AllRoutesForm*>(&form);
        if (!all) return Answer(form);
        all->m_Tell = [&](const std::string& text, const std::string&) { told = text; };
        all->OnPastTrackToRoute();
        all->m_RunSearchRoutes = [](CDlgSearchRoutesForm&) { return true; };
        search = all->OnCreateAutoRoutes();
        return int(kResultOk);
    };
    m_View.OnKeyDown(kVkF11);
    EXPECT_EQ(told, "No pasttrack to convert\nRoute not created.") << "no track recorded yet";
    ASSERT_NE(search, nullptr);
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    double lat = 0, lon = 0;
    ovMerc2Degree(north, east, &lat, &lon);
    EXPECT_NEAR(search->GetFirstTurnMark()->m_Lat, lat, 1e-9) << "Start at the home position";
    EXPECT_NEAR(search->GetFirstTurnMark()->m_Lon, lon, 1e-9);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 1);
}

// Reset XTE of the route dialog and the waypoint dialog's Destination tick
// start the leg afresh: the next second's pass puts its origin at the ship.
TEST_F(ViewRoutes, ResetXteAndTheDestinationTickStartTheLegAtTheShip) {
    Command(kCmdRoutingTool);
    Click(200, 300);
    Click(400, 300);
    CRoute* route = m_View.m_Routes.GetSelectedRoute();
    ASSERT_NE(route, nullptr);
    m_View.m_Routes.SetActiveRoute(route, 0);
    OutputLeg& leg = g_NMEA.m_OutLeg;
    struct Case {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"Reset XTE",
         [&] {
             routeDialogResult = kRouteDialogResetXte;
             Command(kCmdRouteDetails);
             routeDialogResult = kResultCancel;
         }},
        {"the Destination tick",
         [&] {
             m_View.m_Routes.SetActiveRoute(route, 1);
             Command(kCmdRoutingTool);  // route mode off
             Command(kCmdMarkChartPlaceAWaypoint);
             Click(600, 200);  // a new waypoint
             tickDestination = true;
             Click(600, 200);  // its own form
             tickDestination = false;
             Command(kCmdMarkChartPlaceAWaypoint);
         }},
    };
    for (const Case& c : cases) {
        g_NMEA.m_Lat = 32.70;
        g_NMEA.m_Lng = -79.80;
        leg.m_LegOriginLat = -99999.0;  // a leg begun here
        m_View.OnTimer(1000);
        ASSERT_EQ(leg.m_bLegActive, 1) << c.how;
        ASSERT_DOUBLE_EQ(leg.m_LegOriginLat, 32.70) << c.how;
        // The ship sails on; the panel had warned of the cross-track error.
        g_NMEA.m_Lat = 32.71;
        g_NMEA.m_Lng = -79.79;
        m_View.m_XteWarningShown = true;
        c.act();
        m_View.OnTimer(1000);
        EXPECT_DOUBLE_EQ(leg.m_LegOriginLat, 32.71) << c.how;
        EXPECT_DOUBLE_EQ(leg.m_LegOriginLng, -79.79) << c.how;
    }
    // Reset XTE takes the warning back, so a ship still off the leg hears it again.
    m_View.m_Routes.SetActiveRoute(route, 0);
    m_View.m_XteWarningShown = true;
    routeDialogResult = kRouteDialogResetXte;
    Command(kCmdRoutingTool);
    m_View.m_Routes.SetSelectedRoute(route);
    Command(kCmdRouteDetails);
    EXPECT_FALSE(m_View.m_XteWarningShown);
}

TEST_F(ViewRoutes, WaypointModeAddsOpensMovesAndCopiesWaypoints) {
    Command(kCmdMarkChartPlaceAWaypoint);
    EXPECT_EQ(m_View.m_Mode, kModeWaypoints);
    const int before = m_View.m_Waypoints.GetCount();

    // On no waypoint: the name box with the count, then a waypoint there.
    typedName = "Buoy";
    Click(300, 200);
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), before + 1);
    EXPECT_EQ(boxes.back(), "Wpt " + std::to_string(before));
    CWaypoint& wp = *m_View.m_Waypoints.All().back();
    EXPECT_EQ(wp.name, "Buoy");
    EXPECT_EQ(PixelOf(wp.lat, wp.lon).x, 300);

    // On it: its own form.
    Click(300, 200);
    EXPECT_EQ(waypointsOpened, (std::vector<std::string>{"Buoy"}));

    // Shift on it starts a drag, the next click moves it.
    m_Window.shift = true;
    Click(300, 200);
    m_Window.shift = false;
    EXPECT_TRUE(m_View.m_WaypointDrag);
    Click(500, 400);
    EXPECT_FALSE(m_View.m_WaypointDrag);
    EXPECT_EQ(PixelOf(wp.lat, wp.lon).x, 500);

    // A drag ended with Ctrl leaves a copy named after it.
    m_Window.shift = true;
    Click(500, 400);
    m_Window.shift = false;
    m_Window.ctrl = true;
    Click(100, 100);
    m_Window.ctrl = false;
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), before + 2);
    EXPECT_EQ(m_View.m_Waypoints.All().back()->name, "Buoy +");
    EXPECT_EQ(PixelOf(wp.lat, wp.lon).x, 500) << "the source stays";

    // Cancel in the name box adds none.
    nameResult = kResultCancel;
    Click(700, 500);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), before + 2);
}

TEST_F(ViewRoutes, RoutesAreSavedToTheirFilesAndRemovedAtTheClose) {
    Command(kCmdRoutingTool);
    typedName = "Harbour Run";
    Click(200, 300);
    Click(400, 300);
    CRoute& route = *m_View.m_Routes.Routes().front();
    route.m_FilePath = data.Path("Routes/Harbour Run.rte").string();
    SaveOrLoadRoutes(m_View, true);
    EXPECT_TRUE(std::filesystem::exists(data.Path("Routes/Harbour Run.rte")));
    CRoute read;
    EXPECT_EQ(read.GetFromFile(data.Path("Routes/Harbour Run.rte").string()), 2);

    SaveAndRemoveAllRoutes(m_View);
    EXPECT_EQ(m_View.m_Routes.GetCount(), 0);
}

TEST_F(ViewRoutes, LoadingRoutesAsksTheChooserForRouteFilesInTheRoutesFolder) {
    SaveOrLoadRoutes(m_View, false);
    ASSERT_EQ(fileChoices.size(), 1u);
    const FileChoice& c = fileChoices[0];
    // The patterns as the chooser matches them: no blank after "*.rte", no
    // terminator; the folder's wildcard is no name to suggest.
    EXPECT_EQ(c.filter, "Route Files (*.rte)|*.rte|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    EXPECT_EQ(c.initial_name, "");
    EXPECT_EQ(std::filesystem::path(c.initial_folder), data.Path("Routes"));
    EXPECT_EQ(m_View.m_Routes.GetCount(), 0) << "cancelled: no route loaded";
}

TEST_F(ViewRoutes, TheRubberBandFollowsTheMouseAndLeavesThePictureAsItWas) {
    kvo::raster::Raster picture(800, 600);
    kvo::raster::DC dc(picture);
    dc.FillSolidRect({0, 0, 800, 600}, kvo::raster::Rgb(180, 210, 240));
    const kvo::raster::Raster before = picture;
    m_Window.picture_dc = &dc;
    Command(kCmdRoutingTool);
    Click(200, 300);  // the route's first mark anchors the band
    ASSERT_TRUE(m_View.m_RouteRubberBand.m_Active);
    TrackRubberBand(m_View, {400, 300});
    EXPECT_NE(picture.Pixel(300, 300), before.Pixel(300, 300)) << "the line from the mark";
    TrackRubberBand(m_View, {400, 500});
    EXPECT_EQ(picture.Pixel(300, 300), before.Pixel(300, 300)) << "the old line went";
    EXPECT_NE(picture.Pixel(300, 400), before.Pixel(300, 400));
    EraseRubberBand(m_View);
    for (int y = 0; y < 600; y += 3)
        for (int x = 0; x < 800; x += 3)
            ASSERT_EQ(picture.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
    m_Window.picture_dc = nullptr;
}

}  // namespace
