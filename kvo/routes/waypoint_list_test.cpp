// The chart view's waypoint list: loading "!default.wpt" with a bad record,
// saving every file whole, the zone watch at exactly the radius, the zone
// alarm reports and the waypoint from the GPS.

#include "kvo/routes/waypoint_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kvo/hub/hub.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/gpx_file.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"

namespace fs = std::filesystem;
using kvo::routes::testing::CapturedMessages;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Record(const std::string& name, const std::string& lat, const std::string& lon) {
    return name + "\r\n101000000001\r\n" + lat + "\r\n" + lon +
           "\r\n1700000000\r\n0\r\n0\r\n3\r\n0\r\n16711680\r\n40.0\r\n300.0\r\n\r\nnote\r\n---\r\n";
}

struct WaypointListTest : ::testing::Test {
    kvo::routes::testing::TempDataRoot data;
    fs::path folder = data.Path("Waypoints");
    CWaypointList list;
};

TEST_F(WaypointListTest, LoadingSkipsABadRecordNamesItAndReadsOn) {
    CapturedMessages messages;
    std::ofstream(folder / "!default.wpt", std::ios::binary)
        << "kVo.3\r\n"
        << Record("Fort Sumter", "32.752", "-79.875") << Record("Broken", "north", "-79.9")
        << Record("Castle Pinckney", "32.773", "-79.911") << Record("Twin", "32.752", "-79.875");
    EXPECT_EQ(list.SaveOrLoadWaypoints(false), 3);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_TRUE(messages.Contains("!default.wpt")) << "the file is named";
    EXPECT_TRUE(messages.Contains("line")) << "and the line";
    CWaypoint* first = list.GetWaypointAt(0);
    EXPECT_EQ(first->source_file, "!default.wpt");
    EXPECT_EQ(first->save_in_default, 1);
    EXPECT_EQ(list.GetWaypointAt(2)->duplicate, 1) << "exactly on Fort Sumter";
    EXPECT_EQ(list.GetWaypointAt(1)->duplicate, 0);
}

TEST_F(WaypointListTest, SavingRewritesEachNamedFileAndCountsFilesAndWaypoints) {
    CWaypoint* a = list.AddWaypoint(32.75, -79.87, "Harbour A");
    a->source_file = "Harbour.wpt";
    a->save_in_default = 0;
    CWaypoint* b = list.AddWaypoint(32.76, -79.88, "Harbour B");
    b->source_file = "Harbour.wpt";
    b->save_in_default = 1;
    CWaypoint* gps = list.AddGpsWaypoint(32.77, -79.89, "GPS 1");
    ASSERT_NE(gps, nullptr);
    CWaypoint* gone = list.AddWaypoint(32.78, -79.90, "Deleted");
    gone->deleted = 1;
    CapturedMessages messages;
    EXPECT_EQ(list.SaveWaypointsToFiles(true), 2 * 10000 + 2);
    const std::string harbour = Slurp(folder / "Harbour.wpt");
    EXPECT_EQ(harbour.rfind("kVo.3\r\nHarbour A\r\n", 0), 0u) << harbour;
    EXPECT_NE(harbour.find("Harbour B"), std::string::npos);
    const std::string def = Slurp(folder / "!default.wpt");
    EXPECT_NE(def.find("Harbour B"), std::string::npos);
    EXPECT_EQ(def.find("Harbour A"), std::string::npos);
    EXPECT_EQ(def.find("Deleted"), std::string::npos);
    EXPECT_TRUE(messages.Contains("GPS 1")) << "a waypoint of no file is listed at close";

    // Read back, the records are the same bytes.
    CWaypointList again;
    EXPECT_EQ(CWaypointsAll(&again).LoadWaypointFile(folder.string() + "/", "Harbour.wpt"), 2);
    EXPECT_EQ(again.GetWaypointAt(1)->name, "Harbour B");
}

TEST_F(WaypointListTest, AGpxFileTheWaypointsWereImportedFromIsKeptBeforeTheyAreSavedUnderItsName) {
    const std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">"
        "<wpt lat=\"32.75\" lon=\"-79.87\"><name>Fort</name></wpt>"
        "<trk><name>Kept track</name></trk></gpx>\n";
    { std::ofstream(folder / "Trip.gpx", std::ios::binary) << gpx; }
    std::vector<std::unique_ptr<CWaypoint>> imported;
    ASSERT_EQ(kvo::routes::ImportGpxFile((folder / "Trip.gpx").string(), imported).read, 1);
    CWaypoint* fort = list.AddWaypoint(imported[0]->lat, imported[0]->lon, "Fort");
    fort->source_file = imported[0]->source_file;
    fort->save_in_default = 0;
    CapturedMessages messages;
    list.SaveWaypointsToFiles(false);
    EXPECT_EQ(Slurp(folder / "Trip.gpx.bak"), gpx) << "the GPX file, track and all";
    EXPECT_EQ(Slurp(folder / "Trip.gpx").rfind("kVo.3\r\nFort\r\n", 0), 0u);
    EXPECT_TRUE(messages.Contains("Trip.gpx.bak"));

    // Once the file is a waypoint file, a later save keeps no more copies.
    list.SaveWaypointsToFiles(false);
    EXPECT_FALSE(fs::exists(folder / "Trip.gpx.bak2"));
}

TEST_F(WaypointListTest, AFileThatCannotBeWrittenIsReportedAndTheOthersAreSaved) {
    CWaypoint* a = list.AddWaypoint(32.75, -79.87, "A");
    a->source_file = "Locked.wpt";
    list.AddWaypoint(32.76, -79.88, "B")->source_file = "";
    fs::create_directories(folder / "Locked.wpt");  // a folder where the file should go
    CapturedMessages messages;
    EXPECT_EQ(list.SaveWaypointsToFiles(), 10000 + 1);
    EXPECT_TRUE(messages.Contains("Locked.wpt"));
    EXPECT_NE(Slurp(folder / "!default.wpt").find("\r\nB\r\n"), std::string::npos);
}

// Deleting every waypoint of a file empties that file, and its copies in
// "!default.wpt" go with it: they never come back at the next start.
TEST_F(WaypointListTest, DeletingTheLastWaypointsOfAFileEmptiesIt) {
    std::ofstream(folder / "Anchorages.wpt", std::ios::binary)
        << "kVo.3\r\n"
        << Record("Deep Bay", "-35.2", "174.1") << Record("Oneroa", "-35.3", "174.2");
    std::ofstream(folder / "!default.wpt", std::ios::binary) << "kVo.3\r\n"
                                                             << Record("Home", "-36.8", "174.7");
    CWaypointsAll loader(&list);
    ASSERT_EQ(loader.LoadWaypointFile(folder.string() + "/", "Anchorages.wpt"), 2);
    ASSERT_EQ(loader.LoadWaypointFile(folder.string() + "/", "!default.wpt"), 1);
    list.GetWaypointAt(0)->save_in_default = 1;
    ASSERT_EQ(list.SaveWaypointsToFiles(), 2 * 10000 + 3);
    ASSERT_NE(Slurp(folder / "!default.wpt").find("Deep Bay"), std::string::npos);

    list.GetWaypointAt(0)->deleted = 1;
    list.GetWaypointAt(1)->deleted = 1;
    EXPECT_EQ(list.SaveWaypointsToFiles(), 2 * 10000 + 1);
    EXPECT_EQ(Slurp(folder / "Anchorages.wpt"), "kVo.3\r\n");
    const std::string def = Slurp(folder / "!default.wpt");
    EXPECT_EQ(def.find("Deep Bay"), std::string::npos);
    EXPECT_NE(def.find("Home"), std::string::npos);
}

// A file is saved under the name it has on the disk, whatever characters
// that name holds; only a name that would lead out of the folder is refused.
TEST_F(WaypointListTest, AFileIsSavedUnderItsOwnNameAndNeverOutsideItsFolder) {
    const std::string odd = "Bay of Islands: anchorages?.wpt";
    std::ofstream(folder / odd, std::ios::binary) << "kVo.3\r\n"
                                                  << Record("Roberton", "-35.2", "174.1");
    ASSERT_EQ(CWaypointsAll(&list).LoadWaypointFile(folder.string() + "/", odd), 1);
    list.GetWaypointAt(0)->name = "Roberton Island";
    CWaypoint* escaping = list.AddWaypoint(-35.3, 174.2, "Escaping");
    escaping->source_file = "../outside.wpt";
    CapturedMessages messages;
    EXPECT_EQ(list.SaveWaypointsToFiles(true), 10000 + 1);
    EXPECT_NE(Slurp(folder / odd).find("Roberton Island"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no second file of a cleaned name";
    EXPECT_FALSE(fs::exists(data.Path("outside.wpt")));
    EXPECT_TRUE(messages.Contains("Escaping")) << "listed as saved nowhere";
}

// "!default.wpt" there but unreadable at the start reads no waypoint; the
// save must not replace the sailor's waypoints with the ones added since.
TEST_F(WaypointListTest, AFileThatCouldNotBeReadIsNeverSavedOver) {
    const fs::path file = folder / "!default.wpt";
    std::ofstream(file, std::ios::binary) << "kVo.3\r\n"
                                          << Record("Fort Sumter", "32.752", "-79.875")
                                          << Record("Castle Pinckney", "32.773", "-79.911");
    const std::string before = Slurp(file);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(data.Path(), fs::perms::others_exec, fs::perm_options::add);
    CapturedMessages messages;
    EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(file, [&] {
        const bool none = list.SaveOrLoadWaypoints(false) == 0;
        list.AddWaypoint(32.70, -79.80, "New mark")->save_in_default = 1;
        list.SaveOrLoadWaypoints(true);
        list.SaveOrLoadWaypoints(true, true);
        return none;
    }));
    EXPECT_EQ(Slurp(file), before);
    int said = 0;
    for (const auto& line : messages.lines) said += line.find("!default.wpt") != std::string::npos;
    EXPECT_EQ(said, 1) << "said once, not at every save";

    // Read at last, it is saved to again.
    list.DeleteAllWaypoints();
    EXPECT_EQ(list.SaveOrLoadWaypoints(false), 2);
    list.AddWaypoint(32.70, -79.80, "New mark")->save_in_default = 1;
    list.SaveOrLoadWaypoints(true);
    EXPECT_NE(Slurp(file).find("New mark"), std::string::npos);
}

// A file far beyond any waypoint file (a wrong or damaged one) in place of
// "!default.wpt": the start neither reads it into the memory nor copies it,
// and the save leaves it as it is.
TEST_F(WaypointListTest, AFileFarBeyondAnyWaypointFileIsRefusedAndKept) {
    const fs::path file = folder / "!default.wpt";
    std::ofstream(file, std::ios::binary) << "kVo.2\r\n";
    fs::resize_file(file, std::uintmax_t(100) << 20);  // sparse: no disk space taken
    CapturedMessages messages;
    EXPECT_EQ(list.SaveOrLoadWaypoints(false), 0);
    EXPECT_TRUE(messages.Contains("!default.wpt could not be read (100 MB, far beyond"))
        << (messages.lines.empty() ? "" : messages.lines[0]);
    list.AddWaypoint(32.70, -79.80, "New mark")->save_in_default = 1;
    list.SaveOrLoadWaypoints(true, true);
    EXPECT_EQ(fs::file_size(file), std::uintmax_t(100) << 20);
    EXPECT_FALSE(fs::exists(folder / "archived"));
    kvo::routes::ForgetUnreadFile(file.string());
}

// A damaged file of many bad records, one of them a line of 100 KB: the
// panel gets the first ones, quoted shortly, and one line for the rest.
TEST_F(WaypointListTest, ManyBadRecordsAreToldShortlyAndOnlyTheFirstFifty) {
    std::string text = "kVo.3\r\n" + Record("Huge", std::string(100000, '9') + "x", "-79.9");
    for (int i = 0; i < 100; ++i) text += Record("Bad " + std::to_string(i), "north", "-79.9");
    text += Record("Good", "32.752", "-79.875");
    std::ofstream(folder / "!default.wpt", std::ios::binary) << text;
    for (int reading = 0; reading < 2; ++reading) {
        CapturedMessages messages;
        list.DeleteAllWaypoints();
        EXPECT_EQ(list.SaveOrLoadWaypoints(false), 1);
        ASSERT_EQ(messages.lines.size(), 51u) << "reading " << reading;
        for (const std::string& line : messages.lines) EXPECT_LT(line.size(), 600u) << line;
        EXPECT_NE(messages.lines.back().find("more unreadable lines are not listed"),
                  std::string::npos);
    }
}

TEST_F(WaypointListTest, ZonesAtExactlyTheRadiusAreNeitherBreachedNorEntered) {
    CWaypoint* anchor = list.AddWaypoint(32.75, -79.87, "Anchorage");
    anchor->alarm = 1;
    g_NMEA.m_Lat = 32.75 + 1.0 / 60.0;
    g_NMEA.m_Lng = -79.87;
    double nm = 0;
    CUtils::DistanceBearing(32.75, -79.87, g_NMEA.m_Lat, g_NMEA.m_Lng, &nm, nullptr);
    const double exact = nm * 1852.0;  // the zone's edge runs through the ship
    anchor->alarm_radius = exact;
    EXPECT_EQ(list.FindAnchorZoneBreach(), nullptr);
    anchor->alarm_radius = exact - 1;
    EXPECT_EQ(list.FindAnchorZoneBreach(), anchor);
    anchor->destination = 1;
    anchor->alarm_radius = exact;
    bool inside = true;
    EXPECT_EQ(list.GetDestinationWaypoint(&inside), anchor);
    EXPECT_FALSE(inside);
    anchor->alarm_radius = exact + 1;
    EXPECT_EQ(list.GetDestinationWaypoint(&inside), anchor);
    EXPECT_TRUE(inside);
    g_NMEA.m_Lat = g_NMEA.m_Lng = 0;
}

TEST_F(WaypointListTest, ZoneAlarmReports) {
    CapturedMessages messages;
    CWaypoint* d = list.AddWaypoint(32.75, -79.87, "Buoy 3");
    CWaypoint* other = list.AddWaypoint(32.76, -79.87, "Other");
    other->alarm = 1;
    d->destination = 1;
    d->alarm = 1;
    d->alarm_radius = 0;
    EXPECT_FALSE(list.ReportZoneAlarmChange(*d, 0, 1));
    EXPECT_TRUE(messages.Contains(" >>Enabled: Buoy 3"));
    EXPECT_TRUE(messages.Contains(" >>radius = 10 mtr."));
    EXPECT_EQ(other->alarm, 0);
    d->destination = 0;
    d->alarm = 1;
    EXPECT_TRUE(list.ReportZoneAlarmChange(*d, 0, 0)) << "an anchor zone zooms";
    d->alarm = 0;
    list.ReportZoneAlarmChange(*d, 1, 0);
    EXPECT_TRUE(messages.Contains("Anchor Zone Alarm\n >>Cancelled : Buoy 3"));
    for (const auto& wp : list.All()) EXPECT_EQ(wp->alarm, 0);
}

TEST_F(WaypointListTest, TheGpsWaypointIsTheNewDestinationStyleAndAtZeroIgnored) {
    EXPECT_EQ(list.AddGpsWaypoint(0.0, -79.9, "Equator"), nullptr);
    CWaypoint* old = list.AddWaypoint(32.7, -79.9, "Old");
    old->destination = 1;
    CWaypoint* wp = list.AddGpsWaypoint(32.8, -79.9, "WPT 7");
    ASSERT_NE(wp, nullptr);
    EXPECT_EQ(old->destination, 0);
    EXPECT_EQ(wp->label, 27);
    EXPECT_EQ(wp->size, 1);
    EXPECT_EQ(wp->save_in_default, 0);
    EXPECT_EQ(wp->note.rfind("Imported from GPS. Logged at: ", 0), 0u);
    EXPECT_EQ(list.GetCurrentWaypoint(), wp);
}

}  // namespace
