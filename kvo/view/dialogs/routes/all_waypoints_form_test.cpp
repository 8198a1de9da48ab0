// The All Waypoints dialog's form: the file list's classification,
// duplicates, loading and unloading through the safe save, Save to File
// (names, the default file's own rows, older layouts), deletion, the
// buttons, the imports and exports, and the GPS list: capture one row a
// tick, sends one WPL every fifth tick at full precision, the saved list.

#include "kvo/view/dialogs/routes/all_waypoints_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/gps_test_link.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;
using kvo::testing::WriteFileText;

namespace {

// This fixture runs the form against a temporary data root, a waypoint list of its own and a test
// GPS hub, with no window. The form's Yes/No questions and OK boxes are replaced by lambdas that
// record the text, so a test reads `questions` and `boxes` to see what the user would have seen.
// The usual path is to write files into `folder`, call `Init`, pick a row by name and press the
// form's handlers, then check the rows, the shared list and the files on disk. `form` holds a
// reference to `list`, so `list` has to be declared before it.
struct AllWaypoints : ::testing::Test {
    // Each test is a program run of its own as the send's state goes.
    AllWaypoints() {
        // The send's tick counter, position and first-send flag live in a static that outlasts the
        // form. Without this reset the tick counts and the single column narrowing that a test
        // expects would depend on which tests ran before it.
        AllWaypointsForm::StartRunForTests();
        folder = data.Path("Waypoints");
        // `answer` is read when the question is asked, not when the lambda is made, so a test can
        // switch to No halfway through. Entries are stored as "caption: text", which is why a
        // finished send is found as "KVO: Wpt Tx finished".
        form.m_AskYesNo = [this](const std::string& text, const std::string& caption) {
            questions.push_back(caption + ": " + text);
            return answer;
        };
        form.m_Tell = [this](const std::string& text, const std::string& caption) {
            boxes.push_back(caption + ": " + text);
        };
    }
    ~AllWaypoints() override { AllWaypointsForm::StartRunForTests(); }
    // A waypoint file of the current layout with the waypoints at the
    // positions given.
    void WriteFile(const std::string& name, std::vector<std::pair<double, double>> positions) {
        // `made` owns the waypoints and `out` only points at them. Growth of `made` moves the
        // owning pointers and not the waypoints, so the addresses in `out` stay good until the
        // write returns.
        std::vector<std::unique_ptr<CWaypoint>> made;
        std::vector<CWaypoint*> out;
        int i = 0;
        for (auto [lat, lon] : positions) {
            made.push_back(std::make_unique<CWaypoint>());
            // Names are the file name and a number from 1, so the second waypoint of f.wpt is
            // "f.wpt-2". A test can tell from the name alone which file and place a waypoint came
            // from.
            made.back()->SetPosition(lat, lon, name + "-" + std::to_string(++i));
            out.push_back(made.back().get());
        }
        // ASSERT in a helper leaves only the helper: the test that called it is marked as failed
        // but goes on.
        ASSERT_TRUE(kvo::routes::WriteWaypointFile((folder / name).string(), out));
    }
    // The comparison is exact in case. Rows move whenever the folder is listed again, so tests ask
    // for the row afresh instead of keeping a number.
    int Row(const std::string& name) const {
        for (size_t i = 0; i < form.FileRows().size(); ++i)
            if (form.FileRows()[i].name == name) return int(i);
        return -1;
    }
    // For a missing name the -1 turns into a huge index, and `at` throws, so the test fails there
    // instead of reading outside the rows.
    const AllWaypointsForm::FileRow& FileRow(const std::string& name) const {
        return form.FileRows().at(size_t(Row(name)));
    }
    kvo::routes::testing::TempDataRoot data;
    kvo::routes::testing::CapturedMessages messages;
    kvo::routes::testing::GpsHub gps;
    fs::path folder;
    CWaypointList list;
    AllWaypointsForm form{list};
    bool answer = true;
    std::vector<std::string> questions, boxes;
};

// The text files differ in their first lines, so that "raw", "gpsu" and "tmq" can be told apart,
// while GPX and XML go by the extension. Upper-case .TXT and .XML count, and so does ".txt" inside
// old.txt.bak, but the mixed-case Mixed.Wpt is expected to be left out.
TEST_F(AllWaypoints, TheFileListClassifiesByNameAndFirstLines) {
    WriteFile("club.wpt", {{50, -1}});
    WriteFileText(folder / "plain.csv", "NAME,LAT,LON\n");
    WriteFileText(folder / "gpsu.txt", "Software name and version: x\nGPSU 4.2\n");
    WriteFileText(folder / "cplot.TXT", "TMQ CPLOT export\n");
    WriteFileText(folder / "old.txt.bak", "x\n");
    WriteFileText(folder / "track.gpx", "<gpx/>");
    WriteFileText(folder / "marks.XML", "<gpx/>");
    WriteFileText(folder / "Mixed.Wpt", "kVo.3\n");
    WriteFileText(folder / "photo.jpg", "");
    // A folder whose name would pass as a waypoint file: it must not get a row.
    fs::create_directories(folder / "sub.wpt");
    form.Init();
    struct Case {
        const char *name, *wpts, *loaded;
    } cases[] = {{"club.wpt", "-", "---"},     {"plain.csv", "??", "raw"},
                 {"gpsu.txt", "??", "gpsu"},   {"cplot.TXT", "??", "tmq"},
                 {"old.txt.bak", "??", "raw"}, {"track.gpx", "??", "gpx"},
                 {"marks.XML", "??", "xml"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(Row(c.name), 0);
        EXPECT_EQ(FileRow(c.name).wpts, c.wpts);
        EXPECT_EQ(FileRow(c.name).loaded, c.loaded);
    }
    // Seven rows and no more, which also rules out photo.jpg without naming it.
    EXPECT_EQ(form.FileRows().size(), std::size(cases));
    EXPECT_EQ(Row("Mixed.Wpt"), -1);
    EXPECT_EQ(Row("sub.wpt"), -1);
    // Nothing selected: load, unload and the exports are off.
    for (int id : {1323, 32784, 32785}) EXPECT_FALSE(form.Button(id).enabled) << id;
    EXPECT_EQ(form.Button(1323).caption, "Nothing selected");
    for (int id : {1308, 1309, 1314, 1315}) EXPECT_FALSE(form.Button(id).enabled) << id;
}

// The tolerance is tested in latitude and longitude separately. Against a.wpt's first waypoint,
// b's first is 1e-5 degrees off in latitude and b's third 1e-5 off in longitude, so both are
// marked. b's second is 2e-5 off a's second and stays unmarked.
TEST_F(AllWaypoints, LoadingMarksDuplicatesAt1e5DegreesButNot2e5) {
    WriteFile("a.wpt", {{50.0, -1.0}, {51.0, -2.0}});
    WriteFile("b.wpt", {{50.0 + 1e-5, -1.0}, {51.0, -2.0 + 2e-5}, {50.0, -1.0 - 1e-5}});
    form.Init();
    form.SelectFile(Row("a.wpt"));
    EXPECT_EQ(form.Button(1323).caption, "Load 'a.wpt'");
    form.OnLoadUnload();
    form.SelectFile(Row("b.wpt"));
    form.OnLoadUnload();
    EXPECT_EQ(FileRow("b.wpt").wpts, "3");
    EXPECT_EQ(FileRow("b.wpt").loaded, "yes");
    ASSERT_EQ(list.GetCount(), 5);
    // Load order is list order: entries 0 and 1 come from a.wpt and 2 to 4 from b.wpt. The
    // waypoint loaded first keeps 0; only the later one of a pair is marked.
    const int duplicate[] = {0, 0, 1, 0, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.All()[size_t(i)]->duplicate, duplicate[i]) << i;
    EXPECT_EQ(form.Button(1323).caption, "Unload 'b.wpt'");
    EXPECT_EQ(form.WaypointRows().size(), 3u);
}

// The unload is tried twice on the same selected row, first with the write blocked and then with
// the way clear, so the second half also shows that the failure left nothing half done.
TEST_F(AllWaypoints, UnloadingWritesTheFileAndMovesDefaultOnesOrKeepsAllLoadedOnFailure) {
    WriteFile("two.wpt", {{50, -1}, {51, -2}});
    form.Init();
    form.SelectFile(Row("two.wpt"));
    form.OnLoadUnload();
    // The two flags send the waypoints different ways on unloading: the first belongs to the
    // default file too and must stay loaded under it, the second must go.
    list.All()[0]->save_in_default = 1;
    list.All()[1]->save_in_default = 0;
    list.All()[1]->name = "renamed";
    // The file cannot be replaced (a folder stands in its place, which
    // stops root too): everything stays loaded and a box says why.
    fs::remove(folder / "two.wpt");
    // The inner folder keeps two.wpt from being empty, so a plain remove cannot clear it out of
    // the way either.
    fs::create_directories(folder / "two.wpt" / "inside");
    form.OnLoadUnload();
    EXPECT_EQ(FileRow("two.wpt").loaded, "yes");
    EXPECT_EQ(list.All()[1]->deleted, 0);
    EXPECT_EQ(list.All()[0]->source_file, "two.wpt");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("stay loaded"), std::string::npos) << boxes.back();
    fs::remove_all(folder / "two.wpt");
    form.OnLoadUnload();
    EXPECT_EQ(FileRow("two.wpt").wpts, "2");
    EXPECT_EQ(FileRow("two.wpt").loaded, "no");
    // The file on disk has both waypoints, yet only one leaves the list. The first is handed to
    // !default.wpt, and the second is marked deleted but stays in the list, so index 1 can still
    // be read.
    EXPECT_EQ(list.All()[0]->source_file, "!default.wpt");
    EXPECT_EQ(list.All()[0]->deleted, 0);
    EXPECT_EQ(list.All()[1]->deleted, 1);
    std::vector<std::unique_ptr<CWaypoint>> back;
    kvo::routes::ReadWaypointFile((folder / "two.wpt").string(), back);
    ASSERT_EQ(back.size(), 2u);
    // The name was changed only in memory, so finding it here proves that unloading wrote the
    // loaded waypoints out.
    EXPECT_EQ(back[1]->name, "renamed");
    // The view's next save keeps the unloaded file as it was written.
    list.SaveWaypointsToFiles();
    back.clear();
    kvo::routes::ReadWaypointFile((folder / "two.wpt").string(), back);
    EXPECT_EQ(back.size(), 2u);
}

// Rows 0 and 2 are deleted together. If the rows closed up after the first deletion, row 2 would
// by then mean the fourth waypoint, so the entries left alone are checked as well. Deletion only
// sets a flag: the list keeps its four entries while the rows shown drop to two.
TEST_F(AllWaypoints, DeletingTheFirstAndThirdRowsMarksExactlyThose) {
    WriteFile("f.wpt", {{50, -1}, {51, -1}, {52, -1}, {53, -1}});
    form.Init();
    form.SelectFile(Row("f.wpt"));
    form.OnLoadUnload();
    form.SelectWaypoints({0, 2});
    EXPECT_EQ(form.Button(1318).caption, "Delete Waypoints");
    form.OnDeleteWaypoints();
    EXPECT_EQ(list.All()[0]->deleted, 1);
    EXPECT_EQ(list.All()[1]->deleted, 0);
    EXPECT_EQ(list.All()[2]->deleted, 1);
    EXPECT_EQ(list.All()[3]->deleted, 0);
    EXPECT_EQ(form.WaypointRows().size(), 2u);
    EXPECT_EQ(form.Button(1318).caption, "Nothing selected");
}

// The name ends at the first character not allowed: "harbour/east" keeps "HARBOUR", and "/harbour"
// is cut at once and gives an empty name. An extension that was typed is not doubled, and the
// space, brackets and signs of the fourth case survive.
TEST_F(AllWaypoints, SaveToFileNamesByTable) {
    struct Case {
        const char *typed, *name;
    } cases[] = {{"harbour/east", "HARBOUR.WPT"},
                 {"/harbour", ""},
                 {"marks.wpt", "MARKS.WPT"},
                 {"My (2) ~$-_!", "MY (2) ~$-_!.WPT"},
                 {"Kø", "K.WPT"}};
    for (const Case& c : cases)
        EXPECT_EQ(AllWaypointsForm::SaveToFileName(c.typed), c.name) << c.typed;
}

TEST_F(AllWaypoints, SaveToFileTakesTheDefaultFilesOwnRowsAndRewritesAnOlderLayout) {
    // Another file's waypoints come first in the list.
    WriteFile("other.wpt", {{10, 10}, {11, 11}});
    WriteFile("!default.wpt", {{50, -1}, {51, -2}});
    // Loading other.wpt first puts the default file's waypoints at list entries 2 and 3, so a row
    // number and a list index differ.
    CWaypointsAll(&list).LoadWaypointFile(folder.string() + "/", "other.wpt");
    CWaypointsAll(&list).LoadWaypointFile(folder.string() + "/", "!default.wpt");
    // The stored name is upper case because "old" typed by the user becomes OLD.WPT. The first
    // line, "x.1", marks the older layout.
    WriteFileText(folder / "OLD.WPT",
                  "x.1\r\nOld one\r\n111000\r\n40.000000\r\n-70.000000\r\n0\r\n3\r\n255\r\n"
                  "40.0\r\nnote\r\n---\r\n");
    form.Init();
    form.SelectFile(Row("!default.wpt"));
    // Row 1 of the file shown is list entry 3. Taken wrongly as a list index it would save
    // "other.wpt-2", which the name check further down would catch.
    form.SelectWaypoints({1});
    EXPECT_EQ(form.SaveToFileQuestion().check, 1);
    // The box was ticked for this waypoint, and answering 0 clears its `save_in_default` flag as
    // well as saving it to the file.
    form.OnSaveToFile("old", 0);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("waypoints to Add to file"), std::string::npos) << questions[0];
    std::vector<std::unique_ptr<CWaypoint>> back;
    const auto r = kvo::routes::ReadWaypointFile((folder / "OLD.WPT").string(), back);
    // Adding to an older file rewrites it whole in the current layout: the old waypoint stays
    // first, the new one follows, and the file as it was is kept in "archived" with its version in
    // front of the name.
    EXPECT_EQ(r.version, "kVo.3");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->name, "Old one");
    EXPECT_EQ(back[1]->name, "!default.wpt-2");
    EXPECT_TRUE(fs::exists(folder / "archived" / "[x.1]OLD.WPT"));
    EXPECT_EQ(list.All()[3]->save_in_default, 0);
    // The name messages.
    form.OnSaveToFile("", 0);
    // Nothing typed and a name with nothing usable in it get different messages: "/x" is cut to an
    // empty name, but the user did type something.
    form.OnSaveToFile("/x", 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("No filename. Nothing done."), std::string::npos);
    EXPECT_NE(boxes[1].find("Filename not valid, please re-try."), std::string::npos);
    // A refused question writes nothing.
    answer = false;
    form.OnSaveToFile("fresh", 0);
    EXPECT_FALSE(fs::exists(folder / "FRESH.WPT"));
}

// The name has 41 characters, and the first 30 are "a-very-long-waypoint-file-name", followed by
// "..". Both the caption and the button show the short form, while the row is still found by the
// full name.
TEST_F(AllWaypoints, ALongNameIsCutTo30CharactersInTheCaptionAndButton) {
    const std::string name = "a-very-long-waypoint-file-name-indeed.wpt";
    WriteFile(name, {{50, -1}});
    form.Init();
    form.SelectFile(Row(name));
    EXPECT_EQ(form.WaypointsCaption(),
              "Loaded Waypoints from file:\n  '" + name.substr(0, 30) + "..'");
    EXPECT_EQ(form.Button(1323).caption, "Load '" + name.substr(0, 30) + "..'");
    form.OnShowAllWaypoints();
    EXPECT_EQ(form.WaypointsCaption(), "\nAll loaded Waypoints");
}

// The two imports end differently. A text list becomes a new waypoint file that is left unloaded,
// while a GPX file goes straight into the list under its new file name.
TEST_F(AllWaypoints, ATextListIsConvertedAndAGpxFileLoadedOrItSaysWhyNot) {
    WriteFileText(folder / "list.csv", "NAME,LAT,LON\nA,50,-1\nB,51,-2\n");
    WriteFileText(folder / "broken.gpx", "<gpx><wpt lat=\"1\"");
    WriteFileText(folder / "good.gpx",
                  "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                  "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"50.5\" "
                  "lon=\"-1.5\"><name>G</name></wpt></gpx>");
    form.Init();
    form.SelectFile(Row("list.csv"));
    // Two waypoints from three lines: the NAME,LAT,LON heading is not counted.
    EXPECT_EQ(FileRow("list001.wpt").wpts, "2");
    EXPECT_EQ(FileRow("list001.wpt").loaded, "no");
    EXPECT_EQ(list.GetCount(), 0) << "a converted list is not loaded";
    form.SelectFile(Row("broken.gpx"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find("could not be loaded"), std::string::npos) << boxes.back();
    // A file that cannot be read stays where it was, so the user can mend it and select it again.
    // Only a successful import moves the source into "archived".
    EXPECT_TRUE(fs::exists(folder / "broken.gpx"));
    form.SelectFile(Row("good.gpx"));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.All()[0]->source_file, "good001.wpt");
    EXPECT_NE(boxes.back().find("1 wpts loaded."), std::string::npos) << boxes.back();
    EXPECT_FALSE(fs::exists(folder / "good.gpx"));
    EXPECT_TRUE(fs::exists(folder / "archived" / "good.gpx"));
    EXPECT_EQ(form.WaypointRows().size(), 1u);
}

TEST_F(AllWaypoints, ExportsAskFirstAndReportTheCount) {
    WriteFile("club.wpt", {{50, -1}, {51, -2}});
    form.Init();
    // With no file selected the export ends in a box asking for one.
    form.OnExport(1);
    EXPECT_NE(boxes.back().find("Please select a file from the blue list"), std::string::npos);
    form.SelectFile(Row("club.wpt"));
    EXPECT_TRUE(form.Button(32785).enabled);
    form.OnExport(2);
    EXPECT_NE(questions.back().find("Export Waypoint file to XML (GPX format)"), std::string::npos);
    EXPECT_NE(boxes.back().find("2 waypoints have been exported"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder / "club001.gpx"));
    EXPECT_GE(Row("club.wpt"), 0);
    // From here each question is answered No, so the text export must stop before it writes
    // anything.
    answer = false;
    form.OnExport(1);
    EXPECT_FALSE(fs::exists(folder / "club001.txt"));
}

// ------------------------------------------------------------------- GPS

std::string Wpl(const std::string& lat, const std::string& lon, const std::string& name) {
    // Positions are degrees and minutes run together: "5030.000,N" is 50 degrees 30 minutes north,
    // and "00115.000,W" is 1 degree 15 minutes west.
    return hubtest::Sentence("GPWPL," + lat + "," + lon + "," + name);
}

TEST_F(AllWaypoints, CapturedWaypointsJoinTheListOneATickAndSaveAsAGpsFile) {
    form.Init();
    EXPECT_EQ(form.CaptureButtonCaption(), "Stop Capture");
    EXPECT_EQ(g_NMEA.m_bCaptureGpsWaypoints, 1);
    EXPECT_EQ(gps.Gps().Written(), std::vector<std::string>{"$PMGNCMD,WAYPOINT*71\r\n"});
    // All three sentences arrive before the first tick, so it is the timer, and not the arrival,
    // that limits the list to one new row a tick.
    g_NMEA.ReceiveText(Wpl("5030.000,N", "00115.000,W", "ASH"), 1);
    g_NMEA.ReceiveText(Wpl("5031.000,N", "00116.000,W", "BIRCH"), 1);
    g_NMEA.ReceiveText(Wpl("5032.000,N", "00117.000,W", "CEDAR"), 1);
    for (int tick = 1; tick <= 3; ++tick) {
        form.OnTimer();
        EXPECT_EQ(form.GpsRows().size(), size_t(tick));
        // The caption is made before the row is added, so it trails by one: [0] while the first
        // row appears. The extra tick after the loop finds nothing new and brings it to [3].
        EXPECT_EQ(form.GpsCaption(), "[" + std::to_string(tick - 1) + "] GPS Wpts");
    }
    form.OnTimer();
    EXPECT_EQ(form.GpsCaption(), "[3] GPS Wpts");
    EXPECT_EQ(form.GpsRows()[1].name, "2.BIRCH");
    form.OnStopCapture();
    EXPECT_EQ(form.CaptureButtonCaption(), "Re-Start Capture");
    // Saving is offered when the capture stops with more than one row; here there are three.
    EXPECT_TRUE(form.Button(1313).enabled);
    form.OnSaveGpsList();
    // The second save must take the next free name and not overwrite the first file.
    form.OnSaveGpsList();
    std::vector<std::string> saved;
    for (const auto& row : form.FileRows())
        if (row.name.rfind("GPS(", 0) == 0) saved.push_back(row.name);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0], saved[1]);
    std::vector<std::unique_ptr<CWaypoint>> back;
    kvo::routes::ReadWaypointFile((folder / saved[0]).string(), back);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2]->name, "3.CEDAR");
    // As the file keeps them: six decimals, not the list's four.
    EXPECT_NEAR(back[2]->lat, 50 + 32.0 / 60, 1e-6);
    // West is negative: 1 degree 17 minutes is -1.283333.
    EXPECT_NEAR(back[2]->lon, -(1 + 17.0 / 60), 1e-6);
    // Capture on again empties the list.
    form.OnStopCapture();
    EXPECT_TRUE(form.GpsRows().empty());
    EXPECT_FALSE(form.Button(1313).enabled);
}

TEST_F(AllWaypoints, SendingPutsOutOneWplEveryFifthTickFromTheFullPositions) {
    WriteFile("f.wpt", {{50.123456789, -1.987654321}, {51, -2}, {52, -3}, {53, -4}});
    form.Init();
    form.SelectFile(Row("f.wpt"));
    form.OnLoadUnload();
    // Two of the four rows are selected, so the selection is sent and not the selected file.
    form.SelectWaypoints({0, 1});
    // Drops the capture command written by `Init`, leaving only the WPL sentences to count.
    gps.Gps().Clear();
    std::vector<std::vector<int>> widths;
    form.m_SetGpsColumnWidths = [&](const std::vector<int>& w) { widths.push_back(w); };
    form.OnSendToGps();
    ASSERT_TRUE(form.Sending());
    EXPECT_EQ(form.CaptureButtonCaption(), "Cancel Send");
    ASSERT_EQ(form.GpsRows().size(), 2u);
    EXPECT_EQ(form.GpsRows()[0].name, "F.WPT-1");
    int ticks = 0;
    std::vector<int> sentAt;
    // Notes the tick at which the written output grew. The limit of 100 ends the loop if a send
    // never finishes.
    while (form.Sending() && ticks < 100) {
        form.OnTimer();
        ++ticks;
        if (gps.Gps().Written().size() > sentAt.size()) sentAt.push_back(ticks);
    }
    ASSERT_EQ(sentAt.size(), 2u);
    EXPECT_EQ(sentAt[1] - sentAt[0], 5);
    const auto written = gps.Gps().Written();
    // 50° 7.407' N: the position's minutes to a thousandth, not 50.1235°.
    EXPECT_EQ(written[0].substr(0, 32), "$GPWPL,5007.407,N,00159.259,W,F.") << written[0];
    EXPECT_EQ(form.GpsRows()[1].txt, "Tx");
    EXPECT_EQ(form.GpsCaption(), "[2/2] Wpts");
    EXPECT_EQ(boxes.back(), "KVO: Wpt Tx finished");
    EXPECT_EQ(form.CaptureButtonCaption(), "Re-Start Capture");
    // `Init` had the capture on; a finished send leaves it off.
    EXPECT_EQ(g_NMEA.m_bCaptureGpsWaypoints, 0);
    // The run's first send narrowed the list's columns; the next leaves them.
    EXPECT_EQ(widths, (std::vector<std::vector<int>>{{55, 74, 79, 0, 27, 0, 0}}));
    // Two rows need ten ticks, so twenty are enough to see the second send through.
    form.OnSendToGps();
    for (int i = 0; i < 20 && form.Sending(); ++i) form.OnTimer();
    EXPECT_EQ(widths.size(), 1u);
}

TEST_F(AllWaypoints, SendingNeedsAnOpenPortAndTheGpsOutput) {
    WriteFile("f.wpt", {{50, -1}});
    form.Init();
    form.SelectFile(Row("f.wpt"));
    gps.Gps().SetOpen(false);
    // Retry looks at the port again and finds it still closed, and Abort then gives up. An empty
    // vector afterwards shows that the question came exactly twice.
    std::vector<int> answers = {kvo::view::kResultRetry, kvo::view::kResultAbort};
    form.m_AbortRetryIgnore = [&](const std::string& text, const std::string& caption) {
        EXPECT_EQ(text, "No COM port is open.");
        EXPECT_EQ(caption, "GPS COM Port Not Configured");
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    form.OnSendToGps();
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(form.Sending());
    gps.Gps().SetOpen(true);
    // The port is open now but the GPS output is off, which is refused with a message of its own.
    g_NMEA.m_bGps = 0;
    form.OnSendToGps();
    EXPECT_NE(boxes.back().find("Enable and configure a GPS Port for output."), std::string::npos);
    EXPECT_FALSE(form.Sending());
    // The whole file, as it is on the disk, loaded or not.
    g_NMEA.m_bGps = 1;
    form.OnSendToGps();
    EXPECT_TRUE(form.Sending());
    EXPECT_EQ(form.GpsRows().size(), 1u);
    form.OnStopCapture();
    EXPECT_FALSE(form.Sending());
    EXPECT_EQ(form.CaptureButtonCaption(), "Re-Start Capture");
}

}  // namespace
