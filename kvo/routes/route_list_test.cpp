// The route list: naming, deletion and its question, the active route, the
// route box, saving everything, the load loop and the zoom boxes.

#include "kvo/routes/route_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/text_lines.h"

namespace fs = std::filesystem;

namespace {

using kvo::routes::testing::kFifthOfMarch;

// Each test gets its own temporary data root, so the route files one test writes cannot take names
// or file paths in the next.
struct RouteListTest : ::testing::Test {
    // g_NavTools is global and outlives a test: a voyage name left set would turn an expected
    // "Route_0001" into "Bermuda_0001".
    void SetUp() override { g_NavTools.Voyage.clear(); }
    kvo::routes::testing::TempDataRoot data;
    // Initialised from `data`, so it must stay declared after it: members are built in declaration
    // order.
    fs::path root = data.Path();
};

TEST_F(RouteListTest, NewNamesCountOnPastLoadedRoutesAndFiles) {
    CRouteList list;
    EXPECT_EQ(list.AddNewRoute(0, 0, "")->m_Name, "Route_0001 (2026-03-05)");
    CRoute* second = list.AddNewRoute(0, 0, "");
    EXPECT_EQ(list.AddNewRoute(0, 0, "")->m_Name, "Route_0003 (2026-03-05)");
    // Routes 0001 and 0003 remain. Numbering starts at the count plus one, so the gap at 0002 is
    // not filled again.
    list.DeleteRoute(second, 1);
    // Two routes loaded: the count gives 0003, which a loaded route has.
    EXPECT_EQ(list.AddNewRoute(0, 0, "")->m_Name, "Route_0004 (2026-03-05)");
    // This name exists only on disk, not in the list. The temporary stream closes at the end of
    // the statement, so the file is complete before the next name is proposed.
    std::ofstream(root / "Routes" / "Route_0005 (2026-03-05).rte") << "kVo.4\n";
    g_NavTools.Voyage = "Bermuda";
    // Three routes are loaded, so the search starts at 4. No name with this voyage prefix is
    // taken, and 0004 is free at once.
    EXPECT_EQ(list.ProposeRouteName(), "Bermuda_0004 (2026-03-05)");
    g_NavTools.Voyage.clear();
    // The same start at 4, since proposing a name adds no route: 0004 belongs to a loaded route,
    // 0005 to the file, and 0006 is the first one free.
    EXPECT_EQ(list.ProposeRouteName(), "Route_0006 (2026-03-05)");
    CRoute* r = list.GetFirstRoute();
    EXPECT_EQ(r->m_Colour, 16711680u);
    EXPECT_EQ(r->m_Width, 2);
    EXPECT_FLOAT_EQ(r->m_XteGuideDistance, 20.0f);
    EXPECT_EQ(r->m_PlannedDeparture, kFifthOfMarch);
}

TEST_F(RouteListTest, DeletingTheActiveRouteAsksUnlessQuiet) {
    CRouteList list;
    int asked = 0;
    bool answer = false;
    // `answer` stays false throughout, so a deletion that succeeds below cannot have come from a
    // Yes.
    list.m_Ask = [&](const std::string& text, const std::string& caption) {
        ++asked;
        EXPECT_EQ(caption, "Route deletion question");
        EXPECT_EQ(text, "This route is your active route...\n\nContinue?");
        return answer;
    };
    CRoute* a = list.AddNewRoute(0, 0, "A");
    a->AddTurnMark(32.7, -79.9, "Start");
    EXPECT_EQ(list.SetActiveRoute(a, 0), 1);
    CRoute* b = list.AddNewRoute(0, 0, "B");
    EXPECT_EQ(list.SetActiveRoute(b, 0), 0) << "another route is active";
    EXPECT_EQ(list.DeleteRoute(a, 0), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.GetActiveRoute(), a);
    // Quiet skips the question even for the active route, and the list must drop its active
    // pointer along with the route.
    EXPECT_EQ(list.DeleteRoute(a, 1), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(list.GetActiveRoute(), nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    // The list owned the route, so `a` now points to a destroyed object. DeleteRoute may only
    // compare the address with its entries and must not read through it.
    EXPECT_EQ(list.DeleteRoute(a, 1), 0) << "no longer in the list";
}

TEST_F(RouteListTest, TheRouteBoxFollowsTheListAndKeepsTheFirstOfTwoEqualNames) {
    // Declared before the list and so destroyed after it: the list keeps only a raw pointer to the
    // box.
    RouteComboModel box;
    CRouteList list;
    list.m_pCombo = &box;
    // Puts in the first line while the list is still empty. Each route added later appends its own
    // line, which makes three with the two below.
    list.FillRouteCombo();
    CRoute* a = list.AddNewRoute(0, 0, "Harbour");
    CRoute* b = list.AddNewRoute(0, 0, "harbour");
    ASSERT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetText(0), "Select a route for editing...");
    list.SetSelectedRoute(a);
    EXPECT_EQ(box.GetCurSel(), 1);
    list.SetSelectedRoute(b);
    EXPECT_EQ(box.GetCurSel(), 1) << "the first matching line is another route's";
    list.SetSelectedRoute(nullptr);
    EXPECT_EQ(box.GetCurSel(), 0);
    // No question hook is set, and an empty one answers No. The deletion still succeeds because
    // `a` is not the active route and nothing is asked.
    EXPECT_EQ(list.DeleteRoute(a, 0), 1);
    EXPECT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetItemData(1), b);
    EXPECT_EQ(list.RemoveAll(0, 1), 1);
    EXPECT_EQ(box.GetCount(), 2) << "quiet removal leaves the box alone";
}

// A deleted route's line goes whatever name the box shows for it: a line
// left behind would hand the editor a route that is gone.
TEST_F(RouteListTest, ADeletedRouteTakesItsOwnLineAndNoOther) {
    RouteComboModel box;
    CRouteList list;
    list.m_pCombo = &box;
    list.FillRouteCombo();
    CRoute* a = list.AddNewRoute(0, 0, "Harbour");
    CRoute* b = list.AddNewRoute(0, 0, "harbour");
    CRoute* c = list.AddNewRoute(0, 0, "Bay");
    // The box still shows "Bay", so a search for the new name would find no line to remove.
    c->m_Name = "Renamed Bay";  // renamed after its line was added
    list.SetSelectedRoute(a);
    EXPECT_EQ(list.DeleteRoute(b, 0), 1);
    EXPECT_EQ(list.DeleteRoute(c, 0), 1);
    ASSERT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetItemData(1), a);
    // The removed lines were 2 and 3, both below the selected one, so its index does not shift.
    EXPECT_EQ(box.GetCurSel(), 1) << "the shown line stays";
    EXPECT_EQ(list.DeleteRoute(a, 0), 1);
    EXPECT_EQ(box.GetCount(), 1);
    EXPECT_EQ(box.GetCurSel(), 0) << "the first line, not none";
}

TEST_F(RouteListTest, RemoveAllSavesEveryRouteToItsFile) {
    CRouteList list;
    for (const char* name : {"North Channel", "Ashley River"}) {
        CRoute* r = list.AddNewRoute(0, 0, name);
        r->AddTurnMark(32.75, -79.92, "Start");
        r->AddTurnMark(32.78, -79.95, "TP-1");
    }
    // Selects a route so that the null check after RemoveAll proves the pointer was cleared rather
    // than never set.
    list.SetSelectedRoute(list.GetFirstRoute());
    EXPECT_EQ(list.RemoveAll(1, 1), 2);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedRoute(), nullptr);
    EXPECT_TRUE(fs::exists(root / "Routes" / "North Channel.rte"));
    EXPECT_TRUE(fs::exists(root / "Routes" / "Ashley River.rte"));
    // A fresh list shares nothing with the first, so the name and marks checked here can only come
    // from the file.
    CRouteList again;
    CRoute* read = again.LoadRouteFile((root / "Routes" / "Ashley River.rte").string());
    EXPECT_EQ(read->m_Name, "Ashley River");
    EXPECT_EQ(read->GetTurnMarkCount(), 2);
}

TEST_F(RouteListTest, TheLoadLoopRetitlesItselfAfterEachFile) {
    CRouteList list;
    CRoute* r = list.AddNewRoute(0, 0, "Wando");
    r->AddTurnMark(32.8, -79.9, "Start");
    list.SaveAllRoutes();
    std::vector<std::string> titles;
    int shown = 0;
    // Hands out the same file three times, then an empty path, which means Cancel and ends the
    // loop. That makes four titles for three loads.
    list.m_ChooseFile = [&](const RouteFileChoice& choice) {
        titles.push_back(choice.title);
        EXPECT_EQ(choice.file_name, choice.folder + "/*.rte");
        return ++shown <= 3 ? (root / "Routes" / "Wando.rte").string() : std::string();
    };
    EXPECT_EQ(list.SaveOrLoadRoutes(false), 3);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], "Select a Route File...");
    EXPECT_EQ(titles[1], "[1] Open another Route File?");
    EXPECT_EQ(titles[2], "[2] Open another Route File?");
    // One route made here plus three loaded: loading a file again adds another route instead of
    // returning the one already there.
    EXPECT_EQ(list.GetCount(), 4);
}

// A route file that cannot be read gives an empty route tied to no file, so
// the autosave never writes that empty route over the sailor's file.
TEST_F(RouteListTest, AnUnreadableRouteFileIsNeverOverwrittenByTheAutosave) {
    // A folder anyone may write in, holding a file of another user.
    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    // Write access to the folder can be enough to replace a file in it, so the file's own
    // permissions alone would not stop a save.
    fs::permissions(shared, fs::perms::all);
    // Another user needs execute permission on the root to pass through it to the shared folder.
    fs::permissions(root, fs::perms::others_exec, fs::perm_options::add);
    const fs::path passage = shared / "Passage.rte";
    fs::copy_file(kvo::testing::SourceDir() / "kvo/routes/testdata/route_v4.rte", passage);
    const std::string before = kvo::testing::ReadFileText(passage);
    const fs::path folderNamedAsRoute = root / "Routes" / "Folder.rte";
    fs::create_directories(folderNamedAsRoute);

    for (const fs::path& path : {passage, folderNamedAsRoute}) {
        EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(path, [&] {
            CRouteList list;
            CRoute* route = list.LoadRouteFile(path.string());
            // Taken before the autosave, so it shows the state that reading left and not one a
            // save could have changed.
            const bool untied = route && route->m_FilePath.empty() && list.GetCount() == 1;
            list.SaveOrLoadRoutes(true);
            return untied;
        })) << path;
    }
    EXPECT_EQ(kvo::testing::ReadFileText(passage), before);
    EXPECT_TRUE(fs::is_directory(folderNamedAsRoute));
}

// The autosave keeps the name the sailor gave a loaded route: it writes the
// route beside its file under that name, as saving at close does.
TEST_F(RouteListTest, TheAutosaveKeepsALoadedRoutesNewName) {
    CRouteList first;
    CRoute* made = first.AddNewRoute(0, 0, "Passage");
    made->AddTurnMark(-35.3, 174.1, "Opua");
    made->AddTurnMark(-21.1, -175.2, "Nuku'alofa");
    first.SaveAllRoutes();
    const fs::path file = root / "Routes" / "Passage.rte";
    const std::string saved = kvo::testing::ReadFileText(file);

    CRouteList list;
    CRoute* route = list.LoadRouteFile(file.string());
    route->m_Name = "Passage to Tonga";
    list.SaveOrLoadRoutes(true);
    EXPECT_EQ(route->m_Name, "Passage to Tonga");
    // Saving under the new name does not retie the route: its path still names the file it was
    // read from.
    EXPECT_EQ(route->m_FilePath, file.string());
    CRouteList again;
    CRoute* read = again.LoadRouteFile((root / "Routes" / "Passage to Tonga.rte").string());
    EXPECT_EQ(read->m_Name, "Passage to Tonga");
    EXPECT_EQ(read->GetTurnMarkCount(), 2);
    EXPECT_EQ(kvo::testing::ReadFileText(file), saved) << "the old file stays as it was";
}

// Two loaded routes of one name would write one file, the later save over
// the earlier: the second copy of a file loaded twice, or the second new
// route given a name already used, saves under a name of its own.
TEST_F(RouteListTest, TwoRoutesOfOneNameNeverWriteOneFile) {
    const fs::path passage = root / "Routes" / "Passage.rte";
    {
        // The inner scope ends this list before the file is loaded, leaving only the file on disk.
        CRouteList first;
        CRoute* made = first.AddNewRoute(0, 0, "Passage");
        made->AddTurnMark(-35.3, 174.1, "Opua");
        made->AddTurnMark(-21.1, -175.2, "Nuku'alofa");
        first.SaveAllRoutes();
    }
    CRouteList list;
    CRoute* edited = list.LoadRouteFile(passage.string());
    // Load order decides who keeps the name: the first route stays "Passage", and the second is
    // renamed on loading because it would save to the same file.
    CRoute* copy = list.LoadRouteFile(passage.string());
    EXPECT_EQ(edited->m_Name, "Passage");
    EXPECT_NE(kvo::routes::ToLower(copy->m_Name), "passage");
    // Only the first copy gets a third mark, so counts of 3 and 2 tell which route wrote which
    // file.
    edited->AddTurnMark(-18.6, -173.9, "Neiafu");

    CRoute* harbour = list.AddNewRoute(0, 0, "Harbour");
    harbour->AddTurnMark(32.75, -79.92, "Inner");
    // AddNewRoute takes a name already in use. The clash is settled when saving, where this second
    // route gets a generated name.
    CRoute* second = list.AddNewRoute(0, 0, "Harbour");
    second->AddTurnMark(32.70, -79.85, "Outer");
    second->AddTurnMark(32.68, -79.80, "Sea buoy");
    list.SaveOrLoadRoutes(true);

    auto marksIn = [](const fs::path& file) {
        CRouteList reader;
        return reader.LoadRouteFile(file.string())->GetTurnMarkCount();
    };
    EXPECT_EQ(marksIn(passage), 3) << "the edited copy owns the file it was read from";
    EXPECT_EQ(marksIn(root / "Routes" / (copy->m_Name + ".rte")), 2);
    EXPECT_EQ(marksIn(root / "Routes" / "Harbour.rte"), 1);
    EXPECT_NE(kvo::routes::ToLower(second->m_Name), "harbour");
    EXPECT_EQ(marksIn(root / "Routes" / (second->m_Name + ".rte")), 2);
}

// The autosave runs every minute: a route that did not change since it was
// read or written leaves its file and the archive alone.
TEST_F(RouteListTest, TheAutosaveOfAnUnchangedRouteWritesAndArchivesNothing) {
    const fs::path archived = root / "Routes" / "archived";
    auto archiveCopies = [&] {
        // With an error code, a missing archive folder gives the end iterator instead of an
        // exception, so it counts as zero copies.
        std::error_code ec;
        return std::distance(fs::directory_iterator(archived, ec), fs::directory_iterator());
    };
    CRouteList list;
    CRoute* route = list.AddNewRoute(0, 0, "Wando");
    route->AddTurnMark(32.8, -79.9, "Start");
    // The first round writes a new file with nothing to replace, and the other 119 find no change.
    for (int i = 0; i < 120; ++i) list.SaveOrLoadRoutes(true);
    EXPECT_EQ(archiveCopies(), 0);
    route->AddTurnMark(32.9, -79.8, "Cainhoy");
    for (int i = 0; i < 5; ++i) list.SaveOrLoadRoutes(true);
    EXPECT_EQ(archiveCopies(), 1) << "one change, one copy of what it replaced";

    CRouteList reloaded;
    reloaded.LoadRouteFile((root / "Routes" / "Wando.rte").string());
    reloaded.SaveOrLoadRoutes(true);
    // Removing with save must also see that the route is unchanged since it was read, or a second
    // copy would appear in the archive.
    reloaded.RemoveAll(1, 1);
    EXPECT_EQ(archiveCopies(), 1);
    // The route in `list` has not changed since its last write, so the save must also notice that
    // the file is missing.
    fs::remove(root / "Routes" / "Wando.rte");
    list.SaveOrLoadRoutes(true);
    EXPECT_TRUE(fs::exists(root / "Routes" / "Wando.rte")) << "a file taken away is written again";
}

// A file far beyond any route file (sparse here) is refused with a message
// and never written over.
TEST_F(RouteListTest, ARouteFileFarBeyondAnyRealOneIsRefusedAndKept) {
    const fs::path file = root / "Routes" / "Passage.rte";
    std::ofstream(file) << "kVo.4\nPassage\n";
    // 100 shifted left by 20 is 104,857,600 bytes, the "100 MB" the message is expected to name.
    fs::resize_file(file, std::uintmax_t(100) << 20);
    kvo::routes::testing::CapturedMessages messages;
    CRouteList list;
    int read = 0;
    list.LoadRouteFile(file.string(), &read);
    EXPECT_LT(read, 0);
    EXPECT_TRUE(messages.Contains("Route file " + file.string() + " could not be read (100 MB"));
    list.SaveOrLoadRoutes(true);
    // An empty route written over the file would have shrunk it, so the unchanged size shows it
    // was left alone.
    EXPECT_EQ(fs::file_size(file), std::uintmax_t(100) << 20);
}

TEST_F(RouteListTest, ZoomBoxesSpanTheAntimeridian) {
    CRouteList list;
    std::vector<double> got;
    list.m_ZoomToArea = [&](double lon1, double lon2, double lat1, double lat2) {
        got = {lon1, lon2, lat1, lat2};
    };
    CRoute* east = list.AddNewRoute(0, 0, "E");
    east->AddTurnMark(-17.0, 178.0, "a");
    east->AddTurnMark(-18.0, 179.5, "b");
    CRoute* west = list.AddNewRoute(0, 0, "W");
    west->AddTurnMark(-16.0, -179.0, "c");
    west->AddTurnMark(-19.0, -178.0, "d");
    list.ZoomToAllRoutes();
    // Stops the test here if the zoom hook was never called, before the empty vector is indexed.
    ASSERT_EQ(got.size(), 4u);
    // The marks run from 178 to 179.5 and from -179 to -178. Plain minimum and maximum would give
    // a box 358.5 degrees wide, while going east from 178 to -178 takes only 4. A first longitude
    // greater than the second therefore means the box crosses the antimeridian.
    EXPECT_DOUBLE_EQ(got[0], 178.0);
    EXPECT_DOUBLE_EQ(got[1], -178.0);
    // The northern edge comes from one route and the southern from the same one, -16 and -19, and
    // north is passed first.
    EXPECT_DOUBLE_EQ(got[2], -16.0);
    EXPECT_DOUBLE_EQ(got[3], -19.0);
}

}  // namespace
