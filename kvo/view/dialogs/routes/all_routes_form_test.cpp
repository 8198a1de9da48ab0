// The All Routes dialog's form: buttons by selection, the disabled seams,
// folder rows, unloading only after a write, reversing twice.

#include "kvo/view/dialogs/routes/all_routes_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chartlib/ovlib.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/waypoint.h"
#include "kvo/usercard/user_card_io.h"
#include "kvo/view/dialogs/routes/gps_send_text.h"
#include "kvo/view/dialogs/routes/gps_test_link.h"
#include "kvo/view/dialogs/routes/search_routes_form.h"
#include "kvo/view/dialogs/routes/waypoint_form.h"
#include "platform/cardsetup/card_setup.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;

namespace {

// The card readers the test names: none, or a copy of the demo cards (the
// copy is written to, the checkout's cards never).
class TestCards {
  public:
    TestCards() { Use("usb = no\nparallel = no\ntrx = no\n"); }
    ~TestCards() {
        unsetenv(kvo::cards::kCardSetupVariable);
        kvo::chartlib::ResetForTests();
    }
    void UseDemoCards() {
        fs::copy(kvo::testing::SourceDir() / "demo" / "Cards", m_Dir.path() / "demo",
                 fs::copy_options::recursive);
        Point(m_Dir.path() / "demo" / "cards.ini");
    }

  private:
    void Use(const std::string& text) {
        kvo::testing::WriteFileText(m_Dir.path() / "cards.ini", text);
        Point(m_Dir.path() / "cards.ini");
    }
    void Point(const fs::path& setup) {
        setenv(kvo::cards::kCardSetupVariable, setup.c_str(), 1);
        kvo::chartlib::ResetForTests();
    }
    kvo::testing::TempDir m_Dir;
};

struct AllRoutes : ::testing::Test {
    CRoute* Add(const std::string& name) {
        CRoute* r = routes.AddNewRoute(0, 0, name);
        r->AddTurnMark(32.77, -79.92, "Start");
        r->AddTurnMark(32.76, -79.88, "TP-1");
        return r;
    }
    kvo::routes::testing::TempDataRoot data;
    TestCards cards;
    CRouteList routes;
};

TEST_F(AllRoutes, OneLoadedRouteOpensSelectedWithItsButtons) {
    Add("Wando");
    AllRoutesForm form(routes);
    form.Init();
    EXPECT_EQ(form.m_NameEdit, "Wando");
    EXPECT_TRUE(form.Button(1285).enabled);
    EXPECT_EQ(form.Button(1279).caption, "Unload 1 selected Route");
    // No card reader is set up.
    EXPECT_EQ(form.Button(1294).caption, "No Orvane UserCard found");
    EXPECT_FALSE(form.Button(1294).enabled);
    // The GPS: capture runs from the start; a route to send is selected;
    // nothing captured is selected yet.
    EXPECT_EQ(form.Button(1297).caption, "Stop Capture");
    EXPECT_TRUE(form.Button(1297).enabled);
    EXPECT_TRUE(form.Button(1284).enabled);
    EXPECT_FALSE(form.Button(1283).enabled);
    EXPECT_TRUE(form.Button(1292).enabled);
    EXPECT_TRUE(form.Button(1293).enabled);
    form.SelectLoaded({});
    EXPECT_EQ(form.Button(1279).caption, "no route selected");
    EXPECT_FALSE(form.Button(1180).enabled);
    EXPECT_FALSE(form.Button(1284).enabled);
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
    EXPECT_EQ(form.LiveData().bearing_from.substr(0, 3).size(), 3u);
}

}  // namespace

// ---------------------------------------------------------------- GPS side

namespace {

using kvo::routes::testing::GpsHub;

// The sentence's checksum against its text, counted here.
bool ChecksumHolds(const std::string& line) {
    const size_t star = line.find('*');
    if (line.size() < 4 || line[0] != '$' || star == std::string::npos) return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    return std::strtoul(line.substr(star + 1, 2).c_str(), nullptr, 16) == (sum & 0xFF);
}

struct RteCase {
    int names, length, sentences;
};

TEST(RteSentences, NamesAreSpreadBelow52CharactersWithRightChecksums) {
    for (const RteCase& c : {RteCase{3, 4, 1}, RteCase{20, 8, 4}, RteCase{11, 8, 3}}) {
        std::vector<std::string> names;
        for (int i = 0; i < c.names; ++i)
            names.push_back(std::string(size_t(c.length - 1), 'A') + char('A' + i % 26));
        const auto rte = RteSentences(names);
        ASSERT_EQ(int(rte.size()), c.sentences) << c.names;
        int seen = 0;
        for (size_t i = 0; i < rte.size(); ++i) {
            const std::string& s = rte[i];
            EXPECT_EQ(s.rfind(StrPrintf("$GPRTE,%i,%i,c,0,", c.sentences, int(i) + 1), 0), 0u) << s;
            EXPECT_TRUE(ChecksumHolds(s)) << s;
            EXPECT_LE(s.size(), 82u);
            EXPECT_EQ(s.substr(s.size() - 2), "\r\n");
            const std::string list =
                s.substr(s.find(",c,0,") + 5, s.find('*') - s.find(",c,0,") - 5);
            EXPECT_LT(list.size(), 52u);
            seen += int(std::count(list.begin(), list.end(), ',')) + 1;
        }
        EXPECT_EQ(seen, c.names);
    }
    EXPECT_EQ(GpsSendName("Harbour*,Entrance"), "HARBOURE");
}

struct AllRoutesGps : AllRoutes {
    AllRoutesGps() {
        form.m_Tell = [this](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        };
    }
    // Steps the timer until the send ends; the ticks each sentence left on.
    std::vector<std::pair<int, std::string>> RunSend() {
        std::vector<std::pair<int, std::string>> sent;
        size_t seen = 0;
        for (int tick = 1; form.Sending() && tick < 500; ++tick) {
            form.OnTimer();
            captions.push_back(form.SendCaption());
            const auto written = gps.Gps().Written();
            for (; seen < written.size(); ++seen) sent.push_back({tick, written[seen]});
        }
        return sent;
    }
    GpsHub gps;
    AllRoutesForm form{routes};
    std::vector<std::string> boxes, captions;
};

TEST_F(AllRoutesGps, ARouteFileGoesOutAsItsRteThenOneWplEveryFifthTick) {
    CRoute* r = Add("Wando River");
    r->AddTurnMark(32.7512345678, -79.8512345678, "Fort*Johnson,Light");
    form.Init();
    ASSERT_EQ(form.OnRteBtnToFile(nullptr), 1);
    gps.Gps().Clear();
    form.OnRteBtnToGps();
    ASSERT_TRUE(form.Sending());
    EXPECT_EQ(form.Button(1297).caption, "Cancel Send");
    ASSERT_EQ(form.GpsRows().size(), 3u);
    const auto sent = RunSend();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].second.rfind("$GPRTE,1,1,c,0,START,TP-1,FORTJOHN*", 0), 0u) << sent[0].second;
    for (size_t i = 1; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].first - sent[i - 1].first, 5);
        EXPECT_EQ(sent[i].second.rfind("$GPWPL,", 0), 0u);
        EXPECT_TRUE(ChecksumHolds(sent[i].second)) << sent[i].second;
    }
    // The mark's own position, not its 4-decimal text.
    EXPECT_NE(sent[3].second.find("3245.074,N,07951.074,W,FORTJOHN"), std::string::npos)
        << sent[3].second;
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Send RTE [1/1]"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "[3/3] Wpts"), captions.end());
    EXPECT_EQ(boxes.back(), "KVO: Wpt Tx finished");
    EXPECT_EQ(form.Button(1297).caption, "Stop Capture");
    EXPECT_EQ(g_NMEA.m_bCaptureGpsRoute, 1) << "capture runs again after a send";
}

TEST_F(AllRoutesGps, ASendNeedsASelectedRouteAReadableFileAndAnArchiveOrAYes) {
    Add("Never Saved");
    Add("Other");
    form.Init();
    form.SelectLoaded({});
    form.OnRteBtnToGps();
    EXPECT_EQ(
        boxes.back(),
        "Can't send Route to GPS: Please select a Route in the blue list before trying again");
    form.SelectLoaded({0});
    form.OnRteBtnToGps();
    EXPECT_FALSE(form.Sending());
    EXPECT_NE(boxes.back().find("cannot be read"), std::string::npos) << boxes.back();
    // The archive cannot take a copy (a file stands where its folder would
    // be): No cancels the send.
    form.SelectLoaded({1});
    ASSERT_EQ(form.OnRteBtnToFile(nullptr), 1);
    kvo::testing::WriteFileText(data.Path("Routes/archived"), "");
    std::string asked;
    form.m_AskYesNo = [&](const std::string&, const std::string& caption) {
        asked = caption;
        return false;
    };
    gps.Gps().Clear();
    form.OnRteBtnToGps();
    EXPECT_EQ(asked, "Failed to Archive \"Other\"");
    EXPECT_FALSE(form.Sending());
    EXPECT_TRUE(gps.Gps().Written().empty());
}

TEST_F(AllRoutesGps, ACapturedRouteOfThreeNamesBecomesARouteOfThreeMarks) {
    form.Init();
    EXPECT_EQ(form.GpsRows().at(0).name, "{no routes}");
    g_NMEA.ReceiveText(hubtest::Sentence("GPRTE,1,1,c,0,ASH,BIRCH,CEDAR"), 1);
    form.OnTimer();
    ASSERT_EQ(form.GpsRows().size(), 2u);
    EXPECT_EQ(form.GpsRows()[0].name, "GPSRTE [3] ");
    EXPECT_EQ(form.GpsRows()[1].name, " [none] WPL - ASH,BIRCH,CEDAR");
    g_NMEA.ReceiveText(hubtest::Sentence("GPWPL,3245.000,N,07951.000,W,ASH"), 1);
    g_NMEA.ReceiveText(hubtest::Sentence("GPWPL,3246.000,N,07952.000,W,BIRCH"), 1);
    g_NMEA.ReceiveText(hubtest::Sentence("GPWPL,3247.000,N,07953.000,W,CEDAR"), 1);
    form.OnTimer();
    EXPECT_EQ(form.Button(1297).caption, "Re-Start Capture") << "complete: capture stops";
    form.SelectGpsRow(1);
    CRoute* made = form.OnGpsToRoute();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Name, "GPSRTE [3] ");
    EXPECT_EQ(made->GetTurnMarkCount(), 3);
    EXPECT_EQ(made->m_Colour, 0u);
    EXPECT_EQ(made->GetLastTurnMark()->m_Name, "CEDAR");
    EXPECT_EQ(form.LoadedRows().size(), 1u);
}

TEST_F(AllRoutesGps, PastTrackAndSearchRoutesMakeLoadedRoutes) {
    form.Init();
    form.m_PastTrackToRoute = [](CRouteList& list) {
        list.AddNewRoute(0, 0, "TrackBack");
        return std::make_pair(std::string("12 track marks converted to Route."),
                              std::string("Create Route from PastTrack"));
    };
    form.OnPastTrackToRoute();
    EXPECT_EQ(form.LoadedRows().size(), 1u);
    EXPECT_EQ(boxes.back(), "Create Route from PastTrack: 12 track marks converted to Route.");
    form.m_HomePosition = [](double* lat, double* lon) {
        *lat = 32.7;
        *lon = -79.9;
    };
    form.m_RunSearchRoutes = [](CDlgSearchRoutesForm& search) {
        EXPECT_DOUBLE_EQ(search.m_LastLat, 32.7);
        EXPECT_EQ(search.TracksText().rfind("Number of Rows = 31 (", 0), 0u);
        EXPECT_EQ(search.TurnMarksText(), "Number of TurnMarks = 62");
        search.m_Pattern = 2;
        EXPECT_EQ(search.TracksText(), "Number of Loops = 7.32");
        return true;
    };
    CRoute* made = form.OnCreateAutoRoutes();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_Name, "Search Circle (2026-03-05)");
    EXPECT_EQ(form.LoadedRows().size(), 2u);
    form.m_RunSearchRoutes = [](CDlgSearchRoutesForm& search) {
        search.m_Separation = 0;
        EXPECT_NE(search.Check(), "");
        return true;
    };
    EXPECT_EQ(form.OnCreateAutoRoutes(), nullptr);
    EXPECT_EQ(form.LoadedRows().size(), 2u);
}

TEST_F(AllRoutes, ARouteIsSavedToTheLeftUserCard) {
    cards.UseDemoCards();
    CRoute* route = Add("Solent Round");
    for (int i = 0; i < 10; ++i) route->AddTurnMark(50.7 + i * 0.01, -1.3, StrPrintf("TM%i", i));
    AllRoutesForm form(routes);
    std::vector<std::string> boxes;
    form.m_Tell = [&](const std::string& text, const std::string& caption) {
        boxes.push_back(caption + ": " + text);
    };
    form.Init();
    EXPECT_EQ(form.Button(1294).caption, "Save to Left UserCard");
    EXPECT_FALSE(form.Button(1294).enabled);  // until a route is chosen
    form.SelectLoaded({});
    EXPECT_FALSE(form.Button(1294).enabled);
    form.SelectLoaded({0});
    ASSERT_TRUE(form.Button(1294).enabled);

    EXPECT_EQ(form.OnSaveToUserCard(), 12);
    EXPECT_EQ(boxes,
              std::vector<std::string>{
                  "KVO Route Saved to UserCard: Route: Solent Round\n\n\t12 TurnMarks Saved"});
    CUserCardIO card;
    ASSERT_TRUE(card.SelectSlot(1));
    std::vector<std::string> names;
    DirContext dir;
    ASSERT_EQ(FS_OpenDir(nullptr, &dir), FS_OK);
    while (FS_ReadDir(&dir) == FS_OK) {
        if (dir.entry->type == 0) continue;
        char name[FS_FILE_NAME_DUZ];
        BuildFileName(name, dir.entry->name, dir.entry->type);
        names.push_back(name);
    }
    FS_CloseDir(&dir);
    EXPECT_EQ(names, (std::vector<std::string>{"HARBOURS.003", "SolentRo.004"}));

    // Saved twice: the card already has it, and says so.
    boxes.clear();
    EXPECT_EQ(form.OnSaveToUserCard(), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error using ORVANE UserCard: File already exists"});
}

}  // namespace
