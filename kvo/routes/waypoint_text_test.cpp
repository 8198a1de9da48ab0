// Waypoint lists of other programs: headings by table (separators, column
// positions, shape and note, quotes), whole imports with skipped lines and
// the archive, gpsbabel's unicsv, and the exports as text and as GPX that
// the schema accepts and gpsbabel reads back.

#include "kvo/routes/waypoint_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "kvo/routes/gpx_file.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint_file.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;
using kvo::routes::testing::CapturedMessages;
using kvo::routes::testing::TempDataRoot;

namespace {

// The shell runs the command with both output streams thrown away, and the raw status of
// std::system comes back. Zero means the program was found and exited with 0; a program that is
// not installed gives a nonzero status just like one that failed. Callers put paths in single
// quotes so that a blank does not split the argument.
int RunQuiet(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// Printing the version needs no input file, so a zero status shows that the program is there.
bool HaveGpsbabel() {
    return RunQuiet("gpsbabel -V") == 0;
}

// The result of ReadWaypointFile is not looked at, so a test has to assert the number of waypoints
// before it indexes into the vector.
std::vector<std::unique_ptr<CWaypoint>> ReadBack(const fs::path& file) {
    std::vector<std::unique_ptr<CWaypoint>> out;
    kvo::routes::ReadWaypointFile(file.string(), out);
    return out;
}

// One row of the table. With ok false only heading and line matter and the other values are
// fillers; a shape of -1 asks for a symbol number above 0 without fixing which one.
struct LineCase {
    const char* heading;
    const char* line;
    bool ok;
    const char* name;
    double lat, lon;
    int shape;
    const char* note;
};

TEST(WaypointTextList, HeadingsAndLinesByTable) {
    TempDataRoot data;  // the default style of every new waypoint
    // In the rows whose heading starts with "No" the name is the fourth field, so the 7 must not
    // end up in it. The row with latitude 95 does hold a number, but one beyond 90 degrees, and is
    // refused just like the word "north".
    const LineCase cases[] = {
        {"NAME,LAT,LON", "Ash,50.5,-1.25", true, "Ash", 50.5, -1.25, 0, ""},
        {"LATITUDE;LONGITUDE;NAME;DESC", "50.5;-1.25;Ash;deep water", true, "Ash", 50.5, -1.25, 0,
         "deep water"},
        // "~" wins over "," in the heading.
        {"NAME~LAT~LON~NOTE,X", "Ash, Bay~50.5~-1.25~a,b", true, "Ash, Bay", 50.5, -1.25, 0, "a,b"},
        {"Name\tLat\tLong\tSH\tNote", "Ash\t50.5\t-1.25\t12\tbuoy", true, "Ash", 50.5, -1.25, 12,
         "buoy"},
        // Four fields under five columns: the fourth is the note.
        {"Name\tLat\tLong\tSH\tNote", "Ash\t50.5\t-1.25\tbuoy", true, "Ash", 50.5, -1.25, 0,
         "buoy"},
        {"Name\tLat\tLong\tSH\tNote", "Ash\t50.5\t-1.25", true, "Ash", 50.5, -1.25, 0, ""},
        // A symbol name in the shape column.
        {"NAME,LAT,LON,SHAPE", "Ash,50.5,-1.25,anchor", true, "Ash", 50.5, -1.25, -1, ""},
        // Columns where the heading puts them (gpsbabel's unicsv).
        {"No,Latitude,Longitude,Name", "7,50.5,-1.25,Ash", true, "Ash", 50.5, -1.25, 0, ""},
        {"No,Latitude,Longitude,Name,Description", "7,50.5,-1.25,\"Ash, Bay\",\"say \"\"hi\"\"\"",
         true, "Ash, Bay", 50.5, -1.25, 0, "say \"hi\""},
        // A heading with quotes: every quote of a line goes.
        {"\"NAME\",\"LAT\",\"LON\",\"NOTE\"", "\"A\"sh\",\"50.5\",\"-1.25\",\"x\"", true, "Ash",
         50.5, -1.25, 0, "x"},
        {"NAME,LAT,LON", "Ash,50.5", false, "", 0, 0, 0, ""},
        {"NAME,LAT,LON", "Ash,north,-1.25", false, "", 0, 0, 0, ""},
        {"NAME,LAT,LON", "Ash,95,-1.25", false, "", 0, 0, 0, ""},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.heading) + " | " + c.line);
        const auto columns = kvo::routes::ReadTextListHeading(c.heading);
        // The heading has to be readable in the failing rows too, so that a refusal there comes
        // from the data line alone.
        ASSERT_EQ(columns.error, "");
        CWaypoint wp;
        std::string why;
        ASSERT_EQ(kvo::routes::TextListLineToWaypoint(c.line, columns, wp, &why), c.ok) << why;
        if (!c.ok) {
            EXPECT_NE(why, "");
            // A refused line has to give a reason; what it left in wp is not checked.
            continue;
        }
        EXPECT_EQ(wp.name, c.name);
        EXPECT_NEAR(wp.lat, c.lat, 1e-9);
        EXPECT_NEAR(wp.lon, c.lon, 1e-9);
        if (c.shape >= 0)
            EXPECT_EQ(wp.shape, c.shape);
        else
            EXPECT_GT(wp.shape, 0) << "the symbol name selects a symbol";
        EXPECT_EQ(wp.note, c.note);
    }
}

TEST(WaypointTextList, HeadingsThatCannotBeReadSayWhy) {
    // The first heading holds none of the four separators, the second has no longitude column and
    // the third has no name column.
    for (const char* heading : {"NAME LAT LON", "NAME,LAT", "LAT,LON,X"}) {
        EXPECT_NE(kvo::routes::ReadTextListHeading(heading).error, "") << heading;
    }
    // Field positions count from 0, so SH as the fourth field is 3 and NOTE as the fifth is 4.
    const auto c = kvo::routes::ReadTextListHeading("NAME,LAT,LON,SH,NOTE");
    EXPECT_EQ(c.separator, ',');
    EXPECT_EQ(c.shape, 3);
    EXPECT_EQ(c.note, 4);
}

TEST(WaypointTextImport, LinesBecomeAFileTheSourceIsArchivedBadLinesAreReported) {
    TempDataRoot data;
    CapturedMessages messages;
    const fs::path folder = data.Path("Waypoints");
    kvo::testing::WriteFileText(folder / "marks.csv",
                                "# from the club\nNAME,LAT,LON\nA,50.1,-1.1\n# a comment\n"
                                "B,50.2\nC,50.3,-1.3\nD,x,-1.4\nE,50.5,-1.5\n");
    // The folder is passed with a trailing slash because folder and name are simply joined.
    const auto r = kvo::routes::ImportTextFile(folder.string() + "/", "marks.csv");
    EXPECT_EQ(r.error, "");
    // A, C and E are written. B lacks its longitude and D has x for a latitude, which makes the
    // two skipped lines; the "#" lines count in neither number.
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.new_name, "marks001.wpt");
    EXPECT_TRUE(messages.Contains("marks.csv (line 5)"));
    EXPECT_TRUE(messages.Contains("marks.csv (line 7)"));
    EXPECT_FALSE(fs::exists(folder / "marks.csv"));
    EXPECT_TRUE(fs::exists(folder / "archived" / "marks.csv"));
    const std::string text = kvo::testing::ReadFileText(folder / "marks001.wpt");
    // Seven characters are the five of the layout mark plus its CR and LF, so the line end is
    // checked as well.
    EXPECT_EQ(text.substr(0, 7), "kVo.3\r\n");
    auto wps = ReadBack(folder / "marks001.wpt");
    ASSERT_EQ(wps.size(), 3u);
    EXPECT_EQ(wps[2]->name, "E");
    // The list has no column for these two fields, so the values come from the import and not from
    // the line.
    EXPECT_EQ(wps[2]->clr_back, 0x00E48C8Cu);
    EXPECT_EQ(wps[2]->save_in_default, 1);
}

TEST(WaypointTextImport, AnImportThatCannotStartSaysWhyAndLeavesNoFile) {
    TempDataRoot data;
    const fs::path folder = data.Path("Waypoints");
    // The three texts fail in turn for want of a separator, of the needed columns, and of a
    // heading. Each round overwrites bad.txt, and the first free output name would be bad001.wpt
    // each time, since no round may leave a file.
    for (const char* text : {"NAME LAT LON\nA 1 2\n", "ID,X,Y\n1,2,3\n", "# only\n"}) {
        kvo::testing::WriteFileText(folder / "bad.txt", text);
        const auto r = kvo::routes::ImportTextFile(folder.string() + "/", "bad.txt");
        EXPECT_NE(r.error, "") << text;
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(fs::exists(folder / "bad.txt"));
        EXPECT_FALSE(fs::exists(folder / "bad001.wpt")) << text;
    }
    const auto missing = kvo::routes::ImportTextFile(folder.string() + "/", "none.txt");
    EXPECT_NE(missing.error, "");
}

TEST(WaypointTextImport, GpsbabelUnicsvImportsWithItsNamesAndPositions) {
    if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed (scripts/install-deps.sh)";
    TempDataRoot data;
    const fs::path folder = data.Path("Waypoints");
    const fs::path gpx = kvo::testing::SourceDir() / "kvo/routes/testdata/gps_download.gpx";
    ASSERT_EQ(RunQuiet("gpsbabel -i gpx -f '" + gpx.string() + "' -o unicsv -F '" +
                       (folder / "babel.csv").string() + "'"),
              0);
    const auto r = kvo::routes::ImportTextFile(folder.string() + "/", "babel.csv");
    ASSERT_EQ(r.error, "");
    ASSERT_GT(r.count, 0);
    // The names and positions of the file gpsbabel read.
    std::vector<std::unique_ptr<CWaypoint>> expected;
    // The GPX importer reads the same source directly and serves as the reference, so both ways
    // must agree in count, order, names and positions.
    kvo::routes::ImportGpxFile(gpx.string(), expected);
    auto wps = ReadBack(folder / r.new_name);
    ASSERT_EQ(wps.size(), expected.size());
    for (size_t i = 0; i < wps.size(); ++i) {
        EXPECT_EQ(wps[i]->name, expected[i]->name);
        // The coordinates went through decimal text on the way, so the tolerance is wider than in
        // the table test; 1e-6 degrees of latitude is about 0.1 m.
        EXPECT_NEAR(wps[i]->lat, expected[i]->lat, 1e-6);
        EXPECT_NEAR(wps[i]->lon, expected[i]->lon, 1e-6);
    }
}

// Gives each test its own data folder with club.wpt in it. The first name holds characters that
// XML must escape, and the two positions cover both signs of latitude and longitude.
struct ExportFixture : ::testing::Test {
    void SetUp() override {
        folder = data.Path("Waypoints");
        CWaypoint a, b;
        a.name = "Ash & <Bay>";
        a.lat = 55.508333;
        a.lon = -4.75;
        a.shape = 5;
        a.note = "two\nlines";
        b.name = "Birch";
        b.lat = -33.9;
        b.lon = 151.2;
        kvo::routes::WriteWaypointFile((folder / "club.wpt").string(), {&a, &b});
    }
    TempDataRoot data;
    fs::path folder;
};

TEST_F(ExportFixture, TextListHasTheHeadingTabsAndNotesOnOneLine) {
    const std::string dir = folder.string() + "/";
    // The extension is given in capitals to show that its case does not matter: it is cut off and
    // club001.txt comes out.
    const std::string out = kvo::routes::ExportOutputName(dir, "club.WPT", 1);
    EXPECT_EQ(out, "club001.txt");
    const auto r = kvo::routes::ExportWaypointFile(dir, "club.wpt", 1, out, 0);
    EXPECT_EQ(r.count, 2);
    const std::string text = kvo::testing::ReadFileText(folder / out);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Name\tLatitude\tLongitude\tShape\tNotes");
    // Longitude -4.75 is written with four decimals and a degree sign, followed by the shape 5
    // between tabs.
    EXPECT_NE(text.find("-4.7500°\t5\t"), std::string::npos) << text;
    // The list imports again.
    const auto back = kvo::routes::ImportTextFile(dir, out);
    EXPECT_EQ(back.count, 2);
    // Kind 3 is neither text nor GPX and yields an empty name.
    EXPECT_EQ(kvo::routes::ExportOutputName(dir, "club.wpt", 3), "");
}

TEST(WaypointTextExport, ANoteWithLineBreaksStaysOnOneLine) {
    TempDataRoot data;
    CWaypoint wp;
    wp.name = "Ash";
    wp.note = "two\nlines";
    const std::string text = kvo::routes::WaypointTextList({&wp}, 0);
    // The note is the last column, so the line feed after it ends the record; one left inside the
    // note would cut the record in two for a reader that goes line by line.
    EXPECT_NE(text.find("\ttwo\rlines\n"), std::string::npos) << text;
}

TEST_F(ExportFixture, GpxPassesTheSchemaAndReadsBackInGpsbabel) {
    const std::string dir = folder.string() + "/";
    const std::string out = kvo::routes::ExportOutputName(dir, "club.wpt", 2);
    EXPECT_EQ(out, "club001.gpx");
    const auto r = kvo::routes::ExportWaypointFile(dir, "club.wpt", 2, out, 0);
    ASSERT_EQ(r.count, 2);
    const fs::path xsd = kvo::testing::TestDataFile("gpx/gpx11.xsd");
    // This check stands before the gpsbabel test so that it also runs where gpsbabel is missing.
    // xmllint itself is not probed for, and without it the status is nonzero and the expectation
    // fails.
    EXPECT_EQ(RunQuiet("xmllint --noout --schema '" + xsd.string() + "' '" +
                       (folder / out).string() + "'"),
              0);
    if (!HaveGpsbabel()) GTEST_SKIP() << "gpsbabel is not installed";
    ASSERT_EQ(RunQuiet("gpsbabel -i gpx -f '" + (folder / out).string() + "' -o unicsv -F '" +
                       (folder / "back.csv").string() + "'"),
              0);
    const std::string back = kvo::testing::ReadFileText(folder / "back.csv");
    // The name comes back with its plain characters, which shows that the escaping in the GPX file
    // was decoded once and completely.
    EXPECT_NE(back.find("Ash & <Bay>"), std::string::npos) << back;
    EXPECT_NE(back.find("-33.9"), std::string::npos) << back;
}

TEST_F(ExportFixture, AnUnreadableSourceExportsNothing) {
    const std::string dir = folder.string() + "/";
    // The output name is given by hand because there is no source to derive it from; the failed
    // export must not leave even an empty file under it.
    const auto r = kvo::routes::ExportWaypointFile(dir, "none.wpt", 2, "none001.gpx", 0);
    EXPECT_EQ(r.count, 0);
    EXPECT_NE(r.error, "");
    EXPECT_FALSE(fs::exists(folder / "none001.gpx"));
}

}  // namespace
