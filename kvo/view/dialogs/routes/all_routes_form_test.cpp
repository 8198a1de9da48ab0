// The All Routes dialog's form: buttons by selection, the disabled seams,
// folder rows, unloading only after a write, reversing twice.

#include "kvo/view/dialogs/routes/all_routes_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"

namespace fs = std::filesystem;

namespace {

struct AllRoutes : ::testing::Test {
    CRoute* Add(const std::string& name) {
        CRoute* r = routes.AddNewRoute(0, 0, name);
        r->AddTurnMark(32.77, -79.92, "Start");
        r->AddTurnMark(32.76, -79.88, "TP-1");
        return r;
    }
    kvo::routes::testing::TempDataRoot data;
    CRouteList routes;
};

TEST_F(AllRoutes, OneLoadedRouteOpensSelectedAndTheSeamsAreDisabled) {
    Add("Wando");
    AllRoutesForm form(routes);
    form.Init();
    EXPECT_EQ(form.m_NameEdit, "Wando");
    EXPECT_TRUE(form.Button(1285).enabled);
    EXPECT_EQ(form.Button(1279).caption, "Unload 1 selected Route");
    EXPECT_EQ(form.Button(1294).caption, "No Orvane UserCard found");
    for (int id : {1294, 1297, 1284, 1283, 1292, 1293}) EXPECT_FALSE(form.Button(id).enabled) << id;
    form.SelectLoaded({});
    EXPECT_EQ(form.Button(1279).caption, "no route selected");
    EXPECT_FALSE(form.Button(1180).enabled);
}

TEST_F(AllRoutes, UnloadingTwoOfThreeSavesEachFirstAndKeepsOneThatCannotBeWritten) {
    Add("A");
    Add("B");
    CRoute* c = Add("C");
    AllRoutesForm form(routes);
    form.Init();
    form.SelectLoaded({0, 1});
    EXPECT_EQ(form.Button(1279).caption, "Unload 2 selected Routes");
    std::string caption;
    form.UnloadQuestion(&caption);
    EXPECT_EQ(caption, "2 Routes to Unload");
    EXPECT_EQ(form.OnUnloadSelected(), "");
    EXPECT_EQ(routes.GetCount(), 1);
    EXPECT_TRUE(fs::exists(data.Path("Routes/A.rte")));
    EXPECT_TRUE(fs::exists(data.Path("Routes/B.rte")));

    // A route whose folder is gone cannot be written: it stays loaded.
    kvo::routes::testing::CapturedMessages messages;
    c->m_FilePath = data.Path("Gone/C.rte").string();
    form.SelectLoaded({0});
    EXPECT_NE(form.OnUnloadSelected().find("stays loaded"), std::string::npos);
    EXPECT_EQ(routes.GetCount(), 1);
}

TEST_F(AllRoutes, ReversingTwiceRestoresNameAndOrder) {
    CRoute* r = Add("Ashley");
    AllRoutesForm form(routes);
    form.Init();
    form.OnReverse();
    EXPECT_EQ(r->m_Name, "Ashley(reversed)");
    EXPECT_EQ(r->GetFirstTurnMark()->m_Name, "TP-1");
    form.OnReverse();
    EXPECT_EQ(r->m_Name, "Ashley");
    EXPECT_EQ(r->GetFirstTurnMark()->m_Name, "Start");
}

TEST_F(AllRoutes, FolderRowsMoveInAndUpAndFilesLoad) {
    fs::create_directories(data.Path("Routes/TrackBack"));
    Add("Cooper");
    routes.SaveAllRoutes();
    AllRoutesForm form(routes);
    form.Init();
    const auto rows = form.FileRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Cooper.rte");
    EXPECT_EQ(rows[1], "[TrackBack]");
    EXPECT_EQ(rows[2], "[parent]");
    form.OnFileItemChanged(1);
    EXPECT_EQ(fs::path(form.Folder()).filename(), "TrackBack");
    form.OnFileItemChanged(0);  // [parent]
    EXPECT_EQ(fs::path(form.Folder()).filename(), "Routes");
    form.OnFileItemChanged(0);
    EXPECT_TRUE(form.Button(1281).enabled);
    CRoute* loaded = form.OnLoadFile();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetTurnMarkCount(), 2);
    EXPECT_EQ(form.LoadedRows().size(), 2u);
    EXPECT_EQ(form.LoadedRows()[1].marks, "2");
}

TEST_F(AllRoutes, AFileAlreadyLoadedIsNotLoadedAgain) {
    Add("Cooper");
    routes.SaveAllRoutes();
    routes.RemoveAll(0, 1);
    AllRoutesForm form(routes);
    form.Init();
    form.OnFileItemChanged(0);
    ASSERT_EQ(form.FileRows()[0], "Cooper.rte");
    ASSERT_NE(form.OnLoadFile(), nullptr);
    kvo::routes::testing::CapturedMessages messages;
    EXPECT_EQ(form.OnLoadFile(), nullptr);
    EXPECT_EQ(routes.GetCount(), 1);
    EXPECT_TRUE(messages.Contains("\"Cooper.rte\" is already loaded as route \"Cooper\""));
}

TEST(WaypointDialog, SetWithUnreadableTextKeepsThePositionBeepsAndNamesTheField) {
    CWaypoint wp;
    wp.SetPosition(32.75, -79.87, "Fort Sumter");
    WaypointForm form(wp);
    form.Init();
    int beeps = 0;
    form.m_Beep = [&] { ++beeps; };
    std::string problem;
    EXPECT_FALSE(form.Set("north-ish", "-79.5", &problem));
    EXPECT_EQ(beeps, 1);
    EXPECT_NE(problem.find("Latitude"), std::string::npos);
    EXPECT_DOUBLE_EQ(wp.lat, 32.75);
    EXPECT_DOUBLE_EQ(wp.lon, -79.87);
    EXPECT_TRUE(form.Set("32.80", "-79.50", &problem));
    EXPECT_DOUBLE_EQ(wp.lat, 32.80);
    form.Reset();
    EXPECT_DOUBLE_EQ(wp.lat, 32.75);
    EXPECT_EQ(form.LatitudeFeedback("32.5"), "Lat = 32.5000\xc2\xb0");
}

TEST(WaypointDialog, DestinationTurnsOnLabelsAndAlarmAndIconShapesLockTheStyle) {
    CWaypoint wp;
    wp.label = 1;
    WaypointForm form(wp);
    form.Init();
    int restarts = 0;
    form.m_RestartLeg = [&] { ++restarts; };
    form.OnDestination(true);
    EXPECT_EQ(wp.label, 31);
    EXPECT_EQ(wp.alarm, 1);
    EXPECT_NE(wp.arr_utc, 0);
    form.OnDestination(false);
    EXPECT_EQ(wp.alarm, 0);
    EXPECT_EQ(restarts, 2);
    wp.shape = 9;  // Anchor: a picture
    EXPECT_FALSE(form.StyleControlsEnabled());
    form.OnShapeChosen(1, 1117 + 15);
    EXPECT_EQ(wp.shape, 15);
    EXPECT_TRUE(form.StyleControlsEnabled());
    form.OnShapeChosen(2, 1117);
    EXPECT_EQ(wp.shape, 15) << "Cancel keeps the shape";
    EXPECT_EQ(form.LiveData().bearingFrom.substr(0, 3).size(), 3u);
}

}  // namespace
